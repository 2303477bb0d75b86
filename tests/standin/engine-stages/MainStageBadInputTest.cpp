/*
 * Calls the main stage vxRGBFacetra2 with input it must refuse, with a callback that throws, and
 * with extreme but legal values it must survive. The refusal tests start from a valid small
 * picture and default parameters, damage one thing, and expect a negative result, an error text
 * and an untouched output record. The odd-input tests expect result 1 and an output of the
 * requested size. The error text outlives a single call, so it is cleared before a call whose text
 * is checked.
 */
#include "FacetraRecords.h"
#include "PlaneRecord.h"
#include "StageImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A small 8-bit three-plane record over planes of its own.
struct SmallRecord {
    // Owns the memory behind the plane pointers, so it must live as long as the record is in use.
    std::vector<uint8_t> samples;
    VXPImage record{};

    SmallRecord(int width, int height)
    {
        const int row = std::max(width, 1);
        // Clamping to one keeps the buffer non-empty for a zero or negative size. For 16 x 12 this
        // gives 16 * 12 * 3 = 576 samples, so the planes start at 0, 192 and 384.
        samples.assign(size_t(std::max(row, 1)) * size_t(std::max(height, 1)) * 3, 0);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = uint8_t(i * 37 % 251);
        uint8_t *planes[3];
        for (int p = 0; p < 3; ++p)
            planes[p] = samples.data() + size_t(p) * samples.size() / 3;
        describePlanes(record, planes, 3, width, height, row, false);
    }
};

struct BadCase {
    const char *name;
    // Left empty by the null-pointer cases, which have nothing in the records to damage.
    std::function<void(SmallRecord &, VXFacetraParams &)> spoil;
    bool nullInput = false, nullOutput = false, nullRecord = false;
};

class MainStageBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(MainStageBadInput, FailsWithATextAndWritesNothing)
{
    const BadCase &c = GetParam();
    SmallRecord input(16, 12);
    VXFacetraParams p = facetraDefaultRecord(16);
    // Calling an empty std::function would throw, so the null-pointer cases skip this step.
    if (c.spoil)
        c.spoil(input, p);
    EngineOutput out;
    clearErrMsg();
    const int result = vxRGBFacetra2(nullptr, nullptr, c.nullInput ? nullptr : &input.record,
                                     c.nullOutput ? nullptr : out.record(), c.nullRecord ? nullptr : &p);
    EXPECT_LT(result, 0);
    EXPECT_STRNE(getErrMsg(), "");
    // The test reads its own output object, which exists even when a null pointer was passed in
    // its place.
    EXPECT_EQ(out.record()->planes[0], nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Records, MainStageBadInput,
    ::testing::Values(BadCase{"NullInput", {}, true, false, false},
                      BadCase{"NullOutput", {}, false, true, false},
                      BadCase{"NullParameters", {}, false, false, true},
                      BadCase{"ZeroWidth", [](SmallRecord &r, VXFacetraParams &) { r.record.width = 0; }},
                      BadCase{"NegativeHeight", [](SmallRecord &r, VXFacetraParams &) { r.record.height = -4; }},
                      BadCase{"NullPlane", [](SmallRecord &r, VXFacetraParams &) { r.record.planes[1] = nullptr; }},
                      BadCase{"OnePlane", [](SmallRecord &r, VXFacetraParams &) { r.record.planeCount = 1; }},
                      BadCase{"ShortRows", [](SmallRecord &r, VXFacetraParams &) { r.record.rowBytes = 8; }}),
    [](const ::testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

// A progress callback of the caller that throws: the main stage is a C
// function, so the exception ends there as an error, whatever its type.
TEST(MainStageCallerFault, ExceptionFromTheCallbackBecomesAnError)
{
    struct Case {
        const char *name;
        std::function<void()> raise;
        // Part of the message to find, not the whole of it.
        const char *text;
    };
    const Case cases[] = {
        {"standard exception", [] { throw std::runtime_error("callback gave up"); }, "callback gave up"},
        {"anything else", [] { throw 7; }, "unexpected"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SmallRecord input(32, 24);
        const VXFacetraParams p = facetraDefaultRecord(32);
        // A lambda without captures converts to a plain function pointer, so the callable to raise
        // travels through the context pointer. The callback casts it back to const, which undoes
        // the const_cast below.
        VXProgressPart progress{100, 100, [](int, int, void *context) -> int {
                                    (*static_cast<const std::function<void()> *>(context))();
                                    return 1;
                                },
                                const_cast<std::function<void()> *>(&c.raise), 0};
        EngineOutput out;
        clearErrMsg();
        EXPECT_EQ(vxRGBFacetra2(nullptr, &progress, &input.record, out.record(), &p), -4);
        EXPECT_NE(std::string(getErrMsg()).find(c.text), std::string::npos) << getErrMsg();
    }
}

struct OddCase {
    int width, height, mode;
    // The loop in the test reaches the integer fields too, which are then set again.
    float value; // written into every float field of the record
};

class MainStageOddInput : public ::testing::TestWithParam<OddCase> {};

// Tiny pictures and wild field values still give a complete picture.
TEST_P(MainStageOddInput, GivesAValidResult)
{
    const OddCase &c = GetParam();
    SmallRecord input(c.width, c.height);
    VXFacetraParams p;
    float *fields = reinterpret_cast<float *>(&p);
    // Fills the whole record in float-sized steps. An integer field would be left with the bits of
    // a float, 1065353216 for 1.0f, so the integer assignments below have to come after this loop.
    for (size_t i = 0; i < sizeof p / sizeof(float); ++i)
        fields[i] = c.value;
    p.mode = c.mode;
    p.colorSpace = 1;
    p.edgeMode = 1007;
    p.reduceWeak = 10;
    EngineOutput out;
    ASSERT_EQ(vxRGBFacetra2(nullptr, nullptr, &input.record, out.record(), &p), 1) << getErrMsg();
    EXPECT_EQ(out.record()->width, c.width);
    EXPECT_EQ(out.record()->height, c.height);
    EXPECT_NE(out.record()->planes[2], nullptr);
}

// Covers a single pixel, strips one pixel wide or high, and huge, negative, NaN and infinite
// fields. The last case uses mode 7, outside the 0 to 2 of the others, and must still succeed.
INSTANTIATE_TEST_SUITE_P(Sizes, MainStageOddInput,
                         ::testing::Values(OddCase{1, 1, 0, 0.0f}, OddCase{3, 2, 0, 1.0f}, OddCase{3, 2, 2, 0.0f},
                                           OddCase{1, 40, 1, 4.0f}, OddCase{40, 1, 0, 1e30f},
                                           OddCase{64, 48, 0, -5.0f}, OddCase{64, 48, 0, NAN},
                                           OddCase{64, 48, 2, INFINITY}, OddCase{64, 48, 7, 0.5f}));

} // namespace
