// Merging and layer blending: opacity ends, masks at full resolution,
// regions, in-place calls and mismatched records.
#include "StepImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Checks vxbMergeBrush and vxbLayerBlend by blending a test picture A with its negative B, so the
// two differ wherever the picture is not mid-grey. The helpers merge and layerBlend run one call
// into a fresh output and hand back its values. Where opacity, mask or region picks one input
// outright, the tests demand that input's values with no difference at all. Some tests place both
// records inside a larger image first, since masks and regions are given in full-resolution
// pixels. Refused calls must return a negative number and leave an error text.
struct Pair {
    TestImage a;
    TestImage b;
    Pair(int width, int height, bool sixteen = false)
        : a(testPicture(width, height), sixteen),
          b(cv::Mat(cv::Scalar::all(1.0) - testPicture(width, height)), sixteen)
    {
    }
    cv::Mat valuesA() { return valuesOf(*a.record()); }
    cv::Mat valuesB() { return valuesOf(*b.record()); }
};

// A one-plane mask: 255 in the columns [from, to), 0 elsewhere.
TestImage columnMask(int width, int height, int from, int to)
{
    cv::Mat m(height, width, CV_32F, cv::Scalar(0));
    m.colRange(from, to).setTo(1.0);
    return TestImage(m, false);
}

// A null mask leaves the weighting to value alone. With value 1 the mask alone decides, which the
// mask tests use to get pure A or pure B on either side of its edge.
cv::Mat merge(Pair &pair, float value, VXPImage *mask = nullptr)
{
    EngineImage out;
    EXPECT_EQ(vxbMergeBrush(nullptr, nullptr, pair.a.record(), pair.b.record(), mask, out.record(), &value), 1)
        << getErrMsg();
    return valuesOf(*out.record());
}

TEST(MergeBrush, ValueZeroGivesAAndOneGivesB)
{
    for (const bool sixteen : {false, true}) {
        Pair pair(24, 16, sixteen);
        EXPECT_EQ(maxLevelDiff(merge(pair, 0), pair.valuesA()), 0.0);
        EXPECT_EQ(maxLevelDiff(merge(pair, 1), pair.valuesB()), 0.0);
        // Not-a-number counts as 0 and gives A, rather than spreading into the samples.
        EXPECT_EQ(maxLevelDiff(merge(pair, std::numeric_limits<float>::quiet_NaN()), pair.valuesA()), 0.0);
        const cv::Mat half = merge(pair, 0.5f);
        // As B is the negative of A, the mean is near 127.5 levels everywhere. Rounding to 8 bits
        // may miss that by half a level, so the limit is just above 0.5.
        EXPECT_LE(maxLevelDiff(half, (pair.valuesA() + pair.valuesB()) / 2), 0.6);
    }
}

TEST(MergeBrush, MaskChoosesWhereBShows)
{
    Pair pair(24, 16);
    TestImage mask = columnMask(24, 16, 12, 24);
    const cv::Mat result = merge(pair, 1, mask.record());
    EXPECT_EQ(maxLevelDiff(result.colRange(0, 12), pair.valuesA().colRange(0, 12)), 0.0);
    EXPECT_EQ(maxLevelDiff(result.colRange(12, 24), pair.valuesB().colRange(12, 24)), 0.0);
}

TEST(MergeBrush, FullImageMaskIsReadAtTheRegionsFullResolutionPixels)
{
    // The image is a region at decimation 2 starting at column 20 of a 64-wide
    // image; the mask covers the whole image and is set from column 40 on.
    Pair pair(10, 8);
    // The ten columns reach only to 20 + 2 * 9 = 38, short of the mask's edge at 40. A mask
    // stretched over the small image instead would let B in from about column 6 and fail here.
    pair.a.place(20, 4, 2, 64, 32);
    pair.b.place(20, 4, 2, 64, 32);
    TestImage mask = columnMask(64, 32, 40, 64);
    const cv::Mat result = merge(pair, 1, mask.record());
    // Column x lies at full-resolution column 20 + 2x: x < 10 means < 40.
    EXPECT_EQ(maxLevelDiff(result, pair.valuesA()), 0.0);
    // Now column 4 lies at 30 + 2 * 4 = 38 and column 5 at 40, so the mask's edge falls between
    // them.
    pair.a.place(30, 4, 2, 64, 32);
    pair.b.place(30, 4, 2, 64, 32);
    const cv::Mat shifted = merge(pair, 1, mask.record());
    EXPECT_EQ(maxLevelDiff(shifted.colRange(0, 5), pair.valuesA().colRange(0, 5)), 0.0);
    EXPECT_EQ(maxLevelDiff(shifted.colRange(5, 10), pair.valuesB().colRange(5, 10)), 0.0);
}

