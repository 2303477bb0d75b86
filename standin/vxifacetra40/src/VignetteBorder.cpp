// Edge burns and vignette, borders, and the finishing pass of a chain.
#include "vxsteps.h"

#include "PixelMath.h"
#include "StepRunner.h"
#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

// Darkening (strength > 0) or lightening (< 0) factor 1 - strength * weight.
inline float burnFactor(float strength, float weight) { return std::max(0.0f, 1.0f - strength * weight); }

// One side's burn: sizes are fractions of the image's width or height from
// that side; transition 0 gives a hard band, 1 a ramp over the whole band.
struct SideBurn {
    float strength;
    float size;
    float soft;

    SideBurn(float s, float z, float t)
        : strength(std::clamp(finiteOr(s, 0.0f), -1.0f, 1.0f)),
          size(std::clamp(finiteOr(z, 0.0f), 0.0f, 1.0f)),
          soft(std::clamp(finiteOr(t, 0.0f), 0.0f, 1.0f))
    {
    }
    bool active() const { return strength != 0.0f && size > 0.0f; }
    float factor(float distance) const
    {
        return burnFactor(strength, 1.0f - smoothstep(size * (1.0f - soft), size, distance));
    }
};

// Border kinds: 0 straight, 1 rough, 2 soft (a ramp as wide as the spread).
enum BorderType { kStraight = 0, kRough = 1, kSoft = 2 };

// How far the border reaches into the image at a full-resolution position
// along one side: a coarse wave plus fine tearing that "clean" removes.
float borderReach(const VXBorderParams &p, float size, float spread, float clean, int fx, int fy)
{
    if (p.type != kRough || spread <= 0.0f)
        return size;
    const uint32_t seed = uint32_t(p.seed);
    const float coarse = valueNoise(float(fx), float(fy), spread * 2.0f, seed);
    const float fine = valueNoise(float(fx), float(fy), std::max(1.0f, spread * 0.25f), seed ^ 0x5bd1e995u);
    return size + spread * (0.5f + 0.5f * coarse + (1.0f - clean) * 0.5f * fine);
}

} // namespace
} // namespace vx

using namespace vx;

// Positions are fractions of the full image (0..1, the vignette centre at
// posX, posY); vignetteSize is the radius (1 = the ellipse touching the image
// sides) where darkening starts; freeParam[0] is the width of the fall-off
// in the same unit (0: 1); roundness 0 follows the image's shape, 1 a circle.
int vxbBurnEdgeAndVignette(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXVignetteParams *p)
{
    return runStep("vxbBurnEdgeAndVignette", progress, p, {in, out}, [&](StepRunner &step) {
        const ImagePlace place = step.place();
        const float width = float(place.fullWidth), height = float(place.fullHeight);
        const SideBurn sides[4] = {{p->strength[0], p->size[0], p->transition[0]},
                                   {p->strength[1], p->size[1], p->transition[1]},
                                   {p->strength[2], p->size[2], p->transition[2]},
                                   {p->strength[3], p->size[3], p->transition[3]}};
        const float strength = std::clamp(finiteOr(p->vignetteStrength, 0.0f), -1.0f, 1.0f);
        const float inner = std::max(0.0f, finiteOr(p->vignetteSize, 0.0f));
        const float fallOff = finiteOr(p->freeParam[0], 0.0f) > 0.0f ? p->freeParam[0] : 1.0f;
        const float round = clamp01(finiteOr(p->roundness, 0.0f));
        const float circle = std::max(width, height) / 2.0f;
        const float axisX = std::max(1.0f, lerp(width / 2.0f, circle, round));
        const float axisY = std::max(1.0f, lerp(height / 2.0f, circle, round));
        const float centreX = finiteOr(p->posX, 0.5f) * width;
        const float centreY = finiteOr(p->posY, 0.5f) * height;

        // What depends on the column alone, worked out once: the left and
        // right burns and the horizontal offset from the centre.
        const int columns = step.input().width;
        std::vector<float> columnFactor(static_cast<size_t>(columns)), offsetX(static_cast<size_t>(columns));
        for (int x = 0; x < columns; ++x) {
            const float fx = float(place.fullX(x)) + 0.5f;
            const float u = fx / width;
            float factor = 1.0f;
            if (sides[0].active())
                factor *= sides[0].factor(u);
            if (sides[2].active())
                factor *= sides[2].factor(1.0f - u);
            columnFactor[size_t(x)] = factor;
            offsetX[size_t(x)] = (fx - centreX) / axisX;
        }

        return step.mapRows([&](RgbRow &row, int y) {
            const float fy = float(place.fullY(y)) + 0.5f;
            const float v = fy / height;
            const float dy = (fy - centreY) / axisY;
            float rowFactor = 1.0f;
            if (sides[1].active())
                rowFactor *= sides[1].factor(v);
            if (sides[3].active())
                rowFactor *= sides[3].factor(1.0f - v);
            float *__restrict r = row.c[0], *__restrict g = row.c[1], *__restrict b = row.c[2];
            const float *column = columnFactor.data(), *dx = offsetX.data();
            const auto apply = [&](int x, float factor) {
                r[x] *= factor;
                g[x] *= factor;
                b[x] *= factor;
            };
            if (strength == 0.0f) {
                for (int x = 0; x < row.width; ++x)
                    apply(x, rowFactor * column[x]);
                return;
            }
            for (int x = 0; x < row.width; ++x) {
                const float radius = std::sqrt(dx[x] * dx[x] + dy * dy);
                apply(x, rowFactor * column[x] * burnFactor(strength, smoothstep(inner, inner + fallOff, radius)));
            }
        });
    });
}

