// Each step does what its name says: neutral settings keep the picture, and
// each effect moves it in its own direction.
#include "StepImages.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Runs image steps on small made-up pictures and checks the results as floats or raw samples. Most
// tests go through apply, which wraps a picture in an input record, calls the step and reads the
// output record back; small measures such as mean luminance, spread and fine detail then turn the
// result into a number to compare. A parameterised suite covers settings that must change nothing,
// and single tests cover the direction of each effect. Later tests feed in infinite, NaN and huge
// settings, oversized samples and null parameter records. A step reports success as 1 and an error
// as a negative value with a message.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Run = std::function<int(VXPImage *in, VXPImage *out)>;

// Runs a step on a picture and returns the result as floats 0..1.
cv::Mat apply(const Run &run, const cv::Mat &picture, bool sixteen = false)
{
    // Both images are locals, so the matrix handed back must not refer to the planes of out, which
    // is gone once apply returns.
    TestImage in(picture, sixteen);
    EngineImage out;
    // An ASSERT would need a function returning void, so a failed step is only recorded here and
    // its output is still read. Expect follow-on failures after the first one.
    EXPECT_EQ(run(in.record(), out.record()), 1) << getErrMsg();
    return valuesOf(*out.record());
}

// Takes x before y, the reverse of cv::Mat::at, and does not convert: the matrix must hold three
// float channels.
cv::Vec3f at(const cv::Mat &m, int x, int y) { return m.at<cv::Vec3f>(y, x); }

float meanLuma(const cv::Mat &m)
{
    // Channel 0 is red. The weights sum to 1, so a flat grey of 0.5 measures 0.5.
    const cv::Scalar s = cv::mean(m);
    return float(0.2126 * s[0] + 0.7152 * s[1] + 0.0722 * s[2]);
}

// Mean size of the luminance detail finer than a few pixels.
double detailEnergy(const cv::Mat &m)
{
    cv::Mat grey, blurred;
    cv::cvtColor(m, grey, cv::COLOR_RGB2GRAY);
    // An empty size lets OpenCV derive the kernel from the sigma of 2. A flat picture equals its
    // blur and measures 0; detail much broader than the blur largely cancels out as well.
    cv::GaussianBlur(grey, blurred, cv::Size(), 2.0);
    return cv::mean(cv::abs(grey - blurred))[0];
}

double stddevOf(const cv::Mat &m)
{
    cv::Scalar mean, dev;
    // Reshaping to one channel pools red, green and blue, so differences between channels count as
    // spread too. A flat pure red picture, with samples 1, 0 and 0, has a mean of 1/3 and a
    // deviation of about 0.47, not 0.
    cv::meanStdDev(m.reshape(1), mean, dev);
    return dev[0];
}

// Gives all three channels the same curve. Points are 0..255 pairs, stored in the order given
// without sorting, and nothing checks them against the size of the arrays, so keep the lists
// short.
VXCurveParams curveThrough(std::initializer_list<std::pair<int, int>> points)
{
    VXCurveParams p{};
    for (int c = 0; c < 3; ++c) {
        int i = 0;
        for (const auto &pt : points) {
            // Levels are stored times 128: 128 becomes 16384 and 255 becomes 32640, which fits 16
            // bits.
            p.x[c][i] = uint16_t(pt.first * 128);
            p.y[c][i] = uint16_t(pt.second * 128);
            ++i;
        }
        p.count[c] = i;
    }
    p.channelMask = 7;
    return p;
}

// The base record that the adjust tests change one aspect at a time. Zeroing alone is not enough:
// saturation is neutral at 1, and the region and boost fields read infinity as nothing to do.
VXAdjustParams neutralAdjust()
{
    VXAdjustParams p{};
    p.regionSize = kInf; // a region count of 0
    p.boostCurve = kInf; // a boost of 0
    p.satBoostCurve = kInf;
    p.saturation = 1;
    return p;
}

// One setting expected to change nothing. The name doubles as the test name, so it must be unique
// and hold only letters, digits and underscores; a name starting with "Grey" also changes the
// picture the test uses.
struct Identity {
    std::string name;
    Run run;
};

// GoogleTest finds this by argument lookup and prints the name in failures; without it the record
// would appear as raw bytes.
void PrintTo(const Identity &c, std::ostream *os) { *os << c.name; }

class NeutralSettings : public testing::TestWithParam<Identity> {};

