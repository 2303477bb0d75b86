// Chalk (pastel and crayon): the painting's colours rubbed over toothed
// paper in strokes along its shapes; the paper shows through where the
// stroke is light and the tooth is deep.
#include "MediumCanvas.h"
#include "NoiseRows.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "StructureFlow.h"
#include "VectorClones.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace vx {
namespace {

constexpr uint32_t kStrokeSeed = 0xa4093822u;
constexpr uint32_t kToothSeed = 0x299f31d0u;
constexpr uint32_t kFineToothSeed = kToothSeed ^ 0x9e3779b9u;
constexpr float kRestingAngle = -0.8f;
// Samples on each side of a stroke's middle as the colour is rubbed.
constexpr int kHalfStrokeSamples = 6;
// Strokes this wide (in the region's pixels) are rubbed on a grid half as
// fine: their colours change little from pixel to pixel, and the smear then
// costs about a sixth of what it does on the pixels.
constexpr float kCoarseSmearWidth = 8.0f;

// The paper, and how much its tooth and the strokes show.
struct Paper {
    cv::Vec3f colour;
    float texture;
    bool inverted;
};

// One row of the picture: the rubbed colours (interleaved), the strokes and
// the paper's coarse and fine tooth in, the picture's planes out.
struct ChalkRow {
    const float *colour;
    const float *strokes, *coarse, *fine;
    float *out[3];
    int count;
};

// On black paper (Inverted) light colours press harder: one loop for each,
// since a choice inside would keep it off the vector units.
template <bool Inverted>
VX_INLINE_IN_CLONES void drawChalkRowOn(const ChalkRow &row, const Paper &paper)
{
    const float *colour = row.colour, *strokes = row.strokes, *coarse = row.coarse, *fine = row.fine;
    float *outR = row.out[0], *outG = row.out[1], *outB = row.out[2];
    const float texture = paper.texture;
    const float paperR = paper.colour[0], paperG = paper.colour[1], paperB = paper.colour[2];
    // The rows never overlap: without checking that at run time for each
    // pair of them the loop runs on the vector units.
#pragma GCC ivdep
    for (int x = 0; x < row.count; ++x) {
        const float red = colour[3 * x], green = colour[3 * x + 1], blue = colour[3 * x + 2];
        const float lightness = luma(red, green, blue);
        const float chroma = std::max(std::max(red, green), blue) - std::min(std::min(red, green), blue);
        // Pressing harder for dark and strong colours fills the tooth.
        const float pressure = (Inverted ? lightness : 1.0f - lightness) + 0.4f * chroma;
        const float grain = 0.6f * coarse[x] + 0.4f * fine[x];
        const float reach = pressure - 0.4f + texture * (0.35f * grain + 0.15f * strokes[x]);
        const float cover = lerp(1.0f, smoothstep(-0.3f, 0.3f, reach), texture);
        outR[x] = paperR + cover * (red - paperR);
        outG[x] = paperG + cover * (green - paperG);
        outB[x] = paperB + cover * (blue - paperB);
    }
}

VX_VECTOR_CLONES void drawChalkRow(const ChalkRow &row, const Paper &paper)
{
    if (paper.inverted)
        drawChalkRowOn<true>(row, paper);
    else
        drawChalkRowOn<false>(row, paper);
}

// Where each of `to` samples reads among `from` when enlarging smoothly:
// four neighbours (cv::resize's pixel centres, clamped to the edges) and
// their weights, a cubic through them that keeps straight ramps straight.
struct CubicTaps {
    CubicTaps(int from, int to) : taps(4 * size_t(to)), weights(4 * size_t(to))
    {
        const double scale = double(from) / double(to);
        for (size_t i = 0; i < size_t(to); ++i) {
            const double at = (double(i) + 0.5) * scale - 0.5;
            const int below = int(std::floor(at));
            const float t = float(at - below);
            for (int j = 0; j < 4; ++j)
                taps[4 * i + size_t(j)] = std::clamp(below - 1 + j, 0, from - 1);
            float *w = &weights[4 * i];
            w[0] = ((-0.5f * t + 1.0f) * t - 0.5f) * t;
            w[1] = (1.5f * t - 2.5f) * t * t + 1.0f;
            w[2] = ((-1.5f * t + 2.0f) * t + 0.5f) * t;
            w[3] = (0.5f * t - 0.5f) * t * t;
        }
    }
    // Sample i reads taps[4 * i + j] with weights[4 * i + j], j 0..3.
    std::vector<int> taps;
    std::vector<float> weights;
};

// The strokes' texture: smooth noise averaged along the flow. Its features
// lie `cell` pixels apart across the strokes and it barely changes along
// them, so it is drawn on a grid about a third of a cell apart and enlarged
// a row at a time as the chalk is laid down: no picture-sized buffer, and
// for a cell of nine pixels a ninth of the samples.
class StrokeTexture {
public:
    StrokeTexture(const StructureFlow &flow, const ImagePlace &place, float cell, float length)
        : m_cell(cell), m_size(reduced(flow.size(), cell / float(place.decimation))), m_taps(flow.grid(m_size)),
          m_across(m_size.width, flow.size().width), m_down(m_size.height, flow.size().height)
    {
        // At most a dozen samples on either side of the middle, at least a
        // pixel apart, weighted most there.
        m_half = std::clamp(int(std::lround(0.5f * length)), 1, 12);
        m_step = std::max(1.0f, 0.5f * length / float(m_half));
        // Full-resolution places of the grid's pixels, where an enlargement
        // reads them.
        const cv::Size full = flow.size();
        const double scaleX = double(full.width) / m_size.width, scaleY = double(full.height) / m_size.height;
        m_columns.resize(size_t(m_size.width));
        m_rows.resize(size_t(m_size.height));
        for (int x = 0; x < m_size.width; ++x)
            m_columns[size_t(x)] = float(place.originX + ((x + 0.5) * scaleX - 0.5) * place.decimation + 0.5);
        for (int y = 0; y < m_size.height; ++y)
            m_rows[size_t(y)] = float(place.originY + ((y + 0.5) * scaleY - 0.5) * place.decimation + 0.5);
    }

