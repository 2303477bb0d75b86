#pragma once

#include <vxifacetra40.h>

#include <cstring>

// An engine record that frees its planes when it goes: the copies a
// thumbnail run reads and writes.
struct VxThumbRecord {
    VxThumbRecord()
    {
        std::memset(&record, 0, sizeof record);
        record.source = &record;
    }
    ~VxThumbRecord() { vxVXPImageReAlloc(&record, record.format, 0, 0, 0); }
    VxThumbRecord(const VxThumbRecord &) = delete;
    VxThumbRecord &operator=(const VxThumbRecord &) = delete;

    VXPImage record;
};