TEST(MergeBrush, BlendsIntoItsSecondInputInPlace)
{
    // The tone step writes the merge into the toned image it reads as B.
    Pair pair(24, 16, true);
    // The expected merge must come first: the next call overwrites the record of B, and valuesB()
    // below then reads the merged picture.
    const cv::Mat expected = merge(pair, 0.3f);
    const float value = 0.3f;
    ASSERT_EQ(vxbMergeBrush(nullptr, nullptr, pair.a.record(), pair.b.record(), nullptr, pair.b.record(), &value), 1);
    EXPECT_EQ(maxLevelDiff(pair.valuesB(), expected), 0.0);
}

TEST(MergeBrush, RefusesMismatchedRecords)
{
    Pair pair(24, 16);
    TestImage small(testPicture(12, 16), false);
    TestImage deep(testPicture(24, 16), true);
    TestImage emptyMask = columnMask(24, 16, 0, 12);
    // Only the width is spoilt. A mask that is given but empty must be refused, while a null mask
    // is a valid call.
    emptyMask.record()->width = 0;
    const float value = 0.5f;
    struct Bad {
        const char *what;
        VXPImage *b;
        VXPImage *mask;
    };
    const Bad bads[] = {{"narrower B", small.record(), nullptr},
                        {"deeper B", deep.record(), nullptr},
                        {"no B", nullptr, nullptr},
                        {"empty mask", pair.b.record(), emptyMask.record()}};
    for (const Bad &bad : bads) {
        SCOPED_TRACE(bad.what);
        EngineImage out;
        // An older text would satisfy the length check below, so it is cleared before each case.
        clearErrMsg();
        EXPECT_LT(vxbMergeBrush(nullptr, nullptr, pair.a.record(), bad.b, bad.mask, out.record(), &value), 0);
        EXPECT_GT(std::strlen(getErrMsg()), 0u);
    }
}

cv::Mat layerBlend(Pair &pair, const VXLayerBlendParams &p, VXPImage *mask)
{
    EngineImage out;
    EXPECT_EQ(vxbLayerBlend(nullptr, nullptr, pair.a.record(), pair.b.record(), mask, out.record(), &p), 1)
        << getErrMsg();
    return valuesOf(*out.record());
}

TEST(LayerBlend, OpacityAndInversion)
{
    Pair pair(24, 16);
    TestImage mask = columnMask(24, 16, 0, 24);
    // All fields start at zero, so opacity 0 must give A even under a full mask. The region stays
    // zeroed throughout this test and sets no limit: opacity 1 must show B everywhere.
    VXLayerBlendParams p{};
    EXPECT_EQ(maxLevelDiff(layerBlend(pair, p, mask.record()), pair.valuesA()), 0.0);
    p.opacity = 1;
    EXPECT_EQ(maxLevelDiff(layerBlend(pair, p, mask.record()), pair.valuesB()), 0.0);
    // Inverting a mask that is set everywhere leaves no weight for B. The flag stays on for the
    // half mask below, so B shows only outside its columns 0 to 7.
    p.invertMask = 1;
    EXPECT_EQ(maxLevelDiff(layerBlend(pair, p, mask.record()), pair.valuesA()), 0.0);
    TestImage left = columnMask(24, 16, 0, 8);
    const cv::Mat inverted = layerBlend(pair, p, left.record());
    EXPECT_EQ(maxLevelDiff(inverted.colRange(0, 8), pair.valuesA().colRange(0, 8)), 0.0);
    EXPECT_EQ(maxLevelDiff(inverted.colRange(8, 24), pair.valuesB().colRange(8, 24)), 0.0);
}

TEST(LayerBlend, BlendsOnlyInsideTheRegion)
{
    // A decimation-2 preview of the region from (20, 10), 40 x 24 full pixels.
    Pair pair(30, 20);
    pair.a.place(0, 0, 2, 60, 40);
    pair.b.place(0, 0, 2, 60, 40);
    VXLayerBlendParams p{};
    p.opacity = 1;
    p.roi = VXROI{2, 20, 10, 40, 24};
    const cv::Mat result = layerBlend(pair, p, nullptr);
    // The region in the preview's own pixels, each number halved by the decimation: 20, 10, 40 and
    // 24 become 10, 5, 20 and 12.
    const cv::Rect inside(10, 5, 20, 12);
    cv::Mat expected = pair.valuesA();
    pair.valuesB()(inside).copyTo(expected(inside));
    EXPECT_EQ(maxLevelDiff(result, expected), 0.0);
}

} // namespace
