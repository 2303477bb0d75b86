#pragma once

#include <cstddef>
#include <cstdint>

// Every effect setting of the product in one flat block. The host, the presets
// cache and the presets database copy it byte for byte, so the layout is fixed:
// little-endian, natural alignment, explicit padding, 976 bytes.
struct piParam {
    enum { TextSize = 100 };

    int32_t mode;                 // "Mode": 0 Combined, 1 Base, 2 Edges, 3 Pencil, 4 Pastel, 5 Oil, 6 Watercolor
    int32_t colorspace;           // "Colorspace": 0 RGB, 1 YCbCr
    double facetraSize;
    double featureBoost;
    double detailsStrength;
    double detailsBoost;
    double detailsSize;
    double removeSmall;
    double removeWeak;
    int32_t useFacetra;
    int32_t padding0;
    double brightness;
    double contrast;
    double saturation;
    double saturationBoost;
    double dynamics;
    double structure;
    double structureBoost;
    int32_t useAdjust;
    int32_t edgeType;             // "Edge Type": 0..7
    int32_t inverseColor;
    int32_t padding1;
    double edgeStrength;
    double facetraEdge;
    double reduceWeak;
    double reduceSmall;
    double fattenEdge;
    int32_t useEdges;
    char curves[TextSize];        // Latin-1, NUL-terminated
    char controlPoints[TextSize];
    int32_t useCurveTool;
    int32_t useVignette;
    char center[TextSize];        // "POS(x, y)"
    double vignetteStrength;
    double vignetteSize;
    double vignetteTransition;
    double vignetteCurvature;
    int32_t useQuadTone;
    char color1[TextSize];        // "RGB(r, g, b)"
    int32_t color1Region;
    char color2[TextSize];
    int32_t color2Region;
    char color3[TextSize];
    int32_t color3Region;
    char color4[TextSize];
    int32_t color4Region;
    int32_t padding2;
    double toneStrength;
    int32_t useTransparency;
    int32_t padding3;
    double overallTransparency;
};

// The product's default settings; padding and the bytes after each text's NUL are zero.
piParam piParamDefaults();

// Writes text into a record field: cut to 99 characters, always NUL-terminated.
void piParamSetText(char (&field)[piParam::TextSize], const char *text);

static_assert(sizeof(piParam) == 976, "piParam is 976 bytes");
static_assert(offsetof(piParam, colorspace) == 4, "Colorspace");
static_assert(offsetof(piParam, facetraSize) == 8, "Facetra Size");
static_assert(offsetof(piParam, removeWeak) == 56, "Remove Weak");
static_assert(offsetof(piParam, useFacetra) == 64, "Use Facetra");
static_assert(offsetof(piParam, brightness) == 72, "Brightness");
static_assert(offsetof(piParam, structureBoost) == 120, "Structure Boost");
static_assert(offsetof(piParam, useAdjust) == 128, "Use Adjust");
static_assert(offsetof(piParam, edgeType) == 132, "Edge Type");
static_assert(offsetof(piParam, inverseColor) == 136, "Inverse Color");
static_assert(offsetof(piParam, edgeStrength) == 144, "Edge Strength");
static_assert(offsetof(piParam, fattenEdge) == 176, "Fatten Edge");
static_assert(offsetof(piParam, useEdges) == 184, "Use Edges");
static_assert(offsetof(piParam, curves) == 188, "Curves");
static_assert(offsetof(piParam, controlPoints) == 288, "Control Points");
static_assert(offsetof(piParam, useCurveTool) == 388, "Use Curve Tool");
static_assert(offsetof(piParam, useVignette) == 392, "Use Vignette");
static_assert(offsetof(piParam, center) == 396, "Center");
static_assert(offsetof(piParam, vignetteStrength) == 496, "Vignette Strength");
static_assert(offsetof(piParam, vignetteCurvature) == 520, "Vignette Curvature");
static_assert(offsetof(piParam, useQuadTone) == 528, "Use Quad Tone");
static_assert(offsetof(piParam, color1) == 532, "Color 1");
static_assert(offsetof(piParam, color1Region) == 632, "Color 1 Region");
static_assert(offsetof(piParam, color2) == 636, "Color 2");
static_assert(offsetof(piParam, color2Region) == 736, "Color 2 Region");
static_assert(offsetof(piParam, color3) == 740, "Color 3");
static_assert(offsetof(piParam, color3Region) == 840, "Color 3 Region");
static_assert(offsetof(piParam, color4) == 844, "Color 4");
static_assert(offsetof(piParam, color4Region) == 944, "Color 4 Region");
static_assert(offsetof(piParam, toneStrength) == 952, "Tone Strength");
static_assert(offsetof(piParam, useTransparency) == 960, "Use Transparency");
static_assert(offsetof(piParam, overallTransparency) == 968, "Overall Transparency");
