#include "StructureFlow.h"

#include "FlowRows.h"
#include "GaussianBlur.h"
#include "LargeBuffer.h"
#include "MediumCanvas.h"
#include "NoiseRows.h"
#include "StepRunner.h"
#include "ValueNoise.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

// Most samples along a stroke on each side of its middle: long strokes take
// longer steps rather than more of them.
constexpr int kMaxHalfSamples = 12;
// Triangular weights over 2 * half + 1 samples, summing to 1.
std::vector<float> strokeWeights(int half)
{
    std::vector<float> weights(size_t(2 * half + 1));
    float total = 0.0f;
    for (int k = -half; k <= half; ++k)
        total += weights[size_t(k + half)] = 1.0f - float(std::abs(k)) / float(half + 1);
    for (float &w : weights)
        w /= total;
    return weights;
}

// The samples along a stroke of `length` pixels: `step` pixels apart,
// `half` on each side of the middle.
struct StrokeSamples {
    explicit StrokeSamples(float length, int mostHalf = kMaxHalfSamples)
        : half(std::clamp(int(std::lround(0.5f * length)), 1, mostHalf)),
          step(std::max(1.0f, 0.5f * length / float(half))), weights(strokeWeights(half))
    {
    }
    int half;
    float step;
    std::vector<float> weights;
};

} // namespace

LinearTaps::LinearTaps(int from, int to) : LinearTaps(from, to, double(from) / double(to)) {}

LinearTaps::LinearTaps(int from, int to, double scale) : first(size_t(to)), second(size_t(to)), weight(size_t(to))
{
    for (size_t i = 0; i < size_t(to); ++i) {
        float at = float((double(i) + 0.5) * scale - 0.5);
        int below = cvFloor(at);
        at -= float(below);
        if (below < 0) {
            below = 0;
            at = 0.0f;
        }
        if (below >= from - 1) {
            below = from - 1;
            at = 0.0f;
        }
        first[i] = below;
        second[i] = std::min(below + 1, from - 1);
        weight[i] = at;
    }
}

namespace {

// Noise whose features are many pixels apart, along a flow that turns as
// slowly, changes little from pixel to pixel: it is drawn on a grid a few
// times coarser and enlarged smoothly.
int noiseReduction(const ImagePlace &place, float cell)
{
    return std::clamp(int(cell / float(place.decimation) / 6.0f), 1, 8);
}

cv::Size reducedSize(cv::Size full, int reduction)
{
    return cv::Size((full.width + reduction - 1) / reduction, (full.height + reduction - 1) / reduction);
}

// noiseAlongFlow's noise, not yet standardised, into `out` (CV_32F of the
// grid's size), whose pixels' centres lie `scale` of the flow's pixels apart
// as cv::resize places them. False once asked to stop.
bool drawAlongFlow(const StructureFlow &flow, const ImagePlace &place, cv::Vec2d scale, float cell, float length,
                   uint32_t seed, Progress &progress, double from, double to, cv::Mat &out)
{
    const cv::Size size = out.size();
    const StructureFlow::Grid grid = flow.grid(size);
    // Full-resolution places of the grid's pixels.
    std::vector<float> columns(size_t(size.width)), rows(size_t(size.height));
    for (int x = 0; x < size.width; ++x)
        columns[size_t(x)] = float(place.originX + ((x + 0.5) * scale[0] - 0.5) * place.decimation + 0.5);
    for (int y = 0; y < size.height; ++y)
        rows[size_t(y)] = float(place.originY + ((y + 0.5) * scale[1] - 0.5) * place.decimation + 0.5);
    const StrokeSamples samples(length);
    return parallelRows(size.height, progress, from, to, [&](int y0, int y1) {
        // One sample of every pixel in the row at a time, so that the noise
        // of a whole row is drawn on the vector units.
        const size_t width = size_t(size.width);
        std::vector<float> alongX(width), alongY(width), terms(3 * width);
        StructureFlow::HeldRows across;
        for (int y = y0; y < y1; ++y) {
            flow.row(grid, y, samples.step, alongX.data(), alongY.data(), terms.data(), across);
            float *target = out.ptr<float>(y);
            std::fill(target, target + size.width, 0.0f);
            for (int k = -samples.half; k <= samples.half; ++k)
                addNoiseAlong(target, size.width, columns.data(), alongX.data(), alongY.data(), rows[size_t(y)],
                              float(k), samples.weights[size_t(k + samples.half)], cell, seed);
        }
    });
}

} // namespace

