/*
 * Exercises the drawing calls that work on plain pixel buffers: stretched and strided copies, a
 * mask shown over a view, lines and gradients in a mask, and a mask set up from five points. The
 * tests pass strides and sizes explicitly and compare single bytes with values worked out
 * beforehand. Bytes that must stay untouched carry a known value, so a stray write shows.
 * InitFixture owns its image and mask and keeps the VXInitMask that points to them, which the mask
 * setup tests run and adjust.
 */
#include <vxifacetra40.h>

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <cstring>
#include <vector>

namespace {

TEST(Drawing, StretchedCopyFillsOnlyTheTargetRectangle)
{
    // 2 x 2 source pixels, each its own colour, stretched over 4 x 4 at (2, 1) of an 8 x 6 target.
    const uint32_t source[4] = {0xff000001, 0xff000002, 0xff000003, 0xff000004};
    std::vector<uint32_t> target(8 * 6, 0);
    ASSERT_EQ(copyBgraToBgraRect(reinterpret_cast<const uint8_t *>(source), 8, 2, 2,
                                 reinterpret_cast<uint8_t *>(target.data()), 32, 2, 1, 4, 4, 4),
              1)
        << getErrMsg();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 5;
            // Each source pixel covers a 2 x 2 block. Target (5, 4) gives ((5 - 1 - 1) / 2) * 2 +
            // (5 - 2) / 2 = 3, the last source pixel.
            const uint32_t expected = inside ? source[((y - 1) / 2) * 2 + (x - 2) / 2] : 0;
            EXPECT_EQ(target[size_t(y * 8 + x)], expected) << x << ", " << y;
        }
}

TEST(Drawing, StretchedCopyOfOneBytePixelsShrinks)
{
    std::vector<uint8_t> source(100 * 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            source[size_t(y * 100 + x)] = uint8_t(x < 50 ? 10 : 200);
    std::vector<uint8_t> preview(20 * 10, 0);
    // Both sides shrink by five, so preview column 9 stands for source columns 45 to 49 and column
    // 10 for 50 to 54. The step at column 50 therefore falls between them, and no mixed value may
    // appear.
    ASSERT_EQ(copyBgraToBgraRect(source.data(), 100, 100, 50, preview.data(), 20, 0, 0, 20, 10, 1), 1);
    EXPECT_EQ(preview[0], 10);
    EXPECT_EQ(preview[9], 10);
    EXPECT_EQ(preview[10], 200);
    EXPECT_EQ(preview[9 * 20 + 19], 200);
}

TEST(Drawing, StretchedCopyClipsAtTheTopLeft)
{
    const uint32_t source[1] = {0xffabcdef};
    std::vector<uint32_t> target(4 * 4, 0);
    // The 4 x 4 rectangle begins at (-2, -2), so only its lower right quarter, target pixels 0 and
    // 1 each way, is visible. Pixel (2, 2) lies just past it.
    ASSERT_EQ(copyBgraToBgraRect(reinterpret_cast<const uint8_t *>(source), 4, 1, 1,
                                 reinterpret_cast<uint8_t *>(target.data()), 16, -2, -2, 4, 4, 4),
              1);
    EXPECT_EQ(target[0], 0xffabcdef);
    EXPECT_EQ(target[1 * 4 + 1], 0xffabcdef);
    EXPECT_EQ(target[2 * 4 + 2], 0u);
}

TEST(Drawing, CopyImageToImageHonoursBothStrides)
{
    std::vector<uint8_t> source(12 * 3), target(16 * 3, 7);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i);
    ASSERT_EQ(copyImageToImage(source.data(), 12, target.data(), 16, 10, 3, 1), 1);
    // Byte 9 of the last row is the last one copied and byte 10 the first that must stay. Using
    // one stride for both sides would read or write the wrong row.
    EXPECT_EQ(target[16 * 2 + 9], source[12 * 2 + 9]);
    EXPECT_EQ(target[16 * 2 + 10], 7) << "bytes past the width stay";
}

