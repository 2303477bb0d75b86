// Quad-tone colouring and simulated film grain.
#include "vxsteps.h"

#include "FastExp.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "ValueNoise.h"
#include "VectorClones.h"

#include <opencv2/core/hal/intrin.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

// Up to four noise fields at once (mono, red, green, blue), -1..1: every
// lattice hash yields four bytes, one per field. Pieces of rows of noise are
// planar: field i of a piece of count samples starts at i * count.
inline float byteValue(uint32_t byte) { return float(byte) * (2.0f / 255.0f) - 1.0f; }

inline float latticeValue(uint32_t hash, int field) { return byteValue((hash >> (8 * field)) & 0xffu); }

// One octave of smooth noise with features cell pixels apart (white per
// pixel for cells of one pixel or less), in full-resolution coordinates. The
// lattice columns are worked out once and the lattice values once per row.
class GrainOctave {
public:
    // fields: how many of the four fields are made (1: mono only).
    GrainOctave(float cell, uint32_t seed, const ImagePlace &place, int width, int fields)
        : m_cell(cell), m_seed(seed), m_smooth(cell > 1.0f), m_fields(fields), m_column(size_t(width)),
          m_tx(size_t(width))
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
        const auto [lowest, highest] = std::minmax_element(m_column.begin(), m_column.end());
        m_first = *lowest;
        m_latticeWidth = size_t(*highest - m_first) + 2;
    }

    // The lattice values of one lattice row, kept while consecutive rows of
    // a band fall between the same two lattice rows.
    struct LatticeRows {
        int32_t iy = std::numeric_limits<int32_t>::min();
        std::vector<float> upper, lower, blended;
        std::vector<uint32_t> hashes;
    };

    // Makes ready the pixels of full-resolution row fy: the lattice rows
    // around it, blended.
    void prepareRow(float fy, LatticeRows &lattice) const
    {
        if (!m_smooth) {
            lattice.iy = int32_t(std::floor(fy));
            return;
        }
        const float v = fy / m_cell;
        const float fv = std::floor(v);
        const int32_t iy = int32_t(fv);
        float ty = v - fv;
        ty = ty * ty * (3.0f - 2.0f * ty);
        const size_t span = m_latticeWidth;
        if (lattice.iy != iy) {
            lattice.upper.resize(span * size_t(m_fields));
            lattice.lower.resize(lattice.upper.size());
            // One lattice row further down: the old lower row is the new upper one.
            if (lattice.iy == iy - 1)
                lattice.upper.swap(lattice.lower);
            else
                latticeRow(iy, lattice.upper.data(), lattice.hashes);
            latticeRow(iy + 1, lattice.lower.data(), lattice.hashes);
            lattice.iy = iy;
        }
        // The two lattice rows blended once; each pixel then blends two neighbours.
        std::vector<float> &blended = lattice.blended;
        blended.resize(lattice.upper.size());
        blendLattice(lattice.upper.data(), lattice.lower.data(), ty, blended.data(), blended.size());
    }

    // Pixels first..first+count-1 of the prepared row into target: fields x
    // count floats.
    void sample(const LatticeRows &lattice, size_t first, size_t count, float *target) const
    {
        if (!m_smooth) {
            for (size_t x = 0; x < count; ++x) {
                const uint32_t h = hashCoords(m_column[first + x], lattice.iy, m_seed);
                for (int i = 0; i < m_fields; ++i)
                    target[size_t(i) * count + x] = latticeValue(h, i);
            }
            return;
        }
        const float *blended = lattice.blended.data();
        if (m_fields == 4)
            sampleFourFields(blended, m_column.data() + first, m_first, m_tx.data() + first, count, target);
        else
            sampleLattice(blended, m_column.data() + first, m_first, m_tx.data() + first, count, target);
    }

