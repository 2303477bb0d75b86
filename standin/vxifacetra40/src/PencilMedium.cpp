// Pencil: graphite (or coloured lead) laid in hatched strokes whose density
// follows the picture's shading, on paper with a tooth, under the outlines.
#include "FunctionTable.h"
#include "HatchGrain.h"
#include "MediumCanvas.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "ValueNoise.h"
#include "VectorClones.h"
#include "WeightedSum.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace vx {
namespace {

constexpr uint32_t kStrokeSeed = 0x243f6a88u;
constexpr uint32_t kCrossSeed = 0x85a308d3u;
constexpr uint32_t kToothSeed = 0x13198a2eu;
// Hatching runs up to the right, the way a right hand draws; the second
// layer crosses it in the darker tones.
constexpr float kHatchAngle = -0.95f;
constexpr float kCrossAngle = 0.6f;

// cos(2 pi t) for |t| <= 1/2 within about 1e-6, as a polynomial that
// vectorises: the cosine of pi t by its series, doubled.
inline float cosTurn(float t)
{
    const float x = 3.14159265f * t, x2 = x * x;
    const float c = 1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 - x2 / 3628800))));
    return 2.0f * c * c - 1.0f;
}

// One family of hatching lines: their direction, spacing, stroke length and seed.
struct HatchLines {
    float dx, dy, spacing, length;
    uint32_t seed;
};

// Smooth noise between two lattice rows, each pixel between two lattice
// columns, blended as smoothNoise blends them.
VX_INLINE_IN_CLONES float latticeNoise(const float *north, const float *south, int32_t column, float across, float down)
{
    const float top = north[column] + (north[column + 1] - north[column]) * across;
    const float bottom = south[column] + (south[column + 1] - south[column]) * across;
    return top + (bottom - top) * down;
}

VX_VECTOR_CLONES void drawLatticeRow(float *__restrict target, int count, const int32_t *column, const float *across,
                                     const float *north, const float *south, float down)
{
    for (int x = 0; x < count; ++x)
        target[x] = latticeNoise(north, south, column[x], across[x], down);
}

// Smooth noise (cells of more than a pixel) as smoothNoise draws it, a row at
// a time, with what stays the same from row to row worked out once: each
// column's lattice column and its weight; and each row's lattice values
// hashed once rather than at every pixel. For the lines' wander and the
// paper's tooth.
class NoiseLattice {
public:
    NoiseLattice(float cell, uint32_t seed, const ImagePlace &place, int width)
        : m_cell(cell), m_scaledSeed(seed * kHashSeed), m_column(size_t(width)), m_weight(size_t(width))
    {
        for (int x = 0; x < width; ++x) {
            const float u = float(place.fullX(x)) / m_cell;
            const int32_t ix = floorToInt(u);
            const float t = u - float(ix);
            m_column[size_t(x)] = ix;
            m_weight[size_t(x)] = t * t * (3.0f - 2.0f * t);
        }
        // Columns run left to right: the first and last bound the lattice.
        m_first = width > 0 ? m_column.front() : 0;
        for (int32_t &column : m_column)
            column -= m_first;
        m_columns = width > 0 ? size_t(m_column.back()) + 2 : 0;
    }

    // One row's lattice values: the lattice rows above and below it at
    // every lattice column the row reaches, and its weight between them.
    struct Row {
        std::vector<float> north, south;
        float weight = 0.0f;
    };

    void prepare(float fy, Row &row) const
    {
        const float v = fy / m_cell;
        const int32_t iy = floorToInt(v);
        const float t = v - float(iy);
        row.weight = t * t * (3.0f - 2.0f * t);
        const uint32_t north = uint32_t(iy) * kHashY, south = north + kHashY;
        row.north.resize(m_columns);
        row.south.resize(m_columns);
        for (size_t c = 0; c < m_columns; ++c) {
            const uint32_t west = uint32_t(m_first + int32_t(c)) * kHashX;
            row.north[c] = signedUnit(mixHash(west ^ north ^ m_scaledSeed));
            row.south[c] = signedUnit(mixHash(west ^ south ^ m_scaledSeed));
        }
    }

    const int32_t *columns() const { return m_column.data(); }
    const float *weights() const { return m_weight.data(); }