TEST(Drawing, CopyImageToImageOfAWholePictureCopiesEveryRow)
{
    // Large enough to be split over the cores; odd strides on both sides.
    const int width = 1001, height = 700, bytes = 4, sourceStride = width * bytes + 12, targetStride = width * bytes + 4;
    std::vector<uint8_t> source(size_t(sourceStride) * height), target(size_t(targetStride) * height, 7);
    // With a source stride of 4016, i * 7 alone repeats every 16 rows, as 16 * 4016 is a multiple
    // of 256. The division adds about 15 over that distance, so a row copied from the wrong place
    // does not pass for the right one.
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 7 + i / 4093);
    ASSERT_EQ(copyImageToImage(source.data(), sourceStride, target.data(), targetStride, width, height, bytes), 1);
    for (int row = 0; row < height; ++row) {
        ASSERT_EQ(std::memcmp(target.data() + size_t(row) * targetStride, source.data() + size_t(row) * sourceStride,
                              size_t(width) * bytes),
                  0)
            << "row " << row;
        ASSERT_EQ(target[size_t(row) * targetStride + size_t(width) * bytes], 7) << "bytes past the width stay";
    }
}

TEST(Drawing, CopyImageToImageWithinOneBufferCopiesRowsInOrder)
{
    // Each row onto the one above it, in one large buffer: in order, every
    // row takes the old contents of the row below.
    const int width = 4096, height = 1024;
    std::vector<uint8_t> buffer(size_t(width) * (height + 1));
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = uint8_t(i / width);
    // Source and target overlap in all but one row. Working from the bottom up would spread the
    // last row's value over the whole buffer.
    ASSERT_EQ(copyImageToImage(buffer.data() + width, width, buffer.data(), width, width, height, 1), 1);
    // Row values wrap at 256, so row 255 expects 0.
    for (int row = 0; row < height; ++row)
        ASSERT_EQ(buffer[size_t(row) * width + 5], uint8_t(row + 1)) << "row " << row;
}

struct OverlayCase {
    int mode;
    int maskValue;
    std::array<int, 3> bgr;
};

void PrintTo(const OverlayCase &c, std::ostream *os)
{
    *os << "mode " << c.mode << ", mask " << c.maskValue;
}

class Overlay : public ::testing::TestWithParam<OverlayCase> {};

TEST_P(Overlay, DrawsTheMaskIntoTheView)
{
    const OverlayCase c = GetParam();
    std::vector<uint8_t> view(3 * 2 * 4);
    // An opaque grey view, so that a change in one colour channel stands out.
    for (size_t i = 0; i < view.size(); i += 4)
        view[i] = 100, view[i + 1] = 100, view[i + 2] = 100, view[i + 3] = 255;
    std::vector<uint8_t> mask(3 * 2, uint8_t(c.maskValue));
    // The colour is given red first, while the view stores blue first.
    const uint8_t red[3] = {200, 0, 0};
    ASSERT_EQ(vxShowImageAlpha(view.data(), 12, 3, 2, mask.data(), 3, 255, 0, c.mode, red), 1) << getErrMsg();
    // Bytes 20 to 23 are the last pixel of the 3 x 2 view.
    EXPECT_EQ(view[20], c.bgr[0]);
    EXPECT_EQ(view[21], c.bgr[1]);
    EXPECT_EQ(view[22], c.bgr[2]);
    EXPECT_EQ(view[23], 255);
}

// A solid overlay blends by the mask: at 128 red goes from 100 to 100 + 100 * 128 / 255 = 150 and
// the other channels drop to 50. The tint gives that half blend at full mask already, and grey
// shows the mask value itself.
INSTANTIATE_TEST_SUITE_P(Modes, Overlay,
                         ::testing::Values(OverlayCase{VX_OVERLAY_SOLID, 255, {0, 0, 200}},
                                           OverlayCase{VX_OVERLAY_SOLID, 0, {100, 100, 100}},
                                           OverlayCase{VX_OVERLAY_SOLID, 128, {50, 50, 150}},
                                           OverlayCase{VX_OVERLAY_TINT, 255, {50, 50, 150}},
                                           OverlayCase{VX_OVERLAY_TINT, 0, {100, 100, 100}},
                                           OverlayCase{VX_OVERLAY_GREY, 77, {77, 77, 77}}));

