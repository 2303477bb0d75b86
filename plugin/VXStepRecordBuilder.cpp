/*
 * Turns named float parameters into the fixed records the engine functions take. Each record
 * starts zeroed and is filled through value() and integer(), except in curve(), which works from
 * points. Sizes that depend on the picture are scaled by its full longer side, so a region gets
 * the same sizes as the whole. Several methods read the same name, such as contrast or saturation,
 * from the one map.
 */
#include "VXStepRecordBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The longer side of the whole picture, not of the region being processed.
float extentOf(const VXPImage &image)
{
    // A 1000 by 800 region of a 4000 by 3000 picture gives 4000. The region's own width and height
    // are not consulted, so the caller must have filled in the full size.
    return static_cast<float>(std::max(image.fullWidth, image.fullHeight));
}

double shape(float x)
{
    return static_cast<double>(0.25f * x) + 0.75 * std::pow(static_cast<double>(x), 4.0);
}

// With a long side of 4000 the scale is 400, so 0.5 becomes 0.171875 * 400 = 68.75 pixels.
float pixelSize(float x, double sizeScale)
{
    return static_cast<float>(shape(x) * sizeScale);
}

float squared(float x)
{
    return x * x;
}

// Floor for region sizes: 4000 / 10 stays 400, while 4000 / 1000 = 4 is raised to 8.
float atLeastEight(float quotient)
{
    return 8.0f > quotient ? 8.0f : quotient;
}

} // namespace

// Keeps a reference to the map, not a copy, so the map must outlive the builder, and later changes
// to it show in the next record built.
VXStepRecordBuilder::VXStepRecordBuilder(const QMap<QString, float> &values)
    : m_values(values)
{
}

float VXStepRecordBuilder::value(const char *name) const
{
    return m_values.value(QString::fromLatin1(name), 0.0f);
}

