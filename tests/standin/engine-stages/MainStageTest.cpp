/*
 * Runs the main stage on photographs and checks properties of the picture rather than exact
 * pixels: flat regions, dark lines, matching previews, 16-bit range, progress and cancelling. Most
 * tests build a PhotoRecord and a parameter record, pass both to runStage and measure the returned
 * 8-bit RGB picture with the helpers of stageimages. The tone and line tests run the stage twice,
 * with one record and a changed copy, so the difference comes from the changed fields alone.
 * Result 1 means a finished picture and 0 a run stopped by the callback.
 */
#include "FacetraRecords.h"
#include "StageImages.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace stageimages;

namespace {

struct StageRun {
    int result;
    // Empty unless result is 1, so check the result before measuring.
    cv::Mat rgb;
};

StageRun runStage(PhotoRecord &input, const VXFacetraParams &p, VXProgressPart *progress = nullptr)
{
    EngineOutput out;
    const int result = vxRGBFacetra2(nullptr, progress, input.record(), out.record(), &p);
    // rgbOf builds a new picture, which stays valid after the local output object is gone. After a
    // failed or stopped run the output record is not read at all.
    return {result, result == 1 ? rgbOf(*out.record()) : cv::Mat()};
}

// The longer side in pixels, the size from which the parameter records are made.
float extentOf(const cv::Mat &m) { return float(std::max(m.cols, m.rows)); }

class MainStageColourSpace : public ::testing::TestWithParam<int> {};

TEST_P(MainStageColourSpace, RegionsAreFlat)
{
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    VXFacetraParams p = facetraRecord(extentOf(bgr), 1, false);
    p.colorSpace = GetParam();
    const StageRun run = runStage(input, p);
    ASSERT_EQ(run.result, 1) << getErrMsg();
    const cv::Mat source = rgbOf(*input.record());
    // The limits are ratios to the input: with 50000 colours in the photograph, the result must
    // have fewer than 10000. The variation between neighbouring pixels must fall below a third.
    EXPECT_LT(distinctColours(run.rgb) * 5, distinctColours(source));
    EXPECT_LT(localVariation(run.rgb) * 3, localVariation(source));
}

INSTANTIATE_TEST_SUITE_P(RgbAndYCbCr, MainStageColourSpace, ::testing::Values(0, 1));

// The plug-in's default record, and the record of an empty parameter map:
// zero sizes and strengths, infinite curves. Both must give a cartoon.
VXFacetraParams emptyMapRecord()
{
    VXFacetraParams p{};
    // Set apart from the zeroed fields because an empty map yields infinity here, not zero.
    p.satCurve = INFINITY;
    p.detailsCurve = INFINITY;
    return p;
}

class UntouchedRecord : public ::testing::TestWithParam<bool> {};

TEST_P(UntouchedRecord, DrawsDarkLinesOverFlatRegions)
{
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    const VXFacetraParams p = GetParam() ? emptyMapRecord() : facetraDefaultRecord(extentOf(bgr));
    // A copy of the tested record, so that both runs build the same regions and differ just in the
    // lines drawn over them.
    VXFacetraParams regionsOnly = p;
    regionsOnly.mode = 1;
    regionsOnly.edgeStrength = 0;
    const StageRun withEdges = runStage(input, p);
    const StageRun regions = runStage(input, regionsOnly);
    ASSERT_EQ(withEdges.result, 1) << getErrMsg();
    ASSERT_EQ(regions.result, 1) << getErrMsg();

    cv::Mat a, b;
    cv::cvtColor(withEdges.rgb, a, cv::COLOR_RGB2GRAY);
    cv::cvtColor(regions.rgb, b, cv::COLOR_RGB2GRAY);
    // Subtraction of 8-bit pictures stops at zero, so pixels that the lines made lighter do not
    // count. A region of 200 under a line of 90 gives 110 and counts; a drop of exactly 40 does
    // not.
    cv::Mat darker = (b - a) > 40;
    const double lineShare = double(cv::countNonZero(darker)) / double(a.total());
    EXPECT_GT(lineShare, 0.01);
    EXPECT_LT(lineShare, 0.3);
    // Asks for exactly equal grey values, which shows that drawing the lines leaves the regions
    // between them alone. It need not add up to one with the line share, as weaker darkening falls
    // in neither.
    EXPECT_GT(double(cv::countNonZero(a == b)) / double(a.total()), 0.4) << "regions apart from the lines";
    EXPECT_LT(distinctColours(regions.rgb) * 5, distinctColours(rgbOf(*input.record())));
}

INSTANTIATE_TEST_SUITE_P(DefaultsAndEmptyMap, UntouchedRecord, ::testing::Values(false, true));

class LineDrawing : public ::testing::TestWithParam<bool> {};

TEST_P(LineDrawing, IsMostlyPaperWithLines)
{
    const bool inverted = GetParam();
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    const StageRun run = runStage(input, facetraRecord(extentOf(bgr), 2, inverted));
    ASSERT_EQ(run.result, 1) << getErrMsg();
    const double paper = inverted ? shareOfLuma(run.rgb, 0, 5) : shareOfLuma(run.rgb, 250, 255);
    const double lines = inverted ? shareOfLuma(run.rgb, 155, 255) : shareOfLuma(run.rgb, 0, 100);
    EXPECT_GT(paper, 0.7);
    EXPECT_GT(lines, 0.01);
    EXPECT_LT(lines, 0.25);
}

INSTANTIATE_TEST_SUITE_P(PlainAndInverted, LineDrawing, ::testing::Values(false, true));

class DecimatedPreview : public ::testing::TestWithParam<int> {};

// A preview at decimation 2 must look like the full result scaled down: sizes
// in the record are full-resolution pixels.
TEST_P(DecimatedPreview, MatchesTheFullResultScaledDown)
{
    const cv::Mat bgr = photo("leuvenA.jpg");
    PhotoRecord full(bgr, false);
    PhotoRecord preview(bgr, false, 2);
    // Both runs share this record, made from the full-size photograph. The stage has to learn the
    // scale of the preview from the image record alone.
    VXFacetraParams p = facetraRecord(extentOf(bgr), GetParam(), false);
    // The field holds a squared length: 30 full-resolution pixels, which are 15 pixels of the
    // preview.
    p.regionSizeSq = 30.0f * 30.0f;
    const StageRun big = runStage(full, p);
    const StageRun small = runStage(preview, p);
    ASSERT_EQ(big.result, 1) << getErrMsg();
    ASSERT_EQ(small.result, 1) << getErrMsg();

    cv::Mat scaled;
    // Takes the size from the preview, so rounding of odd dimensions cannot cause a mismatch in
    // the comparison. INTER_AREA averages the source pixels under each target pixel, which avoids
    // aliasing in the thin lines.
    cv::resize(big.rgb, scaled, small.rgb.size(), 0, 0, cv::INTER_AREA);
    const double previewError = meanAbsDifference(small.rgb, scaled);
    EXPECT_LT(previewError, 12.0);
    // Sizes not divided by the decimation would smooth the preview twice as
    // far; the rule must do clearly better than the unprocessed preview input.
    EXPECT_LT(previewError * 1.5, meanAbsDifference(rgbOf(*preview.record()), scaled));
}

INSTANTIATE_TEST_SUITE_P(RegionsWithAndWithoutEdges, DecimatedPreview, ::testing::Values(0, 1));

TEST(MainStage, SixteenBitInputGivesSixteenBitOutputWithinRange)
{
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord eight(bgr, false), sixteen(bgr, true);
    const VXFacetraParams p = facetraDefaultRecord(extentOf(bgr));
    EngineOutput out;
    ASSERT_EQ(vxRGBFacetra2(nullptr, nullptr, sixteen.record(), out.record(), &p), 1) << getErrMsg();
    const VXPImage &r = *out.record();
    // Must hold before the planes are read as CV_16U below; 8-bit planes read that way would run
    // past their rows.
    ASSERT_TRUE(r.flags & VXP_FLAG_16BIT);
    double highest = 0;
    for (int c = 0; c < 3; ++c) {
        double m = 0;
        // Wraps the plane without copying. The step is given in bytes, so padding at the row ends
        // is left out of the search.
        cv::minMaxLoc(cv::Mat(r.height, r.width, CV_16U, r.planes[c], size_t(r.rowBytes)), nullptr, &m);
        highest = std::max(highest, m);
    }
    // 32768 stands for full white in 16-bit records, not 65535, so a larger sample is out of range
    // even though it fits the type.
    EXPECT_LE(highest, 32768.0);
    // rgbOf scales the 16-bit result to 8 bits, which lets both depths be compared in the same
    // levels. Rounding differs between them, hence a small mean difference instead of equality.
    EXPECT_LT(meanAbsDifference(rgbOf(r), runStage(eight, p).rgb), 3.0);
}

TEST(MainStage, SixteenBitWhiteStaysWhite)
{
    const cv::Mat white(40, 60, CV_8UC3, cv::Scalar::all(255));
    PhotoRecord input(white, true);
    const VXFacetraParams p = facetraRecord(60, 1, false);
    EngineOutput out;
    ASSERT_EQ(vxRGBFacetra2(nullptr, nullptr, input.record(), out.record(), &p), 1) << getErrMsg();
    const VXPImage &r = *out.record();
    for (int c = 0; c < 3; ++c) {
        double lo = 0, hi = 0;
        cv::minMaxLoc(cv::Mat(r.height, r.width, CV_16U, r.planes[c], size_t(r.rowBytes)), &lo, &hi);
        // With lowest and highest both at 32768, no sample in the plane can have moved, not even
        // at the borders.
        EXPECT_EQ(lo, 32768.0);
        EXPECT_EQ(hi, 32768.0);
    }
}

// Passed to logProgress as its context. The two stop rules are independent, and their defaults
// never match: the call count starts at 1 when compared, and a negative stopFrom is skipped.
struct CallbackLog {
    int calls = 0;
    int stopAt = 0; // answer 0 on this call; 0 never stops
    int stopFrom = -1; // or on every call reporting at least this much done
    std::vector<int> done;
};

int logProgress(int done, int, void *context)
{
    auto *log = static_cast<CallbackLog *>(context);
    log->done.push_back(done);
    // The count is raised on the left of the ||, so it happens on every call whichever rule
    // applies. The stopping call itself is therefore included in both calls and done.
    const bool stop = ++log->calls == log->stopAt || (log->stopFrom >= 0 && done >= log->stopFrom);
    return stop ? 0 : 1;
}

TEST(MainStage, ReportsProgressOftenAndInOrder)
{
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    CallbackLog log;
    VXProgressPart part{100, 100, logProgress, &log, 0};
    ASSERT_EQ(runStage(input, facetraDefaultRecord(extentOf(bgr)), &part).result, 1);
    // The latest case of Cancel stops at call 20, so it relies on a full run making at least this
    // many calls.
    EXPECT_GE(log.calls, 20);
    // Equal neighbours pass, as in 10, 10, 12; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(log.done.begin(), log.done.end()));
    EXPECT_LE(log.done.back(), 100);
}

class Cancel : public ::testing::TestWithParam<int> {};

TEST_P(Cancel, StopsAtTheCallbackThatAnswersZero)
{
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    CallbackLog log;
    log.stopAt = GetParam();
    VXProgressPart part{100, 100, logProgress, &log, 0};
    EXPECT_EQ(runStage(input, facetraDefaultRecord(extentOf(bgr)), &part).result, 0);
    // A larger count would mean that the stage kept reporting after the zero, a smaller one that
    // it ended before reaching the chosen call.
    EXPECT_EQ(log.calls, GetParam()) << "no callback after the stop";
}

INSTANTIATE_TEST_SUITE_P(EarlyMiddleLate, Cancel, ::testing::Values(1, 5, 20));

// The same at a share of the whole run's progress, so that the later work
// keeps being stopped however often the early work reports (work spread over
// all cores reports from the calling thread, so counts vary between runs).
class CancelShare : public ::testing::TestWithParam<double> {};

TEST_P(CancelShare, StopsAtTheCallbackThatAnswersZero)
{
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    CallbackLog log;
    // Turns the share into the percent units of the reports: 0.25 becomes 25.
    log.stopFrom = int(std::lround(GetParam() * 100));
    VXProgressPart part{100, 100, logProgress, &log, 0};
    EXPECT_EQ(runStage(input, facetraDefaultRecord(extentOf(bgr)), &part).result, 0);
    const auto past = std::count_if(log.done.begin(), log.done.end(), [&](int d) { return d >= log.stopFrom; });
    // The first report at or above the limit answers zero and must be the last. With a limit of
    // 50, reports of 20, 45 and 52 give a count of 1; another report after 52 would make it 2.
    EXPECT_EQ(past, 1) << "no callback after the stop";
}

INSTANTIATE_TEST_SUITE_P(PartWay, CancelShare, ::testing::Values(0.25, 0.5, 0.75, 0.9));

} // namespace