cv::Mat noiseAlongFlow(const StructureFlow &flow, const ImagePlace &place, float cell, float length, uint32_t seed,
                       Progress &progress, double from, double to, cv::Mat spare)
{
    const int reduction = noiseReduction(place, cell);
    const cv::Size full = flow.size(), size = reducedSize(full, reduction);
    const bool spareFits = spare.type() == CV_32F && spare.size() == full;
    cv::Mat out = reduction == 1 && spareFits ? spare : largeMat(size.height, size.width, CV_32F);
    const cv::Vec2d scale(double(full.width) / size.width, double(full.height) / size.height);
    if (!drawAlongFlow(flow, place, scale, cell, length, seed, progress, from, to, out))
        return cv::Mat();
    if (reduction == 1)
        return standardised(out);
    cv::Mat enlarged = spareFits ? spare : largeMat(full.height, full.width, CV_32F);
    cv::resize(standardised(out), enlarged, full, 0, 0, cv::INTER_CUBIC);
    return enlarged;
}

CoarseFlowNoise::CoarseFlowNoise(const StructureFlow &flow, const ImagePlace &place, float cell, float length,
                                 uint32_t seed, Progress &progress, double from, double to)
    : m_reduction(noiseReduction(place, cell)), m_size(flow.size())
{
    const cv::Size size = reducedSize(m_size, m_reduction);
    cv::Mat grid = largeMat(size.height, size.width, CV_32F);
    const cv::Vec2d scale(m_reduction, m_reduction);
    if (drawAlongFlow(flow, place, scale, cell, length, seed, progress, from, to, grid))
        m_grid = standardised(grid);
}

cv::Mat CoarseFlowNoise::rows(int y0, int y1, cv::Mat &scratch) const
{
    if (m_reduction == 1)
        return m_grid.rowRange(y0, y1);
    // The grid's rows the band's reach, and two more on either side for the
    // cubic's taps, enlarged by a whole factor: each pixel of the band comes
    // out as an enlargement of the whole grid would give it.
    const int r = m_reduction;
    const int top = std::max(0, y0 / r - 2), bottom = std::min(m_grid.rows, (y1 - 1) / r + 3);
    cv::resize(m_grid.rowRange(top, bottom), scratch, cv::Size(), r, r, cv::INTER_CUBIC);
    return scratch(cv::Rect(0, y0 - top * r, m_size.width, y1 - y0));
}

std::vector<LineSample> samplesAlongLine(cv::Vec2f direction, float length)
{
    const StrokeSamples samples(length);
    std::vector<LineSample> line;
    for (int k = -samples.half; k <= samples.half; ++k) {
        const cv::Point offset(floorToInt(float(k) * direction[0] * samples.step + 0.5f),
                               floorToInt(float(k) * direction[1] * samples.step + 0.5f));
        const float weight = samples.weights[size_t(k + samples.half)];
        if (!line.empty() && line.back().offset == offset)
            line.back().weight += weight;
        else
            line.push_back(LineSample{offset, weight});
    }
    return line;
}

int StructureFlow::reductionFor(cv::Size size, float scale)
{
    // The tensor is smoothed over many pixels: it is worked out on the
    // picture reduced to a few samples per smoothing radius, and to no less
    // than a pixel however small the picture.
    return std::clamp(int(scale / 2.0f), 1, std::clamp(std::min(size.width, size.height), 1, 8));
}

StructureFlow::StructureFlow(const cv::Mat &luma, float scale, float restingAngle, Progress &progress, double from,
                             double to)
    : m_size(luma.size()), m_restX(std::cos(restingAngle)), m_restY(std::sin(restingAngle))
{
    const int reduction = reductionFor(m_size, scale);
    cv::Mat reduced = luma;
    if (reduction > 1)
        cv::resize(luma, reduced, cv::Size(), 1.0 / reduction, 1.0 / reduction, cv::INTER_AREA);
    smoothTensor(reduced, reduction, scale, progress, from, to);
}

StructureFlow::StructureFlow(cv::Size size, const RowBands &luma, float scale, float restingAngle,
                             Progress &progress, double from, double to)
    : m_size(size), m_restX(std::cos(restingAngle)), m_restY(std::sin(restingAngle))
{
    const int reduction = reductionFor(size, scale);
    // The reduced size cv::resize gives for the factor, so that both ways
    // give the same flow.
    const double factor = 1.0 / reduction;
    const cv::Size reducedSize(cvRound(size.width * factor), cvRound(size.height * factor));
    const double middle = 0.5 * (from + to);
    const cv::Mat reduced = reduceByArea(size, CV_32F, luma, reducedSize, 1.0, &progress, from, middle);
    if (!reduced.empty())
        smoothTensor(reduced, reduction, scale, progress, middle, to);
}

