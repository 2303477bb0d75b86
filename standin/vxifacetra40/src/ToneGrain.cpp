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

// One octave of smooth noise with features cell pixels apart (white per
// pixel for cells of one pixel or less), in full-resolution coordinates. The
// lattice columns are worked out once and the lattice values once per row.
class GrainOctave {
public:
    GrainOctave(float cell, uint32_t seed, const ImagePlace &place, int width)
        : m_cell(cell), m_seed(seed), m_smooth(cell > 1.0f), m_column(size_t(width)), m_tx(size_t(width))
    {
        for (int x = 0; x < width; ++x) {
            const float fx = float(place.fullX(x));
            if (!m_smooth) {
                m_column[size_t(x)] = int32_t(std::floor(fx));
                continue;
            }
            const float u = fx / cell;
            const float fu = std::floor(u);
            const float tx = u - fu;
            m_column[size_t(x)] = int32_t(fu);
            m_tx[size_t(x)] = tx * tx * (3.0f - 2.0f * tx);
        }
    }

    void row(float fy, std::vector<Grain4> &target) const
    {
        const size_t width = m_column.size();
        target.resize(width);
        if (!m_smooth) {
            const int32_t iy = int32_t(std::floor(fy));
            for (size_t x = 0; x < width; ++x)
                target[x] = latticeValues(m_column[x], iy, m_seed);
            return;
        }
        const float v = fy / m_cell;
        const float fv = std::floor(v);
        const int32_t iy = int32_t(fv);
        float ty = v - fv;
        ty = ty * ty * (3.0f - 2.0f * ty);
        const auto [lowest, highest] = std::minmax_element(m_column.begin(), m_column.end());
        const int32_t first = *lowest;
        std::vector<Grain4> upper(size_t(*highest - first) + 2), lower(upper.size());
        for (size_t k = 0; k < upper.size(); ++k) {
            upper[k] = latticeValues(first + int32_t(k), iy, m_seed);
            lower[k] = latticeValues(first + int32_t(k), iy + 1, m_seed);
        }
        for (size_t x = 0; x < width; ++x) {
            const size_t k = size_t(m_column[x] - first);
            const Grain4 &a = upper[k], &b = upper[k + 1], &c = lower[k], &d = lower[k + 1];
            const float tx = m_tx[x];
            Grain4 &g = target[x];
            for (int i = 0; i < 4; ++i) {
                const float top = a.v[i] + (b.v[i] - a.v[i]) * tx;
                const float bottom = c.v[i] + (d.v[i] - c.v[i]) * tx;
                g.v[i] = top + (bottom - top) * ty;
            }
        }
    }

private:
    float m_cell;
    uint32_t m_seed;
    bool m_smooth;
    std::vector<int32_t> m_column;
    std::vector<float> m_tx;
};

class GrainField {
public:
    // contrast 0..1 pushes the grain towards two levels, like harder film;
    // fields: how many of the four noise fields are read (1: mono only).
    GrainField(float cell, float fineWeight, float contrast, const ImagePlace &place, int width, int fields)
        : m_coarse(cell, kGrainSeed, place, width), m_fine(cell * 0.5f, kGrainSeed ^ 0x9e3779b9u, place, width),
          m_fineWeight(fineWeight), m_shaping(1.0f + 4.0f * contrast), m_fields(fields),
          m_shape(-1.0f, 1.0f, 1024, [k = m_shaping](float n) { return std::tanh(k * n) / std::tanh(k); })
    {
    }

    // The grain of full-resolution row fy; fine is scratch space.
    void row(float fy, std::vector<Grain4> &target, std::vector<Grain4> &fine) const
    {
        m_coarse.row(fy, target);
        if (m_fineWeight > 0.0f) {
            m_fine.row(fy, fine);
            for (size_t x = 0; x < target.size(); ++x)
                for (int i = 0; i < 4; ++i)
                    target[x].v[i] = (target[x].v[i] + m_fineWeight * fine[x].v[i]) / (1.0f + m_fineWeight);
        }
        if (m_shaping > 1.0f)
            for (Grain4 &n : target)
                for (int i = 0; i < m_fields; ++i)
                    n.v[i] = m_shape(n.v[i]);
    }

private:
    GrainOctave m_coarse;
    GrainOctave m_fine;
    float m_fineWeight;
    float m_shaping;
    int m_fields;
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
        const float colourful = clamp01(finiteOr(p->colorful, 0.0f));
        // Without colour only the mono field shows: lerp(mono, c, 0) is mono.
        const GrainField field(std::max(1.0f, finiteOr(p->size, 1.0f)), 1.0f - clamp01(finiteOr(p->softness, 0.0f)),
                               clamp01(finiteOr(p->contrast, 0.0f)), place, step.input().width,
                               colourful > 0.0f ? 4 : 1);
        if (amplitude == 0.0f)
            return step.mapRows([](RgbRow &, int) {});
        return step.mapRows([&](RgbRow &row, int y) {
            std::vector<Grain4> noise, scratch;
            field.row(float(place.fullY(y)), noise, scratch);
            for (int x = 0; x < row.width; ++x) {
                const float lum = clamp01(luma(row.c[0][x], row.c[1][x], row.c[2][x]));
                const float weight = amplitude * (0.3f + 2.8f * lum * (1.0f - lum));
                const Grain4 &n = noise[size_t(x)];
                for (int c = 0; c < 3; ++c)
                    row.c[c][x] += weight * (colourful > 0.0f ? lerp(n.v[0], n.v[c + 1], colourful) : n.v[0]);
            }
        });
    });
}
