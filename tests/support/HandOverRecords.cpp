/*
 * Builds one parameter record by taking the defaults and overwriting them field by field. A field
 * that is added to the record but not set here therefore keeps its default.
 */
#include "HandOverRecords.h"

piParam changedRecord()
{
    piParam p = piParamDefaults();
    p.mode = 2;
    p.colorspace = 1;
    p.facetraSize = 0.5;
    p.featureBoost = -0.25;
    // 0.7 has no exact binary form while 0.625 below has one, so the record holds both kinds of
    // number.
    p.detailsStrength = 0.7;
    p.detailsBoost = 2.5;
    p.detailsSize = 0.625;
    p.removeSmall = 0.125;
    p.removeWeak = 0.375;
    p.useFacetra = 0;
    p.brightness = 0.3;
    p.contrast = 1.5;
    p.saturation = 0.25;
    p.saturationBoost = 3;
    p.dynamics = -0.5;
    p.structure = 1.75;
    p.structureBoost = 0.5;
    p.useAdjust = 0;
    p.edgeType = 6;
    p.inverseColor = 1;
    p.edgeStrength = 0.5;
    p.facetraEdge = 0.8;
    p.reduceWeak = 42;
    p.reduceSmall = 0.9;
    p.fattenEdge = 2.5;
    p.useEdges = 0;
    piParamSetText(p.curves, "Strong Contrast");
    // The commas, brackets and spaces belong to the value and have to survive any text form of the
    // record.
    piParamSetText(p.controlPoints, "CURVE((0,0),(128,140),(255,255))");
    p.useCurveTool = 1;
    p.useVignette = 1;
    piParamSetText(p.center, "POS(0.25, 0.75)");
    p.vignetteStrength = 0.4;
    p.vignetteSize = 0.5;
    p.vignetteTransition = 0.25;
    p.vignetteCurvature = 0.125;
    p.useQuadTone = 1;
    piParamSetText(p.color1, "RGB(12, 200, 7)");
    // The four regions rise from 10 to 240 and no two colours are alike, so swapped entries show.
    p.color1Region = 10;
    piParamSetText(p.color2, "RGB(1, 2, 3)");
    p.color2Region = 90;
    piParamSetText(p.color3, "RGB(250, 128, 64)");
    p.color3Region = 160;
    piParamSetText(p.color4, "RGB(200, 210, 220)");
    p.color4Region = 240;
    p.toneStrength = 0.4;
    p.useTransparency = 1;
    p.overallTransparency = 0.3;
    return p;
}