    // Draws the grid, mean 0 and deviation 1; false once asked to stop.
    bool draw(const StructureFlow &flow, uint32_t seed, Progress &progress, double from, double to)
    {
        m_grid.create(m_size, CV_32F);
        const bool completed = parallelRows(m_size.height, progress, from, to, [&](int y0, int y1) {
            const size_t width = size_t(m_size.width);
            std::vector<float> alongX(width), alongY(width), terms(3 * width);
            StructureFlow::HeldRows across;
            for (int y = y0; y < y1; ++y) {
                flow.row(m_taps, y, m_step, alongX.data(), alongY.data(), terms.data(), across);
                float *target = m_grid.ptr<float>(y);
                std::fill(target, target + width, 0.0f);
                for (int k = -m_half; k <= m_half; ++k)
                    addNoiseAlong(target, m_size.width, m_columns.data(), alongX.data(), alongY.data(),
                                  m_rows[size_t(y)], float(k), float(m_half + 1 - std::abs(k)), m_cell, seed);
            }
        });
        if (completed)
            standardised(m_grid);
        return completed;
    }

    // Scratch for row(): the grid's width.
    size_t scratchFloats() const { return size_t(m_size.width); }

    // Row y of the picture, enlarged smoothly from the grid.
    void row(int y, float *target, float *scratch) const
    {
        const size_t at = 4 * size_t(y);
        const float *w = &m_down.weights[at];
        const float *r0 = m_grid.ptr<float>(m_down.taps[at]), *r1 = m_grid.ptr<float>(m_down.taps[at + 1]);
        const float *r2 = m_grid.ptr<float>(m_down.taps[at + 2]), *r3 = m_grid.ptr<float>(m_down.taps[at + 3]);
        for (int x = 0; x < m_size.width; ++x)
            scratch[x] = w[0] * r0[x] + w[1] * r1[x] + w[2] * r2[x] + w[3] * r3[x];
        const int *taps = m_across.taps.data();
        const float *weights = m_across.weights.data();
        const size_t width = m_across.taps.size() / 4;
        for (size_t x = 0; x < width; ++x) {
            const int *t = taps + 4 * x;
            const float *v = weights + 4 * x;
            target[x] = v[0] * scratch[t[0]] + v[1] * scratch[t[1]] + v[2] * scratch[t[2]] + v[3] * scratch[t[3]];
        }
    }

private:
    // The picture's size reduced to about three grid pixels a cell.
    static cv::Size reduced(cv::Size size, float cell)
    {
        const int reduction = std::clamp(int(std::lround(cell / 3.0f)), 1, 8);
        return cv::Size((size.width + reduction - 1) / reduction, (size.height + reduction - 1) / reduction);
    }

