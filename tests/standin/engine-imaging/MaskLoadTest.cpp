/*
 * Loads a small grey TIFF through vxCustomMaskLoad and checks the mask record that comes back. The
 * reference record supplies the wanted size, and an EngineRecord receives the result and releases
 * it at the end of the test. A load that works returns 1. One that fails returns a negative
 * number, sets an error text and leaves the record without planes.
 */
#include "PlaneRecord.h"

#include <vxieffecta11.h>

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A 20 x 10 grey TIFF: 1 on the left, 0 in the middle, 255 on the right.
std::string writeMaskFile()
{
    const std::string path = ::testing::TempDir() + "engine-imaging-mask.tif";
    std::vector<uint8_t> pixels(20 * 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            pixels[size_t(y * 20 + x)] = uint8_t(x < 7 ? 1 : x < 14 ? 0 : 255);
    auto out = OIIO::ImageOutput::create(path);
    const OIIO::ImageSpec spec(20, 10, 1, OIIO::TypeDesc::UINT8);
    // The chain stops at the first failure, so a null output from create is never dereferenced.
    EXPECT_TRUE(out && out->open(path, spec) && out->write_image(OIIO::TypeDesc::UINT8, pixels.data()) && out->close());
    return path;
}

TEST(MaskLoad, ReadsTheFileAtTheReferenceSize)
{
    const std::string path = writeMaskFile();
    ProgramRecord reference(20, 10, 1, false);
    EngineRecord result;
    ASSERT_EQ(vxCustomMaskLoad(nullptr, reference.record(), &result.record, path.c_str(), VX_MASK_LOAD_FIT), 1)
        << getErrMsg();
    EXPECT_EQ(result.record.format, uint32_t(VXP_FORMAT_MASK));
    EXPECT_EQ(result.record.planeCount, 1);
    // A sample of 1 must come back as 1, which shows that the values are neither stretched nor
    // turned into plain black and white.
    EXPECT_EQ(ProgramRecord::sampleOf(result.record, 0, 0, 0), 1);
    EXPECT_EQ(ProgramRecord::sampleOf(result.record, 0, 10, 5), 0);
    EXPECT_EQ(ProgramRecord::sampleOf(result.record, 0, 19, 9), 255);

    // What the program does next: render it as grey.
    std::vector<uint8_t> argb(20 * 10 * 4);
    VXQtImage target{argb.data(), 80, 20, 10, VXQT_FORMAT_ARGB32};
    ASSERT_EQ(vxVXPImage2QImage(nullptr, &result.record, &target), 1) << getErrMsg();
    // The second byte of a pixel is its green, here checked in the last pixel and then in the
    // first.
    EXPECT_EQ(argb[(9 * 20 + 19) * 4 + 1], 255);
    EXPECT_EQ(argb[1], 1);
}

TEST(MaskLoad, ResizesToALargerReferenceKeepingValues)
{
    const std::string path = writeMaskFile();
    ProgramRecord reference(40, 20, 1, false);
    EngineRecord result;
    ASSERT_EQ(vxCustomMaskLoad(nullptr, reference.record(), &result.record, path.c_str(), VX_MASK_LOAD_FIT), 1)
        << getErrMsg();
    EXPECT_EQ(result.record.width, 40);
    EXPECT_EQ(result.record.height, 20);
    // At twice the size the bands cover columns 0 to 13, 14 to 27 and 28 to 39. The checked pixels
    // lie well inside them, where interpolation between bands does not reach.
    EXPECT_EQ(ProgramRecord::sampleOf(result.record, 0, 1, 1), 1);
    EXPECT_EQ(ProgramRecord::sampleOf(result.record, 0, 20, 10), 0);
    EXPECT_EQ(ProgramRecord::sampleOf(result.record, 0, 39, 19), 255);
}

struct LoadFailure {
    const char *name;
    const char *path; // null: the written mask file
    // The reference width. The file is 20 pixels wide, so 30 makes the sizes differ.
    int width;
    int mode;
};

class MaskLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(MaskLoadFailure, FailsWithAText)
{
    const LoadFailure c = GetParam();
    // The null test comes first because a std::string must not be built from a null pointer.
    const std::string path = c.path ? std::string(c.path) : writeMaskFile();
    ProgramRecord reference(c.width, 10, 1, false);
    EngineRecord result;
    // Cleared first, so that a text left by an earlier call cannot satisfy the check below.
    clearErrMsg();
    EXPECT_LT(vxCustomMaskLoad(nullptr, reference.record(), &result.record, path.c_str(), c.mode), 0);
    EXPECT_STRNE(getErrMsg(), "");
    EXPECT_EQ(result.record.planes[0], nullptr);
}

// The second path exists on Linux but holds text, so that load fails on the content and not on a
// missing file. The names become part of the test names and may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, MaskLoadFailure,
                         ::testing::Values(LoadFailure{"missing", "/nonexistent/mask.tif", 20, VX_MASK_LOAD_FIT},
                                           LoadFailure{"notAnImage", "/proc/self/status", 20, VX_MASK_LOAD_FIT},
                                           LoadFailure{"otherSize", nullptr, 30, VX_MASK_LOAD_SAME_SIZE},
                                           LoadFailure{"badMode", nullptr, 20, 7}),
                         [](const ::testing::TestParamInfo<LoadFailure> &info) { return std::string(info.param.name); });

} // namespace
