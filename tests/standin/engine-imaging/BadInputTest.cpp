/*
 * Calls the imaging functions with one wrong argument or setting at a time and expects each to
 * report failure instead of success. A table pairs a test name with a function that makes the
 * spoiled call on a fresh set of valid buffers. The one test body clears the stored error text,
 * makes the call, then requires a negative result and a non-empty text. A new case therefore needs
 * only a new table row, provided everything except the spoiled part is valid; otherwise the call
 * could fail for another reason.
 */
#include "PlaneRecord.h"

#include <vxieffecta11.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Every call gets a valid 32 x 16 image, mask and buffers, and spoils one thing.
struct Scene {
    ProgramRecord image{32, 16, 3, false, [](int, int x, int) { return x; }};
    // At 8 x 8 this is smaller than the full 32 x 16 region, which is what the row copying into it
    // relies on.
    ProgramRecord program{8, 8, 3, false};
    EngineRecord target;
    // Four bytes per pixel make rows of 128 bytes, and the mask has rows of 32. The calls below
    // pass these numbers as row lengths, so a change of size here must be carried into them.
    std::vector<uint8_t> argb = std::vector<uint8_t>(32 * 16 * 4);
    std::vector<uint8_t> mask = std::vector<uint8_t>(32 * 16);
    // The brush calls receive the address of this pointer, and the destructor passes the same
    // address on to be freed. In rows that do not paint it is still null at that point.
    void *brush = nullptr;
    ~Scene() { vxPaintADotTransp_Free(&brush); }
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores. The call must return the library's result unchanged, or a value of zero
// or more to signal a failed check.
struct BadCall {
    const char *name;
    std::function<int(Scene &)> call;
};

class BadInput : public ::testing::TestWithParam<BadCall> {};

TEST_P(BadInput, GivesAnErrorWithText)
{
    Scene scene;
    // Without this, a text left by an earlier call could satisfy the last check even if the call
    // under test set none.
    clearErrMsg();
    EXPECT_STREQ(getErrMsg(), "");
    EXPECT_LT(GetParam().call(scene), 0);
    EXPECT_STRNE(getErrMsg(), "");
}

// Covers the whole image undecimated. The members are the decimation, the left and top origin,
// then width and height, so {1, 1, 0, 32, 16} ends at column 33 of a 32-pixel row.
const VXROI kRegion{1, 0, 0, 32, 16};

// Several rows depend on arithmetic. A 4 x 4 region decimated by 8 leaves no whole pixel. An
// origin and a size of 2147483000 add up to 4294966000, beyond a 32-bit int. 70000 x 70000 is
// 4900000000 and 65536 x 65536 is exactly 2 to the power of 32, so both products overflow 32 bits.
// Row lengths of 64 are too short because 32 pixels of 4 bytes need 128.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadInput,
    ::testing::Values(
        BadCall{"copyNullSource", [](Scene &s) { return vxVXPImageROIcopy(nullptr, &kRegion, &s.target.record); }},
        BadCall{"copyNullRegion", [](Scene &s) { return vxVXPImageROIcopy(s.image.record(), nullptr, &s.target.record); }},
        BadCall{"copyNullTarget", [](Scene &s) { return vxVXPImageROIcopy(s.image.record(), &kRegion, nullptr); }},
        BadCall{"copyEmptySource", [](Scene &s) { VXPImage empty{}; return vxVXPImageROIcopy(&empty, &kRegion, &s.target.record); }},
        BadCall{"copyZeroDecimation", [](Scene &s) { const VXROI r{0, 0, 0, 32, 16}; return vxVXPImageROIcopy(s.image.record(), &r, &s.target.record); }},
        BadCall{"copyZeroSize", [](Scene &s) { const VXROI r{1, 0, 0, 0, 16}; return vxVXPImageROIcopy(s.image.record(), &r, &s.target.record); }},
        BadCall{"copySmallerThanDecimation", [](Scene &s) { const VXROI r{8, 0, 0, 4, 4}; return vxVXPImageROIcopy(s.image.record(), &r, &s.target.record); }},
        BadCall{"copyPastRightEdge", [](Scene &s) { const VXROI r{1, 1, 0, 32, 16}; return vxVXPImageROIcopy(s.image.record(), &r, &s.target.record); }},
        BadCall{"copyNegativeOrigin", [](Scene &s) { const VXROI r{1, -1, 0, 8, 8}; return vxVXPImageROIcopy(s.image.record(), &r, &s.target.record); }},
        BadCall{"copyHugeRegion", [](Scene &s) { const VXROI r{1, 2147483000, 2147483000, 2147483000, 2147483000}; return vxVXPImageROIcopy(s.image.record(), &r, &s.target.record); }},
        BadCall{"copyIntoItself", [](Scene &s) { return vxVXPImageROIcopy(s.image.record(), &kRegion, s.image.record()); }},
        BadCall{"copyIntoSmallProgramPlanes", [](Scene &s) { return vxVXPImageROIcopy(s.image.record(), &kRegion, s.program.record()); }},
        BadCall{"reallocNull", [](Scene &) { return vxVXPImageReAlloc(nullptr, VXP_FORMAT_RGB, 0, 0, 0); }},
        BadCall{"reallocOverflow", [](Scene &s) { return vxVXPImageReAlloc(&s.target.record, VXP_FORMAT_RGB, 70000, 70000, 16); }},
        BadCall{"reallocBadDepth", [](Scene &s) { return vxVXPImageReAlloc(&s.target.record, VXP_FORMAT_RGB, 4, 4, 12); }},
        BadCall{"reallocNegative", [](Scene &s) { return vxVXPImageReAlloc(&s.target.record, VXP_FORMAT_RGB, -4, 4, 8); }},
        BadCall{"convertEmptyRecord", [](Scene &s) { VXPImage empty{}; VXQtImage t{s.argb.data(), 0, 0, 0, VXQT_FORMAT_ARGB32}; return vxVXPImage2QImage(nullptr, &empty, &t); }},
        BadCall{"convertNullTarget", [](Scene &s) { return vxVXPImage2QImage(nullptr, s.image.record(), nullptr); }},
        BadCall{"convertWrongFormat", [](Scene &s) { VXQtImage t{s.argb.data(), 128, 32, 16, 5}; return vxVXPImage2QImage(nullptr, s.image.record(), &t); }},
        BadCall{"convertShortRows", [](Scene &s) { VXQtImage t{s.argb.data(), 64, 32, 16, VXQT_FORMAT_ARGB32}; return vxVXPImage2QImage(nullptr, s.image.record(), &t); }},
        BadCall{"convertBadProfiles", [](Scene &s) {
            // The stated length of 64 matches the array, so it is the content that makes both
            // profiles unusable, not a short buffer.
            static const uint8_t junk[64] = {1, 2, 3};
            const VXICCInfo icc{junk, 64, 0, junk, 64, 0};
            // This target is valid, which leaves the profiles as the only reason to fail.
            VXQtImage t{s.argb.data(), 128, 32, 16, VXQT_FORMAT_ARGB32};
            return vxVXPImage2QImage(&icc, s.image.record(), &t); }},
        BadCall{"stretchNullSource", [](Scene &s) { return copyBgraToBgraRect(nullptr, 128, 32, 16, s.argb.data(), 128, 0, 0, 8, 8, 4); }},
        BadCall{"stretchShortRows", [](Scene &s) { return copyBgraToBgraRect(s.argb.data(), 64, 32, 16, s.argb.data(), 128, 0, 0, 8, 8, 4); }},
        BadCall{"stretchBadPixelSize", [](Scene &s) { return copyBgraToBgraRect(s.argb.data(), 128, 32, 16, s.argb.data(), 128, 0, 0, 8, 8, 0); }},
        BadCall{"stretchEmptyRect", [](Scene &s) { return copyBgraToBgraRect(s.argb.data(), 128, 32, 16, s.argb.data(), 128, 0, 0, 0, 8, 4); }},
        BadCall{"copyImageOverflow", [](Scene &s) { return copyImageToImage(s.mask.data(), 65536, s.mask.data(), 65536, 65536, 65536, 1); }},
        BadCall{"overlayUnknownMode", [](Scene &s) { const uint8_t rgb[3] = {1, 2, 3}; return vxShowImageAlpha(s.argb.data(), 128, 32, 16, s.mask.data(), 32, 255, 0, 3, rgb); }},
        BadCall{"overlayNoColour", [](Scene &s) { return vxShowImageAlpha(s.argb.data(), 128, 32, 16, s.mask.data(), 32, 255, 0, 5, nullptr); }},
        BadCall{"brushNoStateAddress", [](Scene &s) { return vxPaintADotTransp(nullptr, 32, 16, s.mask.data(), 32, s.argb.data(), 128, 5, 5, 1, 3, 0, 255, 0, 0.5f, 0.5f, 0.2f); }},
        BadCall{"brushOutside", [](Scene &s) { return vxPaintADotTransp(&s.brush, 32, 16, s.mask.data(), 32, s.argb.data(), 128, 40, 5, 1, 3, 0, 255, 0, 0.5f, 0.5f, 0.2f); }},
        BadCall{"brushNoImageForEdges", [](Scene &s) { return vxPaintADotTransp(&s.brush, 32, 16, s.mask.data(), 32, nullptr, 128, 5, 5, 1, 3, 0, 255, 0, 0.5f, 0.5f, 0.2f); }},
        BadCall{"brushNegativeRadius", [](Scene &s) { return vxPaintADotTransp(&s.brush, 32, 16, s.mask.data(), 32, s.argb.data(), 128, 5, 5, 1, -3, 0, 255, 0, 0.5f, 0.5f, 0.2f); }},
        BadCall{"lineNullBuffer", [](Scene &) { return vxDrawLine8u(nullptr, 32, 32, 16, 0, 0, 5, 5, 1, 1, 255); }},
        BadCall{"gradientNoLineBuffer", [](Scene &s) { return vxDrawGradientLine8u(s.mask.data(), 32, 32, 16, nullptr, 32, 0, 0, 5, 5, 1, 0, 255); }},
        BadCall{"initNullRecord", [](Scene &) { return vxInit_Mask(nullptr, 1, 1, 255, 2, 2, 255, 3, 3, 0, 4, 4, 0, 5, 5, 128); }},
        BadCall{"initPointOutside", [](Scene &s) {
            // The braces zero the members that are not assigned below.
            VXInitMask setup{};
            setup.image = s.argb.data(); setup.imageBytesPerLine = 128; setup.mask = s.mask.data(); setup.maskBytesPerLine = 32;
            setup.imageWidth = setup.width = 32; setup.imageHeight = setup.height = 16; setup.bytesPerPixel = 4;
            // The first four points lie inside the 32 x 16 area; the fifth, at x = 50, is beyond
            // its right edge.
            const int r = vxInit_Mask(&setup, 1, 1, 255, 2, 2, 255, 3, 3, 0, 4, 4, 0, 50, 5, 128);
            // This row insists on one particular code. Any other result, even another negative
            // one, is turned into 1 and so fails the check for a value below zero.
            return r == -6 ? -6 : 1; }},
        BadCall{"maskLoadNullPath", [](Scene &s) { return vxCustomMaskLoad(nullptr, s.image.record(), &s.target.record, nullptr, 2); }}),
    [](const ::testing::TestParamInfo<BadCall> &info) { return std::string(info.param.name); });

} // namespace
