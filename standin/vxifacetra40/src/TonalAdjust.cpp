// Tonal adjustment: exposure, shadows and highlights, local structure,
// sharpening, saturation, hue and noise suppression in one pass over the rows.
#include "vxsteps.h"

#include "DomainTransform.h"
#include "FunctionTable.h"
#include "LargeBuffer.h"
#include "SmoothField.h"
#include "PixelMath.h"
#include "QuietLuma.h"
#include "StepRunner.h"
#include "ToneCurve.h"
#include "VectorClones.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vx {
namespace {

constexpr float kNoiseScale = 3.0f;     // full-resolution pixels
constexpr float kNoiseRange = 0.06f;
constexpr float kMaxChromaGain = 4.0f;
constexpr int kTableSize = 4096;
// The tone curve's domain: targets beyond it are held at its ends.
constexpr float kToneLow = -0.5f;
constexpr float kToneHigh = 1.5f;

// A reciprocal curve field is 1 / boost; a boost of 0 makes it infinite and
// NaN can come the same way: both, and non-positive values, mean "no curve".
float curveExponent(float value) { return std::isfinite(value) && value > 0.0f ? value : 1.0f; }

// A pixel size: an infinite one (a region count of 0) is the whole image,
// whose smoothing is its mean; NaN and non-positive sizes mean the same.
float regionSigma(float fullPixels, int decimation)
{
    if (std::isnan(fullPixels) || fullPixels <= 0.0f)
        return INFINITY;
    return fullPixels / float(decimation);
}

// The record with every field made safe to use, and look-up tables for the
// per-pixel powers.
struct AdjustSettings {
    bool additive;
    float adaptExp, regionSigma, highlight, shadow, threshold, structureSigma, boostCurve, strength, sharpen;
    float adaptSat, satSigma, saturation, satCurve, suppression, keepInput;
    bool edgeAwareQuiet;
    float hue[3][3];
    bool rotatesHue;
    ToneCurve tone;
    std::optional<FunctionTable> exposureGain, detailShape, toneTable, chromaShape;

    AdjustSettings(const VXAdjustParams &p, int decimation)
        : additive(p.mode != 0),
          adaptExp(std::clamp(finiteOr(p.adaptExp, 0.0f), -2.0f, 2.0f)),
          regionSigma(vx::regionSigma(p.regionSize, decimation)),
          highlight(std::clamp(finiteOr(p.highlight, 0.0f), -1.0f, 1.0f)),
          shadow(std::clamp(finiteOr(p.shadow, 0.0f), -1.0f, 1.0f)),
          threshold(std::max(0.0f, finiteOr(p.threshold, 0.0f))),
          structureSigma(std::max(0.0f, finiteOr(p.radius, 0.0f)) / float(decimation)),
          boostCurve(curveExponent(p.boostCurve)),
          strength(std::clamp(finiteOr(p.strength, 0.0f), -1.0f, 4.0f)),
          // One-pixel sharpening fades in previews as their pixels grow.
          sharpen(std::clamp(finiteOr(p.sharpen, 0.0f), -1.0f, 4.0f) / float(decimation)),
          adaptSat(std::clamp(finiteOr(p.adaptSat, 0.0f), -1.0f, 1.0f)),
          satSigma(vx::regionSigma(p.satRegionSize, decimation)),
          saturation(std::max(0.0f, finiteOr(p.saturation, 1.0f))),
          satCurve(curveExponent(p.satBoostCurve)),
          suppression(clamp01(finiteOr(p.suppression, 0.0f))),
          keepInput(clamp01(finiteOr(p.keepInput, 0.0f))),
          edgeAwareQuiet(p.useQuietra != 0),
          tone(p.brightness, p.contrast)
    {
        // Rotation about the grey axis by the hue angle in degrees.
        const float angle = finiteOr(p.hue, 0.0f) * float(M_PI) / 180.0f;
        const float c = std::cos(angle), s = std::sin(angle) / std::sqrt(3.0f), k = (1.0f - c) / 3.0f;
        const float m[3][3] = {{c + k, k - s, k + s}, {k + s, c + k, k - s}, {k - s, k + s, c + k}};
        std::copy(&m[0][0], &m[0][0] + 9, &hue[0][0]);
        rotatesHue = std::fabs(angle) > 1e-5f;

        if (adaptExp != 0.0f)
            exposureGain.emplace(0.0f, 1.0f, kTableSize, [this](float base) {
                return std::clamp(std::pow(0.5f / std::max(base, 1e-3f), adaptExp), 0.25f, 4.0f);
            });
        // Detail of the threshold's size is kept; smaller detail grows when
        // the curve exponent is below 1 (a boost above 1).
        if (boostCurve != 1.0f && threshold > 0.0f)
            detailShape.emplace(0.0f, 1.0f, kTableSize, [this](float d) {
                return threshold * std::pow(d / threshold, boostCurve);
            });
        if (tone.bends())
            toneTable.emplace(kToneLow, kToneHigh, kTableSize, [this](float v) { return tone(v); });
        if (satCurve != 1.0f)
            chromaShape.emplace(0.0f, 1.0f, kTableSize, [this](float spread) {
                return spread > 1e-4f ? std::pow(spread, satCurve) / spread : 1.0f;
            });
    }
};

// The smoothed layers the pixels follow; optional ones are absent when
// their setting is off. clean, the luminance with its noise suppressed, is
// held whole only when the noise is suppressed along edges; a plain blur is
// made band by band (quiet), and without suppression it is the luminance
// itself, worked out band by band from the rows.
struct AdjustLayers {
    cv::Mat clean;
    std::optional<QuietLuma> quiet;
    std::optional<SmoothField> base, structureBase, localColour;
};

// The clean luminance of a band's rows and of the row either side of it,
// which the sharpening's 3 x 3 neighbourhood reaches.
struct CleanBand {
    int first;
    cv::Mat rows;