private:
    // The fields' values at every lattice column of lattice row iy, the
    // fields of a column side by side, so that one load reads all four.
    // hashes: scratch, made first so that the hashing runs on the vector units.
    VX_VECTOR_CLONES void latticeRow(int32_t iy, float *target, std::vector<uint32_t> &hashes) const
    {
        const size_t span = m_latticeWidth;
        hashes.resize(span);
        uint32_t *h = hashes.data();
        for (size_t k = 0; k < span; ++k)
            h[k] = hashCoords(m_first + int32_t(k), iy, m_seed);
        const size_t fields = size_t(m_fields);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // Field i of a column is byte i of its hash: the four fields of the
        // row are the hashes' bytes in memory order, read as one run.
        if (fields == 4) {
            const uint8_t *bytes = reinterpret_cast<const uint8_t *>(h);
            for (size_t j = 0; j < span * 4; ++j)
                target[j] = byteValue(bytes[j]);
            return;
        }
#endif
        for (size_t k = 0; k < span; ++k)
            for (size_t i = 0; i < fields; ++i)
                target[k * fields + i] = latticeValue(h[k], int(i));
    }

    VX_VECTOR_CLONES static void blendLattice(const float *upper, const float *lower, float ty, float *target,
                                              size_t count)
    {
        for (size_t k = 0; k < count; ++k)
            target[k] = lerp(upper[k], lower[k], ty);
    }

    VX_VECTOR_CLONES static void sampleLattice(const float *field, const int32_t *column, int32_t first,
                                               const float *tx, size_t width, float *__restrict out)
    {
        for (size_t x = 0; x < width; ++x) {
            const size_t k = size_t(column[x] - first);
            out[x] = lerp(field[k], field[k + 1], tx[x]);
        }
    }

    // The four fields of a row from lattice columns that hold them side by
    // side: a pixel blends two four-field vectors, and four pixels at a time
    // are turned into the planar row. The same lerp as one field at a time.
    VX_VECTOR_CLONES static void sampleFourFields(const float *lattice, const int32_t *column, int32_t first,
                                                  const float *tx, size_t width, float *__restrict target)
    {
        float *out[4] = {target, target + width, target + 2 * width, target + 3 * width};
        size_t x = 0;
        for (; x + 4 <= width; x += 4) {
            cv::v_float32x4 pixel[4];
            for (size_t j = 0; j < 4; ++j) {
                const float *at = lattice + size_t(column[x + j] - first) * 4;
                const cv::v_float32x4 a = cv::v_load(at), b = cv::v_load(at + 4);
                pixel[j] = a + (b - a) * cv::v_setall_f32(tx[x + j]);
            }
            cv::v_float32x4 field[4];
            cv::v_transpose4x4(pixel[0], pixel[1], pixel[2], pixel[3], field[0], field[1], field[2], field[3]);
            for (size_t i = 0; i < 4; ++i)
                cv::v_store(out[i] + x, field[i]);
        }
        for (; x < width; ++x) {
            const float *at = lattice + size_t(column[x] - first) * 4;
            for (size_t i = 0; i < 4; ++i)
                out[i][x] = lerp(at[i], at[i + 4], tx[x]);
        }
    }

    float m_cell;
    uint32_t m_seed;
    bool m_smooth;
    int m_fields;
    std::vector<int32_t> m_column;
    std::vector<float> m_tx;
    int32_t m_first = 0;
    size_t m_latticeWidth = 0;
};

class GrainField {
public:
    // contrast 0..1 pushes the grain towards two levels, like harder film;
    // fields: how many of the four noise fields are made (1: mono only).
    GrainField(float cell, float fineWeight, float contrast, const ImagePlace &place, int width, int fields)
        : m_coarse(cell, kGrainSeed, place, width, fields),
          m_fine(cell * 0.5f, kGrainSeed ^ 0x9e3779b9u, place, width, fields),
          m_fineWeight(fineWeight), m_shaping(1.0f + 4.0f * contrast), m_fields(size_t(fields))
    {
    }

    // What consecutive rows of one band share: lattice rows and buffers.
    struct Band {
        GrainOctave::LatticeRows coarse, fine;
        std::vector<float> noise, fineNoise;
    };

    // Makes ready the grain of full-resolution row fy.
    void prepareRow(float fy, Band &band) const
    {
        m_coarse.prepareRow(fy, band.coarse);
        if (m_fineWeight > 0.0f)
            m_fine.prepareRow(fy, band.fine);
    }

