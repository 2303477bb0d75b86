// The drawing and painting media: pencil tone and hatching, oil strokes that
// run along the shapes, watercolour washes, chalk on toothed paper.
#include "StepImages.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>

namespace {

VXMediumParams mediumRecord(int32_t medium, float texture, bool inverted = false)
{
    return VXMediumParams{medium, 4.0f, 16.0f, texture, 0.0f, inverted ? 1 : 0};
}

// The picture laid down as its own painting.
cv::Mat paint(const cv::Mat &picture, const VXMediumParams &p, bool sixteen = false)
{
    TestImage in(picture, sixteen);
    EngineImage out;
    EXPECT_EQ(vxMediumPaint(nullptr, nullptr, in.record(), in.record(), out.record(), &p), 1) << getErrMsg();
    return valuesOf(*out.record());
}

cv::Mat lumaOf(const cv::Mat &rgb)
{
    cv::Mat luma;
    cv::transform(rgb, luma, cv::Matx13f(0.2126f, 0.7152f, 0.0722f));
    return luma;
}

// Mean absolute change of the luminance over `step` pixels in direction (dx, dy).
double changeAlong(const cv::Mat &luma, double dx, double dy, double step)
{
    const int ox = int(std::lround(dx * step)), oy = int(std::lround(dy * step));
    const int margin = int(std::ceil(step)) + 1;
    double sum = 0;
    int count = 0;
    for (int y = margin; y < luma.rows - margin; ++y)
        for (int x = margin; x < luma.cols - margin; ++x, ++count)
            sum += std::abs(luma.at<float>(y, x) - luma.at<float>(y + oy, x + ox));
    return sum / count;
}

double saturationOf(const cv::Mat &rgb)
{
    double sum = 0;
    for (auto it = rgb.begin<cv::Vec3f>(); it != rgb.end<cv::Vec3f>(); ++it) {
        const cv::Vec3f &c = *it;
        sum += std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
    }
    return sum / double(rgb.total());
}

// Stripes `period` pixels apart, vertical or horizontal.
cv::Mat stripes(int width, int height, int period, bool vertical)
{
    cv::Mat picture(height, width, CV_32FC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool dark = ((vertical ? x : y) / (period / 2)) % 2 == 0;
            picture.at<cv::Vec3f>(y, x) = dark ? cv::Vec3f(0.2f, 0.3f, 0.5f) : cv::Vec3f(0.9f, 0.8f, 0.6f);
        }
    return picture;
}

// A region of a picture painted as a decimated preview against the same
// place of the whole picture painted in full.
void expectPreviewLooksAlike(const VXMediumParams &p)
{
    const cv::Mat full = testPicture(192, 144);
    TestImage whole(full, true);
    EngineImage wholeResult;
    ASSERT_EQ(vxMediumPaint(nullptr, nullptr, whole.record(), whole.record(), wholeResult.record(), &p), 1)
        << getErrMsg();
    const int x = 32, y = 24, width = 64, height = 48, decimation = 2;
    TestImage region(sampled(full, x, y, width, height, decimation), true);
    region.place(x, y, decimation, full.cols, full.rows);
    EngineImage regionResult;
    ASSERT_EQ(vxMediumPaint(nullptr, nullptr, region.record(), region.record(), regionResult.record(), &p), 1)
        << getErrMsg();
    const cv::Mat expected = sampled(valuesOf(*wholeResult.record()), x, y, width, height, decimation);
    EXPECT_LE(meanLevelDiff(valuesOf(*regionResult.record()), expected), 3.0);
}

TEST(PencilMedium, GreyPicturesAreDrawnInPlainLeadFollowingTheirShading)
{
    cv::Mat ramp(32, 96, CV_32FC3);
    for (int x = 0; x < ramp.cols; ++x)
        ramp.col(x).setTo(cv::Scalar::all(double(x) / (ramp.cols - 1)));
    struct Case {
        const char *what;
        bool inverted;
    };
    for (const Case &c : {Case{"white paper", false}, Case{"black paper", true}}) {
        SCOPED_TRACE(c.what);
        TestImage in(ramp, false);
        EngineImage out;
        const VXMediumParams p = mediumRecord(VX_MEDIUM_PENCIL, 0.8f, c.inverted);
        ASSERT_EQ(vxMediumPaint(nullptr, nullptr, in.record(), in.record(), out.record(), &p), 1) << getErrMsg();
        const cv::Mat red = samplesOf(*out.record(), 0);
        EXPECT_EQ(cv::countNonZero(red != samplesOf(*out.record(), 1)), 0);
        EXPECT_EQ(cv::countNonZero(red != samplesOf(*out.record(), 2)), 0);
        const cv::Mat luma = lumaOf(valuesOf(*out.record()));
        const double shadows = cv::mean(luma.colRange(0, 24))[0];
        const double lights = cv::mean(luma.colRange(72, 96))[0];
        // Dark lead on white paper where the photograph is dark; light lead
        // on black paper where it is light.
        EXPECT_GT(lights - shadows, 0.35);
        EXPECT_GT(c.inverted ? 1.0 - shadows : lights, 0.85);
    }
}

TEST(PencilMedium, HatchingRunsInOneDirection)
{
    const cv::Mat grey(96, 96, CV_32FC3, cv::Scalar::all(0.45));
    const cv::Mat flat = lumaOf(paint(grey, mediumRecord(VX_MEDIUM_PENCIL, 0.0f)));
    const cv::Mat hatched = lumaOf(paint(grey, mediumRecord(VX_MEDIUM_PENCIL, 1.0f)));
    cv::Scalar mean, flatDeviation, hatchedDeviation;
    cv::meanStdDev(flat, mean, flatDeviation);
    cv::meanStdDev(hatched, mean, hatchedDeviation);
    EXPECT_GT(hatchedDeviation[0], 0.1);
    EXPECT_GT(hatchedDeviation[0], 3 * flatDeviation[0]);
    // Strokes up to the right: the texture changes less along them than across.
    const double angle = -0.95;
    const double along = changeAlong(hatched, std::cos(angle), std::sin(angle), 2);
    const double across = changeAlong(hatched, -std::sin(angle), std::cos(angle), 2);
    EXPECT_LT(along, 0.7 * across);
}

// The media blur, smear and draw a band of rows at a time, as many bands as
// the cores allow: the bands must join as one picture of the whole.
TEST(MediumPaint, PictureDoesNotDependOnHowManyCoresShareIt)
{
    struct Case {
        const char *what;
        int32_t medium;
    };
    // Wide strokes blur the colours over many rows, more than a band holds,
    // and draw the oil's stroke bodies on a grid a few pixels apart.
    for (const Case &c : {Case{"pencil", VX_MEDIUM_PENCIL}, Case{"oil", VX_MEDIUM_OIL}, Case{"chalk", VX_MEDIUM_CHALK}}) {
        SCOPED_TRACE(c.what);
        const cv::Mat picture = testPicture(96, 160);
        const VXMediumParams p{c.medium, 24.0f, 64.0f, 0.8f, 0.5f, 0};
        const int threads = cv::getNumThreads();
        cv::setNumThreads(1);
        TestImage in(picture, false);
        EngineImage few;
        const int fewDone = vxMediumPaint(nullptr, nullptr, in.record(), in.record(), few.record(), &p);
        cv::setNumThreads(std::max(8, threads));
        EngineImage many;
        const int manyDone = vxMediumPaint(nullptr, nullptr, in.record(), in.record(), many.record(), &p);
        cv::setNumThreads(threads);
        ASSERT_EQ(fewDone, 1) << getErrMsg();
        ASSERT_EQ(manyDone, 1) << getErrMsg();
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_EQ(cv::countNonZero(samplesOf(*few.record(), plane) != samplesOf(*many.record(), plane)), 0)
                << "plane " << plane;
    }
}

// A painting the output is written over is read as it was before the step:
// strokes reach rows that other cores may already have painted.
TEST(MediumPaint, PaintingOverItsOwnPaintingMatchesAFreshOutput)
{
    struct Case {
        const char *what;
        int32_t medium;
        bool sixteen;
    };
    const Case cases[] = {{"oil", VX_MEDIUM_OIL, false},
                          {"oil, 16 bit", VX_MEDIUM_OIL, true},
                          {"chalk", VX_MEDIUM_CHALK, false},
                          {"pencil", VX_MEDIUM_PENCIL, false},
                          {"watercolour", VX_MEDIUM_WATERCOLOUR, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const cv::Mat picture = testPicture(96, 160);
        const VXMediumParams p{c.medium, 24.0f, 64.0f, 0.8f, 0.5f, 0};
        TestImage photo(picture, c.sixteen), painting(picture, c.sixteen);
        EngineImage fresh;
        ASSERT_EQ(vxMediumPaint(nullptr, nullptr, photo.record(), painting.record(), fresh.record(), &p), 1)
            << getErrMsg();
        ASSERT_EQ(vxMediumPaint(nullptr, nullptr, photo.record(), painting.record(), painting.record(), &p), 1)
            << getErrMsg();
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_EQ(cv::countNonZero(samplesOf(*fresh.record(), plane) != samplesOf(*painting.record(), plane)), 0)
                << "plane " << plane;
    }
}

// A grey part of the photograph has its colours blurred once, and rows the
// blur shares between chunks are kept: a photograph grey at the top and
// coloured below draws, away from where they meet, as each would alone, and
// where they meet as it would after coloured rows further up.
TEST(PencilMedium, GreyAndColouredPartsDrawAsEachWouldAlone)
{
    const cv::Mat coloured = testPicture(96, 160);
    cv::Mat grey;
    cv::cvtColor(lumaOf(coloured), grey, cv::COLOR_GRAY2RGB);
    cv::Mat greyAbove = coloured.clone(), colouredAbove = coloured.clone();
    grey.rowRange(0, 80).copyTo(greyAbove.rowRange(0, 80));
    grey.rowRange(40, 80).copyTo(colouredAbove.rowRange(40, 80));
    // The blur reaches 8 rows.
    const VXMediumParams p{VX_MEDIUM_PENCIL, 8.0f, 32.0f, 0.8f, 0.5f, 0};
    const cv::Mat drawn = paint(greyAbove, p);
    EXPECT_EQ(cv::norm(drawn.rowRange(0, 70), paint(grey, p).rowRange(0, 70), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(drawn.rowRange(90, 160), paint(coloured, p).rowRange(90, 160), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(drawn.rowRange(50, 160), paint(colouredAbove, p).rowRange(50, 160), cv::NORM_INF), 0.0);
}

TEST(OilMedium, StrokesRunAlongTheShapesWithoutSmearingThem)
{
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical stripes" : "horizontal stripes");
        const cv::Mat picture = stripes(96, 96, 16, vertical);
        // Without relief, strokes along the stripes leave their edges where they were.
        const cv::Mat smooth = paint(picture, mediumRecord(VX_MEDIUM_OIL, 0.0f));
        EXPECT_LT(meanLevelDiff(smooth, picture), 2.0);
        // The relief's furrows run along the stripes too.
        const cv::Mat relief = lumaOf(paint(picture, mediumRecord(VX_MEDIUM_OIL, 1.0f))) - lumaOf(picture);
        const double along = vertical ? changeAlong(relief, 0, 1, 2) : changeAlong(relief, 1, 0, 2);
        const double across = vertical ? changeAlong(relief, 1, 0, 2) : changeAlong(relief, 0, 1, 2);
        EXPECT_GT(across, 0.0);
        EXPECT_LT(along, 0.8 * across);
    }
}

TEST(OilMedium, ReliefKeepsColoursInsideTheRange)
{
    // Strong colours near the ends: a lit stroke must not clip them.
    cv::Mat picture(64, 64, CV_32FC3, cv::Scalar(0.95, 0.9, 0.08));
    picture.colRange(32, 64).setTo(cv::Scalar(0.1, 0.92, 0.94));
    TestImage in(picture, false);
    EngineImage out;
    const VXMediumParams p = mediumRecord(VX_MEDIUM_OIL, 1.0f);
    ASSERT_EQ(vxMediumPaint(nullptr, nullptr, in.record(), in.record(), out.record(), &p), 1) << getErrMsg();
    for (int plane = 0; plane < 3; ++plane) {
        const cv::Mat samples = samplesOf(*out.record(), plane);
        EXPECT_EQ(cv::countNonZero(samples == 255), 0) << "plane " << plane;
        EXPECT_EQ(cv::countNonZero(samples == 0), 0) << "plane " << plane;
    }
    // The relief still shows.
    cv::Scalar mean, deviation;
    cv::meanStdDev(lumaOf(valuesOf(*out.record()).colRange(4, 28)), mean, deviation);
    EXPECT_GT(deviation[0], 0.01);
}

// A blue wash beside white paper, the picture and the places looked at
// scaled with the stroke: narrow strokes and strokes wide enough that the
// washes are worked out on a reduced picture look alike.
TEST(WatercolourMedium, WashesAreLighterAndSofterAndPoolAtTheirEdges)
{
    for (const int width : {4, 40}) {
        SCOPED_TRACE(width);
        const auto at = [width](double x, double y, double w, double h) {
            return cv::Rect(int(x * width), int(y * width), int(w * width), int(h * width));
        };
        cv::Mat picture(16 * width, 32 * width, CV_32FC3, cv::Scalar(0.15, 0.25, 0.6));
        picture.colRange(16 * width, 32 * width).setTo(cv::Scalar::all(1.0));
        const VXMediumParams p{VX_MEDIUM_WATERCOLOUR, float(width), 4.0f * float(width), 0.8f, 0.0f, 0};
        const cv::Mat washed = paint(picture, p);
        const cv::Mat wash = washed(at(2, 2, 8, 12)), source = picture(at(2, 2, 8, 12));
        EXPECT_GT(cv::mean(lumaOf(wash))[0], cv::mean(lumaOf(source))[0] + 0.05);
        EXPECT_LT(saturationOf(wash), 0.85 * saturationOf(source));
        // Pigment gathers along the border with the paper.
        const double rim = cv::mean(lumaOf(washed(at(15, 2, 0.5, 12))))[0];
        const double middle = cv::mean(lumaOf(washed(at(4, 2, 6, 12))))[0];
        EXPECT_LT(rim, middle - 0.04);
        // White paper with a tooth.
        const cv::Mat paper = lumaOf(washed(at(22, 2, 8, 12)));
        cv::Scalar mean, deviation;
        cv::meanStdDev(paper, mean, deviation);
        EXPECT_GT(mean[0], 0.93);
        EXPECT_GT(deviation[0], 0.002);
    }
}

// Strokes wide enough that the washes and their pools are blurred on a
// reduced picture: a preview of a region, decimated, still shows what the
// full picture shows there.
TEST(WatercolourMedium, WideWashesLookAlikeInADecimatedPreview)
{
    expectPreviewLooksAlike(VXMediumParams{VX_MEDIUM_WATERCOLOUR, 40.0f, 160.0f, 0.8f, 0.0f, 0});
}

TEST(ChalkMedium, PaperShowsThroughLightStrokesOnly)
{
    struct Case {
        const char *what;
        cv::Scalar colour;
        double leastPaper, mostPaper;
    };
    for (const Case &c : {Case{"light colour", cv::Scalar(0.85, 0.7, 0.7), 0.1, 1.0},
                          Case{"dark colour", cv::Scalar(0.25, 0.1, 0.1), 0.0, 0.02}}) {
        SCOPED_TRACE(c.what);
        const cv::Mat chalked = paint(cv::Mat(64, 64, CV_32FC3, c.colour), mediumRecord(VX_MEDIUM_CHALK, 1.0f));
        int paper = 0;
        for (auto it = chalked.begin<cv::Vec3f>(); it != chalked.end<cv::Vec3f>(); ++it)
            paper += cv::norm(*it - cv::Vec3f(0.96f, 0.95f, 0.92f)) < 0.06;
        const double share = double(paper) / double(chalked.total());
        EXPECT_GE(share, c.leastPaper);
        EXPECT_LE(share, c.mostPaper);
    }
}

// The strokes' texture is drawn on a coarse grid and enlarged: on a flat
// colour its streaks must still lie along the strokes, which there rest up
// to the right, on white paper and on black.
TEST(ChalkMedium, StrokesStreakTheGrainAlongThemselves)
{
    struct Case {
        const char *what;
        cv::Scalar colour;
        bool inverted;
    };
    for (const Case &c : {Case{"white paper", cv::Scalar(0.7, 0.6, 0.6), false},
                          Case{"black paper", cv::Scalar(0.3, 0.4, 0.4), true}}) {
        SCOPED_TRACE(c.what);
        const VXMediumParams p{VX_MEDIUM_CHALK, 20.0f, 80.0f, 1.0f, 0.0f, c.inverted ? 1 : 0};
        const cv::Mat chalk = lumaOf(paint(cv::Mat(128, 128, CV_32FC3, c.colour), p));
        const double angle = -0.8;
        const double along = changeAlong(chalk, std::cos(angle), std::sin(angle), 6);
        const double across = changeAlong(chalk, -std::sin(angle), std::cos(angle), 6);
        EXPECT_GT(across, 0.01);
        EXPECT_LT(along, 0.8 * across);
    }
}

// A region's preview, decimated, draws the strokes of the full picture there.
TEST(ChalkMedium, WideStrokesLookAlikeInADecimatedPreview)
{
    expectPreviewLooksAlike(VXMediumParams{VX_MEDIUM_CHALK, 24.0f, 96.0f, 1.0f, 0.0f, 0});
}

// Strokes many times wider than the picture: the structure the strokes follow
// is still found on a picture of a pixel or two.
TEST(MediumPaint, PaintsPicturesSmallerThanAStroke)
{
    struct Case {
        const char *what;
        int32_t medium;
        cv::Size size;
    };
    const Case cases[] = {{"oil, 1x1", VX_MEDIUM_OIL, {1, 1}},       {"oil, 3x2", VX_MEDIUM_OIL, {3, 2}},
                          {"oil, a row", VX_MEDIUM_OIL, {9, 1}},     {"chalk, a column", VX_MEDIUM_CHALK, {1, 9}},
                          {"watercolour, 3x2", VX_MEDIUM_WATERCOLOUR, {3, 2}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestImage in(flatPicture(c.size.width, c.size.height, 0.2f, 0.5f, 0.8f), false);
        EngineImage out;
        const VXMediumParams p{c.medium, 40.0f, 160.0f, 0.8f, 0.0f, 0};
        ASSERT_EQ(vxMediumPaint(nullptr, nullptr, in.record(), in.record(), out.record(), &p), 1) << getErrMsg();
        EXPECT_TRUE(cv::checkRange(valuesOf(*out.record()), true, nullptr, 0.0, 1.0 + 1e-6));
    }
}

TEST(MediumPaint, RefusesAnUnknownMediumWithAText)
{
    TestImage in(testPicture(16, 12), false);
    EngineImage out;
    const VXMediumParams p = mediumRecord(9, 0.5f);
    clearErrMsg();
    EXPECT_LT(vxMediumPaint(nullptr, nullptr, in.record(), in.record(), out.record(), &p), 0);
    EXPECT_NE(std::strstr(getErrMsg(), "medium"), nullptr);
}

} // namespace
