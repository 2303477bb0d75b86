#pragma once

#include <vxifacetra40.h>

#include <cstdint>
#include <functional>
#include <vector>

// Describes planes the caller owns as an engine record, as the program does:
// program planes (the engine never frees them), 16-bit samples or 8-bit, one
// plane a mask and three a colour picture, the picture's own size as the full
// size at decimation 1 and the record its own source. A region of a larger
// picture sets its origin, decimation, full size and source afterwards.
void describePlanes(VXPImage &record, uint8_t *const *planes, int count, int width, int height, int rowBytes,
                    bool sixteen);

// A record over planes of its own, filled by a function of plane, column and
// row; rows are padded beyond the width, as hosts hand them over.
class ProgramRecord {
public:
    using Fill = std::function<int(int plane, int x, int y)>;

    ProgramRecord(int width, int height, int planes, bool sixteen, const Fill &fill = {}, int padding = 6);
    ProgramRecord(const ProgramRecord &) = delete;
    ProgramRecord &operator=(const ProgramRecord &) = delete;

    VXPImage *record() { return &m_record; }

    int at(int plane, int x, int y) const { return sampleOf(m_record, plane, x, y); }
    void set(int plane, int x, int y, int value);
    static int sampleOf(const VXPImage &r, int plane, int x, int y);

private:
    VXPImage m_record{};
    std::vector<std::vector<uint8_t>> m_planes;
};

// A zero-filled record for the engine to fill; its buffers are released at the end.
struct EngineRecord {
    VXPImage record{};
    EngineRecord() = default;
    ~EngineRecord() { vxVXPImageReAlloc(&record, record.format, 0, 0, 0); }
    EngineRecord(const EngineRecord &) = delete;
    EngineRecord &operator=(const EngineRecord &) = delete;
};