void StructureFlow::smoothTensor(const cv::Mat &reduced, int reduction, float scale, Progress &progress,
                                 double from, double to)
{
    // The gradients and their products a band of rows at a time on all
    // cores. A band's filter reads the rows around it from the whole
    // picture, so the bands give what one filter over the picture gives.
    cv::Mat packed(reduced.size(), CV_32FC3);
    cv::parallel_for_(cv::Range(0, reduced.rows), [&](const cv::Range &r) {
        const cv::Mat band = reduced.rowRange(r.start, r.end);
        cv::Mat gx, gy;
        cv::Sobel(band, gx, CV_32F, 1, 0, 3, 0.125 / reduction);
        cv::Sobel(band, gy, CV_32F, 0, 1, 3, 0.125 / reduction);
        for (int y = 0; y < band.rows; ++y) {
            const float *dx = gx.ptr<float>(y), *dy = gy.ptr<float>(y);
            cv::Vec3f *terms = packed.ptr<cv::Vec3f>(r.start + y);
            for (int x = 0; x < band.cols; ++x)
                terms[x] = cv::Vec3f(dx[x] * dx[x], dx[x] * dy[x], dy[x] * dy[x]);
        }
    }, 2 * cv::getNumThreads());
    m_tensor = gaussianBlur(packed, std::max(1.0f, scale / float(reduction)), &progress, from, to);
}

StructureFlow::Grid StructureFlow::grid(cv::Size size) const
{
    return Grid{LinearTaps(m_tensor.cols, size.width), LinearTaps(m_tensor.rows, size.height)};
}

namespace {

// Of two rows held, the slot that holds row r, else the one to work it out
// into: not the one holding row `kept`.
int slotFor(const StructureFlow::HeldRows &rows, int r, int kept)
{
    return rows.held[0] == r || (rows.held[1] != r && rows.held[0] != kept) ? 0 : 1;
}

} // namespace

const float *StructureFlow::enlarged(const Grid &grid, int r, int kept, HeldRows &across) const
{
    const size_t width = grid.columns.first.size();
    across.terms.resize(6 * width);
    const int slot = slotFor(across, r, kept);
    float *jxx = across.terms.data() + size_t(slot) * 3 * width, *jxy = jxx + width, *jyy = jxy + width;
    if (across.held[slot] != r) {
        const cv::Vec3f *source = m_tensor.ptr<cv::Vec3f>(r);
        for (size_t x = 0; x < width; ++x) {
            const cv::Vec3f &a = source[grid.columns.first[x]], &b = source[grid.columns.second[x]];
            const float right = grid.columns.weight[x];
            jxx[x] = a[0] * (1.0f - right) + b[0] * right;
            jxy[x] = a[1] * (1.0f - right) + b[1] * right;
            jyy[x] = a[2] * (1.0f - right) + b[2] * right;
        }
        across.held[slot] = r;
    }
    return jxx;
}

void StructureFlow::row(const Grid &grid, int y, float length, float *alongX, float *alongY, float *terms,
                        HeldRows &across) const
{
    // Enlarged as cv::resize's linear mode would the whole tensor, into the
    // three terms' rows of their own, so that the directions of a whole row
    // are worked out on the vector units.
    const size_t width = grid.columns.first.size();
    const int first = grid.rows.first[size_t(y)], second = grid.rows.second[size_t(y)];
    const float *upper = enlarged(grid, first, second, across);
    const float *lower = enlarged(grid, second, first, across);
    const float down = grid.rows.weight[size_t(y)];
    for (size_t i = 0; i < 3 * width; ++i)
        terms[i] = upper[i] * (1.0f - down) + lower[i] * down;
    flowRow(alongX, alongY, int(width), terms, terms + width, terms + 2 * width, m_restX, m_restY, length);
}

FlowSmear::FlowSmear(const VXPImage &painting, const StructureFlow &flow, float length, int mostHalfSamples,
                     int reduction)
    : m_painting(painting), m_flow(flow), m_reduction(std::max(1, reduction)),
      m_size((painting.width + m_reduction - 1) / m_reduction, (painting.height + m_reduction - 1) / m_reduction),
      m_grid(flow.grid(m_size)),
      m_enlarging{LinearTaps(m_size.width, painting.width, 1.0 / m_reduction),
                  LinearTaps(m_size.height, painting.height, 1.0 / m_reduction)}
{
    CV_Assert(painting.width == flow.size().width && painting.height == flow.size().height);
    CV_Assert(reduction <= 2);
    const StrokeSamples samples(length / float(m_reduction), mostHalfSamples);
    m_half = samples.half;
    m_step = samples.step;
    m_weights = samples.weights;
    m_reach = int(std::ceil(1.001f * float(m_half) * m_step)) + 2;
}

bool FlowSmear::forBands(Progress &progress, double from, double to,
                         const std::function<void(int, int)> &body) const
{
    // Four reaches per band: the rows held grow by half, not threefold, while
    // the windows held at once stay small.
    return parallelBands(m_painting.height, 4 * m_reach * m_reduction, progress, from, to, body);
}

