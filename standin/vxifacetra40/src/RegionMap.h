#pragma once

#include "vxrecords.h"

#include <vector>

namespace vx {

// Where a record's pixels lie in the full-resolution image.
struct ImagePlace {
    int decimation;
    int originX;
    int originY;
    int fullWidth;
    int fullHeight;

    explicit ImagePlace(const VXPImage &image);
    int fullX(int x) const { return originX + x * decimation; }
    int fullY(int y) const { return originY + y * decimation; }
};

// Column and row of another record (a full-image mask or colour source) at
// the full-resolution place of each of an image's columns and rows; -1 where
// the other record has no pixel there.
class PlaceMap {
public:
    PlaceMap(const VXPImage &image, const VXPImage &other);
    int column(int x) const { return m_columns[size_t(x)]; }
    int row(int y) const { return m_rows[size_t(y)]; }

private:
    std::vector<int> m_columns;
    std::vector<int> m_rows;
};

// One sample of a record, 0..1, whatever its depth.
float sampleAt(const VXPImage &image, int plane, int x, int y);

} // namespace vx
