/*
 * Fills the flat settings record with its starting values and writes texts into its fixed-size
 * fields. The record is cleared as a whole before the values go in, and each text write clears its
 * field again, so equal settings give equal bytes.
 */
#include "handover/piParam.h"

#include <cstring>

void piParamSetText(char (&field)[piParam::TextSize], const char *text)
{
    // Clearing all 100 bytes and copying at most 99 leaves the last one as the NUL; a null text
    // leaves the field empty. text must not lie inside field, as it would be wiped before the
    // copy.
    std::memset(field, 0, sizeof field);
    if (text)
        std::strncpy(field, text, sizeof field - 1);
}

piParam piParamDefaults()
{
    piParam p;
    // Also covers the padding members, which no line below sets.
    std::memset(&p, 0, sizeof p);

    p.mode = 0;
    p.colorspace = 0;
    p.facetraSize = 0.0;
    p.featureBoost = 0.0;
    p.detailsStrength = 0.0;
    p.detailsBoost = 1.0;
    p.detailsSize = 0.2;
    p.removeSmall = 0.0;
    p.removeWeak = 0.1;
    p.useFacetra = 1;

    p.brightness = 0.0;
    p.contrast = 1.0;
    p.saturation = 1.0;
    p.saturationBoost = 1.0;
    p.dynamics = 0.0;
    p.structure = 1.0;
    p.structureBoost = 1.0;
    p.useAdjust = 1;

    p.edgeType = 0;
    p.inverseColor = 0;
    p.edgeStrength = 0.0;
    p.facetraEdge = 0.3;
    p.reduceWeak = 10.0;
    p.reduceSmall = 0.2;
    p.fattenEdge = 0.0;
    p.useEdges = 1;

    piParamSetText(p.curves, "Medium Contrast");
    piParamSetText(p.controlPoints, "");
    p.useCurveTool = 0;

    p.useVignette = 0;
    piParamSetText(p.center, "POS(0.5, 0.5)");
    p.vignetteStrength = -0.2;
    p.vignetteSize = 0.37;
    p.vignetteTransition = 0.6;
    p.vignetteCurvature = 0.5;

    p.useQuadTone = 0;
    piParamSetText(p.color1, "RGB(0, 0, 0)");
    p.color1Region = 0;
    piParamSetText(p.color2, "RGB(54, 27, 9)");
    p.color2Region = 100;
    piParamSetText(p.color3, "RGB(170, 135, 136)");
    p.color3Region = 180;
    piParamSetText(p.color4, "RGB(255, 255, 255)");
    p.color4Region = 255;
    p.toneStrength = 0.75;

    p.useTransparency = 0;
    p.overallTransparency = 0.0;
    return p;
}
