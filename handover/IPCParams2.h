#pragma once

// The parameter record of the host hand-over, with the segment names.
// Before the program reads or writes planes, the ICC profile or an exchanged
// preset, it checks the record's sizes against the segments with
// CVXIPCValidator (handover/CVXIPCValidator.h).

#include "handover/piParam.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

struct IPCParams2 {
    enum { MessageSize = 258 };

    std::uint8_t showWindow;     // 0: apply the parameters without a window
    std::uint8_t status;         // IPCStatus, written by the program at the end
    char message[MessageSize];   // NUL-terminated, written with status 2
    std::int32_t width;
    std::int32_t height;
    std::int32_t reserved0;
    std::int32_t rowBytes;       // row stride of every plane
    std::int32_t imageType;      // 1: 8 bits per channel, 2: 16 bits per channel
    std::int32_t reserved1[2];
    std::int32_t verifyMemory;   // 1: check plane 0's guard bytes once more first
    std::int32_t iccSize;        // bytes of the source profile; 0 or less: none
    std::int32_t exchangePreset; // not 0: apply the exchanged preset, no window
    std::int32_t reserved2;
    piParam params;              // host's starting values; the final ones on status 0
};

enum IPCStatus : std::uint8_t {
    IPC_STATUS_DONE = 0,
    IPC_STATUS_CANCELLED = 1,
    IPC_STATUS_ERROR = 2
};

enum IPCImageType : std::int32_t {
    IPC_IMAGE_8BIT = 1,
    IPC_IMAGE_16BIT = 2
};

// Segment names; the "Info" companions are derived by CVXIPC.
constexpr char IPC_SEGMENT_PARAM[] = "__orvaneFacetra_param";
constexpr char IPC_SEGMENT_PLANE0[] = "__orvaneFacetra_plane0";
constexpr char IPC_SEGMENT_PLANE1[] = "__orvaneFacetra_plane1";
constexpr char IPC_SEGMENT_PLANE2[] = "__orvaneFacetra_plane2";
constexpr char IPC_SEGMENT_SRC_ICC[] = "__orvaneFacetra_srcIcc";
constexpr char IPC_SEGMENT_XCHG_PRESET[] = "__orvaneFacetra_xchgPreset";

// Writes text into the message field, cut to 257 characters and a NUL; the
// bytes after the NUL stay as they were.
inline void ipcSetMessage(IPCParams2 &record, const char *text)
{
    const std::size_t length = text ? strnlen(text, IPCParams2::MessageSize - 1) : 0;
    if (length)
        std::memcpy(record.message, text, length);
    record.message[length] = '\0';
}

static_assert(sizeof(IPCParams2) == 1280, "IPCParams2 is 1280 bytes");
static_assert(offsetof(IPCParams2, showWindow) == 0, "show-window flag");
static_assert(offsetof(IPCParams2, status) == 1, "status");
static_assert(offsetof(IPCParams2, message) == 2, "message");
static_assert(offsetof(IPCParams2, width) == 260, "width");
static_assert(offsetof(IPCParams2, height) == 264, "height");
static_assert(offsetof(IPCParams2, rowBytes) == 272, "row stride");
static_assert(offsetof(IPCParams2, imageType) == 276, "image type");
static_assert(offsetof(IPCParams2, verifyMemory) == 288, "verify flag");
static_assert(offsetof(IPCParams2, iccSize) == 292, "ICC size");
static_assert(offsetof(IPCParams2, exchangePreset) == 296, "exchange flag");
static_assert(offsetof(IPCParams2, params) == 304, "piParam");
