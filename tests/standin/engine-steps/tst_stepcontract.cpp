// What every engine step promises: depth and size kept, odd inputs survived,
// cancelling, errors with a text, in-place calls, regions and decimation.
#include "StepCatalogue.h"
#include "StepImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>

// GoogleTest prints a case by its name.
void PrintTo(const EngineStep &step, std::ostream *os)
{
    *os << step.name;
}

namespace {

// Records sized for the small test pictures.
const StepCatalogue &catalogue()
{
    // Built on the first call and kept until the program ends, so anything in the catalogue that
    // the steps handed to the tests refer to outlives them.
    static const StepCatalogue steps(64);
    return steps;
}

class StepContract : public testing::TestWithParam<EngineStep> {
protected:
    // Puts the progress part last, so that tests without one can leave it out; the step itself
    // takes it first. The tests expect 1 for a finished run, 0 for a cancelled one and a negative
    // number for a refused one.
    int run(VXPImage *in, VXPImage *out, VXProgressPart *progress = nullptr) const
    {
        return GetParam().run(progress, in, out);
    }
};

TEST_P(StepContract, WritesTheInputsDepthAndSize)
{
    for (const bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen ? "16-bit" : "8-bit");
        TestImage in(testPicture(40, 30), sixteen);
        EngineImage out;
        ASSERT_EQ(run(in.record(), out.record()), 1) << getErrMsg();
        const VXPImage &result = *out.record();
        EXPECT_EQ(result.width, 40);
        EXPECT_EQ(result.height, 30);
        EXPECT_EQ((result.flags & VXP_FLAG_16BIT) != 0, sixteen);
        if (sixteen) {
            // The raw samples are checked, not scaled values: white is 32768 in a 16-bit record,
            // so a step that scaled to 65535 would show here.
            double highest = 0;
            for (int p = 0; p < 3; ++p) {
                double m = 0;
                cv::minMaxLoc(samplesOf(result, p), nullptr, &m);
                highest = std::max(highest, m);
            }
            EXPECT_LE(highest, 32768.0);
        }
    }
}

TEST_P(StepContract, SurvivesOddInputs)
{
    struct Odd {
        const char *what;
        cv::Mat picture;
        bool sixteen;
    };
    const Odd odds[] = {{"1x1", testPicture(1, 1), false},
                        {"3x2", testPicture(3, 2), true},
                        {"16-bit white", flatPicture(5, 4, 1, 1, 1), true},
                        // Hosts may hand over samples up to 65535, above the 32768 of white.
                        {"16-bit samples of 65535", flatPicture(6, 5, 2, 2, 2), true},
                        {"8-bit black", flatPicture(4, 5, 0, 0, 0), false}};
    for (const Odd &odd : odds) {
        SCOPED_TRACE(odd.what);
        TestImage in(odd.picture, odd.sixteen);
        EngineImage out;
        EXPECT_EQ(run(in.record(), out.record()), 1) << getErrMsg();
        const cv::Mat values = valuesOf(*out.record());
        // checkRange also fails on infinities and not-a-number. Its upper bound is exclusive, so
        // without the small addition a white pixel of exactly 1.0 would fail.
        EXPECT_TRUE(cv::checkRange(values, true, nullptr, 0.0, 1.0 + 1e-6));
    }
}

TEST_P(StepContract, StopsWhenTheCallbackSaysSo)
{
    if (!GetParam().reportsProgress)
        GTEST_SKIP() << "takes no progress part";
    TestImage in(testPicture(48, 40), false);
    EngineImage out;
    ProgressCounter counter;
    // The callback asks to stop from its first call on. The step may call it once more before it
    // returns 0, but a third call means that it kept working.
    counter.stop = true;
    VXProgressPart part = counter.part();
    EXPECT_EQ(run(in.record(), out.record(), &part), 0);
    EXPECT_GE(counter.calls, 1);
    EXPECT_LE(counter.calls, 2);
}

TEST_P(StepContract, ReportsProgressOften)
{
    if (!GetParam().reportsProgress)
        GTEST_SKIP() << "takes no progress part";
    TestImage in(testPicture(48, 40), false);
    EngineImage out;
    ProgressCounter counter;
    VXProgressPart part = counter.part();
    // The counter never asks to stop here, so the run must reach its end and return 1; only then
    // does the number of calls stand for a whole run.
    ASSERT_EQ(run(in.record(), out.record(), &part), 1);
    // A cancel must stop within a tenth of the run.
    EXPECT_GE(counter.calls, 10);
}

