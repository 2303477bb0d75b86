/* Records the program, the effect plug-in and the processing engine exchange.
 * Plain C layouts: x86-64, little-endian, natural alignment, 8-byte pointers.
 * The offsets are part of the interface and are checked at compile time. */
#ifndef VXRECORDS_H
#define VXRECORDS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    VXP_FORMAT_RGB = 0x42,      /* three planes */
    VXP_FORMAT_MASK = 0x41,     /* one 8-bit plane */
    VXQT_FORMAT_ARGB32 = 0x44
};

enum {
    VXP_FLAG_PROGRAM_PLANES = 0x2,  /* planes belong to whoever built the record */
    VXP_FLAG_CHANGED = 0x100,       /* changed since the engine last worked on it */
    /* 16-bit samples (0..32768). The engine sets it on every record it fills;
     * the program sets it on records it builds over its own 16-bit planes. */
    VXP_FLAG_16BIT = 0x10000
};

typedef struct VXROI {
    int32_t decimation;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
} VXROI;

typedef struct VXPImage {
    uint32_t format;
    int32_t planeCount;
    uint8_t *planes[4];
    int32_t rowBytes;
    int32_t width;
    int32_t height;
    uint32_t reserved;
    struct VXPImage *source;
    int32_t decimation;
    int32_t originX;
    int32_t originY;
    int32_t fullWidth;
    int32_t fullHeight;
    uint32_t flags;
} VXPImage;

typedef struct VXQtImage {
    uint8_t *data;
    int32_t bytesPerLine;
    int32_t width;
    int32_t height;
    int32_t format;
} VXQtImage;

typedef struct VXICCInfo {
    const uint8_t *sourceProfile;
    int32_t sourceProfileSize;
    uint32_t reserved0;
    const uint8_t *monitorProfile;
    int32_t monitorProfileSize;
    uint32_t reserved1;
} VXICCInfo;

/* Progress part of a step: the engine calls callback(done, total, context)
 * and stops with result 0 when it answers 0. A null callback never stops. */
typedef int (*VXProgressCallback)(int done, int total, void *context);

typedef struct VXProgressPart {
    int32_t portion;
    int32_t total;
    VXProgressCallback callback;
    void *context;
    int32_t reserved;
} VXProgressPart;

#ifdef __cplusplus
} /* extern "C" */
#endif

#ifdef __cplusplus
#define VX_STATIC_ASSERT static_assert
#else
#define VX_STATIC_ASSERT _Static_assert
#endif

VX_STATIC_ASSERT(sizeof(VXROI) == 20, "VXROI is 20 bytes");
VX_STATIC_ASSERT(sizeof(VXPImage) == 88, "VXPImage is 88 bytes");
VX_STATIC_ASSERT(offsetof(VXPImage, planes) == 8, "planes at 8");
VX_STATIC_ASSERT(offsetof(VXPImage, rowBytes) == 40, "rowBytes at 40");
VX_STATIC_ASSERT(offsetof(VXPImage, width) == 44, "width at 44");
VX_STATIC_ASSERT(offsetof(VXPImage, height) == 48, "height at 48");
VX_STATIC_ASSERT(offsetof(VXPImage, source) == 56, "source at 56");
VX_STATIC_ASSERT(offsetof(VXPImage, decimation) == 64, "region at 64");
VX_STATIC_ASSERT(offsetof(VXPImage, fullWidth) == 76, "fullWidth at 76");
VX_STATIC_ASSERT(offsetof(VXPImage, flags) == 84, "flags at 84");
VX_STATIC_ASSERT(sizeof(VXQtImage) == 24, "VXQtImage is 24 bytes");
VX_STATIC_ASSERT(offsetof(VXQtImage, format) == 20, "format at 20");
VX_STATIC_ASSERT(sizeof(VXICCInfo) == 32, "VXICCInfo is 32 bytes");
VX_STATIC_ASSERT(offsetof(VXICCInfo, monitorProfile) == 16, "monitor profile at 16");
VX_STATIC_ASSERT(offsetof(VXICCInfo, monitorProfileSize) == 24, "monitor size at 24");
VX_STATIC_ASSERT(offsetof(VXProgressPart, callback) == 8, "callback at 8");
VX_STATIC_ASSERT(offsetof(VXProgressPart, context) == 16, "context at 16");
VX_STATIC_ASSERT(offsetof(VXProgressPart, reserved) == 24, "reserved at 24");

#endif
