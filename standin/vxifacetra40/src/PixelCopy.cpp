/*
 * Copies interleaved pixels between buffers the caller owns. One entry point scales a picture into
 * a rectangle of the target by picking the nearest source pixel, the other copies a picture row by
 * row at its own size. Both pass source and target through checkRawBuffer before reading or
 * writing pixels, return its error code unchanged, and share the rows out over the cores with
 * OpenCV.
 */
#include "EngineError.h"
#include "RawBuffer.h"

#include "vximaging.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace vx;

extern "C" {

// Pixels are moved as opaque groups of bytes, so no channel is blended or converted. x and y may
// be negative; the part of the rectangle left of or above the target is skipped, and the scale
// still follows the full width and height.
int copyBgraToBgraRect(const uint8_t *source, int sourceBytesPerLine, int sourceWidth, int sourceHeight,
                       uint8_t *target, int targetBytesPerLine,
                       int x, int y, int width, int height, int bytesPerPixel)
{
    if (bytesPerPixel < 1 || bytesPerPixel > 4)
        return fail(kBadArgument, "copyBgraToBgraRect: pixel size must be 1 to 4 bytes");
    int r = checkRawBuffer(source, sourceBytesPerLine, sourceWidth, sourceHeight, bytesPerPixel,
                           "copyBgraToBgraRect source");
    if (r != kOk)
        return r;
    if (width <= 0 || height <= 0)
        return fail(kBadArgument, "copyBgraToBgraRect: empty target rectangle");
    // Only the top and left can be clipped: the target's size is not known here.
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    // Summed in 64 bits because x + width can pass the int range before the limit below is tested.
    const int64_t right = int64_t(x) + width;
    const int64_t bottom = int64_t(y) + height;
    if (right > std::numeric_limits<int32_t>::max() || bottom > std::numeric_limits<int32_t>::max())
        return fail(kBadArgument, "copyBgraToBgraRect: target rectangle too large");
    // A rectangle wholly left of or above the target is a success with nothing to draw; the target
    // buffer is not examined in that case.
    if (right <= x0 || bottom <= y0)
        return kOk;
    // The extent checked runs from the target's first pixel to the rectangle's far corner. The
    // caller must still guarantee that the target really has that many rows.
    r = checkRawBuffer(target, targetBytesPerLine, int(right), int(bottom), bytesPerPixel,
                       "copyBgraToBgraRect target");
    if (r != kOk)
        return r;

    // Source column of every target column, centre-sampled.
    std::vector<int> columns(size_t(right - x0));
    // Shrinking 4 columns to 2 picks 1 * 4 / 4 = 1 and 3 * 4 / 4 = 3; enlarging 2 to 4 picks 0, 0,
    // 1, 1. The odd factor stays below twice the width, so the index stays below sourceWidth.
    for (int64_t c = x0; c < right; ++c)
        columns[size_t(c - x0)] = int(((c - x) * 2 + 1) * sourceWidth / (int64_t(width) * 2));
    const size_t rowBytes = columns.size() * size_t(bytesPerPixel);
    auto sourceRow = [&](int row) { return int((int64_t(row - y) * 2 + 1) * sourceHeight / (int64_t(height) * 2)); };
    cv::parallel_for_(cv::Range(y0, int(bottom)), [&](const cv::Range &rows) {
        for (int row = rows.start; row < rows.end; ++row) {
            const int sy = sourceRow(row);
            uint8_t *out = target + size_t(row) * size_t(targetBytesPerLine) + size_t(x0) * bytesPerPixel;
            // An enlargement repeats rows: a repeat is one copy of the row above.
            if (row > rows.start && sourceRow(row - 1) == sy) {
                // The test against rows.start matters: the row above a band's first one belongs to
                // another task and may not be written yet.
                std::memcpy(out, out - targetBytesPerLine, rowBytes);
                continue;
            }
            const uint8_t *in = source + size_t(sy) * size_t(sourceBytesPerLine);
            if (bytesPerPixel == 4) {
                auto *out32 = reinterpret_cast<uint32_t *>(out);
                for (size_t i = 0; i < columns.size(); ++i)
                    std::memcpy(out32 + i, in + size_t(columns[i]) * 4, 4);
            } else {
                for (size_t i = 0; i < columns.size(); ++i)
                    std::memcpy(out + i * bytesPerPixel, in + size_t(columns[i]) * bytesPerPixel,
                                size_t(bytesPerPixel));
            }
        }
    });
    return kOk;
}

int copyImageToImage(const uint8_t *source, int sourceBytesPerLine,
                     uint8_t *target, int targetBytesPerLine,
                     int width, int height, int bytesPerPixel)
{
    int r = checkRawBuffer(source, sourceBytesPerLine, width, height, bytesPerPixel, "copyImageToImage source");
    if (r == kOk)
        r = checkRawBuffer(target, targetBytesPerLine, width, height, bytesPerPixel, "copyImageToImage target");
    if (r != kOk)
        return r;
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    const auto copyRows = [&](int first, int last) {
        for (int row = first; row < last; ++row)
            std::memmove(target + size_t(row) * size_t(targetBytesPerLine),
                         source + size_t(row) * size_t(sourceBytesPerLine), rowBytes);
    };
    // A whole picture copied into a fresh one (a view of many megapixels) is
    // split over the cores; rows of one buffer that overlap keep their order.
    constexpr size_t kSplitFrom = size_t(1) << 20;
    const auto start = [](const uint8_t *p) { return reinterpret_cast<uintptr_t>(p); };
    // The end stops after the last row's pixels and leaves out its padding: 3 rows of 12 bytes at
    // 16 bytes per line end at 2 * 16 + 12 = 44.
    const uintptr_t sourceEnd = start(source) + size_t(height - 1) * size_t(sourceBytesPerLine) + rowBytes;
    const uintptr_t targetEnd = start(target) + size_t(height - 1) * size_t(targetBytesPerLine) + rowBytes;
    // Buffers that merely touch count as apart. Two halves side by side in one picture interleave,
    // do not count as apart, and are copied serially.
    const bool apart = sourceEnd <= start(target) || targetEnd <= start(source);
    if (apart && rowBytes * size_t(height) >= kSplitFrom)
        cv::parallel_for_(cv::Range(0, height), [&](const cv::Range &rows) { copyRows(rows.start, rows.end); });
    else
        copyRows(0, height);
    return kOk;
}

} // extern "C"
