/*
 * Entry points that allocate or release the buffers of image records and copy a region of one
 * record into another, made smaller if asked. A region copy first checks its arguments, then
 * translates the region from full-resolution coordinates into the source's own pixels, then gets
 * target buffers, and only then averages pixels plane by plane. The region fields of the target
 * are written last, because getting buffers can zero the record. The averaging relies on the
 * bounds proved during the translation.
 */
#include "EngineError.h"
#include "LargeBuffer.h"
#include "PlaneImage.h"

#include "vximaging.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace vx;

namespace {

// Any format other than the mask gets three planes.
int planesOf(uint32_t format)
{
    return format == VXP_FORMAT_MASK ? 1 : 3;
}

// The region in the source's own pixels: first column and row, and the step.
struct SourceWindow {
    int column = 0;
    int row = 0;
    // Source pixels per target pixel along each axis: target column i starts at column + i * step.
    int step = 1;
};

// A source of decimation 2 with origin 100, asked for x 120 at decimation 4, gives column (120 -
// 100) / 2 = 10 and step 4 / 2 = 2. With 50 target columns the last block then starts at 10 + 49 *
// 2 = 108, which must lie inside the source.
int locateRegion(const VXPImage &source, const VXROI &roi, int outWidth, int outHeight, SourceWindow &window)
{
    const int own = source.decimation > 0 ? source.decimation : 1;
    // The step counts whole source pixels, so a region can be no finer than its source and must be
    // an exact multiple of it.
    if (roi.decimation % own != 0)
        return fail(kBadArgument, "region decimation " + std::to_string(roi.decimation)
                                      + " is not a multiple of the source's " + std::to_string(own));
    const int64_t dx = int64_t(roi.x) - source.originX;
    const int64_t dy = int64_t(roi.y) - source.originY;
    // The origin has to fall exactly on a source pixel; the division below would otherwise shift
    // the region silently.
    if (dx < 0 || dy < 0 || dx % own != 0 || dy % own != 0)
        return fail(kBadArgument, "region origin lies outside the source image");
    window.step = roi.decimation / own;
    window.column = int(dx / own);
    window.row = int(dy / own);
    // Tests where the last block starts, not where it ends. A block may therefore overhang the
    // edge, but it has at least one column and one row inside, which keeps the divisor in
    // copyPlane above zero.
    const int64_t lastColumn = window.column + int64_t(outWidth - 1) * window.step;
    const int64_t lastRow = window.row + int64_t(outHeight - 1) * window.step;
    if (lastColumn >= source.width || lastRow >= source.height)
        return fail(kBadArgument, "region " + std::to_string(roi.x) + ", " + std::to_string(roi.y) + ", "
                                      + std::to_string(roi.width) + " x " + std::to_string(roi.height)
                                      + " lies outside the source image");
    return kOk;
}

// Each target pixel is the mean of the step x step block it stands for (a
// block cut by the source's edge, of the part inside): a point sample would
// alias fine texture into patterns that the effects then treat as structure,
// and a decimated preview would differ from the full-size result made small.
template <typename T>
void copyPlane(const VXPImage &source, int plane, const SourceWindow &window, VXPImage &target)
{
    // T must match the depth of both records, since it sets the byte offset of the column as well
    // as the sample size.
    const int step = window.step;
    // Source columns and rows the target's blocks take, up to the source's edge.
    const int columns = std::min(target.width * step, source.width - window.column);
    const int rowsLeft = source.height - window.row;
    cv::parallel_for_(cv::Range(0, target.height), [&](const cv::Range &rows) {
        // Each task has its own sums, so bands do not disturb each other.
        std::vector<uint32_t> columnSums(size_t(std::max(columns, 0)));
        for (int row = rows.start; row < rows.end; ++row) {
            T *out = reinterpret_cast<T *>(target.planes[plane] + size_t(row) * size_t(target.rowBytes));
            const uint8_t *first = source.planes[plane]
                                   + size_t(window.row + size_t(row) * step) * size_t(source.rowBytes)
                                   + size_t(window.column) * sizeof(T);
            if (step == 1) {
                std::memcpy(out, first, size_t(target.width) * sizeof(T));
                continue;
            }
            // Rows of this block that lie inside the source; the last block can have fewer than
            // step.
            const int blockRows = std::min(step, rowsLeft - row * step);
            // The block is summed down its columns first and across them afterwards, so the source
            // is read row by row in memory order.
            std::fill(columnSums.begin(), columnSums.end(), 0u);
            for (int r = 0; r < blockRows; ++r) {
                const T *in = reinterpret_cast<const T *>(first + size_t(r) * size_t(source.rowBytes));
                for (int c = 0; c < columns; ++c)
                    columnSums[size_t(c)] += in[c];
            }
            for (int i = 0; i < target.width; ++i) {
                const int begin = i * step, end = std::min(begin + step, columns);
                uint64_t sum = 0;
                for (int c = begin; c < end; ++c)
                    sum += columnSums[size_t(c)];
                const uint64_t count = uint64_t(blockRows) * uint64_t(end - begin);
                // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 +
                // 2) / 4 = 3 for a mean of 2.5.
                out[i] = T((sum + count / 2) / count);
            }
        }
    });
}

} // namespace