int32_t VXStepRecordBuilder::integer(const char *name) const
{
    // NaN is tested first because it would pass both range checks and reach the cast. The upper
    // check uses 2147483648 since a float cannot hold 2147483647 exactly.
    const float v = value(name);
    if (std::isnan(v))
        return 0;
    // Out-of-range conversions are undefined; hold them at the limits instead.
    if (v >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The mode overrides some parameters whatever the map holds: mode 2 sends contrast and detailsK as
// 0 and brightness as 1, or -1 when inverted; mode 1 sends edgeStrength as 0.
VXFacetraParams VXStepRecordBuilder::facetra(const VXPImage &input) const
{
    const float extent = extentOf(input);
    const double sizeScale = static_cast<double>(0.1f * extent);
    const double halfScale = static_cast<double>(0.5f * extent);
    const int32_t mode = integer("proMode");
    const bool inverted = value("invert") != 0.0f;
    const float detailsSize = pixelSize(value("detailsSize"), sizeScale);
    // This is a share of the details size, not of the picture: 0.5 of 68.75 pixels is 34.375,
    // squared further down.
    const float removeSmall = static_cast<float>(static_cast<double>(value("detailsRemoveSmall"))
                                                 * static_cast<double>(detailsSize));

    VXFacetraParams p{};
    p.mode = mode;
    p.colorSpace = integer("facetColorSpace");
    p.sharpRad = value("sharpRad");
    p.regionSizeSq = squared(pixelSize(value("facetraSize"), sizeScale));
    p.contrast = mode == 2 ? 0.0f : value("contrast");
    p.brightness = mode == 2 ? (inverted ? -1.0f : 1.0f) : value("brightness");
    p.saturation = value("sat");
    p.satCurve = 1.0f / value("satGamma");
    p.detailsK = mode == 2 ? 0.0f : value("detailsK");
    p.detailsCurve = 1.0f / value("detailsBoost");
    p.detailsSizeSq = squared(detailsSize);
    p.detailsRemoveSmallSq = squared(removeSmall);
    p.detailsRemoveWeak = value("detailsRemoveWeak");
    // Inversion travels inside the edge mode as an offset of 1000: edge mode 2 inverted goes out
    // as 1002.
    p.edgeMode = integer("edgeMode") + (inverted ? 1000 : 0);
    p.edgeSizeSq = squared(pixelSize(value("facetraEdge"), sizeScale));
    p.edgeStrength = mode == 1 ? 0.0f : value("edgeStrength");
    p.reduceWeak = integer("reduceWeak");
    // Scaled by half the long side and, unlike the sizes above, not squared: 0.5 on 4000 pixels
    // gives 0.171875 * 2000 = 343.75.
    p.reduceSmall = static_cast<float>(shape(value("reduceSmall")) * halfScale);
    p.fatten = value("fatten");
    return p;
}

VXAdjustParams VXStepRecordBuilder::adjust(const VXPImage &input) const
{
    const float extent = extentOf(input);
    VXAdjustParams p{};
    p.mode = integer("mode");
    p.adaptExp = value("adaptExp");
    p.regionSize = atLeastEight(extent / value("regions"));
    p.contrast = value("contrast");
    p.brightness = value("brightness");
    p.highlight = value("highlight");
    p.shadow = value("shadow");
    p.threshold = value("threshold");
    p.radius = value("radius");
    p.boostCurve = 1.0f / value("boost");
    p.strength = value("strength");
    p.sharpen = value("sharpen");
    p.adaptSat = value("adaptSat");
    p.satRegionSize = atLeastEight(extent / value("satRegions"));
    p.saturation = value("saturation");
    p.satBoostCurve = 1.0f / value("satBoost");
    p.hue = value("hue");
    p.suppression = value("suppression");
    // The engine gets the complement of amount: 0.75 goes out as 0.25.
    p.keepInput = 1.0f - value("amount");
    p.useQuietra = integer("useQuietra");
    return p;
}

VXVignetteParams VXStepRecordBuilder::vignette() const
{
    // The engine takes the sides in the order left, top, right, bottom.
    static const char *const sides[4] = {"Left", "Top", "Right", "Bottom"};
    VXVignetteParams p{};
    for (int i = 0; i < 4; ++i) {
        p.strength[i] = value(QByteArray("strength").append(sides[i]).constData());
        p.size[i] = value(QByteArray("size").append(sides[i]).constData());
        p.transition[i] = value(QByteArray("transition").append(sides[i]).constData());
    }
    p.posX = value("vignettePosX");
    p.posY = value("vignettePosY");
    p.vignetteStrength = value("vignetteStrength");
    p.vignetteSize = value("vignetteSize");
    p.roundness = value("vignetteRoundness");
    // Names count from 1 while the array counts from 0: vignetteFreeParam1 fills freeParam[0].
    for (int i = 0; i < 6; ++i)
        p.freeParam[i] = value(QByteArray("vignetteFreeParam").append(QByteArray::number(i + 1)).constData());
    return p;
}

VXBorderParams VXStepRecordBuilder::border() const
{
    VXBorderParams p{};
    p.type = integer("borderType");
    p.size = value("borderSize");
    p.spread = value("borderSpread");
    p.clean = value("borderClean");
    p.seed = integer("borderSeed");
    p.red = integer("rValue");
    p.green = integer("gValue");
    p.blue = integer("bValue");
    return p;
}

VXQuadToneParams VXStepRecordBuilder::quadTone() const
{
    VXQuadToneParams p{};
    for (int i = 0; i < 4; ++i) {
        const QByteArray colour = "c" + QByteArray::number(i + 1);
        p.hue[i] = value((colour + "Hue").constData());
        p.sat[i] = value((colour + "Sat").constData());
        p.val[i] = value((colour + "Val").constData());
        p.pos[i] = value((colour + "Pos").constData());
    }
    p.numOfColors = integer("numOfColors");
    p.balance = value("balance");
    return p;
}

VXSimGrainParams VXStepRecordBuilder::simGrain() const
{
    VXSimGrainParams p{};
    p.density = value("density");
    p.size = value("size");
    p.contrast = value("contrast");
    p.softness = value("softness");
    p.colorful = value("colorful");
    return p;
}

VXDiffusionParams VXStepRecordBuilder::diffusion() const
{
    VXDiffusionParams p{};
    p.softness = value("softness");
    // One parameter fills every entry of the array, so the entries cannot differ.
    std::fill(std::begin(p.lightLevel), std::end(p.lightLevel), value("lightLevel"));
    std::fill(std::begin(p.darkLevel), std::end(p.darkLevel), value("darkLevel"));
    p.diffusionLevel = value("diffusionLevel");
    p.type = integer("type");
    return p;
}

VXGrayParams VXStepRecordBuilder::gray() const
{
    // The three blocks always go out empty.
    VXGrayParams p{};
    p.filterHue = value("filterHue");
    p.filterStrength = value("filterStrength");
    p.gain = value("gain");
    p.mode = integer("mode");
    return p;
}

VXLayerBlendParams VXStepRecordBuilder::layerBlend(const VXROI &roi) const
{
    VXLayerBlendParams p{};
    p.layerMode = 0;
    p.opacity = value("opacity");
    p.invertMask = value("invertMask") != 0.0f ? 1 : 0;
    p.roi = roi;
    return p;
}

VXAdjustmentParams VXStepRecordBuilder::adjustment() const
{
    VXAdjustmentParams p{};
    p.brightness = value("brightness");
    p.contrast = value("contrast");
    p.saturation = value("saturation");
    return p;
}

VXDetailsParams VXStepRecordBuilder::details() const
{
    VXDetailsParams p{};
    p.detailL1 = value("detailL1");
    p.detailL2 = value("detailL2");
    return p;
}

VXTemperatureParams VXStepRecordBuilder::temperature() const
{
    VXTemperatureParams p{};
    p.temperature = value("temperature");
    p.saturation = value("saturation");
    return p;
}

// Speck sizes come as shares of a fortieth of the picture's long side, the
// detail's scale of a fiftieth, so a preview and the full picture treat the same specks.
VXCleanupParams VXStepRecordBuilder::cleanup(const VXPImage &input) const
{
    const float extent = extentOf(input);
    VXCleanupParams p{};
    // On a 4000 pixel side 0.5 gives 0.5 * 4000 / 40 = 50; the same 0.5 as detailSize gives 40.
    p.speckSize = value("speckSize") * extent / 40.0f;
    p.speckContrast = value("speckContrast");
    p.detailAmount = value("detailAmount");
    p.detailSize = value("detailSize") * extent / 50.0f;
    p.noiseThreshold = value("noiseThreshold");
    return p;
}

// Stroke width from 0.2 % to 1.4 % of the picture's longer side; the length
// a multiple of it, from 1.6 at the shortest to 16 at the longest.
VXMediumParams VXStepRecordBuilder::medium(const VXPImage &input) const
{
    // A strokeWidth of 0.5 on 4000 pixels gives 4000 * 0.008 = 32.
    const float width = extentOf(input) * (0.002f + 0.012f * std::clamp(value("strokeWidth"), 0.0f, 1.0f));
    VXMediumParams p{};
    p.medium = integer("medium");
    p.strokeWidth = width;
    // With a width of 32 and strokeLength 1 the length is 32 * 4 = 128. An absent strokeLength
    // reads as 0 and is raised to 0.2, giving 1.6 times the width.
    p.strokeLength = width * (1.0f + 3.0f * std::clamp(value("strokeLength"), 0.2f, 5.0f));
    p.texture = value("texture");
    p.lines = value("lines");
    p.inverted = value("invert") != 0.0f ? 1 : 0;
    return p;
}

// Sends the same points to all three channels. It is static because nothing comes from the
// parameter map; an empty polygon gives counts of 0.
VXCurveParams VXStepRecordBuilder::curve(const QPolygon &points)
{
    // The engine's arrays hold 256 points a channel; later points are dropped.
    const int count = std::min(points.size(), 256);
    VXCurveParams p{};
    for (int channel = 0; channel < 3; ++channel) {
        for (int i = 0; i < count; ++i) {
            // Scaling by 128 turns 255 into 32640. Coordinates from 0 to 511 still fit the 16-bit
            // field, 511 giving 65408.
            p.x[channel][i] = static_cast<uint16_t>(static_cast<uint32_t>(points[i].x()) * 128u);
            p.y[channel][i] = static_cast<uint16_t>(static_cast<uint32_t>(points[i].y()) * 128u);
        }
        p.count[channel] = count;
    }
    p.channelMask = 7;
    return p;
}
