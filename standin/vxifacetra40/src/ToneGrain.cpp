// Quad-tone colouring and simulated film grain.
#include "vxsteps.h"

#include "FunctionTable.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "ValueNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vx {
namespace {

constexpr int kGradientSteps = 1024;
using Rgb = std::array<float, 3>;

// Colour stops of the gradient: hue in degrees, saturation and value 0..1,
// positions 0..1 along the luminance. Positions that do not rise strictly
// are replaced by even spacing; a single colour runs from black through it to white.
std::vector<Rgb> gradientTable(const VXQuadToneParams &p, int count)
{
    std::vector<Rgb> colours(static_cast<size_t>(count));
    std::vector<float> positions(static_cast<size_t>(count));
    bool rising = true;
    for (int i = 0; i < count; ++i) {
        hsvToRgb(p.hue[i], p.sat[i], p.val[i], colours[size_t(i)].data());
        positions[size_t(i)] = clamp01(finiteOr(p.pos[i], 0.0f));
        if (i > 0 && positions[size_t(i)] <= positions[size_t(i - 1)])
            rising = false;
    }
    if (count == 1) {
        const float middle = positions[0] > 0.0f && positions[0] < 1.0f ? positions[0] : 0.5f;
        colours = {Rgb{0, 0, 0}, colours[0], Rgb{1, 1, 1}};
        positions = {0.0f, middle, 1.0f};
    } else if (!rising) {
        for (int i = 0; i < count; ++i)
            positions[size_t(i)] = float(i) / float(count - 1);
    }

    std::vector<Rgb> table(kGradientSteps + 1);
    size_t stop = 0;
    for (int i = 0; i <= kGradientSteps; ++i) {
        const float t = float(i) / kGradientSteps;
        while (stop + 1 < positions.size() && t > positions[stop + 1])
            ++stop;
        if (t <= positions.front() || stop + 1 >= positions.size()) {
            table[size_t(i)] = t <= positions.front() ? colours.front() : colours.back();
            continue;
        }
        const float w = (t - positions[stop]) / (positions[stop + 1] - positions[stop]);
        for (int c = 0; c < 3; ++c)
            table[size_t(i)][size_t(c)] = lerp(colours[stop][size_t(c)], colours[stop + 1][size_t(c)], w);
    }
    return table;
}

constexpr uint32_t kGrainSeed = 0x6a09e667u;

// Four noise fields at once (mono, red, green, blue), -1..1: every lattice
// hash yields four bytes, one per field.
struct Grain4 {
    float v[4];
};

inline Grain4 latticeValues(int32_t x, int32_t y, uint32_t seed)
{
    const uint32_t h = hashCoords(x, y, seed);
    Grain4 g;
    for (int i = 0; i < 4; ++i)
        g.v[i] = float((h >> (8 * i)) & 0xffu) * (2.0f / 255.0f) - 1.0f;
    return g;
}

// Smooth noise with features cell pixels apart (white per pixel for cells
// of one pixel or less), in full-resolution coordinates.
inline Grain4 grainNoise(float x, float y, float cell, uint32_t seed)
{
    if (!(cell > 1.0f))
        return latticeValues(int32_t(std::floor(x)), int32_t(std::floor(y)), seed);
    const float u = x / cell, v = y / cell;
    const float fu = std::floor(u), fv = std::floor(v);
    const int32_t ix = int32_t(fu), iy = int32_t(fv);
    float tx = u - fu, ty = v - fv;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const Grain4 a = latticeValues(ix, iy, seed), b = latticeValues(ix + 1, iy, seed);
    const Grain4 c = latticeValues(ix, iy + 1, seed), d = latticeValues(ix + 1, iy + 1, seed);
    Grain4 g;
    for (int i = 0; i < 4; ++i) {
        const float top = a.v[i] + (b.v[i] - a.v[i]) * tx;
        const float bottom = c.v[i] + (d.v[i] - c.v[i]) * tx;
        g.v[i] = top + (bottom - top) * ty;
    }
    return g;
}

class GrainField {
public:
    // contrast 0..1 pushes the grain towards two levels, like harder film.
    GrainField(float cell, float fineWeight, float contrast)
        : m_cell(cell), m_fineWeight(fineWeight), m_shaping(1.0f + 4.0f * contrast),
          m_shape(-1.0f, 1.0f, 1024, [k = m_shaping](float n) { return std::tanh(k * n) / std::tanh(k); })
    {
    }