    float m_cell;
    cv::Size m_size;
    StructureFlow::Grid m_taps;
    CubicTaps m_across, m_down;
    int m_half = 1;
    float m_step = 1.0f;
    std::vector<float> m_columns, m_rows;
    cv::Mat m_grid;
};

} // namespace

bool chalkMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    // The flow reads the photograph's luminance a band at a time, already
    // reduced: a full-size luminance would be made only to be shrunk.
    const VXPImage &photo = *canvas.photoImage;
    const RowBands luma = [&photo](int first, int last, cv::Mat &rows) {
        std::vector<float> scratch;
        for (int y = first; y < last; ++y)
            loadLumaRow(photo, y, rows.ptr<float>(y - first), scratch);
    };
    StructureFlow flow(cv::Size(photo.width, photo.height), luma, canvas.strokeWidth, kRestingAngle, progress,
                       at(0.0), at(0.15));
    if (flow.empty())
        return false;
    StrokeTexture strokes(flow, canvas.place, canvas.fullPixels(0.4f * canvas.strokeWidth),
                          canvas.fullPixels(canvas.strokeLength));
    if (!strokes.draw(flow, kStrokeSeed, progress, at(0.15), at(0.2)))
        return false;
    const cv::Size size = flow.size();
    // The colour is rubbed a little along the strokes a row at a time and
    // the paper shows through each row as it is rubbed.
    const FlowSmear smear(*canvas.paintedImage, flow, canvas.strokeWidth, kHalfStrokeSamples,
                          canvas.strokeWidth >= kCoarseSmearWidth ? 2 : 1);

    const Paper paper{canvas.inverted ? cv::Vec3f(0.09f, 0.09f, 0.1f) : cv::Vec3f(0.96f, 0.95f, 0.92f),
                      canvas.texture, canvas.inverted};
    const ImagePlace &place = canvas.place;
    // Laying the chalk down is most of the work: a report once a band would
    // leave long gaps, so the calling thread reports every few rows of its
    // own bands, and every band stops within a row once asked to.
    const std::thread::id caller = std::this_thread::get_id();
    const double laying = at(0.2);
    std::atomic<int> rowsDone{0};
    std::atomic<bool> stop{false};
    Progress bandsOnly(nullptr);
    smear.forBands(bandsOnly, 0.0, 1.0, [&](int y0, int y1) {
        if (stop.load())
            return;
        const size_t width = size_t(size.width);
        std::vector<float> rows(9 * width), scratch(std::max(smear.scratchFloats(), strokes.scratchFloats()));
        float *rubbed = rows.data(), *texture = rubbed + 3 * width, *coarse = texture + width, *fine = coarse + width;
        ChalkRow row{rubbed, texture, coarse, fine, {fine + width, fine + 2 * width, fine + 3 * width}, size.width};
        SmearWindow window;
        smear.hold(y0, y1, window);
        const bool reports = std::this_thread::get_id() == caller;
        for (int y = y0; y < y1 && !stop.load(); ++y) {
            smear.row(y, window, rubbed, scratch.data());
            strokes.row(y, texture, scratch.data());
            const float fy = float(place.fullY(y));
            drawNoiseRow(coarse, size.width, place.fullX(0), place.decimation, fy, 2.0f, kToothSeed);
            drawNoiseRow(fine, size.width, place.fullX(0), place.decimation, fy, 1.0f, kFineToothSeed);
            drawChalkRow(row, paper);
            for (int p = 0; p < 3; ++p)
                storeRow(out, p, y, row.out[p]);
            const int done = rowsDone.fetch_add(1) + 1;
            if (reports && (y - y0) % 8 == 7 && !progress.report(laying + (to - laying) * done / size.height))
                stop.store(true);
        }
    });
    return !stop.load() && progress.report(to);
}

} // namespace vx
