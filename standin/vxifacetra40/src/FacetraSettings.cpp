#include "FacetraSettings.h"
#include "PixelMath.h"

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

// Scales used when a size field is zero, as fractions of the image's extent:
// the plug-in's untouched record carries zero region and detail sizes, and it
// must still give a well-formed cartoon.
constexpr float kDefaultRegionShare = 0.02f;
constexpr float kDefaultEdgeShare = 0.0081f;
constexpr float kDefaultRangeSigma = 0.4f;
constexpr float kDefaultWeakPercent = 10.0f;

float positiveOr(float value, float fallback)
{
    return std::isfinite(value) && value > 0 ? value : fallback;
}

// Squared sizes arrive squared; a zero or broken one means "the default".
// Sizes beyond `limit` draw nothing more and only cost time.
float sizeFromSquare(float square, float fallback, float limit)
{
    return std::min(std::isfinite(square) && square > 0 ? std::sqrt(square) : fallback, limit);
}

// Curve fields hold 1 / gamma: a gamma of 0 arrives as +infinity and, like
// any other unusable exponent, means "no curve".
float curveOrIdentity(float exponent)
{
    return std::isfinite(exponent) && exponent > 0 ? std::clamp(exponent, 0.05f, 20.0f) : 1.0f;
}

} // namespace

FacetraSettings FacetraSettings::from(const VXFacetraParams &p, const VXPImage &image)
{
    FacetraSettings s;
    const float decimation = float(std::max(image.decimation, 1));
    const int fullExtent = std::max(image.fullWidth, image.fullHeight);
    const float extent = fullExtent > 0 ? float(fullExtent)
                                        : float(std::max(image.width, image.height)) * decimation;

    s.mode = p.mode == RegionsOnly ? RegionsOnly : p.mode == EdgesOnly ? EdgesOnly : RegionsAndEdges;
    s.yCbCr = p.colorSpace == 1;

    s.regionSigma = sizeFromSquare(p.regionSizeSq, kDefaultRegionShare * extent, extent) / decimation;
    s.rangeSigma = std::min(positiveOr(p.sharpRad, kDefaultRangeSigma), 10.0f);

    // "Weak" is a contrast in percent: regions closer than that in colour
    // become one, and edges weaker than that are not drawn.
    const float weak = p.reduceWeak > 0 ? float(std::min(p.reduceWeak, 100)) : kDefaultWeakPercent;
    s.levelStep = std::max(weak, 2.0f) / 100.0f;
    s.edgeMinContrast = weak / 200.0f;
    const float small = std::min(positiveOr(p.reduceSmall, 0.0f), extent) / decimation;
    // Regions are measured across, lines along: a region half as wide as the
    // shortest line kept is still a shape worth keeping. Specks below half
    // the smoothing scale across are noise, whatever the record asks.
    s.minRegionArea = 0.25f * std::max(small * small, s.regionSigma * s.regionSigma);
    s.edgeMinLength = 0.5f * small;

    s.contrast = std::clamp(finiteOr(p.contrast, 0), -1.0f, 10.0f);
    s.brightness = std::clamp(finiteOr(p.brightness, 0), -1.0f, 1.0f);
    s.saturation = std::clamp(finiteOr(p.saturation, 0), -1.0f, 10.0f);
    s.saturationCurve = curveOrIdentity(p.satCurve);

    s.detailAmount = std::clamp(finiteOr(p.detailsK, 0), -10.0f, 10.0f);
    s.detailCurve = curveOrIdentity(p.detailsCurve);
    s.detailSigma = sizeFromSquare(p.detailsSizeSq, 0.25f * s.regionSigma * decimation, 0.25f * extent) / decimation;
    s.detailMinSize = sizeFromSquare(p.detailsRemoveSmallSq, 0.0f, 0.05f * extent) / decimation;
    s.detailMinStrength = std::max(finiteOr(p.detailsRemoveWeak, 0), 0.0f);

    // Edge styles 0..7: bit 0 mono lines, bit 1 crisp lines, bit 2 fine
    // (half the scale); 1000 and above draw light lines on dark.
    s.inverted = p.edgeMode >= 1000;
    const int style = (p.edgeMode % 1000 + 1000) % 1000;
    s.monoLines = style & 1;
    s.crispLines = style & 2;
    const float edgeSize = sizeFromSquare(p.edgeSizeSq, kDefaultEdgeShare * extent, 0.2f * extent) / decimation;
    s.edgeSigma = std::max(0.5f, edgeSize * ((style & 4) ? 0.125f : 0.25f));
    // A zero strength is the untouched record; "regions only" does not draw edges anyway.
    s.edgeStrength = std::min(positiveOr(p.edgeStrength, 1.0f), 10.0f);
    s.fatten = std::clamp(finiteOr(p.fatten, 0), 0.0f, 0.02f * extent) / decimation;
    return s;
}

} // namespace vx
