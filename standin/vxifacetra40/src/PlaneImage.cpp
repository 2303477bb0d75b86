/*
 * Manages the pixel planes of image records: checks them, allocates and releases them, and
 * converts them to and from float images. The flag VXP_FLAG_PROGRAM_PLANES decides ownership: such
 * planes are written in place and not replaced or released, while the others come from
 * allocateLarge and go back through keepAsSpare. Conversions work through matrix views that share
 * the record's memory, so a record needs its buffers before a float image is written into it.
 */
#include "PlaneImage.h"
#include "EngineError.h"
#include "LargeBuffer.h"

#include <cstring>
#include <limits>
#include <vector>

namespace vx {

// A record with more planes than asked for passes, and only the first ones asked for are checked
// for null.
bool isReadable(const VXPImage *image, int planes)
{
    if (!image || image->width <= 0 || image->height <= 0 || image->planeCount < planes)
        return false;
    const int64_t rowNeed = int64_t(image->width) * bytesPerSample(*image);
    if (image->rowBytes < rowNeed)
        return false;
    for (int p = 0; p < planes; ++p)
        if (!image->planes[p])
            return false;
    return true;
}

// The view borrows the record's memory and must not outlive its planes. Writing through it changes
// the pixels even though the record is passed as const.
cv::Mat planeView(const VXPImage &image, int plane)
{
    return cv::Mat(image.height, image.width, is16Bit(image) ? CV_16UC1 : CV_8UC1,
                   image.planes[plane], size_t(image.rowBytes));
}

void releaseBuffers(VXPImage &image)
{
    if (!(image.flags & VXP_FLAG_PROGRAM_PLANES))
        for (uint8_t *&plane : image.planes)
            keepAsSpare(plane);
    // Zeroing also clears the flags and the decimation, so callers that need the region must set
    // it again afterwards.
    std::memset(&image, 0, sizeof image);
}

int ensureBuffers(VXPImage &image, uint32_t format, int planes, int width, int height, bool sixteen)
{
    if (width <= 0 || height <= 0 || planes < 1 || planes > 4)
        return fail(kBadArgument, "image size or plane count out of range");
    // Rows are padded to a multiple of 16 bytes: 101 samples of 16 bits take 202 bytes and get
    // 208.
    const int64_t rowBytes = (int64_t(width) * (sixteen ? 2 : 1) + 15) / 16 * 16;
    if (rowBytes > std::numeric_limits<int32_t>::max()
        || rowBytes * height > int64_t(std::numeric_limits<int32_t>::max()))
        return fail(kBadArgument, "image too large");

    if (image.flags & VXP_FLAG_PROGRAM_PLANES) {
        // Program planes are written in place; they must fit already.
        if (image.width != width || image.height != height || image.planeCount < planes
            || is16Bit(image) != sixteen || !isReadable(&image, planes))
            return fail(kBadArgument, "program-owned target does not match the result size");
        return kOk;
    }

    // Looking at the first plane is enough, because a failed allocation below releases the whole
    // set. A change of format alone keeps the buffers.
    const bool reusable = image.planes[0] && image.width == width && image.height == height
                          && image.planeCount == planes && is16Bit(image) == sixteen;
    if (!reusable) {
        releaseBuffers(image);
        for (int p = 0; p < planes; ++p) {
            image.planes[p] = static_cast<uint8_t *>(allocateLarge(size_t(rowBytes * height)));
            if (!image.planes[p]) {
                releaseBuffers(image);
                return fail(kOutOfMemory, "out of memory for image buffers");
            }
        }
        image.rowBytes = int32_t(rowBytes);
    }
    image.format = format;
    image.planeCount = planes;
    image.width = width;
    image.height = height;
    image.flags = (image.flags & ~uint32_t(VXP_FLAG_16BIT)) | (sixteen ? VXP_FLAG_16BIT : 0);
    return kOk;
}

int prepareOutputLike(const VXPImage &in, VXPImage &out)
{
    const int r = ensureBuffers(out, in.format ? in.format : uint32_t(VXP_FORMAT_RGB), in.planeCount,
                                in.width, in.height, is16Bit(in));
    if (r != kOk)
        return r;
    // The region is copied after ensureBuffers, which zeroes the record when it has to allocate
    // anew.
    if (&out != &in) {
        out.source = in.source;
        out.decimation = in.decimation;
        out.originX = in.originX;
        out.originY = in.originY;
        out.fullWidth = in.fullWidth;
        out.fullHeight = in.fullHeight;
    }
    return kOk;
}

cv::Mat toFloat(const VXPImage &image)
{
    const double scale = 1.0 / whiteOf(image);
    std::vector<cv::Mat> channels(3);
    for (int p = 0; p < 3; ++p)
        planeView(image, p).convertTo(channels[p], CV_32F, scale);
    cv::Mat rgb;
    cv::merge(channels, rgb);
    return rgb;
}

void fromFloat(const cv::Mat &rgb, VXPImage &image)
{
    std::vector<cv::Mat> channels;
    cv::split(rgb, channels);
    const double white = whiteOf(image);
    for (int p = 0; p < 3; ++p) {
        cv::Mat target = planeView(image, p);
        cv::Mat scaled = channels[p] * white;
        // Clamp to white: 16-bit white is 32768, not 65535.
        cv::min(scaled, white, scaled);
        // The conversion rounds and turns negative values into 0. It reaches the record only if
        // rgb has the record's width and height; with another size OpenCV would give target memory
        // of its own.
        scaled.convertTo(target, target.type());
    }
}

} // namespace vx
