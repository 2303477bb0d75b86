/* Parameter records of the effect steps and the step functions of the engine.
 * Every record: 4-byte fields, little-endian, no gaps. */
#ifndef VXSTEPS_H
#define VXSTEPS_H

#include "vxrecords.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VXFacetraParams {
    int32_t mode;              /* 0 regions and edges, 1 regions, 2 edges only */
    int32_t colorSpace;        /* 0 RGB, 1 YCbCr */
    float sharpRad;            /* range strength of the region smoothing */
    float regionSizeSq;        /* squared spatial scale of the regions */
    float contrast;
    float brightness;
    float saturation;
    float satCurve;            /* 1 / saturation gamma */
    float detailsK;
    float detailsCurve;        /* 1 / details boost */
    float detailsSizeSq;
    float detailsRemoveSmallSq;
    float detailsRemoveWeak;
    int32_t edgeMode;          /* 0..7 styles, +1000 inverted */
    float edgeSizeSq;
    float edgeStrength;
    int32_t reduceWeak;
    float reduceSmall;         /* pixels, not squared */
    float fatten;
} VXFacetraParams;

typedef struct VXAdjustParams {
    int32_t mode;
    float adaptExp;
    float regionSize;
    float contrast;
    float brightness;
    float highlight;
    float shadow;
    float threshold;
    float radius;
    float boostCurve;          /* 1 / boost */
    float strength;
    float sharpen;
    float adaptSat;
    float satRegionSize;
    float saturation;
    float satBoostCurve;       /* 1 / satBoost */
    float hue;
    float suppression;
    float keepInput;           /* 1 - amount */
    int32_t useQuietra;
} VXAdjustParams;

typedef struct VXVignetteParams {
    float strength[4];         /* left, top, right, bottom */
    float size[4];
    float transition[4];
    float posX;
    float posY;
    float vignetteStrength;
    float vignetteSize;
    float roundness;
    float freeParam[6];
} VXVignetteParams;

typedef struct VXBorderParams {
    int32_t type;
    float size;
    float spread;
    float clean;
    int32_t seed;
    int32_t red;
    int32_t green;
    int32_t blue;
} VXBorderParams;

typedef struct VXQuadToneParams {
    float hue[4];
    float sat[4];
    float val[4];
    float pos[4];
    int32_t numOfColors;
    float balance;
} VXQuadToneParams;

typedef struct VXSimGrainParams {
    float density;
    float size;
    float contrast;
    float softness;
    float colorful;
} VXSimGrainParams;

typedef struct VXDiffusionParams {
    float softness;
    float lightLevel[3];
    float darkLevel[3];
    float diffusionLevel;
    int32_t type;
} VXDiffusionParams;

typedef struct VXGrayBlock {
    int32_t count;
    uint8_t data[2048];
} VXGrayBlock;

typedef struct VXGrayParams {
    float filterHue;
    float filterStrength;
    VXGrayBlock blocks[3];
    float gain;
    int32_t mode;
} VXGrayParams;

typedef struct VXLayerBlendParams {
    int32_t layerMode;
    float opacity;
    uint8_t invertMask;
    uint8_t pad[3];
    VXROI roi;
} VXLayerBlendParams;

typedef struct VXAdjustmentParams {
    float brightness;
    float contrast;
    float saturation;
} VXAdjustmentParams;

typedef struct VXDetailsParams {
    float detailL1;
    float detailL2;
} VXDetailsParams;

typedef struct VXCurveParams {
    uint16_t x[3][256];
    uint16_t y[3][256];
    int32_t count[3];
    int32_t channelMask;
} VXCurveParams;

typedef struct VXTemperatureParams {
    float temperature;
    float saturation;
} VXTemperatureParams;

typedef struct VXCleanupParams {
    float speckSize;           /* largest speck removed, full-resolution pixels across; 0 none */
    float speckContrast;       /* least difference of a speck from its surroundings, 0..1 */
    float detailAmount;        /* luminance detail added: 0 none, 1 doubles it */
    float detailSize;          /* scale of that detail, full-resolution pixels */
    float noiseThreshold;      /* detail within this many times the picture's noise is left alone */
} VXCleanupParams;
/* Drawing and painting media laid over a picture. */
enum {
    VX_MEDIUM_PENCIL = 1,      /* graphite or coloured pencil: tone, hatching, paper */
    VX_MEDIUM_CHALK = 2,       /* pastel and crayon: chalk grain on paper */
    VX_MEDIUM_OIL = 3,         /* oil paint: brush strokes along the picture's structure */
    VX_MEDIUM_WATERCOLOUR = 4  /* transparent washes, pooled edges, white paper */
};

typedef struct VXMediumParams {
    int32_t medium;            /* VX_MEDIUM_... */
    float strokeWidth;         /* full-resolution pixels */
    float strokeLength;        /* full-resolution pixels */
    float texture;             /* 0..1: hatching, grain or brush relief */
    float lines;               /* 0..1: share of the second input's lines (pencil) */
    int32_t inverted;          /* light strokes on black paper */
} VXMediumParams;

