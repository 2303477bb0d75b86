/*
 * Holds VXPImage records for the tests in two forms: ProgramRecord over planes in its own vectors,
 * and EngineRecord, which starts empty and gives its buffers back to the engine. ProgramRecord
 * flags its planes as the program's. Samples of both kinds can be read with sampleOf, which picks
 * 8 or 16 bits from the record's own flags.
 */
#pragma once

#include <vxifacetra40.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// A record over planes this test owns (as the program builds them), filled by
// a function of plane, column and row.
class ProgramRecord {
public:
    using Fill = std::function<int(int plane, int x, int y)>;

    ProgramRecord(int width, int height, int planes, bool sixteen, const Fill &fill = {})
    {
        std::memset(&m_record, 0, sizeof m_record);
        const int sample = sixteen ? 2 : 1;
        m_record.format = planes == 1 ? VXP_FORMAT_MASK : VXP_FORMAT_RGB;
        m_record.planeCount = planes;
        m_record.rowBytes = width * sample + 6; // rows with padding, as hosts hand them over
        m_record.width = width;
        m_record.height = height;
        // The record names itself as its source, so its address must not change while it is in
        // use.
        m_record.source = &m_record;
        m_record.decimation = 1;
        m_record.fullWidth = width;
        m_record.fullHeight = height;
        m_record.flags = VXP_FLAG_PROGRAM_PLANES | (sixteen ? VXP_FLAG_16BIT : 0);
        m_planes.resize(size_t(planes));
        for (int p = 0; p < planes; ++p) {
            // The buffer is allocated before its address goes into the record. Without a fill
            // function the samples stay zero.
            m_planes[size_t(p)].assign(size_t(m_record.rowBytes) * size_t(height), 0);
            m_record.planes[p] = m_planes[size_t(p)].data();
            if (fill)
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        set(p, x, y, fill(p, x, y));
        }
    }
    // A copy's plane and source pointers would still lead to the first object.
    ProgramRecord(const ProgramRecord &) = delete;
    ProgramRecord &operator=(const ProgramRecord &) = delete;

    VXPImage *record() { return &m_record; }

    int at(int plane, int x, int y) const { return sampleOf(m_record, plane, x, y); }
    void set(int plane, int x, int y, int value)
    {
        // rowBytes counts bytes, so the row is found before the cast to 16-bit samples. Values are
        // cut to the sample size: 256 stored in 8 bits becomes 0.
        uint8_t *row = m_record.planes[plane] + size_t(y) * size_t(m_record.rowBytes);
        if (m_record.flags & VXP_FLAG_16BIT)
            reinterpret_cast<uint16_t *>(row)[x] = uint16_t(value);
        else
            row[x] = uint8_t(value);
    }

    static int sampleOf(const VXPImage &r, int plane, int x, int y)
    {
        const uint8_t *row = r.planes[plane] + size_t(y) * size_t(r.rowBytes);
        return (r.flags & VXP_FLAG_16BIT) ? reinterpret_cast<const uint16_t *>(row)[x] : row[x];
    }

private:
    VXPImage m_record;
    std::vector<std::vector<uint8_t>> m_planes;
};

// A zero-filled record for the engine to fill; its buffers are released at the end.
struct EngineRecord {
    VXPImage record;
    EngineRecord() { std::memset(&record, 0, sizeof record); }
    // A size of zero asks the engine to release the planes.
    ~EngineRecord() { vxVXPImageReAlloc(&record, record.format, 0, 0, 0); }
    EngineRecord(const EngineRecord &) = delete;
    EngineRecord &operator=(const EngineRecord &) = delete;
};