    const float *row(int y) const { return rows.ptr<float>(std::clamp(y - first, 0, rows.rows - 1)); }
};

// Without noise suppression or sharpening, a row's clean luminance is its own
// luminance, which the row's adjustment works out anyway: no band is made.
CleanBand cleanBand(const AdjustLayers &layers, const VXPImage &image, int first, int last, bool sharpens)
{
    const int top = std::max(first - 1, 0), bottom = std::min(last + 1, image.height);
    if (!layers.clean.empty())
        return {top, layers.clean.rowRange(top, bottom)};
    if (!layers.quiet && !sharpens)
        return {top, cv::Mat()};
    CleanBand band{top, cv::Mat(bottom - top, image.width, CV_32F)};
    if (layers.quiet) {
        layers.quiet->rows(top, bottom, band.rows);
        return band;
    }
    std::vector<float> scratch;
    for (int y = top; y < bottom; ++y)
        loadLumaRow(image, y, band.rows.ptr<float>(y - top), scratch);
    return band;
}

// The 3 x 3 binomial blur of row y (edges repeated): the base of the
// one-pixel sharpening. The two end pixels clamp their neighbours apart, so
// that the inner loop vectorises.
void binomialRow(const CleanBand &band, int y, int width, float *target)
{
    const float *rows[3] = {band.row(y - 1), band.row(y), band.row(y + 1)};
    const float w[3] = {0.25f, 0.5f, 0.25f};
    const auto at = [&](int x, int left, int right) {
        float sum = 0.0f;
        for (int j = 0; j < 3; ++j)
            sum += w[j] * (w[0] * rows[j][left] + w[1] * rows[j][x] + w[2] * rows[j][right]);
        return sum;
    };
    for (int x = 1; x < width - 1; ++x)
        target[x] = at(x, x - 1, x + 1);
    target[0] = at(0, 0, std::min(1, width - 1));
    target[width - 1] = at(width - 1, std::max(width - 2, 0), width - 1);
}

// One row of every layer, in buffers that a band's rows share.
struct LayerRow {
    // Null: the row's own luminance.
    const float *clean = nullptr;
    std::vector<float> base, structureBase, localSat, sharpBase, colour, scratch;

    void load(const AdjustLayers &layers, const CleanBand &band, int y, int width, bool sharpens)
    {
        clean = band.rows.empty() ? nullptr : band.row(y);
        read(layers.base, base, y, width);
        read(layers.structureBase, structureBase, y, width);
        if (layers.localColour) {
            read(layers.localColour, colour, y, width * 3);
            localSat.resize(size_t(width));
            for (size_t x = 0; x < localSat.size(); ++x) {
                const float *c = &colour[3 * x];
                localSat[x] = std::max(std::max(c[0], c[1]), c[2]) - std::min(std::min(c[0], c[1]), c[2]);
            }
        }
        if (sharpens) {
            sharpBase.resize(size_t(width));
            binomialRow(band, y, width, sharpBase.data());
        }
    }