TEST_P(NeutralSettings, LeaveThePictureAsItIs)
{
    cv::Mat picture = testPicture(40, 30);
    // A prefix test: rfind from position 0 can match only at the start. The grey steps drop
    // colour, so they can leave only a grey picture unchanged. Renaming such a case without the
    // prefix would hand it the coloured picture and make it fail.
    if (GetParam().name.rfind("Grey", 0) == 0)
        cv::cvtColor(cv::Mat(picture), picture, cv::COLOR_RGB2GRAY), cv::cvtColor(cv::Mat(picture), picture, cv::COLOR_GRAY2RGB);
    for (const bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen ? "16-bit" : "8-bit");
        TestImage in(picture, sixteen);
        // The reference passes through the same sample depth as the input, so rounding the floats
        // to 8 or 16 bits is on both sides and does not count as a change.
        const cv::Mat before = valuesOf(*in.record());
        // The bound is in levels, not in the 0..1 of the pictures: the rough border test expects
        // more than 100 between mid grey and white.
        EXPECT_LE(maxLevelDiff(apply(GetParam().run, picture, sixteen), before), 0.5);
    }
}

std::vector<Identity> identities()
{
    // Many cases keep their other values active, such as a rough red border of size 0 or coloured
    // grain of density 0. This shows that the one zero is enough to switch the step off.
    return {
        {"CurveThroughCorners", [](VXPImage *i, VXPImage *o) {
             const VXCurveParams p = curveThrough({{0, 0}, {255, 255}});
             return vxbCurving(nullptr, nullptr, i, o, &p);
         }},
        {"CurveWithoutPoints", [](VXPImage *i, VXPImage *o) {
             // The mask is the one curveThrough sets, so only the missing points set this apart
             // from a working curve.
             VXCurveParams p{};
             p.channelMask = 7;
             return vxbCurving(nullptr, nullptr, i, o, &p);
         }},
        {"TemperatureZero", [](VXPImage *i, VXPImage *o) {
             const VXTemperatureParams p{0, 0};
             return vxcTemperature(nullptr, nullptr, i, o, &p);
         }},
        {"VignetteEmptyRecord", [](VXPImage *i, VXPImage *o) {
             const VXVignetteParams p{};
             return vxbBurnEdgeAndVignette(nullptr, nullptr, i, o, &p);
         }},
        {"BorderOfSizeZero", [](VXPImage *i, VXPImage *o) {
             const VXBorderParams p{1, 0, 0, 1, 5, 255, 0, 0};
             return vxbAddBorder(nullptr, nullptr, i, o, &p);
         }},
        {"QuadToneWithoutColours", [](VXPImage *i, VXPImage *o) {
             const VXQuadToneParams p{};
             return vxcQuadTone(nullptr, nullptr, i, o, &p);
         }},
        {"GrainOfDensityZero", [](VXPImage *i, VXPImage *o) {
             const VXSimGrainParams p{0, 3, 0.5f, 0.5f, 1};
             return vxcAddSimGrain(nullptr, nullptr, i, o, &p);
         }},
        {"CleanupWithoutSpecksOrDetail", [](VXPImage *i, VXPImage *o) {
             const VXCleanupParams p{0, 0.1f, 0, 2, 3};
             return vxcCleanup(nullptr, nullptr, i, o, &p);
         }},
        {"DiffusionLevelZero", [](VXPImage *i, VXPImage *o) {
             const VXDiffusionParams p{5, {0.5f, 0.5f, 0.5f}, {0.2f, 0.2f, 0.2f}, 0, 0};
             return vxcDiffusion(nullptr, nullptr, i, o, &p);
         }},
        {"AdjustKeepingTheInput", [](VXPImage *i, VXPImage *o) {
             VXAdjustParams p = neutralAdjust();
             // Strength and contrast would both alter the picture; keepInput at 1 has to cancel
             // them completely.
             p.strength = 1;
             p.contrast = 0.5f;
             p.keepInput = 1; // amount 0
             return vxAdjustTnv50(nullptr, nullptr, i, o, &p);
         }},
        {"AdjustEmptyMap", [](VXPImage *i, VXPImage *o) {
             VXAdjustParams p{};
             // Unlike neutralAdjust, saturation stays at 0 here, which would not be neutral by
             // itself; keepInput at 1 must still bring the input through.
             p.regionSize = p.satRegionSize = p.boostCurve = p.satBoostCurve = kInf;
             p.keepInput = 1;
             return vxAdjustTnv50(nullptr, nullptr, i, o, &p);
         }},
        {"AdjustNeutralValues", [](VXPImage *i, VXPImage *o) {
             const VXAdjustParams p = neutralAdjust();
             return vxAdjustTnv50(nullptr, nullptr, i, o, &p);
         }},
        {"AdjustmentZeros", [](VXPImage *i, VXPImage *o) {
             const VXAdjustmentParams p{0, 0, 0};
             return vxcAdjustment(nullptr, nullptr, i, o, &p);
         }},
        {"BoostDetailsZeros", [](VXPImage *i, VXPImage *o) {
             const VXDetailsParams p{0, 0};
             return vxgDetails(nullptr, nullptr, i, o, &p);
         }},
        {"SmoothDetailsZeros", [](VXPImage *i, VXPImage *o) {
             const VXDetailsParams p{0, 0};
             return vxcDetails(nullptr, nullptr, i, o, &p);
         }},
        {"FinishAtTheSameDepth", [](VXPImage *i, VXPImage *o) {
             const int32_t options = 0;
             return vxcFinish(nullptr, i, o, &options);
         }},
        {"GreyOfAGreyPicture", [](VXPImage *i, VXPImage *o) {
             VXGrayParams p;
             std::memset(&p, 0, sizeof p);
             return vxRGB2Gray(nullptr, nullptr, i, o, &p);
         }},
        {"GreyBackWithoutSourceColour", [](VXPImage *i, VXPImage *o) {
             // The input record is given no source image here, so a share of 0 has to work without
             // one.
             const float share = 0;
             return vxGray2RGB(nullptr, nullptr, i, o, &share);
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Steps, NeutralSettings, testing::ValuesIn(identities()),
                         [](const testing::TestParamInfo<Identity> &info) { return info.param.name; });

TEST(Curving, InvertingCurveGivesTheNegativeAtEitherDepth)
{
    const cv::Mat picture = testPicture(24, 16);
    // The same points sorted would be 0 to 255 and 255 to 0, so a sample of 0.2 must come out as
    // 0.8. The order tests that the step does not rely on sorted input.
    const VXCurveParams p = curveThrough({{255, 0}, {0, 255}}); // unsorted on purpose
    for (const bool sixteen : {false, true}) {
        const cv::Mat result = apply([&](VXPImage *i, VXPImage *o) { return vxbCurving(nullptr, nullptr, i, o, &p); },
                                     picture, sixteen);
        TestImage in(picture, sixteen);
        const cv::Mat negative = cv::Scalar::all(1.0) - valuesOf(*in.record());
        EXPECT_LE(maxLevelDiff(result, negative), 0.6);
    }
}

TEST(Curving, RaisesMidTonesMonotonicallyAndSurvivesWildPoints)
{
    const cv::Mat ramp = [] {
        // One row with a column for each 8-bit level, so the column number is the input level.
        cv::Mat m(1, 256, CV_32FC3);
        for (int x = 0; x < 256; ++x)
            m.at<cv::Vec3f>(0, x) = cv::Vec3f::all(x / 255.0f);
        return m;
    }();
    const VXCurveParams lift = curveThrough({{0, 0}, {128, 180}, {255, 255}});
    const cv::Mat lifted = apply([&](VXPImage *i, VXPImage *o) { return vxbCurving(nullptr, nullptr, i, o, &lift); }, ramp);
    // Column 128 sits exactly on the middle point, so it must give 180/255, about 0.706, within
    // one level.
    EXPECT_NEAR(at(lifted, 128, 0)[0], 180 / 255.0f, 1 / 255.0f);
    // Equal neighbours are allowed, since rounding can merge levels; a curve that dips between its
    // points fails.
    for (int x = 1; x < 256; ++x)
        EXPECT_GE(at(lifted, x, 0)[0], at(lifted, x - 1, 0)[0]);

    VXCurveParams wild = curveThrough({{0, 0}, {255, 255}});
    // -1 times 128 is -128, which wraps to 65536 - 128 = 65408 in an unsigned 16-bit field.
    wild.y[0][0] = 65408; // -1, kept to 16 bits
    wild.count[1] = 300;  // more points than the arrays hold
    wild.count[2] = -4;
    // Only the return value is judged, not the pixels. The temporary images live until the end of
    // the full expression, so their records stay valid during the call.
    EXPECT_EQ(vxbCurving(nullptr, nullptr, TestImage(ramp, false).record(), EngineImage().record(), &wild), 1);
}

TEST(Temperature, WarmRaisesRedOverBlueAndCoolTheReverse)
{
    const cv::Mat grey = flatPicture(8, 8, 0.5f, 0.5f, 0.5f);
    auto run = [&](float t, float s) {
        const VXTemperatureParams p{t, s};
        return at(apply([&](VXPImage *i, VXPImage *o) { return vxcTemperature(nullptr, nullptr, i, o, &p); }, grey), 4, 4);
    };
    const cv::Vec3f warm = run(0.5f, 0), cool = run(-0.5f, 0);
    EXPECT_GT(warm[0], warm[2] + 0.1f);
    EXPECT_LT(cool[0], cool[2] - 0.1f);
    // The same warmth as above with the second value at -1: the cast must vanish, leaving red and
    // blue within one level.
    const cv::Vec3f washed = run(0.5f, -1);
    EXPECT_NEAR(washed[0], washed[2], 1 / 255.0f);
}

TEST(Vignette, DarkensCornersMoreThanTheCentre)
{
    const cv::Mat grey = flatPicture(64, 48, 0.6f, 0.6f, 0.6f);
    VXVignetteParams p{};
    // Puts the centre at half the width and height, which is pixel 32, 24 of the 64 by 48 picture.
    // The side strengths stay 0, so any darkening comes from the vignette alone.
    p.posX = p.posY = 0.5f;
    p.vignetteStrength = 0.8f;
    p.vignetteSize = 0.3f;
    const cv::Mat result = apply([&](VXPImage *i, VXPImage *o) { return vxbBurnEdgeAndVignette(nullptr, nullptr, i, o, &p); }, grey);
    EXPECT_NEAR(at(result, 32, 24)[0], 0.6f, 1 / 255.0f);
    EXPECT_LT(at(result, 0, 0)[0], 0.3f);
    // The opposite corner guards against a vignette that is off centre.
    EXPECT_LT(at(result, 63, 47)[0], 0.3f);
}

TEST(Vignette, BurnsOnlyTheSideAsked)
{
    const cv::Mat grey = flatPicture(64, 48, 0.6f, 0.6f, 0.6f);
    VXVignetteParams p{};
    // Index 2 is the right side. The left and top edges are probed below and must stay within one
    // level of the input.
    p.strength[2] = 0.5f; // right
    p.size[2] = 0.25f;
    p.transition[2] = 1;
    const cv::Mat result = apply([&](VXPImage *i, VXPImage *o) { return vxbBurnEdgeAndVignette(nullptr, nullptr, i, o, &p); }, grey);
    EXPECT_LT(at(result, 63, 24)[0], 0.35f);
    EXPECT_NEAR(at(result, 0, 24)[0], 0.6f, 1 / 255.0f);
    EXPECT_NEAR(at(result, 32, 0)[0], 0.6f, 1 / 255.0f);
}

TEST(Border, StraightBorderPaintsItsColourAtTheEdgesOnly)
{
    const cv::Mat picture = testPicture(40, 30);
    const VXBorderParams p{0, 4, 0, 1, 0, 255, 0, 0};
    const cv::Mat result = apply([&](VXPImage *i, VXPImage *o) { return vxbAddBorder(nullptr, nullptr, i, o, &p); }, picture);
    // With a width of 4 on a 40 by 30 picture, column 3 is the last one painted on the left and
    // row 30 - 4 = 26 the first one painted at the bottom. These two points catch a border one
    // pixel too thin.
    for (const cv::Point edge : {cv::Point(0, 0), cv::Point(39, 29), cv::Point(3, 15), cv::Point(20, 26)})
        EXPECT_EQ(at(result, edge.x, edge.y), cv::Vec3f(1, 0, 0)) << edge;
    TestImage in(picture, false);
    const cv::Mat before = valuesOf(*in.record());
    // Compared exactly against the picture after its own 8-bit rounding, so inner pixels must be
    // copied through untouched.
    EXPECT_EQ(at(result, 20, 15), at(before, 20, 15));
    EXPECT_EQ(at(result, 5, 15), at(before, 5, 15));
}

TEST(Border, RoughBorderFollowsItsSeed)
{
    const cv::Mat picture = flatPicture(80, 60, 0.5f, 0.5f, 0.5f);
    auto run = [&](int type, int seed) {
        const VXBorderParams p{type, 5, 4, 0.3f, seed, 255, 255, 255};
        return apply([&](VXPImage *i, VXPImage *o) { return vxbAddBorder(nullptr, nullptr, i, o, &p); }, picture);
    };
    const cv::Mat straight = run(0, 1), rough = run(1, 1);
    // White against the stored grey of 128 is 127 levels, so a difference above 100 means that
    // some pixel is border in one picture and photograph in the other.
    EXPECT_GT(maxLevelDiff(straight, rough), 100.0);
    // The same seed must repeat the edge exactly, while another seed on the next line must move
    // it.
    EXPECT_EQ(maxLevelDiff(rough, run(1, 1)), 0.0);
    EXPECT_GT(maxLevelDiff(rough, run(1, 2)), 100.0);
    EXPECT_EQ(at(rough, 0, 0), cv::Vec3f(1, 1, 1));
    // The grey of 0.5 is 127.5 levels and is stored as 128, so it reads back as 128/255. The
    // factor 128/127.5 expresses that for an exact comparison.
    EXPECT_EQ(at(rough, 40, 30), cv::Vec3f(0.5f, 0.5f, 0.5f) * (128 / 127.5f));
}

TEST(Grey, GivesEqualChannelsAndFiltersByHue)
{
    const cv::Mat picture = testPicture(40, 30);
    auto run = [&](float strength) {
        VXGrayParams p;
        std::memset(&p, 0, sizeof p);
        p.filterHue = 0; // red filter
        p.filterStrength = strength;
        return apply([&](VXPImage *i, VXPImage *o) { return vxRGB2Gray(nullptr, nullptr, i, o, &p); }, picture);
    };
    const cv::Mat plain = run(0), filtered = run(1);
    std::vector<cv::Mat> c;
    cv::split(filtered, c);
    // Comparing two matrices gives a mask of differing pixels, so a count of 0 means the channels
    // are identical everywhere.
    EXPECT_EQ(cv::countNonZero(c[0] != c[1]), 0);
    EXPECT_EQ(cv::countNonZero(c[1] != c[2]), 0);
    // The red patch at the top left lightens, the blue one at the top right darkens.
    EXPECT_GT(at(filtered, 1, 1)[0], at(plain, 1, 1)[0] + 0.2f);
    EXPECT_LT(at(filtered, 38, 1)[0], at(plain, 38, 1)[0] - 0.05f);
}

TEST(Grey, BackToColourTakesTheSourceColour)
{
    TestImage colour(testPicture(40, 30), false);
    VXGrayParams g;
    std::memset(&g, 0, sizeof g);
    EngineImage grey;
    ASSERT_EQ(vxRGB2Gray(nullptr, nullptr, colour.record(), grey.record(), &g), 1);
    // The grey output keeps a pointer to the colour input's record, which vxGray2RGB later reads,
    // so the colour image must outlive the use of the grey one.
    EXPECT_EQ(grey.record()->source, colour.record());
    // The grey picture carries no colour of its own. Red standing 0.5 above green at a share of 1
    // can therefore come only from the linked source.
    for (const float share : {0.0f, 1.0f}) {
        const float value = share;
        EngineImage back;
        ASSERT_EQ(vxGray2RGB(nullptr, nullptr, grey.record(), back.record(), &value), 1);
        const cv::Vec3f red = at(valuesOf(*back.record()), 1, 1);
        if (share == 0)
            EXPECT_NEAR(red[0], red[1], 1 / 255.0f);
        else
            EXPECT_GT(red[0], red[1] + 0.5f);
    }
}

TEST(Grey, BackToColourReadsAFullImageSourceAtTheRegionsPixels)
{
    const cv::Mat full = testPicture(64, 48);
    TestImage colour(full, true);
    cv::Mat grey;
    cv::cvtColor(full, grey, cv::COLOR_RGB2GRAY);
    cv::cvtColor(cv::Mat(grey), grey, cv::COLOR_GRAY2RGB);
    const float share = 1;
    TestImage wholeGrey(grey, true);
    // This grey picture was made by OpenCV, not by vxRGB2Gray, so the link to the colour image has
    // to be set by hand.
    wholeGrey.record()->source = colour.record();
    EngineImage whole;
    ASSERT_EQ(vxGray2RGB(nullptr, nullptr, wholeGrey.record(), whole.record(), &share), 1);

    TestImage regionGrey(sampled(grey, 8, 6, 20, 16, 2), true);
    // Tells the record where it lies: origin 8, 6 in a 64 by 48 image, with a decimation of 2. Its
    // pixel 3, 2 then belongs to pixel 8 + 3 * 2 = 14, 6 + 2 * 2 = 10 of the full-size source.
    regionGrey.place(8, 6, 2, 64, 48);
    regionGrey.record()->source = colour.record();
    EngineImage region;
    ASSERT_EQ(vxGray2RGB(nullptr, nullptr, regionGrey.record(), region.record(), &share), 1);
    const cv::Mat expected = sampled(valuesOf(*whole.record()), 8, 6, 20, 16, 2);
    EXPECT_LE(maxLevelDiff(valuesOf(*region.record()), expected), 0.01);
    // Guards the check above: if the step ignored the source, both results would stay grey and
    // still agree.
    EXPECT_GT(maxLevelDiff(valuesOf(*region.record()), valuesOf(*regionGrey.record())), 50.0);
}

TEST(Grain, ChangesTheSpreadButHardlyTheMean)
{
    const cv::Mat grey = flatPicture(64, 64, 0.5f, 0.5f, 0.5f);
    auto run = [&](float colourful, float size) {
        const VXSimGrainParams p{0.6f, size, 0.2f, 0.2f, colourful};
        return apply([&](VXPImage *i, VXPImage *o) { return vxcAddSimGrain(nullptr, nullptr, i, o, &p); }, grey, true);
    };
    const cv::Mat mono = run(0, 1);
    // The input is flat, so all the spread measured here comes from the grain.
    EXPECT_GT(stddevOf(mono), 0.03);
    EXPECT_NEAR(meanLuma(mono), 0.5f, 0.01f);
    std::vector<cv::Mat> c;
    cv::split(mono, c);
    EXPECT_EQ(cv::countNonZero(c[0] != c[2]), 0);
    cv::split(run(1, 1), c);
    // Coloured grain must make red and blue differ in more than half of the 4096 pixels, whereas
    // the mono grain above must keep them equal in all of them.
    EXPECT_GT(cv::countNonZero(c[0] != c[2]), 64 * 64 / 2);
    // Bigger grain: neighbours alike, so less fine detail.
    EXPECT_LT(detailEnergy(run(0, 6)), 0.5 * detailEnergy(mono));
}

TEST(QuadTone, MapsDarkToTheFirstColourAndLightToTheLast)
{
    cv::Mat ramp(4, 64, CV_32FC3);
    for (int x = 0; x < 64; ++x)
        ramp.col(x).setTo(cv::Scalar::all(x / 63.0));
    // The first group holds hues in degrees, from 240 (blue) for the darkest tone to 0 (red) for
    // the lightest. Only the two ends of the ramp are checked.
    const VXQuadToneParams p{{240, 120, 60, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0.3f, 0.6f, 1}, 4, 0};
    const cv::Mat toned = apply([&](VXPImage *i, VXPImage *o) { return vxcQuadTone(nullptr, nullptr, i, o, &p); }, ramp);
    EXPECT_LE(cv::norm(at(toned, 0, 0) - cv::Vec3f(0, 0, 1)), 0.01); // blue
    EXPECT_LE(cv::norm(at(toned, 63, 0) - cv::Vec3f(1, 0, 0)), 0.01); // red
}

TEST(Diffusion, LightsGlowAndDarksSpread)
{
    const cv::Mat picture = testPicture(64, 48);
    auto run = [&](float light, float dark) {
        const VXDiffusionParams p{4, {light, light, light}, {dark, dark, dark}, 0.8f, 0};
        return apply([&](VXPImage *i, VXPImage *o) { return vxcDiffusion(nullptr, nullptr, i, o, &p); }, picture);
    };
    // The baseline goes through 8-bit samples like the input of the step, so both means carry the
    // same rounding.
    const float before = meanLuma(valuesOf(*TestImage(picture, false).record()));
    EXPECT_GT(meanLuma(run(0.3f, 0)), before + 0.05f);
    EXPECT_LT(meanLuma(run(1.5f, 0.8f)), before - 0.05f);
}

TEST(Adjustment, BrightnessContrastAndSaturationMoveTheirWay)
{
    const cv::Mat picture = testPicture(40, 30);
    auto run = [&](float b, float c, float s) {
        const VXAdjustmentParams p{b, c, s};
        return apply([&](VXPImage *i, VXPImage *o) { return vxcAdjustment(nullptr, nullptr, i, o, &p); }, picture);
    };
    // The baseline is the step's own neutral output, so the comparisons measure only what each
    // value adds.
    const cv::Mat plain = run(0, 0, 0);
    EXPECT_GT(meanLuma(run(0.5f, 0, 0)), meanLuma(plain) + 0.05f);
    EXPECT_LT(meanLuma(run(-0.5f, 0, 0)), meanLuma(plain) - 0.05f);
    EXPECT_GT(stddevOf(run(0, 0.5f, 0)), stddevOf(plain) * 1.2);
    const cv::Vec3f red = at(run(0, 0, -1), 1, 1);
    EXPECT_NEAR(red[0], red[1], 1 / 255.0f);
}

TEST(Details, BoostRaisesAndSmoothingLowersFineDetail)
{
    const cv::Mat picture = testPicture(64, 48);
    // One record drives both steps, which must move detail in opposite directions from the same
    // values.
    const VXDetailsParams p{1, 0.5f};
    const double before = detailEnergy(valuesOf(*TestImage(picture, false).record()));
    const cv::Mat boosted = apply([&](VXPImage *i, VXPImage *o) { return vxgDetails(nullptr, nullptr, i, o, &p); }, picture);
    const cv::Mat smoothed = apply([&](VXPImage *i, VXPImage *o) { return vxcDetails(nullptr, nullptr, i, o, &p); }, picture);
    EXPECT_GT(detailEnergy(boosted), before * 1.3);
    EXPECT_LT(detailEnergy(smoothed), before * 0.7);
}

TEST(Adjust, ContrastHueAndStructureShow)
{
    const cv::Mat picture = testPicture(64, 48);
    // Applies a change to a fresh neutral record for each run, so settings cannot leak from one
    // check into the next.
    auto run = [&](const std::function<void(VXAdjustParams &)> &set) {
        VXAdjustParams p = neutralAdjust();
        set(p);
        return apply([&](VXPImage *i, VXPImage *o) { return vxAdjustTnv50(nullptr, nullptr, i, o, &p); }, picture);
    };
    const cv::Mat plain = run([](VXAdjustParams &) {});
    EXPECT_GT(stddevOf(run([](VXAdjustParams &p) { p.contrast = 0.5f; })), stddevOf(plain) * 1.1);
    const cv::Vec3f turned = at(run([](VXAdjustParams &p) { p.hue = 180; }), 1, 1);
    EXPECT_LT(turned[0], turned[1]); // red turns cyan
    EXPECT_GT(detailEnergy(run([](VXAdjustParams &p) {
                  p.strength = 1;
                  p.radius = 4;
                  p.sharpen = 1;
              })),
              detailEnergy(plain) * 1.3);
}

TEST(Adjust, ShadowsLiftDarkRegions)
{
    const cv::Mat dark = testPicture(64, 48) * 0.4;
    VXAdjustParams p = neutralAdjust();
    p.shadow = 0.8f;
    // A finite size replaces the infinity of neutralAdjust, which would give a region count of 0
    // and no regions to lift.
    p.regionSize = 16;
    const cv::Mat lifted = apply([&](VXPImage *i, VXPImage *o) { return vxAdjustTnv50(nullptr, nullptr, i, o, &p); }, dark);
    EXPECT_GT(meanLuma(lifted), meanLuma(dark) + 0.05f);
}

TEST(Adjust, InfinitiesAndNaNActAsNeutral)
{
    const cv::Mat picture = testPicture(40, 30);
    // Starts from zeros, not neutralAdjust, so the NaN saturation has to be taken as neutral by
    // the step itself. Strength, radius and the adapt values are ordinary numbers that keep the
    // other parts of the step at work.
    VXAdjustParams p{};
    p.regionSize = kInf;
    p.satRegionSize = kNaN;
    p.boostCurve = kInf;
    p.satBoostCurve = kNaN;
    p.threshold = kNaN;
    p.adaptExp = 0.5f;
    p.strength = 1;
    p.radius = 5;
    p.saturation = kNaN;
    p.adaptSat = 0.5f;
    p.hue = kNaN;
    const cv::Mat result = apply([&](VXPImage *i, VXPImage *o) { return vxAdjustTnv50(nullptr, nullptr, i, o, &p); }, picture);
    EXPECT_TRUE(cv::checkRange(result));
    // checkRange with its default bounds finds only NaN and infinity. A picture gone black or
    // white would pass it, and these two limits catch that.
    EXPECT_GT(meanLuma(result), 0.2f);
    EXPECT_LT(meanLuma(result), 0.8f);
}

// Huge finite settings are clamped before any float becomes an integer (an
// out-of-range conversion is undefined and the sanitizer build stops on it).
TEST(ExtremeSettings, HugeFiniteValuesRunCleanly)
{
    // 3e38 is just below the largest float, so merely doubling it overflows to infinity; 1e20 is
    // beyond even a 64-bit integer.
    const float huge[] = {3e38f, -3e38f, 1e20f};
    const cv::Mat picture = testPicture(24, 18);
    for (const float value : huge) {
        SCOPED_TRACE(value);
        VXAdjustParams adjust{};
        adjust.regionSize = value;
        adjust.satRegionSize = value;
        adjust.boostCurve = value;
        adjust.satBoostCurve = value;
        adjust.threshold = value;
        adjust.adaptExp = value;
        adjust.strength = 1;
        adjust.radius = value;
        adjust.saturation = value;
        adjust.adaptSat = value;
        adjust.contrast = value;
        adjust.brightness = value;
        const cv::Mat adjusted = apply([&](VXPImage *i, VXPImage *o) { return vxAdjustTnv50(nullptr, nullptr, i, o, &adjust); }, picture);
        EXPECT_TRUE(cv::checkRange(adjusted));

        // Only the first value is extreme; the others stay ordinary and non-zero so that the
        // diffusion really runs.
        const VXDiffusionParams diffusion{value, {0.6f, 0.6f, 0.6f}, {0.3f, 0.3f, 0.3f}, 0.6f, 0};
        const cv::Mat diffused = apply([&](VXPImage *i, VXPImage *o) { return vxcDiffusion(nullptr, nullptr, i, o, &diffusion); }, picture);
        EXPECT_TRUE(cv::checkRange(diffused));
    }
}

TEST(Finish, DithersSixteenBitsIntoEightBitPlanes)
{
    // 100.5 levels of 255 in 16 bits: an 8-bit output needs both 100 and 101.
    const cv::Mat grey = flatPicture(32, 32, 100.5f / 255, 100.5f / 255, 100.5f / 255);
    TestImage in(grey, true);
    // An output that already has 8-bit planes makes the step convert down from 16 bits. With an
    // empty output, as in the next test, the samples stay 16-bit.
    TestImage target(flatPicture(32, 32, 0, 0, 0), false);
    const int32_t options = 0;
    ASSERT_EQ(vxcFinish(nullptr, in.record(), target.record(), &options), 1) << getErrMsg();
    const cv::Mat plane = samplesOf(*target.record(), 0);
    // Plain rounding would put all 1024 pixels on one level and fail one of these two counts. The
    // mean below then requires the two levels to be mixed about evenly.
    EXPECT_GT(cv::countNonZero(plane == 100), 100);
    EXPECT_GT(cv::countNonZero(plane == 101), 100);
    EXPECT_NEAR(cv::mean(plane)[0], 100.5, 0.2);
}

TEST(Finish, ClampsSamplesAboveWhite)
{
    TestImage in(flatPicture(4, 4, 1, 1, 1), true);
    // White is 32768 in 16-bit samples, so 40000 is above it. The write reaches the input because
    // samplesOf gives a view of the plane, not a copy.
    samplesOf(*in.record(), 1).setTo(40000);
    EngineImage out;
    const int32_t options = 0;
    ASSERT_EQ(vxcFinish(nullptr, in.record(), out.record(), &options), 1);
    double highest = 0;
    cv::minMaxLoc(samplesOf(*out.record(), 1), nullptr, &highest);
    // An exact match rules out both samples left above white and a clamp set too low.
    EXPECT_EQ(highest, 32768.0);
}

TEST(StepRecords, MissingParameterRecordsAreErrors)
{
    TestImage in(testPicture(8, 8), false);
    VXPImage *i = in.record();
    EngineImage out;
    VXPImage *o = out.record();
    // The calls capture i and o by reference and share the same images, so those must outlive the
    // list.
    const std::vector<std::function<int()>> calls = {
        [&] { return vxAdjustTnv50(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxbCurving(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxcTemperature(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxbBurnEdgeAndVignette(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxbAddBorder(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxcFinish(nullptr, i, o, nullptr); },
        [&] { return vxcQuadTone(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxcAddSimGrain(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxcDiffusion(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxRGB2Gray(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxGray2RGB(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxbMergeBrush(nullptr, nullptr, i, i, nullptr, o, nullptr); },
        [&] { return vxbLayerBlend(nullptr, nullptr, i, i, nullptr, o, nullptr); },
        [&] { return vxcAdjustment(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxgDetails(nullptr, nullptr, i, o, nullptr); },
        [&] { return vxcDetails(nullptr, nullptr, i, o, nullptr); },
    };
    for (size_t k = 0; k < calls.size(); ++k) {
        // Cleared before each call, so a message left by the previous one cannot satisfy the
        // length check.
        clearErrMsg();
        EXPECT_LT(calls[k](), 0) << "call " << k;
        EXPECT_GT(std::strlen(getErrMsg()), 0u) << "call " << k;
    }
}

} // namespace

namespace {

// A saturation gain on one colour: what each channel's distance from the
// luminance becomes, as a share of what it was.
struct GainCase {
    // Free text with spaces; caseName turns it into a valid test name at the instantiation.
    const char *what;
    cv::Vec3f colour;
    // Bounds on the ratio of a channel's distance from luminance after the step to that before it:
    // 1 is unchanged and 2 is doubled.
    float lowestShare;
    float highestShare;
};

void PrintTo(const GainCase &c, std::ostream *os) { *os << c.what; }

class SaturationGain : public testing::TestWithParam<GainCase> {};

TEST_P(SaturationGain, GrowsColoursInsideTheGamutAndSparesNearGreys)
{
    const GainCase &c = GetParam();
    const cv::Mat picture(4, 4, CV_32FC3, cv::Scalar(c.colour[0], c.colour[1], c.colour[2]));
    // Saturation +1 doubles the colour where there is room.
    const VXAdjustmentParams doubled{0, 0, 1};
    const cv::Mat result = apply([&](VXPImage *i, VXPImage *o) { return vxcAdjustment(nullptr, nullptr, i, o, &doubled); },
                                 picture);
    const cv::Vec3f out = at(result, 1, 1);
    // The luminance of the input. The shares are measured from it, which assumes that the step
    // keeps luminance while it changes saturation.
    const float y = 0.2126f * c.colour[0] + 0.7152f * c.colour[1] + 0.0722f * c.colour[2];
    for (int i = 0; i < 3; ++i) {
        // No channel ends at a limit: the colour keeps its shading.
        EXPECT_GT(out[i], 0.5f / 255);
        // Half a level inside each end: an 8-bit sample of 254 passes, 255 fails.
        EXPECT_LT(out[i], 254.5f / 255);
        const float before = c.colour[i] - y;
        // Channels close to the luminance are skipped, as rounding would swamp the ratio. For the
        // near grey the luminance is about 0.504, so green, 0.004 away, is left out, while red at
        // 0.026 and blue at 0.034 are checked.
        if (std::fabs(before) > 0.02f) {
            const float share = (out[i] - y) / before;
            EXPECT_GE(share, c.lowestShare) << "channel " << i;
            EXPECT_LE(share, c.highestShare) << "channel " << i;
        }
    }
}

// The orange's luminance is about 0.563 and its red lies 0.337 above it. Doubling would put red at
// 1.24, and white allows a share of at most 0.437 / 0.337, about 1.3, which is the upper bound
// given here.
INSTANTIATE_TEST_SUITE_P(Colours, SaturationGain,
                         testing::Values(GainCase{"mid colour doubles", {0.62f, 0.45f, 0.38f}, 1.9f, 2.1f},
                                         GainCase{"strong orange stops short of clipping", {0.9f, 0.5f, 0.2f}, 1.0f, 1.3f},
                                         GainCase{"near grey keeps its faint cast", {0.53f, 0.5f, 0.47f}, 0.95f, 1.05f}),
                         [](const testing::TestParamInfo<GainCase> &info) { return caseName(info.param.what); });

} // namespace
