/* Image-record, conversion, drawing and mask functions of the engine.
 * Results: 1 success, 0 stopped by a progress callback, negative an error
 * whose text getErrMsg() returns. */
#ifndef VXIMAGING_H
#define VXIMAGING_H

#include "vxrecords.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The last error text; engine-owned, valid until the next failing call. */
const char *getErrMsg(void);
void clearErrMsg(void);
/* Sets the last error text; for companion libraries that report through it. */
void setErrMsg(const char *text);

/* Releases the engine's buffers of the record when width, height and depth are 0
 * (planes flagged as the program's are never freed; the record is zeroed);
 * otherwise (re)allocates them for width x height at depth 8 or 16: one plane
 * for VXP_FORMAT_MASK, three for any other format. */
int vxVXPImageReAlloc(VXPImage *image, uint32_t format, int width, int height, int depth);

/* Image buffers released during a run are kept for the next step's buffers
 * of their size; at the end of a run this gives them back to the system. */
void vxReleaseSpareBuffers(void);

/* Copies the region (full-resolution pixels) at its decimation: each target
 * pixel is the mean of the n x n block it stands for, (width / n) x (height / n)
 * pixels. The target is filled
 * (empty), reused (an earlier copy) or written in place (VXP_FLAG_PROGRAM_PLANES,
 * which must already have the result's size and depth). */
int vxVXPImageROIcopy(const VXPImage *source, const VXROI *roi, VXPImage *target);

/* Renders the record into an ARGB32 buffer (bytes B, G, R, A; alpha 255), through
 * the colour profiles when icc holds both, else unchanged. Writes the top-left
 * min(source, target) width x height; one-plane records render as grey. */
int vxVXPImage2QImage(const VXICCInfo *icc, const VXPImage *source, VXQtImage *target);

/* Stretches the source (width x height pixels of bytesPerPixel bytes) over the
 * target rectangle (x, y, width, height) by nearest sampling. The target's size
 * is not passed: the rectangle is clipped at the top and left only. */
int copyBgraToBgraRect(const uint8_t *source, int sourceBytesPerLine, int sourceWidth, int sourceHeight,
                       uint8_t *target, int targetBytesPerLine,
                       int x, int y, int width, int height, int bytesPerPixel);

/* Copies width x height pixels of bytesPerPixel bytes between two buffers. */
int copyImageToImage(const uint8_t *source, int sourceBytesPerLine,
                     uint8_t *target, int targetBytesPerLine,
                     int width, int height, int bytesPerPixel);

/* Mask overlay over ARGB32 view pixels. Coverage is the mask value's place from
 * valueB (0) to valueA (1); with valueA == valueB, 1 exactly where the mask holds it.
 * Modes: 1 tint at half strength by coverage (the image stays visible),
 *        2 the mask itself as grey, 5 tint at full strength by coverage. */
enum {
    VX_OVERLAY_TINT = 1,
    VX_OVERLAY_GREY = 2,
    VX_OVERLAY_SOLID = 5
};
int vxShowImageAlpha(uint8_t *view, int viewBytesPerLine, int width, int height,
                     const uint8_t *mask, int maskBytesPerLine,
                     int valueA, int valueB, int mode, const uint8_t *rgb);

/* Paints one soft round dot of value into the 8-bit mask (width x height, full
 * resolution). A stroke begins with eventId 0; later dots of the stroke are joined
 * to the previous one without gaps, and a stroke never takes a pixel further than
 * opacity (1 - transparency) toward the value, however often dots overlap there.
 * hardness 0..1 is the share of the radius painted fully; edgeAware 0..1 holds
 * paint back from pixels of the ARGB32 image whose colour differs from the colour
 * under the dot's centre. radiusOpacity is accepted for the caller's layout only.
 * *state is allocated on first use; free it with vxPaintADotTransp_Free. */
int vxPaintADotTransp(void **state, int width, int height,
                      uint8_t *mask, int maskBytesPerLine,
                      const uint8_t *image, int imageBytesPerLine,
                      int x, int y, int decimation, int radius, int radiusOpacity,
                      int value, int eventId, float transparency, float hardness, float edgeAware);
void vxPaintADotTransp_Free(void **state);

/* Draws a line of the value and thickness into an 8-bit buffer; clear != 0
 * first sets the width x height buffer to 0. */
int vxDrawLine8u(uint8_t *buffer, int bytesPerLine, int width, int height,
                 int x0, int y0, int x1, int y1, int lineWidth, int clear, int value);

/* Where the line buffer is set, writes into the mask the ramp from value0 at
 * (x0, y0) to value1 at (x1, y1) (projected on the line), blended by the line
 * buffer's value / 255. */
int vxDrawGradientLine8u(uint8_t *mask, int maskBytesPerLine, int width, int height,
                         const uint8_t *line, int lineBytesPerLine,
                         int x0, int y0, int x1, int y1, int lineWidth, int value0, int value1);

/* Set-up record of vxInit_Mask, 160 bytes. */
typedef struct VXInitMask {
    const uint8_t *image;          /* row 0 of the full image */
    int32_t imageBytesPerLine;
    uint32_t reserved0;
    uint8_t *mask;                 /* row 0 of the 8-bit mask, the image's size */
    int32_t maskBytesPerLine;
    uint32_t reserved1[5];
    uint8_t *lineBuffer;           /* the gradient line buffer; not used here */
    int32_t lineBytesPerLine;
    int32_t imageWidth;
    int32_t imageHeight;
    int32_t originX;               /* region to fill, in image pixels */
    int32_t originY;
    int32_t width;
    int32_t height;
    int32_t bytesPerPixel;         /* of the image: 4 (B, G, R, A), 3 (B, G, R) or 1 */
    uint8_t reserved2[8];
    VXProgressCallback progress;   /* may be null; answering 0 stops with result 0 */
    void *progressContext;
    uint8_t reserved3[48];
} VXInitMask;

/* Fills the region of the mask from five points (x, y, value in image pixels):
 * each pixel takes the points' values weighted by nearness in place and in colour.
 * Result 1, 0 when stopped, -6 on failure. */
int vxInit_Mask(const VXInitMask *setup,
                int x0, int y0, int v0, int x1, int y1, int v1, int x2, int y2, int v2,
                int x3, int y3, int v3, int x4, int y4, int v4);

#ifdef __cplusplus
} /* extern "C" */
#endif

VX_STATIC_ASSERT(sizeof(VXInitMask) == 160, "VXInitMask is 160 bytes");
VX_STATIC_ASSERT(offsetof(VXInitMask, maskBytesPerLine) == 24, "mask row bytes at 24");
VX_STATIC_ASSERT(offsetof(VXInitMask, lineBuffer) == 48, "line buffer at 48");
VX_STATIC_ASSERT(offsetof(VXInitMask, imageWidth) == 60, "image width at 60");
VX_STATIC_ASSERT(offsetof(VXInitMask, width) == 76, "width at 76");
VX_STATIC_ASSERT(offsetof(VXInitMask, bytesPerPixel) == 84, "bytes per pixel at 84");
VX_STATIC_ASSERT(offsetof(VXInitMask, progress) == 96, "progress at 96");
VX_STATIC_ASSERT(offsetof(VXInitMask, progressContext) == 104, "context at 104");

#endif