    static void read(const std::optional<SmoothField> &field, std::vector<float> &row, int y, int width)
    {
        if (!field)
            return;
        row.resize(size_t(width));
        field->readRow(y, row.data());
    }
};

// What the rows of one band share.
struct AdjustBand {
    CleanBand clean;
    LayerRow layers;
};

// One piece of a row's layers; null where a layer is absent (clean: the
// piece's own luminance).
struct LayerPiece {
    const float *clean, *base, *structure, *sharpBase, *localSat;
};

// The adjustment of a piece of a row, a pass over the piece per stage, so
// that every stage without a table look-up vectorises. scratch: 7 x width floats.
VX_VECTOR_CLONES void adjustPiece(const AdjustSettings &s, const LayerPiece &layers, const RgbRow &row,
                                  float *scratch)
{
    const int width = row.width;
    float *__restrict gain = scratch;
    float *__restrict target = gain + width;
    float *__restrict chroma = target + width;
    float *__restrict lum = chroma + width;
    float *__restrict input = lum + width;
    float *__restrict r = row.c[0], *__restrict g = row.c[1], *__restrict b = row.c[2];
    const float *base = layers.base;
    // The untouched input, for the share of it the result keeps.
    if (s.keepInput > 0.0f)
        for (int c = 0; c < 3; ++c)
            std::copy(row.c[c], row.c[c] + width, input + c * width);
    for (int x = 0; x < width; ++x)
        lum[x] = luma(r[x], g[x], b[x]);
    const float *clean = layers.clean ? layers.clean : lum;

    if (s.exposureGain)
        s.exposureGain->apply(base, gain, width);
    else
        std::fill(gain, gain + width, 1.0f);
    for (int x = 0; x < width; ++x) {
        const float lit = base[x] * gain[x];
        target[x] = clean[x] * gain[x]
                    + (s.shadow * (1.0f - smoothstep(0.0f, 0.5f, lit)) + s.highlight * smoothstep(0.5f, 1.0f, lit))
                          * (0.5f - lit);
    }
    if (layers.structure) {
        const float *structure = layers.structure;
        if (s.detailShape) {
            // The curve is odd: its table holds the positive half.
            float *__restrict size = chroma;
            for (int x = 0; x < width; ++x)
                size[x] = std::fabs(clean[x] - structure[x]);
            s.detailShape->apply(size, size, width);
            for (int x = 0; x < width; ++x)
                target[x] += s.strength * gain[x] * (clean[x] - structure[x] > 0.0f ? size[x] : -size[x]);
        } else {
            for (int x = 0; x < width; ++x)
                target[x] += s.strength * gain[x] * (clean[x] - structure[x]);
        }
    }
    if (layers.sharpBase)
        for (int x = 0; x < width; ++x)
            target[x] += s.sharpen * gain[x] * (clean[x] - layers.sharpBase[x]);
    if (s.toneTable)
        s.toneTable->apply(target, target, width);
    else
        for (int x = 0; x < width; ++x)
            target[x] = s.tone.contrasted(std::clamp(target[x], kToneLow, kToneHigh));

    // Mode 0 keeps the colour by scaling; near black, where ratios blow up,
    // and in mode 1 the change of luminance is added instead.
    for (int x = 0; x < width; ++x) {
        const float additiveShare = s.additive ? 1.0f : 1.0f - smoothstep(0.0f, 0.05f, lum[x]);
        const float ratio = target[x] / std::max(lum[x], 1e-4f);
        const float added = target[x] - lum[x];
        r[x] = lerp(r[x] * ratio, r[x] + added, additiveShare);
        g[x] = lerp(g[x] * ratio, g[x] + added, additiveShare);
        b[x] = lerp(b[x] * ratio, b[x] + added, additiveShare);
    }

    if (s.saturation != 1.0f || layers.localSat || s.chromaShape) {
        std::fill(chroma, chroma + width, s.saturation);
        if (layers.localSat)
            for (int x = 0; x < width; ++x)
                chroma[x] *= std::max(0.0f, 1.0f + 2.0f * s.adaptSat * (0.5f - layers.localSat[x]));
        if (s.chromaShape) {
            // The spread in a row of its own, so that its look-ups run a row at a time.
            float *__restrict spread = target;
            for (int x = 0; x < width; ++x)
                spread[x] = std::max({r[x], g[x], b[x]}) - std::min({r[x], g[x], b[x]});
            s.chromaShape->apply(spread, spread, width);
            for (int x = 0; x < width; ++x)
                chroma[x] *= spread[x];
        }
        for (int x = 0; x < width; ++x)
            scaleChroma(r[x], g[x], b[x], std::min(chroma[x], kMaxChromaGain));
    }
    if (s.rotatesHue) {
        const float(&m)[3][3] = s.hue;
        for (int x = 0; x < width; ++x) {
            const float r0 = r[x], g0 = g[x], b0 = b[x];
            r[x] = m[0][0] * r0 + m[0][1] * g0 + m[0][2] * b0;
            g[x] = m[1][0] * r0 + m[1][1] * g0 + m[1][2] * b0;
            b[x] = m[2][0] * r0 + m[2][1] * g0 + m[2][2] * b0;
        }
    }
    // The record's last amount: the share of the untouched input.
    if (s.keepInput > 0.0f)
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < width; ++x)
                row.c[c][x] = lerp(row.c[c][x], input[c * width + x], s.keepInput);
}