void FlowSmear::hold(int y0, int y1, SmearWindow &window) const
{
    // The rows read a pixel's neighbours to the right and below: a grid one
    // pixel wide or high gets a copy of its edge beside it.
    const int width = m_size.width, height = m_size.height, r = m_reduction;
    const int full = m_painting.width, lastRow = m_painting.height - 1;
    const int paddedWidth = std::max(2, width), paddedHeight = std::max(2, height);
    // The grid's rows that rows y0..y1 are enlarged from.
    const int first = m_enlarging.rows.first[size_t(y0)], last = m_enlarging.rows.second[size_t(y1 - 1)];
    const int top = std::max(0, first - m_reach), bottom = std::min(paddedHeight, last + 1 + m_reach);
    window.floats.create(bottom - top, paddedWidth, CV_32FC3);
    // The grid's three planes of a row, and on a coarser grid two rows of a
    // plane of the painting.
    window.plane.resize(3 * size_t(width) + (r > 1 ? 2 * size_t(full) : 0));
    float *planes = window.plane.data(), *upper = planes + 3 * size_t(width), *lower = upper + full;
    std::vector<cv::Mat> channels;
    for (int p = 0; p < 3; ++p)
        channels.emplace_back(1, width, CV_32F, planes + size_t(p) * size_t(width));
    for (int s = top; s < bottom; ++s) {
        const int from = std::min(s, height - 1);
        for (int p = 0; p < 3; ++p) {
            float *plane = planes + size_t(p) * size_t(width);
            if (r == 1) {
                loadRow(m_painting, p, from, plane);
                continue;
            }
            // Each pixel of the grid the mean of the two by two it covers.
            loadRow(m_painting, p, std::min(2 * from, lastRow), upper);
            loadRow(m_painting, p, std::min(2 * from + 1, lastRow), lower);
            const int pairs = full / 2;
            for (int x = 0; x < pairs; ++x)
                plane[x] = 0.25f * ((upper[2 * x] + upper[2 * x + 1]) + (lower[2 * x] + lower[2 * x + 1]));
            if (width > pairs)
                plane[pairs] = 0.25f * ((upper[full - 1] + upper[full - 1]) + (lower[full - 1] + lower[full - 1]));
        }
        // The planes woven into colours on the vector units.
        cv::Mat target = window.floats.row(s - top), pixels = target.colRange(0, width);
        cv::merge(channels, pixels);
        if (paddedWidth > width)
            target.col(width).setTo(cv::Scalar(target.at<cv::Vec3f>(0, width - 1)));
    }
    window.across.held[0] = window.across.held[1] = -1;
    window.smeared.held[0] = window.smeared.held[1] = -1;
    window.source = SmearSource{window.floats.ptr<float>(), int(window.floats.step1()), paddedWidth, paddedHeight,
                                top};
}

const float *FlowSmear::smearedRow(int s, int kept, SmearWindow &window, float *scratch) const
{
    const int width = m_size.width;
    window.smeared.terms.resize(6 * size_t(width));
    const int slot = slotFor(window.smeared, s, kept);
    float *row = window.smeared.terms.data() + size_t(slot) * 3 * size_t(width);
    if (window.smeared.held[slot] != s) {
        smearGridRow(s, window, row, scratch);
        window.smeared.held[slot] = s;
    }
    return row;
}

void FlowSmear::smearGridRow(int s, SmearWindow &window, float *target, float *scratch) const
{
    const int width = m_size.width;
    float *alongX = scratch, *alongY = alongX + width, *terms = alongY + width;
    m_flow.row(m_grid, s, m_step, alongX, alongY, terms, window.across);
    smearRow(target, width, window.source, float(s), alongX, alongY, m_weights.data(), m_half);
}

void FlowSmear::row(int y, SmearWindow &window, float *target, float *scratch) const
{
    if (m_reduction == 1) {
        smearGridRow(y, window, target, scratch);
        return;
    }
    // The grid's two rows around this one smeared and blended (the scratch
    // is free again once they are), then enlarged across.
    const int first = m_enlarging.rows.first[size_t(y)], second = m_enlarging.rows.second[size_t(y)];
    const float *upper = smearedRow(first, second, window, scratch);
    const float *lower = smearedRow(second, first, window, scratch);
    const float down = m_enlarging.rows.weight[size_t(y)];
    float *blended = scratch;
    for (size_t i = 0; i < 3 * size_t(m_size.width); ++i)
        blended[i] = upper[i] + (lower[i] - upper[i]) * down;
    const LinearTaps &columns = m_enlarging.columns;
    for (size_t x = 0; x < columns.first.size(); ++x) {
        const float *a = blended + 3 * columns.first[x], *b = blended + 3 * columns.second[x];
        const float right = columns.weight[x];
        for (int c = 0; c < 3; ++c)
            target[3 * x + c] = a[c] + (b[c] - a[c]) * right;
    }
}

} // namespace vx
