/*
 * Checks vxVXPImageROIcopy, which copies a region at a given decimation, and vxVXPImageReAlloc,
 * which allocates and releases planes. Regions are given in full-resolution coordinates, and the
 * target records its origin, decimation and full size so that its pixels can be traced back to the
 * image. The parameterised test fills a source from pattern() and compares the copy with
 * blockMean() for new, reused and program-owned targets. The other tests cover copying back into
 * program planes, a copy of a copy, and who frees the planes.
 */
#include "PlaneRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

// New starts from an empty record, Reused from one that already has engine buffers of the right
// size, and ProgramOwned from planes that must be written in place.
enum class Target { New, Reused, ProgramOwned };

struct RegionCase {
    const char *name;
    bool sixteen;
    int planes;
    Target target;
};

void PrintTo(const RegionCase &c, std::ostream *os)
{
    *os << c.name;
}

int pattern(bool sixteen, int plane, int x, int y)
{
    // The modulus keeps values within 0 to 32768 or 0 to 255, and the plane term makes swapped
    // planes show. In 8 bits, plane 1 at (100, 40) gives (300 + 280 + 50) % 256 = 118.
    return sixteen ? (x * 37 + y * 91 + plane * 1000) % 32769 : (x * 3 + y * 7 + plane * 50) % 256;
}

// The mean of the n x n block of the pattern from (x, y).
double blockMean(bool sixteen, int plane, int x, int y, int n)
{
    double sum = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            sum += pattern(sixteen, plane, x + i, y + j);
    // The mean is not rounded, so callers allow a difference of 1 from the stored integer. For 8
    // bits, plane 0, the 4 x 4 block from (0, 0) gives 15.
    return sum / (n * n);
}

class RegionCopy : public ::testing::TestWithParam<RegionCase> {};

// Decimation 4 from (100, 40), 50 x 30 pixels: full-resolution columns 100..299, rows 40..159.
TEST_P(RegionCopy, AveragesEachFourByFourBlockOfTheRegion)
{
    const RegionCase c = GetParam();
    ProgramRecord source(320, 170, c.planes, c.sixteen,
                         [&](int p, int x, int y) { return pattern(c.sixteen, p, x, y); });
    // Decimation, left, top, width and height, the last four in full-resolution pixels: 200 / 4 =
    // 50 columns and 120 / 4 = 30 rows.
    const VXROI roi{4, 100, 40, 200, 120};

    EngineRecord engineTarget;
    std::unique_ptr<ProgramRecord> programTarget;
    VXPImage *target = &engineTarget.record;
    uint8_t *planeBefore = nullptr;
    if (c.target == Target::Reused) {
        // An earlier copy of the same size from elsewhere in the image.
        const VXROI earlier{4, 0, 0, 200, 120};
        // This leaves buffers of the right size but with another origin and other pixels, all of
        // which the second copy has to replace.
        ASSERT_EQ(vxVXPImageROIcopy(source.record(), &earlier, target), 1) << getErrMsg();
        planeBefore = target->planes[0];
    } else if (c.target == Target::ProgramOwned) {
        // The owner is declared outside this branch, because target points into it until the end
        // of the test.
        programTarget = std::make_unique<ProgramRecord>(50, 30, c.planes, c.sixteen);
        target = programTarget->record();
        planeBefore = target->planes[0];
    }

    ASSERT_EQ(vxVXPImageROIcopy(source.record(), &roi, target), 1) << getErrMsg();

    EXPECT_EQ(target->width, 50);
    EXPECT_EQ(target->height, 30);
    EXPECT_EQ(target->planeCount, c.planes);
    EXPECT_EQ(target->decimation, 4);
    EXPECT_EQ(target->originX, 100);
    EXPECT_EQ(target->originY, 40);
    EXPECT_EQ(target->fullWidth, 320);
    EXPECT_EQ(target->fullHeight, 170);
    EXPECT_EQ((target->flags & VXP_FLAG_16BIT) != 0, c.sixteen);
    EXPECT_EQ(target->originX + target->width * target->decimation - 1, 299);
    EXPECT_EQ(target->originY + target->height * target->decimation - 1, 159);
    if (c.target == Target::ProgramOwned) {
        EXPECT_EQ(target->source, target) << "a program record keeps pointing to itself";
        EXPECT_NE(target->flags & VXP_FLAG_PROGRAM_PLANES, 0u);
    } else {
        // An engine record points to the image it was copied from.
        EXPECT_EQ(target->source, source.record());
    }
    if (planeBefore) {
        EXPECT_EQ(target->planes[0], planeBefore) << "buffers are reused or written in place";
    }

    // Target pixel (0, 0) covers columns 100 to 103 and rows 40 to 43, and each step in the target
    // moves four pixels in the source.
    for (int p = 0; p < c.planes; ++p)
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_NEAR(ProgramRecord::sampleOf(*target, p, x, y), blockMean(c.sixteen, p, 100 + 4 * x, 40 + 4 * y, 4),
                            1.0)
                    << "plane " << p << " at " << x << ", " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RegionCopy,
    ::testing::Values(RegionCase{"new8", false, 3, Target::New}, RegionCase{"new16", true, 3, Target::New},
                      RegionCase{"reused8", false, 3, Target::Reused}, RegionCase{"reused16", true, 3, Target::Reused},
                      RegionCase{"program8", false, 3, Target::ProgramOwned},
                      RegionCase{"program16", true, 3, Target::ProgramOwned},
                      RegionCase{"mask", false, 1, Target::New}),
    [](const ::testing::TestParamInfo<RegionCase> &info) { return std::string(info.param.name); });

