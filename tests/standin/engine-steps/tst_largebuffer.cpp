// Image buffers released during a run are handed to later steps of the same
// size: a step must then never find data that another step still reads
// overwritten, and the spares must never hold more than what was released.
#include "standin/vxifacetra40/src/LargeBuffer.h"

#include "FacetraRecords.h"
#include "StepImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Big enough for buffers that are kept as spares.
constexpr size_t kBuffer = size_t(3) << 20;

class LargeBufferSpares : public testing::Test {
protected:
    void SetUp() override { vx::releaseSpareBuffers(); }
    void TearDown() override { vx::releaseSpareBuffers(); }
};

TEST_F(LargeBufferSpares, AKeptBufferGoesToTheNextRequestOfItsSize)
{
    void *first = vx::allocateLarge(kBuffer);
    ASSERT_NE(first, nullptr);
    vx::keepAsSpare(first);
    EXPECT_GE(vx::spareBytes(), kBuffer);
    void *second = vx::allocateLarge(kBuffer);
    EXPECT_EQ(second, first);
    EXPECT_EQ(vx::spareBytes(), 0u);
    vx::releaseLarge(second);
}

TEST_F(LargeBufferSpares, ABufferStillHeldIsNeverHandedOutAgain)
{
    void *a = vx::allocateLarge(kBuffer);
    void *b = vx::allocateLarge(kBuffer);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    std::memset(a, 0x11, kBuffer);
    std::memset(b, 0x22, kBuffer);
    // A buffer kept and taken again leaves the one still held alone.
    vx::keepAsSpare(b);
    void *c = vx::allocateLarge(kBuffer);
    EXPECT_NE(c, a);
    std::memset(c, 0x33, kBuffer);
    const auto *bytes = static_cast<const unsigned char *>(a);
    EXPECT_TRUE(std::all_of(bytes, bytes + kBuffer, [](unsigned char v) { return v == 0x11; }));
    vx::releaseLarge(a);
    vx::releaseLarge(c);
}

TEST_F(LargeBufferSpares, ARequestNoSpareFitsGivesSparesBackFirst)
{
    void *large = vx::allocateLarge(2 * kBuffer);
    vx::keepAsSpare(large);
    const size_t held = vx::spareBytes();
    EXPECT_GE(held, 2 * kBuffer);
    // A smaller request takes fresh memory, so the spare goes back first.
    void *small = vx::allocateLarge(kBuffer);
    EXPECT_EQ(vx::spareBytes(), 0u);
    vx::keepAsSpare(small);
    EXPECT_GT(vx::spareBytes(), 0u);
    vx::releaseSpareBuffers();
    EXPECT_EQ(vx::spareBytes(), 0u);
}

// Small buffers, and working buffers released as such, go straight back.
TEST_F(LargeBufferSpares, OnlyLargeBuffersKeptAsSparesWait)
{
    void *small = vx::allocateLarge(4096);
    ASSERT_NE(small, nullptr);
    vx::keepAsSpare(small);
    EXPECT_EQ(vx::spareBytes(), 0u);
    void *working = vx::allocateLarge(kBuffer);
    ASSERT_NE(working, nullptr);
    vx::releaseLarge(working);
    EXPECT_EQ(vx::spareBytes(), 0u);
}

// A run as the effect script makes it: adjust, main stage, grain, then a
// medium that reads the photograph (step 0) and the last step's output.
// Each output whose readers have finished is released before the next step,
// so later outputs land in recycled buffers; the picture must equal the
// one made with every output kept.
class RecycledRun {
public:
    explicit RecycledRun(TestImage &photo) : m_photo(photo) {}

    // release: whether each output is released once its reader has run.
    cv::Mat run(bool release)
    {
        const float extent = float(std::max(m_photo.record()->width, m_photo.record()->height));
        VXAdjustParams adjust{};
        adjust.regionSize = extent / 4;
        adjust.threshold = 0.15f;
        adjust.radius = 8;
        adjust.boostCurve = 1;
        adjust.strength = 0.3f;
        adjust.adaptExp = 0.6f;
        adjust.saturation = 1.2f;
        adjust.satBoostCurve = 0.6f;
        const VXFacetraParams facetra = facetraDefaultRecord(extent);
        const VXSimGrainParams grain{0.5f, 2.0f, 0.3f, 0.3f, 0.5f};
        const VXMediumParams medium{VX_MEDIUM_OIL, 4.0f, 16.0f, 0.8f, 0.5f, 0};

        VXPImage *adjusted = next();
        EXPECT_EQ(vxAdjustTnv50(nullptr, nullptr, m_photo.record(), adjusted, &adjust), 1) << getErrMsg();
        VXPImage *painted = next();
        EXPECT_EQ(vxRGBFacetra2(nullptr, nullptr, adjusted, painted, &facetra), 1) << getErrMsg();
        const std::vector<const uint8_t *> freed = planesOf(*adjusted);
        if (release)
            vxVXPImageReAlloc(adjusted, adjusted->format, 0, 0, 0);
        VXPImage *grained = next();
        EXPECT_EQ(vxcAddSimGrain(nullptr, nullptr, painted, grained, &grain), 1) << getErrMsg();
        if (release) {
            // The grain's output took the adjusted picture's released planes.
            EXPECT_TRUE(std::is_permutation(freed.begin(), freed.end(), grained->planes));
            vxVXPImageReAlloc(painted, painted->format, 0, 0, 0);
        }
        VXPImage *result = next();
        EXPECT_EQ(vxMediumPaint(nullptr, nullptr, m_photo.record(), grained, result, &medium), 1) << getErrMsg();
        const cv::Mat picture = valuesOf(*result);
        m_outputs.clear();
        return picture;
    }

private:
    VXPImage *next()
    {
        m_outputs.push_back(std::make_unique<EngineImage>());
        return m_outputs.back()->record();
    }

    static std::vector<const uint8_t *> planesOf(const VXPImage &image)
    {
        return {image.planes[0], image.planes[1], image.planes[2]};
    }

    TestImage &m_photo;
    std::vector<std::unique_ptr<EngineImage>> m_outputs;
};

TEST_F(LargeBufferSpares, RecycledOutputsNeverOverwriteWhatALaterStepReads)
{
    // 16-bit planes of 1.2 MB: buffers that are kept as spares.
    TestImage photo(testPicture(800, 600), true);
    RecycledRun run(photo);
    const cv::Mat kept = run.run(false);
    vx::releaseSpareBuffers();
    const cv::Mat recycled = run.run(true);
    ASSERT_EQ(kept.size(), recycled.size());
    EXPECT_EQ(maxLevelDiff(kept, recycled), 0.0);
}

} // namespace