/* Step functions. slot: the caller's engine slot, where the engine may keep
 * state between calls. Result: 1 success, 0 stopped by the progress callback,
 * any other value an error whose text getErrMsg() returns. */
int vxRGBFacetra2(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXFacetraParams *p);
int vxAdjustTnv50(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXAdjustParams *p);
int vxbCurving(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXCurveParams *p);
int vxcTemperature(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXTemperatureParams *p);
int vxbBurnEdgeAndVignette(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXVignetteParams *p);
int vxbAddBorder(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXBorderParams *p);
int vxcFinish(void **slot, VXPImage *in, VXPImage *out, const int32_t *options);
int vxbMergeBrush(void **slot, VXProgressPart *progress, VXPImage *a, VXPImage *b, VXPImage *mask, VXPImage *out, const float *value);
int vxcQuadTone(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXQuadToneParams *p);
int vxcAddSimGrain(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXSimGrainParams *p);
int vxcDiffusion(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDiffusionParams *p);
int vxRGB2Gray(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXGrayParams *p);
int vxGray2RGB(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const float *colorFromSource);
int vxbLayerBlend(void **slot, VXProgressPart *progress, VXPImage *a, VXPImage *b, VXPImage *mask, VXPImage *out, const VXLayerBlendParams *p);
int vxcAdjustment(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXAdjustmentParams *p);
int vxgDetails(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDetailsParams *p);
int vxcDetails(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDetailsParams *p);
int vxcCleanup(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXCleanupParams *p);
/* photo: the picture the medium takes its tone and structure from; painted:
 * the painting (regions, or the line drawing for pencil) laid in that medium. */
int vxMediumPaint(void **slot, VXProgressPart *progress, VXPImage *photo, VXPImage *painted, VXPImage *out,
                  const VXMediumParams *p);

#ifdef __cplusplus
} /* extern "C" */
#endif

VX_STATIC_ASSERT(sizeof(VXFacetraParams) == 76, "VXFacetraParams is 76 bytes");
VX_STATIC_ASSERT(offsetof(VXFacetraParams, edgeMode) == 52, "edge mode at 52");
VX_STATIC_ASSERT(offsetof(VXFacetraParams, fatten) == 72, "fatten at 72");
VX_STATIC_ASSERT(sizeof(VXAdjustParams) == 80, "VXAdjustParams is 80 bytes");
VX_STATIC_ASSERT(offsetof(VXAdjustParams, useQuietra) == 76, "useQuietra at 76");
VX_STATIC_ASSERT(sizeof(VXVignetteParams) == 92, "VXVignetteParams is 92 bytes");
VX_STATIC_ASSERT(offsetof(VXVignetteParams, posX) == 48, "posX at 48");
VX_STATIC_ASSERT(sizeof(VXBorderParams) == 32, "VXBorderParams is 32 bytes");
VX_STATIC_ASSERT(sizeof(VXQuadToneParams) == 72, "VXQuadToneParams is 72 bytes");
VX_STATIC_ASSERT(sizeof(VXSimGrainParams) == 20, "VXSimGrainParams is 20 bytes");
VX_STATIC_ASSERT(sizeof(VXDiffusionParams) == 36, "VXDiffusionParams is 36 bytes");
VX_STATIC_ASSERT(sizeof(VXGrayParams) == 6172, "VXGrayParams is 6172 bytes");
VX_STATIC_ASSERT(offsetof(VXGrayParams, blocks) == 8, "blocks at 8");
VX_STATIC_ASSERT(offsetof(VXGrayParams, gain) == 6164, "gain at 6164");
VX_STATIC_ASSERT(sizeof(VXLayerBlendParams) == 32, "VXLayerBlendParams is 32 bytes");
VX_STATIC_ASSERT(offsetof(VXLayerBlendParams, roi) == 12, "roi at 12");
VX_STATIC_ASSERT(sizeof(VXAdjustmentParams) == 12, "VXAdjustmentParams is 12 bytes");
VX_STATIC_ASSERT(sizeof(VXDetailsParams) == 8, "VXDetailsParams is 8 bytes");
VX_STATIC_ASSERT(sizeof(VXCurveParams) == 3088, "VXCurveParams is 3088 bytes");
VX_STATIC_ASSERT(offsetof(VXCurveParams, y) == 1536, "y values at 1536");
VX_STATIC_ASSERT(offsetof(VXCurveParams, count) == 3072, "counts at 3072");
VX_STATIC_ASSERT(sizeof(VXTemperatureParams) == 8, "VXTemperatureParams is 8 bytes");
VX_STATIC_ASSERT(sizeof(VXCleanupParams) == 20, "VXCleanupParams is 20 bytes");
VX_STATIC_ASSERT(sizeof(VXMediumParams) == 24, "VXMediumParams is 24 bytes");

#endif