// size and spread in full-resolution pixels, clean 0..1 (1 a clean rough
// edge, 0 torn), colour components 0..255.
int vxbAddBorder(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXBorderParams *p)
{
    return runStep("vxbAddBorder", progress, p, {in, out}, [&](StepRunner &step) {
        const ImagePlace place = step.place();
        const float size = std::max(0.0f, finiteOr(p->size, 0.0f));
        const float spread = std::max(0.0f, finiteOr(p->spread, 0.0f));
        const float clean = clamp01(finiteOr(p->clean, 1.0f));
        const float colour[3] = {float(std::clamp(p->red, 0, 255)) / 255.0f, float(std::clamp(p->green, 0, 255)) / 255.0f,
                                 float(std::clamp(p->blue, 0, 255)) / 255.0f};
        // Edges are smoothed over one pixel of the record, whatever its decimation.
        const float pixel = float(place.decimation);
        const float ramp = p->type == kSoft ? std::max(spread, pixel) : pixel;
        // Noise lies in -1..1, so no border reaches past this: pixels farther
        // in keep their colour.
        const float untouched = size + spread * (1.0f + 0.5f * (1.0f - clean)) + ramp;
        // The reach depends only on the position along a side, so each side's
        // profile is worked out once; a pixel follows its nearest side.
        const auto profile = [&](int count, auto position) {
            std::vector<float> reach(static_cast<size_t>(count));
            cv::parallel_for_(cv::Range(0, count), [&](const cv::Range &r) {
                for (int i = r.start; i < r.end; ++i) {
                    const auto [fx, fy] = position(i);
                    reach[size_t(i)] = borderReach(*p, size, spread, clean, fx, fy);
                }
            });
            return reach;
        };
        const int width = step.input().width, height = step.input().height;
        const std::vector<float> top = profile(width, [&](int x) { return std::pair(place.fullX(x), 0); });
        const std::vector<float> bottom =
            profile(width, [&](int x) { return std::pair(place.fullX(x), place.fullHeight - 1); });
        const std::vector<float> left = profile(height, [&](int y) { return std::pair(0, place.fullY(y)); });
        const std::vector<float> right =
            profile(height, [&](int y) { return std::pair(place.fullWidth - 1, place.fullY(y)); });
        if (step.reached(0.05) != kOk)
            return int(kStopped);

        return step.mapRows([&](RgbRow &row, int y) {
            const int fy = place.fullY(y);
            const float toTop = float(fy) + 0.5f, toBottom = float(place.fullHeight - 1 - fy) + 0.5f;
            const float rowDistance = std::min(toTop, toBottom);
            for (int x = 0; x < row.width; ++x) {
                const int fx = place.fullX(x);
                const float toLeft = float(fx) + 0.5f, toRight = float(place.fullWidth - 1 - fx) + 0.5f;
                const float sideDistance = std::min(toLeft, toRight);
                const float distance = std::min(rowDistance, sideDistance);
                if (distance > untouched)
                    continue;
                const float reach = rowDistance <= sideDistance ? (toTop <= toBottom ? top : bottom)[size_t(x)]
                                                                : (toLeft <= toRight ? left : right)[size_t(y)];
                const float cover = clamp01((reach - distance) / ramp + 0.5f);
                if (cover > 0.0f)
                    for (int c = 0; c < 3; ++c)
                        row.c[c][x] = lerp(row.c[c][x], colour[c], cover);
            }
        }, 0.05, 1.0);
    });
}

// Clamps to white; a 16-bit input written to 8-bit program planes is
// dithered (random, keyed to full-resolution pixels) so gradients do not band.
int vxcFinish(void **, VXPImage *in, VXPImage *out, const int32_t *options)
{
    StepImages images{in, out};
    images.outputKeepsDepth = true;
    return runStep("vxcFinish", nullptr, options, images, [&](StepRunner &step) {
        const ImagePlace place = step.place();
        VXPImage &target = step.output();
        const bool dither = is16Bit(*in) && !is16Bit(target);
        const float white = whiteOf(target);
        const bool completed = parallelRows(in->height, step.progress(), 0.0, 1.0, [&](int y0, int y1) {
            std::vector<float> samples(size_t(in->width));
            for (int y = y0; y < y1; ++y)
                for (int c = 0; c < 3; ++c) {
                    loadRow(*in, c, y, samples.data());
                    if (dither) {
                        uint8_t *row = target.planes[c] + size_t(y) * target.rowBytes;
                        for (int x = 0; x < in->width; ++x) {
                            const float v = clamp01(samples[size_t(x)]) * white
                                            + unitNoise(place.fullX(x), place.fullY(y), uint32_t(c));
                            row[x] = uint8_t(std::min(v, white));
                        }
                    } else {
                        storeRow(target, c, y, samples.data());
                    }
                }
        });
        return completed ? kOk : kStopped;
    });
}