    Grain4 operator()(float fx, float fy) const
    {
        Grain4 n = grainNoise(fx, fy, m_cell, kGrainSeed);
        if (m_fineWeight > 0.0f) {
            const Grain4 fine = grainNoise(fx, fy, m_cell * 0.5f, kGrainSeed ^ 0x9e3779b9u);
            for (int i = 0; i < 4; ++i)
                n.v[i] = (n.v[i] + m_fineWeight * fine.v[i]) / (1.0f + m_fineWeight);
        }
        if (m_shaping > 1.0f)
            for (float &value : n.v)
                value = m_shape(value);
        return n;
    }

private:
    float m_cell;
    float m_fineWeight;
    float m_shaping;
    FunctionTable m_shape;
};

} // namespace
} // namespace vx

using namespace vx;

// The luminance, bent by balance (-1..1, positive towards the light colours),
// picks a colour from the gradient of colour 1 (dark) to colour numOfColors (light).
int vxcQuadTone(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXQuadToneParams *p)
{
    return runStep("vxcQuadTone", progress, p, {in, out}, [&](StepRunner &step) {
        if (p->numOfColors < 1) // no colours: nothing to tone with
            return step.mapRows([](RgbRow &, int) {});
        const std::vector<Rgb> table = gradientTable(*p, std::min(p->numOfColors, 4));
        const float bend = std::exp2(-std::clamp(finiteOr(p->balance, 0.0f), -3.0f, 3.0f));
        return step.mapRows([&](RgbRow &row, int) {
            for (int x = 0; x < row.width; ++x) {
                float y = clamp01(luma(row.c[0][x], row.c[1][x], row.c[2][x]));
                if (bend != 1.0f)
                    y = std::pow(y, bend);
                const float at = y * kGradientSteps;
                const int i = std::min(int(at), kGradientSteps - 1);
                const float w = at - float(i);
                for (int c = 0; c < 3; ++c)
                    row.c[c][x] = lerp(table[size_t(i)][size_t(c)], table[size_t(i + 1)][size_t(c)], w);
            }
        });
    });
}

// density 0..1 (amplitude), size the grain in full-resolution pixels,
// contrast 0..1 (harder grain), softness 0..1 (drops the finer octave),
// colorful 0..1 (mono to independent channels). Strongest in the mid-tones.
int vxcAddSimGrain(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXSimGrainParams *p)
{
    return runStep("vxcAddSimGrain", progress, p, {in, out}, [&](StepRunner &step) {
        const ImagePlace place = step.place();
        const float amplitude = 0.25f * std::clamp(finiteOr(p->density, 0.0f), 0.0f, 4.0f);
        const GrainField field(std::max(1.0f, finiteOr(p->size, 1.0f)), 1.0f - clamp01(finiteOr(p->softness, 0.0f)),
                               clamp01(finiteOr(p->contrast, 0.0f)));
        const float colourful = clamp01(finiteOr(p->colorful, 0.0f));
        if (amplitude == 0.0f)
            return step.mapRows([](RgbRow &, int) {});
        return step.mapRows([&](RgbRow &row, int y) {
            const float fy = float(place.fullY(y));
            for (int x = 0; x < row.width; ++x) {
                const float fx = float(place.fullX(x));
                const float lum = clamp01(luma(row.c[0][x], row.c[1][x], row.c[2][x]));
                const float weight = amplitude * (0.3f + 2.8f * lum * (1.0f - lum));
                const Grain4 n = field(fx, fy);
                for (int c = 0; c < 3; ++c)
                    row.c[c][x] += weight * lerp(n.v[0], n.v[c + 1], colourful);
            }
        });
    });
}