extern "C" {

// Width, height and depth all 0 release the record. Otherwise buffers of the same size and depth
// are kept, together with the region the record already describes.
int vxVXPImageReAlloc(VXPImage *image, uint32_t format, int width, int height, int depth)
{
    if (!image)
        return fail(kBadArgument, "vxVXPImageReAlloc: no image record");
    if (width == 0 && height == 0 && depth == 0) {
        releaseBuffers(*image);
        return kOk;
    }
    if (depth != 8 && depth != 16)
        return fail(kBadArgument, "vxVXPImageReAlloc: depth must be 8 or 16, not " + std::to_string(depth));
    const int r = ensureBuffers(*image, format, planesOf(format), width, height, depth == 16);
    if (r != kOk)
        return r;
    // A decimation of 0 marks a record that is new or was zeroed while its buffers were replaced.
    // It becomes a full-size image that is its own source; a record that still has a region keeps
    // it.
    if (image->decimation <= 0) {
        image->source = image;
        image->decimation = 1;
        image->originX = 0;
        image->originY = 0;
        image->fullWidth = width;
        image->fullHeight = height;
    }
    return kOk;
}

void vxReleaseSpareBuffers(void)
{
    releaseSpareBuffers();
}

// The region is given in full-resolution pixels, and the target comes out at the region's size
// divided by its decimation, in the depth of the source.
int vxVXPImageROIcopy(const VXPImage *source, const VXROI *roi, VXPImage *target)
{
    if (!source || !roi || !target)
        return fail(kBadArgument, "vxVXPImageROIcopy: missing source, region or target");
    if (source == target)
        return fail(kBadArgument, "vxVXPImageROIcopy: source and target are the same record");
    // A mask uses its first plane alone, whatever its plane count says.
    const int planes = source->format == VXP_FORMAT_MASK ? 1 : source->planeCount;
    if (planes != 1 && planes != 3)
        return fail(kUnsupported, "vxVXPImageROIcopy: source has " + std::to_string(source->planeCount) + " planes");
    if (!isReadable(source, planes))
        return fail(kBadArgument, "vxVXPImageROIcopy: source has no readable pixels");
    if (roi->decimation <= 0 || roi->width <= 0 || roi->height <= 0)
        return fail(kBadArgument, "vxVXPImageROIcopy: empty region or decimation below 1");
    // The division drops a remainder: a width of 101 at decimation 4 gives 25 target pixels, and
    // the last column is not read.
    const int outWidth = roi->width / roi->decimation;
    const int outHeight = roi->height / roi->decimation;
    if (outWidth <= 0 || outHeight <= 0)
        return fail(kBadArgument, "vxVXPImageROIcopy: region is smaller than its decimation");
    SourceWindow window;
    int r = locateRegion(*source, *roi, outWidth, outHeight, window);
    if (r != kOk)
        return r;

    const bool sixteen = is16Bit(*source);
    const uint32_t format = source->format ? source->format : uint32_t(VXP_FORMAT_RGB);
    r = ensureBuffers(*target, format, planes, outWidth, outHeight, sixteen);
    if (r != kOk)
        return r;
    // ensureBuffers gave the target the source's depth, so one sample type serves both sides.
    for (int p = 0; p < planes; ++p) {
        if (sixteen)
            copyPlane<uint16_t>(*source, p, window, *target);
        else
            copyPlane<uint8_t>(*source, p, window, *target);
    }

    // A record over the program's planes keeps its own source pointer.
    if (!(target->flags & VXP_FLAG_PROGRAM_PLANES))
        target->source = source->source ? source->source : const_cast<VXPImage *>(source);
    // Set after ensureBuffers, which may have zeroed these fields. The origin stays in
    // full-resolution pixels.
    target->decimation = roi->decimation;
    target->originX = roi->x;
    target->originY = roi->y;
    const int own = source->decimation > 0 ? source->decimation : 1;
    target->fullWidth = source->fullWidth > 0 ? source->fullWidth : source->width * own;
    target->fullHeight = source->fullHeight > 0 ? source->fullHeight : source->height * own;
    target->flags |= VXP_FLAG_CHANGED;
    return kOk;
}

} // extern "C"
