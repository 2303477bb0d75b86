/*
 * Tests the size checks made on a record before its segments are used. CVXIPCValidator gets the
 * record or text and the segment sizes as plain numbers, so no segment is created here. An empty
 * string means that everything fits; otherwise the returned text says what does not.
 */
#include "handover/CVXIPCValidator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct PlaneCase {
    const char *what;
    int type, width, height, rowBytes;
    std::uint64_t plane0, plane1, plane2;
    const char *message; // nullptr: fits; else a part of the message
};

class PlaneCheckTest : public ::testing::TestWithParam<PlaneCase> {
};

TEST_P(PlaneCheckTest, sizesAreCheckedAgainstEveryPlane)
{
    const PlaneCase c = GetParam();
    IPCParams2 record;
    std::memset(&record, 0, sizeof record);
    record.imageType = c.type;
    record.width = c.width;
    record.height = c.height;
    record.rowBytes = c.rowBytes;
    const std::string message = CVXIPCValidator::checkPlanes(record, c.plane0, c.plane1, c.plane2);
    if (!c.message) {
        EXPECT_EQ(message, "") << c.what;
    } else {
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        // Strictly less than MessageSize, so the text and its NUL fit the record's message field
        // uncut.
        EXPECT_LT(message.size(), std::size_t(IPCParams2::MessageSize));
    }
}

// 2^63 - 1, more than the 4 * 10^18 bytes needed by the largest case, so its planes 0 and 1 pass
// and only plane 2 fails.
const std::uint64_t kHuge = ~std::uint64_t(0) / 2;

// Each plane needs stride times height: 10 * 5 = 50 bytes, or 24 * 5 = 120 with padded rows. The
// stride must also hold a full row: ten 16-bit samples take 20 bytes, so 10 is refused although
// 50-byte planes would match it, and 21 is long enough but odd.
INSTANTIATE_TEST_SUITE_P(Validator, PlaneCheckTest, ::testing::Values(
    PlaneCase{ "8-bit, tight", 1, 10, 5, 10, 50, 50, 50, nullptr },
    PlaneCase{ "16-bit, padded rows", 2, 10, 5, 24, 120, 120, 120, nullptr },
    PlaneCase{ "larger planes", 1, 10, 5, 10, 51, 1000, 50, nullptr },
    PlaneCase{ "plane 0 short", 1, 10, 5, 10, 49, 50, 50, "plane 0 holds 49 bytes, the image needs 50" },
    PlaneCase{ "plane 2 short", 2, 10, 5, 20, 100, 100, 99, "plane 2" },
    PlaneCase{ "16-bit needs two bytes a sample", 2, 10, 5, 10, 50, 50, 50, "row stride 10" },
    PlaneCase{ "odd 16-bit stride", 2, 10, 5, 21, 105, 105, 105, "multiple of 2" },
    PlaneCase{ "zero width", 1, 0, 5, 10, 50, 50, 50, "image size 0 x 5" },
    PlaneCase{ "negative height", 1, 10, -5, 10, 50, 50, 50, "image size 10 x -5" },
    PlaneCase{ "negative stride", 1, 10, 5, -10, 50, 50, 50, "row stride -10" },
    PlaneCase{ "stride times height beyond 32 bits", 1, 2000000000, 2000000000, 2000000000, kHuge, kHuge, 50,
               "plane 2" },
    PlaneCase{ "unknown type", 3, 10, 5, 10, 50, 50, 50, "Unsupported image type" }));

struct IccCase {
    int iccSize;
    std::uint64_t segment;
    bool fits;
};

class IccCheckTest : public ::testing::TestWithParam<IccCase> {
};

TEST_P(IccCheckTest, profileSizeMustFitItsSegment)
{
    IPCParams2 record;
    std::memset(&record, 0, sizeof record);
    record.iccSize = GetParam().iccSize;
    EXPECT_EQ(CVXIPCValidator::checkIcc(record, GetParam().segment).empty(), GetParam().fits);
}

// A size of zero or below passes even with an empty segment; above that, one byte too many (3145
// in 3144) is refused.
INSTANTIATE_TEST_SUITE_P(Validator, IccCheckTest, ::testing::Values(
    IccCase{ 0, 1, true }, IccCase{ -5, 0, true }, IccCase{ 3144, 3144, true },
    IccCase{ 3145, 3144, false }, IccCase{ 1, 0, false }));

TEST(ValidatorTest, presetMustEndInsideItsSegment)
{
    const char text[] = "<preset/>";
    // sizeof counts the NUL, 10 bytes in all. With 9 the text fits but its end does not, so it is
    // refused.
    EXPECT_EQ(CVXIPCValidator::checkPreset(text, sizeof text), "");
    EXPECT_NE(CVXIPCValidator::checkPreset(text, sizeof text - 1), "");
    EXPECT_NE(CVXIPCValidator::checkPreset(text, 0), "");
}

TEST(ValidatorTest, recordSegmentMustHoldARecord)
{
    // The argument counts records, so 0 stands for a segment without any.
    EXPECT_NE(CVXIPCValidator::checkRecord(0), "");
    EXPECT_EQ(CVXIPCValidator::checkRecord(1), "");
}

} // namespace