    // The prepared row's noise into target, the region's width.
    void draw(const Row &row, float *target) const
    {
        drawLatticeRow(target, int(m_column.size()), m_column.data(), m_weight.data(), row.north.data(),
                       row.south.data(), row.weight);
    }

private:
    float m_cell;
    uint32_t m_scaledSeed;
    std::vector<int32_t> m_column; // from m_first
    std::vector<float> m_weight;
    int32_t m_first = 0;
    size_t m_columns = 0;
};

// A row of hatching (see Hatching) over count pixels at full-resolution
// columns x0, x0 + step ... of row fy, with the grain along it and the
// lines' wander. Built for the wider vector units too where the processor
// has them.
__attribute__((target_clones("avx2", "default")))
void hatchRow(float *__restrict target, const float *__restrict grain, int count, int32_t x0, int32_t step, float fy,
              HatchLines lines, const NoiseLattice &wander, const NoiseLattice::Row &lattice)
{
    const float dx = lines.dx, dy = lines.dy, spacing = lines.spacing, length = lines.length;
    const uint32_t seed = lines.seed;
    const int32_t *column = wander.columns();
    const float *weight = wander.weights(), *north = lattice.north.data(), *south = lattice.south.data();
    const float down = lattice.weight;
    for (int x = 0; x < count; ++x) {
        const float fx = float(x0 + x * step);
        const float across = (dx * fy - dy * fx) / spacing
                             + 0.3f * latticeNoise(north, south, column[x], weight[x], down);
        const int32_t line = floorToInt(across + 0.5f);
        const float nearest = float(line);
        const float along = (dx * fx + dy * fy) / length + unitNoise(line, 0, seed);
        const float pressure = unitNoise(line, floorToInt(along), seed ^ 0x5bd1e995u);
        const float profile = cosTurn(across - nearest);
        target[x] = profile * (0.55f + 0.45f * pressure) - 0.35f * (1.0f - pressure) + 0.2f * grain[x];
    }
}

// Lead laid where the hatching passes the tone: darker tones widen the
// strokes until they close up.
VX_INLINE_IN_CLONES float covered(float darkness, float stroke)
{
    const float threshold = 1.0f - darkness;
    return smoothstep(threshold - 0.08f, threshold + 0.08f, 0.5f + 0.45f * stroke);
}

// The paper and the lead on it, and how much of the hatching and of the
// outlines the drawing shows.
struct Lead {
    float paper, lead, texture, lines;
    bool inverted;
};

// One row of the drawing: the blurred colours, the two hatchings, the
// paper's tooth and the outlines' light in, the drawing's planes out.
struct PencilRow {
    const float *colour[3];
    const float *hatch, *cross, *tooth, *outline;
    float *shading; // scratch
    float *out[3];
    int count;
};

// On black paper (Inverted) the light is drawn rather than the shade: one
// loop for each, since a choice inside would keep it off the vector units.
template <bool Inverted>
VX_INLINE_IN_CLONES void drawPencilRowOn(const PencilRow &row, const FunctionTable &shading, const Lead &lead)
{
    const float *r = row.colour[0], *g = row.colour[1], *b = row.colour[2];
    const float *hatch = row.hatch, *cross = row.cross, *tooth = row.tooth, *outline = row.outline;
    float *shade = row.shading, *outR = row.out[0], *outG = row.out[1], *outB = row.out[2];
    const float texture = lead.texture, lines = lead.lines, paper = lead.paper, leadTone = lead.lead;
    for (int x = 0; x < row.count; ++x) {
        const float tone = luma(r[x], g[x], b[x]);
        shade[x] = Inverted ? tone : 1.0f - tone;
    }
    shading.apply(shade, shade, row.count);
    // The rows never overlap: without checking that at run time for each
    // pair of them the loop runs on the vector units.
#pragma GCC ivdep
    for (int x = 0; x < row.count; ++x) {
        const float red = r[x], green = g[x], blue = b[x], shaded = shade[x];
        const float chroma = std::max(std::max(red, green), blue) - std::min(std::min(red, green), blue);
        // Coloured leads also lay down light but strong colours.
        const float darkness = 0.85f * std::max(shaded, 0.7f * chroma);
        const float first = covered(darkness, hatch[x]);
        const float second = covered(std::min(std::max((darkness - 0.45f) * 1.8f, 0.0f), 1.0f), cross[x]);
        const float hatched = 1.0f - (1.0f - first) * (1.0f - second);
        float amount = lerp(darkness, hatched, texture) * (0.82f + 0.09f * (1.0f + tooth[x]));
        const float ink = lines * (Inverted ? outline[x] : 1.0f - outline[x]);
        amount = 1.0f - (1.0f - amount) * (1.0f - 0.85f * ink);
        // Grey pictures draw in plain lead; coloured ones in leads of their colours.
        const float tint = smoothstep(0.02f, 0.15f, chroma);
        const float pigmentR = Inverted ? 0.45f + 0.55f * red : 0.85f * red;
        const float pigmentG = Inverted ? 0.45f + 0.55f * green : 0.85f * green;
        const float pigmentB = Inverted ? 0.45f + 0.55f * blue : 0.85f * blue;
        outR[x] = paper + amount * (lerp(leadTone, pigmentR, tint) - paper);
        outG[x] = paper + amount * (lerp(leadTone, pigmentG, tint) - paper);
        outB[x] = paper + amount * (lerp(leadTone, pigmentB, tint) - paper);
    }
}