    // The grain of pixels first..first+count-1 of the prepared row, planar
    // (fields x count), in the band's buffer.
    const float *pixels(size_t first, size_t count, Band &band) const
    {
        const size_t size = count * m_fields;
        std::vector<float> &target = band.noise;
        target.resize(size);
        m_coarse.sample(band.coarse, first, count, target.data());
        const float *fine = nullptr;
        if (m_fineWeight > 0.0f) {
            band.fineNoise.resize(size);
            m_fine.sample(band.fine, first, count, band.fineNoise.data());
            fine = band.fineNoise.data();
        }
        const float k = std::max(m_shaping, 1.0f);
        if (fine || m_shaping > 1.0f)
            addFineAndShape(target.data(), fine, m_fineWeight, k, 1.0f / std::tanh(k), m_shaping > 1.0f, size);
        return target.data();
    }

private:
    // The octaves' weighted mean (fine may be null), then tanh(k n) / tanh(k)
    // through an exp that vectorises, in one pass over the noise. Noise lies
    // in -1..1, so 2 k n stays well within the exp's range.
    template <bool Fine, bool Shape>
    VX_INLINE_IN_CLONES static void mixAndShape(float *__restrict target, const float *__restrict fine, float weight,
                                                float k, float norm, size_t count)
    {
        const float keep = 1.0f / (1.0f + weight), twiceK = 2.0f * k;
        for (size_t j = 0; j < count; ++j) {
            float n = target[j];
            if constexpr (Fine)
                n = (n + weight * fine[j]) * keep;
            if constexpr (Shape)
                n = (1.0f - 2.0f / (1.0f + fastExpInRange(twiceK * n))) * norm;
            target[j] = n;
        }
    }

    VX_VECTOR_CLONES static void addFineAndShape(float *target, const float *fine, float weight, float k, float norm,
                                                 bool shapes, size_t count)
    {
        if (fine && shapes)
            mixAndShape<true, true>(target, fine, weight, k, norm, count);
        else if (fine)
            mixAndShape<true, false>(target, fine, weight, k, norm, count);
        else
            mixAndShape<false, true>(target, fine, weight, k, norm, count);
    }

    GrainOctave m_coarse;
    GrainOctave m_fine;
    float m_fineWeight;
    float m_shaping;
    size_t m_fields;
};

inline float grainWeight(float amplitude, float red, float green, float blue)
{
    const float lum = clamp01(luma(red, green, blue));
    return amplitude * (0.3f + 2.8f * lum * (1.0f - lum));
}

// noise: planar fields of the row, the mono field alone when colourful is 0.
VX_VECTOR_CLONES void addGrain(RgbRow &row, const float *__restrict noise, float amplitude, float colourful)
{
    const int width = row.width;
    float *__restrict r = row.c[0], *__restrict g = row.c[1], *__restrict b = row.c[2];
    const float *__restrict mono = noise;
    if (colourful > 0.0f) {
        const float *__restrict red = noise + width, *__restrict green = red + width, *__restrict blue = green + width;
        for (int x = 0; x < width; ++x) {
            const float w = grainWeight(amplitude, r[x], g[x], b[x]);
            r[x] += w * lerp(mono[x], red[x], colourful);
            g[x] += w * lerp(mono[x], green[x], colourful);
            b[x] += w * lerp(mono[x], blue[x], colourful);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            const float w = grainWeight(amplitude, r[x], g[x], b[x]) * mono[x];
            r[x] += w;
            g[x] += w;
            b[x] += w;
        }
    }
}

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
        // Each band's rows come in order, so they share lattice rows.
        // A row goes in pieces whose noise and pixels stay in the nearest cache.
        constexpr int kPiece = 512;
        return step.mapRowsInBands([](int, int) { return GrainField::Band(); },
                                   [&](RgbRow &row, int y, GrainField::Band &band) {
            field.prepareRow(float(place.fullY(y)), band);
            for (int x = 0; x < row.width; x += kPiece) {
                const int count = std::min(kPiece, row.width - x);
                RgbRow piece{{row.c[0] + x, row.c[1] + x, row.c[2] + x}, count};
                addGrain(piece, field.pixels(size_t(x), size_t(count), band), amplitude, colourful);
            }
        });
    });
}
