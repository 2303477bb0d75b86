// Diffuse glow and the grey conversions.
#include "vxsteps.h"

#include "SmoothField.h"
#include "PixelMath.h"
#include "StepRunner.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

// Blur radius of the glow when the record gives none: 1 % of the longer side.
constexpr float kDefaultSoftness = 0.01f;
// Width of the tonal ramp around the light and dark levels.
constexpr float kLevelRamp = 0.1f;

enum DiffusionType { kGlow = 0, kSoftFocus = 1 };
enum GreyMode { kLuminance = 0, kEqualWeights = 1 };

} // namespace
} // namespace vx

using namespace vx;

// softness: blur sigma in full-resolution pixels; tones of the blurred image
// above lightLevel glow (screen), tones below darkLevel spread their shadow
// (multiply); diffusionLevel 0..1 is the strength. Type 1 mixes the blur in
// plainly (soft focus) instead.
int vxcDiffusion(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDiffusionParams *p)
{
    return runStep("vxcDiffusion", progress, p, {in, out}, [&](StepRunner &step) {
        const float level = clamp01(finiteOr(p->diffusionLevel, 0.0f));
        if (level == 0.0f)
            return step.mapRows([](RgbRow &, int) {});
        const ImagePlace place = step.place();
        float softness = finiteOr(p->softness, 0.0f);
        if (softness <= 0.0f)
            softness = kDefaultSoftness * float(std::max(place.fullWidth, place.fullHeight));
        const SmoothField blurred(*in, softness / float(place.decimation), SmoothField::Of::Colour, &step.progress(),
                                  0.0, 0.4);
        if (step.reached(0.4) != kOk)
            return int(kStopped);
        float light[3], dark[3];
        for (int c = 0; c < 3; ++c) {
            light[c] = finiteOr(p->lightLevel[c], 1.0f);
            dark[c] = finiteOr(p->darkLevel[c], 0.0f);
        }
        const bool softFocus = p->type == kSoftFocus;
        // Working rows, made once for a band of rows.
        const auto scratchRows = [width = in->width](int, int) { return std::vector<float>(size_t(width) * 9); };
        return step.mapRowsInBands(scratchRows, [&](RgbRow &row, int y, std::vector<float> &scratch) {
            const int width = row.width;
            float *__restrict interleaved = scratch.data();
            float *__restrict tone = interleaved + 3 * width;
            float *__restrict lights = tone + width;
            float *__restrict darks = lights + width;
            // The blur's channels side by side, so that the loops below run on whole rows.
            float *blur[3] = {darks + width, darks + 2 * width, darks + 3 * width};
            blurred.readRow(y, interleaved);
            cv::Mat planes[3] = {cv::Mat(1, width, CV_32F, blur[0]), cv::Mat(1, width, CV_32F, blur[1]),
                                 cv::Mat(1, width, CV_32F, blur[2])};
            cv::split(cv::Mat(1, width, CV_32FC3, interleaved), planes);
            for (int x = 0; x < width; ++x)
                tone[x] = luma(blur[0][x], blur[1][x], blur[2][x]);
            for (int c = 0; c < 3; ++c) {
                // Channels usually share their levels: their ramps are worked out once.
                if (c == 0 || light[c] != light[c - 1] || dark[c] != dark[c - 1])
                    for (int x = 0; x < width; ++x) {
                        lights[x] = smoothstep(light[c] - kLevelRamp, light[c] + kLevelRamp, tone[x]);
                        darks[x] = 1.0f - smoothstep(dark[c] - kLevelRamp, dark[c] + kLevelRamp, tone[x]);
                    }
                float *__restrict v = row.c[c];
                const float *__restrict channel = blur[c];
                if (softFocus) {
                    for (int x = 0; x < width; ++x)
                        v[x] = lerp(v[x], channel[x], level * std::max(lights[x], darks[x]));
                } else {
                    for (int x = 0; x < width; ++x) {
                        const float b = clamp01(channel[x]);
                        v[x] = (1.0f - (1.0f - v[x]) * (1.0f - level * lights[x] * b)) * (1.0f - level * darks[x] * (1.0f - b));
                    }
                }
            }
        }, 0.4, 1.0);
    });
}

// Grey through a colour filter: filterHue in degrees, filterStrength 0..1
// (1 sees only the filter's colour, as a red filter darkens a blue sky);
// gain in stops (0 keeps the level); mode 0 luminance weights, 1 equal
// weights. The three reserved blocks carry nothing the engine reads.
int vxRGB2Gray(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXGrayParams *p)
{
    return runStep("vxRGB2Gray", progress, p, {in, out}, [&](StepRunner &step) {
        float weights[3] = {kLumaR, kLumaG, kLumaB};
        if (p->mode == kEqualWeights)
            std::fill(weights, weights + 3, 1.0f / 3.0f);
        float filter[3];
        hsvToRgb(p->filterHue, 1.0f, 1.0f, filter);
        const float strength = clamp01(finiteOr(p->filterStrength, 0.0f));
        float sum = 0.0f;
        for (int c = 0; c < 3; ++c) {
            weights[c] *= lerp(1.0f, filter[c], strength);
            sum += weights[c];
        }
        const float gain = std::exp2(std::clamp(finiteOr(p->gain, 0.0f), -8.0f, 8.0f));
        // Weights add up to one so grey stays grey before the gain.
        for (float &w : weights)
            w *= gain / sum;
        return step.mapRows([&](RgbRow &row, int) {
            for (int x = 0; x < row.width; ++x) {
                const float grey = weights[0] * row.c[0][x] + weights[1] * row.c[1][x] + weights[2] * row.c[2][x];
                row.c[0][x] = row.c[1][x] = row.c[2][x] = grey;
            }
        });
    });
}

// Keeps the grey image's luminance and adds share (0..1) of the colour of
// the record's source image (in->source, sampled at the same full-resolution
// pixels). Without a usable source the grey image is passed on.
int vxGray2RGB(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const float *colorFromSource)
{
    return runStep("vxGray2RGB", progress, colorFromSource, {in, out}, [&](StepRunner &step) {
        const VXPImage *source = in->source;
        const float share = clamp01(finiteOr(*colorFromSource, 0.0f));
        if (!source || source == in || source == out || !isReadable(source, 3))
            return step.mapRows([](RgbRow &, int) {});
        const PlaceMap map(*in, *source);
        return step.mapRows([&](RgbRow &row, int y) {
            const int sy = map.row(y);
            if (sy < 0)
                return;
            for (int x = 0; x < row.width; ++x) {
                const int sx = map.column(x);
                if (sx < 0)
                    continue;
                float colour[3];
                for (int c = 0; c < 3; ++c)
                    colour[c] = sampleAt(*source, c, sx, sy);
                const float sourceLuma = luma(colour[0], colour[1], colour[2]);
                const float grey = luma(row.c[0][x], row.c[1][x], row.c[2][x]);
                for (int c = 0; c < 3; ++c)
                    row.c[c][x] = grey + share * (colour[c] - sourceLuma);
            }
        });
    });
}