TEST_P(StepContract, RefusesBadRecordsWithAText)
{
    TestImage good(testPicture(8, 6), false);
    struct Bad {
        const char *what;
        std::function<void(VXPImage &)> spoil;
    };
    // Each entry breaks one rule for the good 8 x 6 record. Rows of 2 bytes, for instance, cannot
    // hold 8 samples of 8 bits.
    const Bad bads[] = {{"zero width", [](VXPImage &r) { r.width = 0; }},
                        {"negative height", [](VXPImage &r) { r.height = -3; }},
                        {"null plane", [](VXPImage &r) { r.planes[1] = nullptr; }},
                        {"one plane", [](VXPImage &r) { r.planeCount = 1; }},
                        {"short rows", [](VXPImage &r) { r.rowBytes = 2; }}};
    for (const Bad &bad : bads) {
        SCOPED_TRACE(bad.what);
        // Spoiling a copy of the record keeps the good one intact, so each case has a single thing
        // wrong and the null output check below still gets a valid input.
        VXPImage spoilt = *good.record();
        bad.spoil(spoilt);
        EngineImage out;
        clearErrMsg();
        EXPECT_LT(run(&spoilt, out.record()), 0);
        EXPECT_GT(std::strlen(getErrMsg()), 0u);
    }
    clearErrMsg();
    // The temporary output lives until the whole expression ends, so its record is still valid
    // during the call.
    EXPECT_LT(run(nullptr, EngineImage().record()), 0);
    EXPECT_GT(std::strlen(getErrMsg()), 0u);
    clearErrMsg();
    EXPECT_LT(run(good.record(), nullptr), 0);
    EXPECT_GT(std::strlen(getErrMsg()), 0u);
}

TEST_P(StepContract, WorksInPlace)
{
    for (const bool sixteen : {false, true}) {
        SCOPED_TRACE(sixteen ? "16-bit" : "8-bit");
        TestImage in(testPicture(32, 24), sixteen);
        EngineImage out;
        ASSERT_EQ(run(in.record(), out.record()), 1);
        // Copied from the input, not from the result, so both runs start from the same pixels. A
        // step that read neighbours it had already overwritten would differ from the separate
        // output.
        TestImage same(in);
        ASSERT_EQ(run(same.record(), same.record()), 1) << getErrMsg();
        EXPECT_EQ(maxLevelDiff(valuesOf(*same.record()), valuesOf(*out.record())), 0.0);
    }
}

TEST_P(StepContract, DecimatedRegionMatchesTheFullResult)
{
    const cv::Mat full = testPicture(64, 48);
    // At 16 bits rounding stays far below one level, so the difference measured at the end comes
    // from the step itself.
    TestImage whole(full, true);
    EngineImage fullResult;
    ASSERT_EQ(run(whole.record(), fullResult.record()), 1);

    const int x = 8, y = 6, width = 20, height = 16, decimation = 2;
    TestImage region(sampled(full, x, y, width, height, decimation), true);
    // Tells the step where the region lies in the 64 x 48 picture and how coarsely it is sampled.
    // A step whose effect depends on position or on a radius in full pixels could not match the
    // full result without it.
    region.place(x, y, decimation, 64, 48);
    EngineImage regionResult;
    ASSERT_EQ(run(region.record(), regionResult.record()), 1);
    const VXPImage &r = *regionResult.record();
    EXPECT_EQ(r.originX, x);
    EXPECT_EQ(r.decimation, decimation);
    const cv::Mat expected = sampled(valuesOf(*fullResult.record()), x, y, width, height, decimation);
    // A mean with a tolerance for each step, not an exact match: a step that looks at neighbours
    // sees only every second pixel here and nothing beyond the region's edge.
    EXPECT_LE(meanLevelDiff(valuesOf(r), expected), GetParam().regionTolerance);
}

INSTANTIATE_TEST_SUITE_P(AllSteps, StepContract, testing::ValuesIn(catalogue().steps()),
                         [](const testing::TestParamInfo<EngineStep> &info) {
                             std::string name = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in case
                             // names, so a-b becomes a_b. Names must also stay unique, so two
                             // steps may not differ only in a hyphen against an underscore.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