VX_VECTOR_CLONES void drawPencilRow(const PencilRow &row, const FunctionTable &shading, const Lead &lead)
{
    if (lead.inverted)
        drawPencilRowOn<true>(row, shading, lead);
    else
        drawPencilRowOn<false>(row, shading, lead);
}

// The photograph's colours blurred by a Gaussian, in its two passes, a
// chunk of rows at a time: along the rows for the chunk and the rows the
// blur reaches beyond it, then across them. The picture's edges are
// mirrored (the edge pixel repeated). The rows blurred along are kept in a
// ring, so that the rows within reach of two chunks are blurred once.
class ChunkBlur {
public:
    // mostRows: the most rows a chunk holds.
    ChunkBlur(const VXPImage &photo, float sigma, int mostRows)
        : m_photo(photo), m_kernel(cv::getGaussianKernel(cvRound(double(sigma) * 8 + 1) | 1, double(sigma), CV_32F)),
          m_reach(m_kernel.rows / 2), m_ringRows(mostRows + 2 * m_reach)
    {
    }

    // Blurs the rows of chunk y0..y1 (below the last chunk's) along the
    // rows, on all cores, and makes ready to blur them across the rows piece
    // by piece (blurPiece), on any cores at once.
    void prepare(int y0, int y1)
    {
        m_first = y0;
        m_last = y1;
        const int top = std::max(0, y0 - m_reach), bottom = std::min(m_photo.height, y1 + m_reach);
        // A grey photograph (a graphite look's) has its colours blurred once.
        const size_t rowBytes = size_t(m_photo.width) * size_t(bytesPerSample(m_photo));
        m_planes = 1;
        for (int y = top; y < bottom && m_planes == 1; ++y) {
            const size_t at = size_t(y) * size_t(m_photo.rowBytes);
            for (int p = 1; p < 3; ++p)
                if (std::memcmp(m_photo.planes[0] + at, m_photo.planes[p] + at, rowBytes) != 0)
                    m_planes = 3;
        }
        std::array<int, 3> from{};
        for (int p = 0; p < m_planes; ++p) {
            if (m_along[size_t(p)].empty())
                m_along[size_t(p)].create(m_ringRows, m_photo.width, CV_32F);
            if (m_blurred[size_t(p)].rows < y1 - y0)
                m_blurred[size_t(p)].create(y1 - y0, m_photo.width, CV_32F);
            // The rows a plane still holds from the chunk before need no blurring again.
            from[size_t(p)] = std::clamp(m_ready[size_t(p)], top, bottom);
            m_ready[size_t(p)] = bottom;
        }
        blurAlong(from, bottom);
    }

    int pieces() const { return m_planes * stripsOf(m_photo.width); }

