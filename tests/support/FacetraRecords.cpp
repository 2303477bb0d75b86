/*
 * Fills VXFacetraParams records whose sizes scale with the picture extent through one shared
 * curve. The second builder starts from the first one's result and overwrites only what mode,
 * inversion and edge style decide.
 */
#include "FacetraRecords.h"

#include <cmath>
#include <limits>

namespace {

double shape(float x)
{
    return double(0.25f * x) + 0.75 * std::pow(double(x), 4.0);
}

float sizeOf(float x, float extent)
{
    return float(shape(x) * double(0.1f * extent));
}

} // namespace

VXFacetraParams facetraDefaultRecord(float extent)
{
    VXFacetraParams p{};
    const float edge = sizeOf(0.3f, extent);
    // The record takes the square: an extent of 1000 gives shape(0.3) = 0.081075, an edge of about
    // 8.1 and a stored value near 65.7.
    p.edgeSizeSq = edge * edge;
    p.reduceWeak = 10;
    p.reduceSmall = float(shape(0.2f) * double(0.5f * extent));
    p.satCurve = std::numeric_limits<float>::infinity();
    p.detailsCurve = std::numeric_limits<float>::infinity();
    return p;
}

VXFacetraParams facetraRecord(float extent, int mode, bool invert, int edgeStyle)
{
    VXFacetraParams p = facetraDefaultRecord(extent);
    p.mode = mode;
    p.edgeMode = edgeStyle + (invert ? 1000 : 0);
    if (mode == 2) {
        p.contrast = 0;
        p.detailsK = 0;
        p.brightness = invert ? -1.0f : 1.0f;
    }
    if (mode == 1)
        p.edgeStrength = 0;
    return p;
}