namespace {

// The channel is counted after the conversion: 0 for grey, 1 for the saturation of HSV.
double meanOfChannel(const cv::Mat &rgb, int code, int channel)
{
    cv::Mat converted;
    cv::cvtColor(rgb, converted, code);
    return cv::mean(converted)[channel];
}

// Standard deviation of the luma, which grows when dark and light parts move apart.
double lumaSpread(const cv::Mat &rgb)
{
    cv::Mat luma;
    cv::cvtColor(rgb, luma, cv::COLOR_RGB2GRAY);
    cv::Scalar mean, spread;
    cv::meanStdDev(luma, mean, spread);
    return spread[0];
}

// Pairs a change of the record with the measure that should rise because of it.
struct ToneCase {
    const char *name;
    std::function<void(VXFacetraParams &)> set;
    std::function<double(const cv::Mat &)> measure;
};

class MainStageTone : public ::testing::TestWithParam<ToneCase> {};

// Each tonal and detail field moves its measure up against the same record without it.
TEST_P(MainStageTone, FieldRaisesItsMeasure)
{
    const ToneCase &c = GetParam();
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    // Mode 1 draws no lines, so the measures see just the colours of the regions.
    const VXFacetraParams plain = facetraRecord(extentOf(bgr), 1, false);
    VXFacetraParams changed = plain;
    c.set(changed);
    const StageRun before = runStage(input, plain);
    const StageRun after = runStage(input, changed);
    ASSERT_EQ(before.result, 1) << getErrMsg();
    ASSERT_EQ(after.result, 1) << getErrMsg();
    // The margin of 5 percent keeps rounding from passing as an effect: a measure of 100 must rise
    // above 105.
    EXPECT_GT(c.measure(after.rgb), c.measure(before.rgb) * 1.05);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MainStageTone,
    ::testing::Values(
        ToneCase{"Brightness", [](VXFacetraParams &p) { p.brightness = 0.15f; },
                 [](const cv::Mat &m) { return meanOfChannel(m, cv::COLOR_RGB2GRAY, 0); }},
        ToneCase{"Contrast", [](VXFacetraParams &p) { p.contrast = 0.5f; }, lumaSpread},
        ToneCase{"Saturation", [](VXFacetraParams &p) { p.saturation = 0.5f; },
                 [](const cv::Mat &m) { return meanOfChannel(m, cv::COLOR_RGB2HSV, 1); }},
        ToneCase{"SaturationCurve", [](VXFacetraParams &p) { p.satCurve = 0.5f; },
                 [](const cv::Mat &m) { return meanOfChannel(m, cv::COLOR_RGB2HSV, 1); }},
        ToneCase{"Details",
                 [](VXFacetraParams &p) {
                     // Strength and size are set together; the size is squared, so 16 stands for 4
                     // pixels.
                     p.detailsK = 1.0f;
                     p.detailsSizeSq = 16.0f;
                 },
                 localVariation}),
    [](const ::testing::TestParamInfo<ToneCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

struct LineCase {
    const char *name;
    std::function<void(VXFacetraParams &)> set;
    // True if the change must add ink, false if it must remove it.
    bool moreInk;
};

class MainStageLines : public ::testing::TestWithParam<LineCase> {};

// Line fields change how much ink a line drawing carries, in their direction.
TEST_P(MainStageLines, FieldChangesTheInk)
{
    const LineCase &c = GetParam();
    const cv::Mat bgr = photo("fruits.jpg");
    PhotoRecord input(bgr, false);
    const VXFacetraParams plain = facetraRecord(extentOf(bgr), 2, false, 1);
    VXFacetraParams changed = plain;
    c.set(changed);
    const StageRun before = runStage(input, plain);
    const StageRun after = runStage(input, changed);
    ASSERT_EQ(before.result, 1) << getErrMsg();
    ASSERT_EQ(after.result, 1) << getErrMsg();
    // Ink is the share of pixels in the darker half of the luma range. This works because the
    // drawing is not inverted, with dark lines on light paper.
    const double inkBefore = shareOfLuma(before.rgb, 0, 127), inkAfter = shareOfLuma(after.rgb, 0, 127);
    // Either direction needs a change of a fifth: from a share of 0.10, the ink must go above 0.12
    // or below 0.08.
    if (c.moreInk)
        EXPECT_GT(inkAfter, inkBefore * 1.2);
    else
        EXPECT_LT(inkAfter, inkBefore * 0.8);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MainStageLines,
    ::testing::Values(LineCase{"Fatten", [](VXFacetraParams &p) { p.fatten = 3.0f; }, true},
                      LineCase{"Strength", [](VXFacetraParams &p) { p.edgeStrength = 3.0f; }, true},
                      LineCase{"WeakEdgesDropped", [](VXFacetraParams &p) { p.reduceWeak = 40; }, false},
                      LineCase{"ShortPiecesDropped", [](VXFacetraParams &p) { p.reduceSmall = 120.0f; }, false}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

} // namespace