TEST(RegionCopy, FullSizeCopyBackIntoProgramPlanes)
{
    ProgramRecord image(64, 48, 3, true, [](int p, int x, int y) { return pattern(true, p, x, y); });
    EngineRecord output;
    ASSERT_EQ(vxVXPImageReAlloc(&output.record, VXP_FORMAT_RGB, 64, 48, 16), 1) << getErrMsg();
    // The processed result: white, which is 32768 in 16-bit records.
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                reinterpret_cast<uint16_t *>(output.record.planes[p] + y * output.record.rowBytes)[x] = 32768;
    // Decimation 1 copies pixel for pixel.
    const VXROI whole{1, 0, 0, 64, 48};
    ASSERT_EQ(vxVXPImageROIcopy(&output.record, &whole, image.record()), 1) << getErrMsg();
    // The last pixel of the last plane held 8608 from the pattern, so white here shows that the
    // copy reached the end.
    EXPECT_EQ(image.at(2, 63, 47), 32768);
    EXPECT_EQ(image.record()->decimation, 1);
    EXPECT_EQ(image.record()->width, 64);
}

TEST(RegionCopy, CopyOfADecimatedCopyKeepsFullResolutionCoordinates)
{
    ProgramRecord image(400, 200, 3, false, [](int p, int x, int y) { return pattern(false, p, x, y); });
    EngineRecord half, quarter;
    const VXROI first{2, 100, 40, 200, 120};
    ASSERT_EQ(vxVXPImageROIcopy(image.record(), &first, &half.record), 1) << getErrMsg();
    // Still in full-resolution pixels, although the source is now the half-size copy. There the
    // region begins (120 - 100) / 2 = 10 pixels in and (60 - 40) / 2 = 10 down, and each target
    // pixel takes 2 x 2 of its pixels.
    const VXROI second{4, 120, 60, 80, 40};
    ASSERT_EQ(vxVXPImageROIcopy(&half.record, &second, &quarter.record), 1) << getErrMsg();
    EXPECT_EQ(quarter.record.width, 20);
    // The source is the original image and not the copy in between.
    EXPECT_EQ(quarter.record.source, image.record());
    // Two halvings of the same block: its mean, give or take the two roundings.
    EXPECT_NEAR(ProgramRecord::sampleOf(quarter.record, 1, 3, 2), blockMean(false, 1, 120 + 12, 60 + 8, 4), 1.0);
}

TEST(ReAlloc, ReleasingNeverFreesProgramPlanes)
{
    ProgramRecord image(16, 8, 3, false, [](int, int x, int) { return x; });
    // The copied struct shares the plane pointers and the flag that marks them as the program's.
    // Releasing it may only clear its own pointers, since the vectors in image free the memory
    // themselves.
    VXPImage copy = *image.record();
    ASSERT_EQ(vxVXPImageReAlloc(&copy, copy.format, 0, 0, 0), 1);
    EXPECT_EQ(copy.planes[0], nullptr);
    EXPECT_EQ(image.at(0, 15, 7), 15) << "the planes are still the program's";
}

TEST(ReAlloc, AllocatesAndReleasesEngineBuffers)
{
    VXPImage record;
    std::memset(&record, 0, sizeof record);
    ASSERT_EQ(vxVXPImageReAlloc(&record, VXP_FORMAT_MASK, 33, 7, 8), 1) << getErrMsg();
    EXPECT_EQ(record.planeCount, 1);
    EXPECT_NE(record.planes[0], nullptr);
    // Rows may be padded, so the stride is only checked to hold the 33 samples.
    EXPECT_GE(record.rowBytes, 33);
    EXPECT_EQ(record.decimation, 1);
    EXPECT_EQ(record.fullWidth, 33);
    // The record still holds the first buffers here. The call has to replace them and go from one
    // 8-bit plane to three 16-bit ones, the plane count following the format.
    ASSERT_EQ(vxVXPImageReAlloc(&record, VXP_FORMAT_RGB, 10, 10, 16), 1) << getErrMsg();
    EXPECT_EQ(record.planeCount, 3);
    EXPECT_NE(record.flags & VXP_FLAG_16BIT, 0u);
    // This record is not wrapped in an EngineRecord, so the test has to release it itself.
    ASSERT_EQ(vxVXPImageReAlloc(&record, record.format, 0, 0, 0), 1);
    EXPECT_EQ(record.planes[0], nullptr);
    EXPECT_EQ(record.width, 0);
}

} // namespace
