#pragma once

#include "handover/IPCParams2.h"

#include <cstdint>
#include <string>

// Checks the sizes a host claims against the segments it made, before
// anything is read or written through them. Each check answers an empty text
// when everything fits, else the message for the record's message field
// (status 2; the hand-over then ends with exit code -1).
class CVXIPCValidator {
public:
    // The parameter segment must hold one whole record.
    static std::string checkRecord(std::uint64_t recordCount);
    // Width, height, row stride and image type against each plane's bytes.
    static std::string checkPlanes(const IPCParams2 &record, std::uint64_t plane0Bytes,
                                   std::uint64_t plane1Bytes, std::uint64_t plane2Bytes);
    // The record's ICC size against the ICC segment's bytes.
    static std::string checkIcc(const IPCParams2 &record, std::uint64_t iccBytes);
    // The exchanged preset must end with a NUL inside its segment.
    static std::string checkPreset(const char *text, std::uint64_t count);
};