    // A strip of columns of one plane across the chunk's rows, narrow enough
    // that the rows its taps read stay in the nearest cache from one row to
    // the next; rows beyond the picture mirror its edge.
    void blurPiece(int piece)
    {
        const int strips = stripsOf(m_photo.width);
        const int p = piece / strips, x0 = (piece % strips) * kStrip;
        const int count = std::min(kStrip, m_photo.width - x0);
        std::vector<const float *> taps(size_t(m_kernel.rows));
        for (int y = m_first; y < m_last; ++y) {
            for (int k = 0; k < m_kernel.rows; ++k)
                taps[size_t(k)] =
                    along(p, cv::borderInterpolate(y + k - m_reach, m_photo.height, cv::BORDER_REFLECT)) + x0;
            symmetricSum(taps.data(), m_kernel.ptr<float>(), m_kernel.rows,
                         m_blurred[size_t(p)].ptr<float>(y - m_first) + x0, count);
        }
    }

    // Where row y of the prepared chunk's blurred colours lies; a grey
    // chunk's three colours are one row.
    void row(int y, const float *colour[3]) const
    {
        for (int p = 0; p < 3; ++p)
            colour[p] = m_blurred[size_t(m_planes == 1 ? 0 : p)].ptr<float>(y - m_first);
    }

private:
    // Each plane along its rows from..y1, each widened by the reach on
    // either side with the columns beyond the picture mirroring its edge.
    void blurAlong(const std::array<int, 3> &from, int y1)
    {
        const int width = m_photo.width;
        const size_t widened = size_t(width + 2 * m_reach);
        std::vector<size_t> mirrored;
        for (int x = -m_reach; x < width + m_reach; ++x)
            mirrored.push_back(size_t(m_reach + cv::borderInterpolate(x, width, cv::BORDER_REFLECT)));
        // The planes' rows one after the other, all on the cores at once.
        std::array<int, 4> start{};
        for (int p = 0; p < 3; ++p)
            start[size_t(p + 1)] = start[size_t(p)] + (p < m_planes ? y1 - from[size_t(p)] : 0);
        cv::parallel_for_(cv::Range(0, start[3]), [&](const cv::Range &r) {
            std::vector<float> padded(widened);
            std::vector<const float *> taps;
            for (int k = 0; k < m_kernel.rows; ++k)
                taps.push_back(padded.data() + k);
            for (int i = r.start; i < r.end; ++i) {
                const int p = int(std::upper_bound(start.begin(), start.end(), i) - start.begin()) - 1;
                const int y = from[size_t(p)] + i - start[size_t(p)];
                loadRow(m_photo, p, y, padded.data() + m_reach);
                for (size_t x = 0; x < size_t(m_reach); ++x) {
                    padded[x] = padded[mirrored[x]];
                    padded[widened - 1 - x] = padded[mirrored[widened - 1 - x]];
                }
                symmetricSum(taps.data(), m_kernel.ptr<float>(), m_kernel.rows, along(p, y), width);
            }
        }, std::min(start[3], 2 * cv::getNumThreads()));
    }

    // Row y of plane p blurred along, in the ring.
    float *along(int p, int y) { return m_along[size_t(p)].ptr<float>(y % m_ringRows); }

    static constexpr int kStrip = 256;
    static int stripsOf(int width) { return (width + kStrip - 1) / kStrip; }

    const VXPImage &m_photo;
    cv::Mat m_kernel;
    int m_reach;
    int m_ringRows;
    int m_first = 0; // the prepared chunk's rows
    int m_last = 0;
    int m_planes = 3; // of the prepared chunk: 1 when grey
    std::array<int, 3> m_ready{}; // each plane blurred along up to this row
    std::array<cv::Mat, 3> m_along, m_blurred;
};

// One family of hatching lines as drawn over the picture: their lines and
// the grain along them.
struct Hatching {
    Hatching(const MediumCanvas &canvas, float angle, uint32_t seed, int width)
        : lines(linesOf(canvas, angle, seed)), wander(4.0f * lines.spacing, seed, canvas.place, width),
          grain(cv::Vec2f(lines.dx, lines.dy), std::min(lines.length, 4.0f * lines.spacing), seed, canvas.place,
                width)
    {
    }

    // Row y's hatching into target; lattice: scratch.
    void row(int y, const ImagePlace &place, int width, float *target, NoiseLattice::Row &lattice) const
    {
        const float fy = float(place.fullY(y));
        wander.prepare(fy, lattice);
        hatchRow(target, grain.row(y), width, place.fullX(0), place.decimation, fy, lines, wander, lattice);
    }

