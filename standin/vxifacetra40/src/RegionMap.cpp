/*
 * Relates the pixels of two records that may cover different regions at different decimations.
 * Each record is placed in the full-resolution image, and a table per axis then gives the matching
 * column or row of the other record. A sample can be read as a fraction of white once both indices
 * are known to be valid.
 */
#include "RegionMap.h"
#include "PlaneImage.h"

namespace vx {

// The full sizes use decimation, which is declared first and therefore initialised first. Origin
// 200 with 300 columns at decimation 2 gives 200 + 600 = 800.
ImagePlace::ImagePlace(const VXPImage &image)
    : decimation(image.decimation > 0 ? image.decimation : 1),
      originX(image.originX),
      originY(image.originY),
      // Records built by hand may leave the full size out.
      fullWidth(image.fullWidth > 0 ? image.fullWidth : image.originX + image.width * decimation),
      fullHeight(image.fullHeight > 0 ? image.fullHeight : image.originY + image.height * decimation)
{
}

namespace {

std::vector<int> mapAxis(int count, int otherCount, bool same, int origin, int step,
                         int otherOrigin, int otherStep)
{
    std::vector<int> indices(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (same) {
            indices[size_t(i)] = i;
            continue;
        }
        const int offset = origin + i * step - otherOrigin;
        // The sign is tested first because integer division rounds towards zero: -1 / 4 is 0 and
        // would wrongly match the first pixel. From origin 100 at step 2 against origin 0 at step
        // 4, the indices run 25, 25, 26.
        const int j = offset >= 0 ? offset / otherStep : -1;
        indices[size_t(i)] = j < otherCount ? j : -1;
    }
    return indices;
}

} // namespace

PlaceMap::PlaceMap(const VXPImage &image, const VXPImage &other)
{
    const ImagePlace here(image);
    const ImagePlace there(other);
    // A record of the image's own size is taken as covering the same pixels.
    const bool same = image.width == other.width && image.height == other.height;
    m_columns = mapAxis(image.width, other.width, same, here.originX, here.decimation,
                        there.originX, there.decimation);
    m_rows = mapAxis(image.height, other.height, same, here.originY, here.decimation,
                     there.originY, there.decimation);
}

// Indices are not checked, so a -1 from PlaceMap must be filtered out before the call.
float sampleAt(const VXPImage &image, int plane, int x, int y)
{
    const uint8_t *row = image.planes[plane] + size_t(y) * size_t(image.rowBytes);
    if (is16Bit(image))
        return float(reinterpret_cast<const uint16_t *>(row)[x]) / kMax16;
    return float(row[x]) / 255.0f;
}

} // namespace vx