TEST(Drawing, GradientRampsAlongTheLine)
{
    const int w = 120, h = 40;
    std::vector<uint8_t> mask(size_t(w * h), 9), line(size_t(w * h), 0);
    ASSERT_EQ(vxDrawLine8u(line.data(), w, w, h, 10, 20, 110, 20, 5, 1, 255), 1) << getErrMsg();
    EXPECT_EQ(line[20 * w + 60], 255);
    EXPECT_EQ(line[5 * w + 60], 0);
    // The line buffer limits where the gradient may write. Along it the value runs from 0 at x =
    // 10 to 200 at x = 110, so x = 60, halfway, gets 100.
    ASSERT_EQ(vxDrawGradientLine8u(mask.data(), w, w, h, line.data(), w, 10, 20, 110, 20, 5, 0, 200), 1);
    EXPECT_EQ(mask[20 * w + 10], 0);
    EXPECT_EQ(mask[20 * w + 110], 200);
    EXPECT_EQ(mask[20 * w + 60], 100);
    EXPECT_EQ(mask[5 * w + 60], 9) << "off the line the mask stays";
    // Clearing drops the earlier line.
    ASSERT_EQ(vxDrawLine8u(line.data(), w, w, h, 10, 5, 20, 5, 1, 1, 255), 1);
    // The second line was drawn with clearing on, so the old one at row 20 must be gone.
    EXPECT_EQ(line[20 * w + 60], 0);
}

// A 100 x 80 image: dark top half, light bottom half; the five points of the
// program's mask initialisation.
struct InitFixture {
    static constexpr int w = 100, h = 80;
    std::vector<uint8_t> image = std::vector<uint8_t>(size_t(w * h * 4), 0);
    std::vector<uint8_t> mask = std::vector<uint8_t>(size_t(w * h), 0);
    // Zero-initialised, so fields that the constructor does not set, such as the progress
    // callback, stay empty until a test sets them.
    VXInitMask setup{};

    // Without split the image is black all over, which gives the tests a baseline where only the
    // points shape the mask.
    explicit InitFixture(bool split)
    {
        for (int y = h / 2; y < h; ++y)
            for (int x = 0; x < w * 4; ++x)
                image[size_t(y * w * 4 + x)] = split ? 240 : 0;
        // The setup points into this object's vectors, so they must keep their size and the
        // fixture must outlive the call.
        setup.image = image.data();
        setup.imageBytesPerLine = w * 4;
        setup.mask = mask.data();
        setup.maskBytesPerLine = w;
        setup.imageWidth = w;
        setup.imageHeight = h;
        setup.width = w;
        setup.height = h;
        setup.bytesPerPixel = 4;
    }
    int run()
    {
        // The points as x, y, value: (10, 8) and (90, 8) are 255, (10, 72) and (90, 72) are 0, and
        // the centre (50, 40) is 128.
        return vxInit_Mask(&setup, w / 10, h / 10, 255, w - w / 10, h / 10, 255, w / 10, h - h / 10, 0,
                           w - w / 10, h - h / 10, 0, w / 2, h / 2, 128);
    }
    int at(int x, int y) const { return mask[size_t(y * w + x)]; }
};

TEST(MaskInit, InterpolatesThePointsGuidedByTheImage)
{
    InitFixture plain(false), split(true);
    ASSERT_EQ(plain.run(), 1) << getErrMsg();
    ASSERT_EQ(split.run(), 1) << getErrMsg();
    // The mask has to come near a point's value, not hit it exactly.
    EXPECT_GT(plain.at(10, 8), 200);
    EXPECT_LT(plain.at(10, 72), 55);
    EXPECT_GT(plain.at(50, 20), plain.at(50, 60));
    // Just above the edge the dark pixels follow the dark points, not the centre.
    EXPECT_GT(split.at(50, 37), plain.at(50, 37) + 30);
    // The edge lies between rows 39 and 40 and the centre point is on the light side. Light pixels
    // just below it must lean further to the two zero points than they do in the plain image.
    EXPECT_LT(split.at(50, 43), plain.at(50, 43));
}

TEST(MaskInit, ReportsProgressAndStopsWhenAsked)
{
    InitFixture f(false);
    struct Calls {
        int count = 0;
        int answer = 1;
    } calls;
    // A lambda without captures can serve as a plain function pointer, so the counter has to
    // travel through the context pointer.
    f.setup.progress = [](int, int, void *context) {
        auto *c = static_cast<Calls *>(context);
        ++c->count;
        return c->answer;
    };
    f.setup.progressContext = &calls;
    ASSERT_EQ(f.run(), 1);
    EXPECT_GE(calls.count, 10);
    // The struct is reset in place, so the context pointer still holds. With answer 0 the run must
    // stop after the first call and return 0.
    calls = Calls{0, 0};
    EXPECT_EQ(f.run(), 0);
    EXPECT_EQ(calls.count, 1);
}

} // namespace