// A row goes in pieces whose layers and scratch stay in the nearest cache.
void adjustRow(const AdjustSettings &s, LayerRow &layers, RgbRow &row)
{
    constexpr int kPiece = 512;
    layers.scratch.resize(size_t(kPiece) * 7);
    for (int x = 0; x < row.width; x += kPiece) {
        const auto at = [x](const std::vector<float> &v) { return v.empty() ? nullptr : v.data() + x; };
        const LayerPiece piece{layers.clean ? layers.clean + x : nullptr, at(layers.base), at(layers.structureBase),
                               at(layers.sharpBase), at(layers.localSat)};
        const RgbRow part{{row.c[0] + x, row.c[1] + x, row.c[2] + x}, std::min(kPiece, row.width - x)};
        adjustPiece(s, piece, part, layers.scratch.data());
    }
}

} // namespace
} // namespace vx

using namespace vx;

// Sizes in full-resolution pixels: regionSize (the smoothed luminance that
// exposure, shadows and highlights follow), radius (local structure),
// satRegionSize (adaptive saturation). Amounts: adaptExp -1..1, shadow and
// highlight 0..1, contrast and brightness -1..1, strength and sharpen 0..1+
// (0 off), adaptSat -1..1, saturation a factor (1 keeps), hue in degrees,
// suppression 0..1 of luminance noise removed before any detail is boosted
// (useQuietra: edge-preserving, else a plain small blur), keepInput 0..1 the
// share of the input in the result.
int vxAdjustTnv50(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXAdjustParams *p)
{
    return runStep("vxAdjustTnv50", progress, p, {in, out}, [&](StepRunner &step) {
        const int decimation = step.place().decimation;
        const AdjustSettings s(*p, decimation);
        if (s.keepInput >= 1.0f)
            return step.mapRows([](RgbRow &, int) {});

        AdjustLayers layers;
        const VXPImage &source = step.unchangedInput();
        if (s.suppression > 0.0f && s.edgeAwareQuiet) {
            const cv::Mat luma = step.inputLuma(0.0, 0.1);
            if (luma.empty())
                return int(kStopped);
            cv::Mat smooth = largeMat(luma.rows, luma.cols, CV_32F);
            luma.copyTo(smooth);
            if (!domainTransform(smooth, cv::Mat(), kNoiseScale / float(decimation), kNoiseRange, 2, step.progress(),
                                 0.1, 0.25))
                return int(kStopped);
            cv::addWeighted(luma, 1.0 - s.suppression, smooth, s.suppression, 0.0, smooth);
            layers.clean = smooth;
        } else if (s.suppression > 0.0f) {
            layers.quiet.emplace(source, kNoiseScale / 2.0f / float(decimation), s.suppression);
        }
        if (step.reached(0.05) != kOk)
            return int(kStopped);
        // A smooth layer of the clean luminance: from the whole clean image,
        // from its bands, or straight from the record's planes.
        const auto cleanLayer = [&](std::optional<SmoothField> &layer, float sigma, double from, double to) {
            if (!layers.clean.empty())
                layer.emplace(layers.clean, sigma);
            else if (layers.quiet)
                layer.emplace(cv::Size(in->width, in->height), CV_32F, layers.quiet->bands(), sigma,
                              &step.progress(), from, to);
            else
                layer.emplace(*in, sigma, SmoothField::Of::Luminance, &step.progress(), from, to);
        };
        cleanLayer(layers.base, s.regionSigma, 0.25, 0.3);
        if (step.reached(0.3) != kOk)
            return int(kStopped);
        if (s.strength != 0.0f && s.structureSigma > 0.0f)
            cleanLayer(layers.structureBase, s.structureSigma, 0.3, 0.35);
        if (step.reached(0.35) != kOk)
            return int(kStopped);
        if (s.adaptSat != 0.0f)
            layers.localColour.emplace(*in, s.satSigma, SmoothField::Of::Colour, &step.progress(), 0.35, 0.45);
        if (step.reached(0.45) != kOk)
            return int(kStopped);

        return step.mapRowsInBands([&](int first, int last) {
            return AdjustBand{cleanBand(layers, source, first, last, s.sharpen != 0.0f), {}};
        }, [&](RgbRow &row, int y, AdjustBand &band) {
            band.layers.load(layers, band.clean, y, row.width, s.sharpen != 0.0f);
            adjustRow(s, band.layers, row);
        }, 0.45, 1.0);
    });
}
