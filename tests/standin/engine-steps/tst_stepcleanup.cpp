// The clean-up step removes isolated specks up to its size and nothing else,
// and sharpens without lifting noise, JPEG blocks, halos or colour fringes.
#include "GoldenPicture.h"
#include "StepImages.h"
#include "standin/vxifacetra40/src/SpeckRemoval.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <string>

namespace {

cv::Mat clean(const VXCleanupParams &p, const cv::Mat &picture, bool sixteen = false)
{
    TestImage in(picture, sixteen);
    EngineImage out;
    EXPECT_EQ(vxcCleanup(nullptr, nullptr, in.record(), out.record(), &p), 1) << getErrMsg();
    return valuesOf(*out.record());
}

// A soft diagonal gradient with a little seeded noise, as a scanned sky.
cv::Mat ground(int width, int height)
{
    cv::Mat picture(height, width, CV_32FC3);
    cv::RNG rng(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float v = 0.45f + 0.2f * float(x + y) / float(width + height) + float(rng.gaussian(0.004));
            picture.at<cv::Vec3f>(y, x) = cv::Vec3f(v, v * 0.95f, v * 0.9f);
        }
    return picture;
}

double levelAt(const cv::Mat &picture, cv::Point at) { return 255.0 * picture.at<cv::Vec3f>(at)[1]; }

struct Speck {
    const char *what;
    cv::Rect shape;
    float level;
    float speckSize;
    bool removed;
};

void PrintTo(const Speck &s, std::ostream *os) { *os << s.what; }

class SpeckRemoval : public testing::TestWithParam<Speck> {};

TEST_P(SpeckRemoval, RemovesIsolatedSpecksUpToItsSize)
{
    const Speck &speck = GetParam();
    cv::Mat picture = ground(48, 40);
    const cv::Mat before = picture.clone();
    picture(speck.shape).setTo(cv::Scalar::all(speck.level));
    const cv::Point centre(speck.shape.x + speck.shape.width / 2, speck.shape.y + speck.shape.height / 2);
    for (const bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen ? "16-bit" : "8-bit");
        const cv::Mat result = clean(VXCleanupParams{speck.speckSize, 0.1f, 0, 1, 3}, picture, sixteen);
        if (speck.removed)
            EXPECT_LT(std::abs(levelAt(result, centre) - levelAt(before, centre)), 8.0);
        else
            EXPECT_LT(std::abs(levelAt(result, centre) - levelAt(picture, centre)), 2.0);
        // Away from the speck nothing changes.
        const cv::Rect near = ((speck.shape + cv::Size(8, 8)) - cv::Point(4, 4)) & cv::Rect(0, 0, 48, 40);
        double most = 0;
        for (int y = 0; y < picture.rows; ++y)
            for (int x = 0; x < picture.cols; ++x)
                if (!near.contains(cv::Point(x, y)))
                    most = std::max(most, cv::norm(result.at<cv::Vec3f>(y, x) - picture.at<cv::Vec3f>(y, x), cv::NORM_INF));
        EXPECT_LE(255.0 * most, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Specks, SpeckRemoval,
    testing::Values(Speck{"dark 2 px speck, size 3", {20, 18, 2, 2}, 0.05f, 3, true},
                    Speck{"white 3 px speck, size 3", {30, 10, 3, 3}, 0.98f, 3, true},
                    Speck{"dark 4 px speck, size 6", {12, 24, 4, 4}, 0.1f, 6, true},
                    Speck{"dark 6 px blot, size 3", {22, 16, 6, 6}, 0.05f, 3, false},
                    Speck{"thin dark line, size 4", {6, 20, 36, 1}, 0.1f, 4, false},
                    Speck{"faint 2 px speck, size 3", {20, 18, 2, 2}, 0.5f, 3, false}),
    [](const testing::TestParamInfo<Speck> &info) { return caseName(info.param.what); });

// A speck on structure that is no speck: beside a hard edge, or between the
// thin lines of hair or fur.
struct SpeckOnStructure {
    const char *what;
    void (*structure)(cv::Mat &picture);
    cv::Rect shape;
    float level;
};

void PrintTo(const SpeckOnStructure &s, std::ostream *os) { *os << s.what; }

class SpeckRemovalOnStructure : public testing::TestWithParam<SpeckOnStructure> {};

TEST_P(SpeckRemovalOnStructure, FillsTheSpeckFromItsOwnGround)
{
    const SpeckOnStructure &speck = GetParam();
    cv::Mat picture = ground(48, 40);
    speck.structure(picture);
    const cv::Mat before = picture.clone();
    picture(speck.shape).setTo(cv::Scalar::all(speck.level));
    const cv::Mat result = clean(VXCleanupParams{4, 0.1f, 0, 1, 3}, picture);
    // The speck and the pixel around it come back to the ground they lie
    // on, within the ground's noise and a little.
    const cv::Rect around = (speck.shape + cv::Size(2, 2)) - cv::Point(1, 1);
    EXPECT_LE(maxLevelDiff(result(around), before(around)), 12.0);
    // The structure stays.
    const cv::Rect near = ((speck.shape + cv::Size(8, 8)) - cv::Point(4, 4)) & cv::Rect(0, 0, 48, 40);
    cv::Mat away = result.clone(), kept = picture.clone();
    away(near).setTo(cv::Scalar::all(0));
    kept(near).setTo(cv::Scalar::all(0));
    EXPECT_LE(maxLevelDiff(away, kept), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Specks, SpeckRemovalOnStructure,
    testing::Values(SpeckOnStructure{"dark speck one pixel from an edge",
                                     [](cv::Mat &p) { p.colRange(0, 20).setTo(cv::Scalar::all(0.15)); },
                                     {21, 18, 3, 3}, 0.02f},
                    SpeckOnStructure{"white speck between thin dark lines",
                                     [](cv::Mat &p) {
                                         for (int x = 2; x < p.cols; x += 5)
                                             p.col(x).setTo(cv::Scalar::all(0.35));
                                     },
                                     {23, 18, 2, 2}, 0.98f}),
    [](const testing::TestParamInfo<SpeckOnStructure> &info) { return caseName(info.param.what); });

// A speck among specks of its own kind is texture, not dust.
TEST(SpeckRemovalTexture, LeavesARegularTextureAlone)
{
    cv::Mat picture = ground(48, 40);
    for (int y = 2; y < 38; y += 4)
        for (int x = 2; x < 46; x += 4)
            picture(cv::Rect(x, y, 2, 2)).setTo(cv::Scalar::all(0.1));
    const cv::Mat result = clean(VXCleanupParams{3, 0.1f, 0, 1, 3}, picture);
    EXPECT_LE(maxLevelDiff(result, picture), 1.0);
}

// Specks of three sizes take three passes, and pixels a small pass filled
// may be filled again by a larger one: each pixel still comes once, in the
// order of its place, with the colour of its last fill.
TEST(SpeckFills, EachPixelOnceInOrderOverSeveralPasses)
{
    cv::Mat picture = ground(96, 80);
    const cv::Rect specks[] = {{20, 18, 2, 2}, {60, 20, 5, 5}, {30, 50, 11, 11}};
    for (const cv::Rect &speck : specks)
        picture(speck).setTo(cv::Scalar::all(0.25));
    // A darker speck on a blot: the first pass fills it from the blot, a
    // later one fills the blot and it again.
    picture(cv::Rect(33, 53, 2, 2)).setTo(cv::Scalar::all(0.0));
    std::vector<cv::Mat> planes;
    cv::split(picture, planes);
    vx::SpeckFills fills;
    ASSERT_TRUE(vx::findSpecks(planes, 1.0, 14, 0.1f, [](double) { return true; }, fills));
    ASSERT_FALSE(fills.empty());
    for (size_t i = 1; i < fills.size(); ++i)
        ASSERT_LT(fills[i - 1].first, fills[i].first) << "fill " << i;
    for (const auto &[at, colour] : fills)
        for (int c = 0; c < 3; ++c)
            planes[size_t(c)].at<float>(int(at / picture.cols), int(at % picture.cols)) = colour[c];
    for (const cv::Rect &speck : specks) {
        const cv::Point centre(speck.x + speck.width / 2, speck.y + speck.height / 2);
        EXPECT_GT(planes[1].at<float>(centre), 0.3f) << centre;
    }
    EXPECT_GT(planes[1].at<float>(53, 33), 0.3f) << "the darker speck takes its last fill";
}

// A smooth sky saved as JPEG at a middling quality, with one sharp edge.
cv::Mat jpegSky()
{
    cv::Mat sky(64, 96, CV_8UC3);
    for (int y = 0; y < sky.rows; ++y)
        for (int x = 0; x < sky.cols; ++x)
            sky.at<cv::Vec3b>(y, x) = x < 80 ? cv::Vec3b(uchar(200 - y / 4), uchar(170 - y / 5), uchar(120 + x / 8))
                                             : cv::Vec3b(40, 50, 60);
    std::vector<uchar> bytes;
    cv::imencode(".jpg", sky, bytes, {cv::IMWRITE_JPEG_QUALITY, 40});
    cv::Mat decoded = cv::imdecode(bytes, cv::IMREAD_COLOR), rgb;
    cv::cvtColor(decoded, rgb, cv::COLOR_BGR2RGB);
    rgb.convertTo(rgb, CV_32FC3, 1.0 / 255);
    return rgb;
}

// The engine's luminance (Rec. 709).
cv::Mat luma(const cv::Mat &rgb)
{
    cv::Mat out;
    cv::transform(rgb, out, cv::Matx13f(0.2126f, 0.7152f, 0.0722f));
    return out;
}

// Mean luminance step between neighbours, in levels, inside the sky.
double skySteps(const cv::Mat &rgb)
{
    const cv::Mat grey = luma(rgb(cv::Rect(0, 0, 72, 64)));
    cv::Mat dx;
    cv::absdiff(grey.colRange(1, grey.cols), grey.colRange(0, grey.cols - 1), dx);
    return 255.0 * cv::mean(dx)[0];
}

TEST(Sharpening, LeavesJpegBlocksOfASmoothSkyAlone)
{
    const cv::Mat sky = jpegSky();
    const cv::Mat result = clean(VXCleanupParams{0, 0.1f, 2.0f, 2.0f, 3}, sky);
    EXPECT_LE(skySteps(result), skySteps(sky) * 1.1 + 0.05);
}

// A ramp whose 8 x 8 blocks step a few levels apart one way only, as a
// heavily compressed sky that brightens that way: the steps are the blocks',
// not detail, whichever way they run.
struct BlockDirection {
    const char *what;
    bool downwards;
};

void PrintTo(const BlockDirection &b, std::ostream *os) { *os << b.what; }

class SharpeningBlocks : public testing::TestWithParam<BlockDirection> {};

TEST_P(SharpeningBlocks, LeavesBlocksAloneWhicheverWayTheyStep)
{
    const bool downwards = GetParam().downwards;
    cv::Mat sky(64, 96, CV_32FC3);
    for (int y = 0; y < sky.rows; ++y)
        for (int x = 0; x < sky.cols; ++x) {
            const int t = downwards ? y : x;
            const float v = 0.3f + 1.5f / 255 * float(t) + 4.0f / 255 * float((t / 8) % 2);
            sky.at<cv::Vec3f>(y, x) = cv::Vec3f(v, 0.95f * v, 0.9f * v);
        }
    const cv::Mat result = clean(VXCleanupParams{0, 0.1f, 2.0f, 2.0f, 3}, sky);
    EXPECT_LE(maxLevelDiff(result, sky), 0.6);
}

INSTANTIATE_TEST_SUITE_P(Directions, SharpeningBlocks,
                         testing::Values(BlockDirection{"across columns", false}, BlockDirection{"across rows", true}),
                         [](const testing::TestParamInfo<BlockDirection> &info) { return caseName(info.param.what); });

TEST(Sharpening, SteepensAnEdgeWithoutHaloOrFringe)
{
    const cv::Mat sky = jpegSky();
    const cv::Mat result = clean(VXCleanupParams{0, 0.1f, 2.0f, 2.0f, 3}, sky);
    const cv::Mat before = luma(sky), after = luma(result);
    const int y = 32;
    // Steeper: the step across the edge grows.
    EXPECT_GT(std::abs(after.at<float>(y, 81) - after.at<float>(y, 78)),
              std::abs(before.at<float>(y, 81) - before.at<float>(y, 78)));
    // No halo: nothing beyond the range of the pixels around the edge.
    const cv::Rect around(70, y - 3, 20, 7);
    double low = 0, high = 0, lowAfter = 0, highAfter = 0;
    cv::minMaxLoc(before(around), &low, &high);
    cv::minMaxLoc(after(cv::Rect(70, y - 1, 20, 3)), &lowAfter, &highAfter);
    EXPECT_GE(lowAfter, low - 1.5 / 255);
    EXPECT_LE(highAfter, high + 1.5 / 255);
}

TEST(Sharpening, KeepsGreysGrey)
{
    cv::Mat grey;
    cv::cvtColor(testPicture(40, 30), grey, cv::COLOR_RGB2GRAY);
    cv::cvtColor(grey, grey, cv::COLOR_GRAY2RGB);
    const cv::Mat result = clean(VXCleanupParams{0, 0.1f, 2.0f, 1.5f, 1}, grey);
    std::vector<cv::Mat> c;
    cv::split(result, c);
    EXPECT_LE(255.0 * cv::norm(c[0], c[1], cv::NORM_INF), 0.5);
    EXPECT_LE(255.0 * cv::norm(c[1], c[2], cv::NORM_INF), 0.5);
    EXPECT_GT(maxLevelDiff(result, grey), 2.0);
}

// Specks on a real photograph, removed alone or removed and sharpened (two
// ways through the step): the reference picture changes only on purpose.
struct CleanupReference {
    const char *what;
    float detailAmount;
    const char *golden;
};

void PrintTo(const CleanupReference &r, std::ostream *os) { *os << r.what; }

class CleanupGolden : public testing::TestWithParam<CleanupReference> {};

TEST_P(CleanupGolden, SpeckedPhotographGivesTheReferencePicture)
{
    cv::Mat bgr = cv::imread(FACETRA_TEST_DATA "/fruits.jpg", cv::IMREAD_COLOR);
    ASSERT_FALSE(bgr.empty());
    cv::RNG rng(39);
    for (int i = 0; i < 60; ++i) {
        const int side = rng.uniform(2, 5);
        const cv::Point at(rng.uniform(8, bgr.cols - 8), rng.uniform(8, bgr.rows - 8));
        bgr(cv::Rect(at, cv::Size(side, side))).setTo(i % 2 ? cv::Scalar::all(245) : cv::Scalar::all(20));
    }
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    rgb.convertTo(rgb, CV_32FC3, 1.0 / 255);
    const cv::Mat result = clean(VXCleanupParams{6, 0.12f, GetParam().detailAmount, 1.5f, 3}, rgb);
    cv::Mat out;
    result.convertTo(out, CV_8UC3, 255.0);
    cv::cvtColor(out, out, cv::COLOR_RGB2BGR);
    const GoldenComparison golden = compareWithGolden(out, GetParam().golden);
    if (golden.regenerated)
        GTEST_SKIP() << golden.detail;
    EXPECT_TRUE(golden.matches) << golden.detail;
}

INSTANTIATE_TEST_SUITE_P(Ways, CleanupGolden,
                         testing::Values(CleanupReference{"sharpened", 0.8f, "cleanup-fruits.png"},
                                         CleanupReference{"specksOnly", 0.0f, "cleanup-fruits-specks.png"}),
                         [](const testing::TestParamInfo<CleanupReference> &info) { return info.param.what; });

} // namespace
