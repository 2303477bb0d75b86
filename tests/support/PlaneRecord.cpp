/*
 * Builds engine image records over plain memory so that tests can hand the engine known samples
 * and read them back. ProgramRecord allocates its planes, has describePlanes point the record at
 * them, and only then writes samples, because set and sampleOf take the plane pointers, the row
 * length and the sample width from the record itself.
 */
#include "PlaneRecord.h"

#include <cstring>

void describePlanes(VXPImage &record, uint8_t *const *planes, int count, int width, int height, int rowBytes,
                    bool sixteen)
{
    std::memset(&record, 0, sizeof record);
    record.format = count == 1 ? VXP_FORMAT_MASK : VXP_FORMAT_RGB;
    record.planeCount = count;
    for (int p = 0; p < count; ++p)
        record.planes[p] = planes[p];
    record.rowBytes = rowBytes;
    record.width = width;
    record.height = height;
    // The record names its own address as its source, so a bytewise copy would still point at the
    // first record.
    record.source = &record;
    record.decimation = 1;
    record.fullWidth = width;
    record.fullHeight = height;
    record.flags = VXP_FLAG_PROGRAM_PLANES | (sixteen ? VXP_FLAG_16BIT : 0);
}

ProgramRecord::ProgramRecord(int width, int height, int planes, bool sixteen, const Fill &fill, int padding)
{
    // Padding counts bytes, not samples: a 16-bit row of 10 samples with padding 6 takes 10 * 2 +
    // 6 = 26 bytes.
    const int rowBytes = width * (sixteen ? 2 : 1) + padding;
    m_planes.resize(size_t(planes));
    std::vector<uint8_t *> data;
    for (auto &plane : m_planes) {
        plane.assign(size_t(rowBytes) * size_t(height), 0);
        data.push_back(plane.data());
    }
    describePlanes(m_record, data.data(), planes, width, height, rowBytes, sixteen);
    // Without a fill function the planes stay at the zeros assigned above.
    if (!fill)
        return;
    for (int p = 0; p < planes; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(p, x, y, fill(p, x, y));
}

void ProgramRecord::set(int plane, int x, int y, int value)
{
    uint8_t *row = m_record.planes[plane] + size_t(y) * size_t(m_record.rowBytes);
    if (m_record.flags & VXP_FLAG_16BIT)
        reinterpret_cast<uint16_t *>(row)[x] = uint16_t(value);
    else
        row[x] = uint8_t(value);
}

int ProgramRecord::sampleOf(const VXPImage &r, int plane, int x, int y)
{
    const uint8_t *row = r.planes[plane] + size_t(y) * size_t(r.rowBytes);
    return (r.flags & VXP_FLAG_16BIT) ? reinterpret_cast<const uint16_t *>(row)[x] : row[x];
}