    // Parallel strokes a stroke width apart that wander a little, each
    // broken into strokes of the stroke length pressed harder or lighter
    // (see hatchRow), in full-resolution pixels.
    static HatchLines linesOf(const MediumCanvas &canvas, float angle, uint32_t seed)
    {
        const float spacing = std::max(2.0f, canvas.fullPixels(canvas.strokeWidth));
        const float length = std::max(spacing, canvas.fullPixels(canvas.strokeLength));
        return HatchLines{std::cos(angle), std::sin(angle), spacing, length, seed};
    }

    HatchLines lines;
    NoiseLattice wander; // the lines' wander across themselves
    HatchGrain grain;
};

} // namespace

bool pencilMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to)
{
    const VXPImage &photo = *canvas.photoImage, &painted = *canvas.paintedImage;
    const cv::Size size(photo.width, photo.height);
    Hatching hatch(canvas, kHatchAngle, kStrokeSeed, size.width);
    Hatching cross(canvas, kCrossAngle, kCrossSeed, size.width);
    const FunctionTable shading(0.0f, 1.0f, 1024, [](float shade) {
        return std::pow(smoothstep(0.1f, 1.0f, shade), 1.2f);
    });
    // White paper and dark lead, or the other way round on black paper.
    const Lead lead{canvas.inverted ? 0.07f : 0.97f, canvas.inverted ? 0.9f : 0.16f, canvas.texture, canvas.lines,
                    canvas.inverted};
    const float sigma = std::max(0.5f, 0.25f * canvas.strokeWidth);
    const ImagePlace &place = canvas.place;
    // Chunks one after the other, a report after each; the rows of a chunk
    // in bands on all cores.
    const int chunks = std::min(size.height, 25);
    ChunkBlur blur(photo, sigma, (size.height + chunks - 1) / chunks);
    const NoiseLattice paper(1.5f, kToothSeed, place, size.width);
    for (int c = 0; c < chunks; ++c) {
        const int c0 = int(int64_t(size.height) * c / chunks), c1 = int(int64_t(size.height) * (c + 1) / chunks);
        blur.prepare(c0, c1);
        hatch.grain.prepare(c0, c1);
        cross.grain.prepare(c0, c1);
        // The blur across the rows and both grains, piece by piece, all on
        // the cores at once.
        const int blurred = blur.pieces(), hatched = blurred + hatch.grain.pieces();
        cv::parallel_for_(cv::Range(0, hatched + cross.grain.pieces()), [&](const cv::Range &r) {
            for (int i = r.start; i < r.end; ++i) {
                if (i < blurred)
                    blur.blurPiece(i);
                else if (i < hatched)
                    hatch.grain.drawPiece(i - blurred);
                else
                    cross.grain.drawPiece(i - hatched);
            }
        });
        cv::parallel_for_(cv::Range(c0, c1), [&](const cv::Range &r) {
            const size_t width = size_t(size.width);
            std::vector<float> rows(8 * width), scratch;
            NoiseLattice::Row lattice;
            float *hatched = rows.data(), *crossed = hatched + width, *tooth = crossed + width;
            float *outline = tooth + width, *shade = outline + width, *drawn = shade + width;
            PencilRow row{{}, hatched, crossed, tooth, outline, shade,
                          {drawn, drawn + width, drawn + 2 * width}, size.width};
            for (int y = r.start; y < r.end; ++y) {
                const float fy = float(place.fullY(y));
                hatch.row(y, place, size.width, hatched, lattice);
                cross.row(y, place, size.width, crossed, lattice);
                paper.prepare(fy, lattice);
                paper.draw(lattice, tooth);
                loadLumaRow(painted, y, outline, scratch);
                blur.row(y, row.colour);
                drawPencilRow(row, shading, lead);
                for (int p = 0; p < 3; ++p)
                    storeRow(out, p, y, row.out[p]);
            }
        }, std::min(c1 - c0, 2 * cv::getNumThreads()));
        if (!progress.report(from + (to - from) * (c + 1) / chunks))
            return false;
    }
    return true;
}

} // namespace vx
