#include "DomainTransform.h"
#include "FastExp.h"
#include "LargeBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

// Columns per task of the vertical pass: several cache lines of each row
// per visit, and a weight buffer that still stays in the core's cache.
constexpr int kColumnStrip = 64;
// The vertical pass reads a strip's rows far apart in memory, a pattern the
// hardware does not foresee: rows are fetched this far ahead by hand.
constexpr int kRowsAhead = 8;
// Rows whose horizontal recursions run side by side: one row alone is a
// single chain of dependent operations that leaves the core mostly idle.
constexpr int kRowGroup = 8;

// Asks for the cache lines holding count floats from p, one 64-byte line at a time.
void prefetch(const float *p, int count)
{
    for (int i = 0; i < count; i += 16)
        __builtin_prefetch(p + i);
    __builtin_prefetch(p + count - 1);
}

// Recursion weights exp(logA * d) for `count` pixels, d being the distance in
// the transformed domain between each guide pixel of a and its neighbour at
// the same place in b. Worked out as the passes need them: no full-size
// weight or distance images.
template <int GCN>
void guideWeights(const float *a, const float *b, int count, int cnRuntime, float ratio, float logA, float *w)
{
    const int cn = GCN > 0 ? GCN : cnRuntime;
    for (int i = 0; i < count; ++i) {
        float s = 0;
        for (int c = 0; c < cn; ++c)
            s += std::fabs(a[i * cn + c] - b[i * cn + c]);
        w[i] = logA * (1.0f + ratio * s);
    }
    // A loop of its own: it vectorises even where the strided reads above do not.
    for (int i = 0; i < count; ++i)
        w[i] = fastExp(w[i]);
}

struct Guide {
    const cv::Mat &image;
    float ratio;

    void weights(const float *a, const float *b, int count, float logA, float *w) const
    {
        switch (image.channels()) {
        case 1: return guideWeights<1>(a, b, count, 1, ratio, logA, w);
        case 3: return guideWeights<3>(a, b, count, 3, ratio, logA, w);
        default: return guideWeights<0>(a, b, count, image.channels(), ratio, logA, w);
        }
    }
    // Weights of row y's pixels 1.. against their left neighbours, into w[1..].
    void horizontal(int y, float logA, float *w) const
    {
        const float *g = image.ptr<float>(y);
        weights(g + image.channels(), g, image.cols - 1, logA, w + 1);
    }
    // Asks for row y's guide pixels x0.. ahead of their use.
    void prefetchRow(int y, int x0, int count) const
    {
        const int cn = image.channels();
        prefetch(image.ptr<float>(y) + x0 * cn, count * cn);
    }
    // Weights of row y's pixels x0.. against the row above.
    void vertical(int y, int x0, int count, float logA, float *w) const
    {
        const int cn = image.channels();
        weights(image.ptr<float>(y) + x0 * cn, image.ptr<float>(y - 1) + x0 * cn, count, logA, w);
    }
};

// Forward and backward recursion along R rows at once, x outermost, so that
// the rows' chains overlap; w holds each row's weights, cols apart.
template <int CN, int R>
void recurseRows(float *const *rows, const float *w, int cols, int cnRuntime)
{
    const int cn = CN > 0 ? CN : cnRuntime;
    for (int x = 1; x < cols; ++x)
        for (int r = 0; r < R; ++r) {
            float *p = rows[r] + x * cn;
            const float wx = w[r * cols + x];
            for (int c = 0; c < cn; ++c)
                p[c] += wx * (p[c - cn] - p[c]);
        }
    for (int x = cols - 2; x >= 0; --x)
        for (int r = 0; r < R; ++r) {
            float *p = rows[r] + x * cn;
            const float wx = w[r * cols + x + 1];
            for (int c = 0; c < cn; ++c)
                p[c] += wx * (p[c + cn] - p[c]);
        }
}

template <int CN>
bool horizontalPass(cv::Mat &image, const Guide &guide, float logA, Progress &progress, double from, double to)
{
    const int rows = image.rows, cols = image.cols, cn = image.channels();
    const int groups = (rows + kRowGroup - 1) / kRowGroup;
    return parallelPieces(groups, progress, from, to, [&](int first, int last) {
        const cv::Range range(first, last);
        std::vector<float> w(size_t(cols) * kRowGroup);
        float *p[kRowGroup];
        for (int g = range.start; g < range.end; ++g) {
            const int y0 = g * kRowGroup, n = std::min(kRowGroup, rows - y0);
            for (int r = 0; r < n; ++r) {
                guide.horizontal(y0 + r, logA, &w[size_t(r) * cols]);
                p[r] = image.ptr<float>(y0 + r);
            }
            if (n == kRowGroup) {
                recurseRows<CN, kRowGroup>(p, w.data(), cols, cn);
                continue;
            }
            for (int r = 0; r < n; ++r)
                recurseRows<CN, 1>(p + r, &w[size_t(r) * cols], cols, cn);
        }
    });
}

template <int CN>
bool verticalPass(cv::Mat &image, const Guide &guide, float logA, Progress &progress, double from, double to)
{
    const int rows = image.rows, cols = image.cols;
    const int cn = CN > 0 ? CN : image.channels();
    const int strips = (cols + kColumnStrip - 1) / kColumnStrip;
    return parallelPieces(strips, progress, from, to, [&](int first, int last) {
        const cv::Range r(first, last);
        std::vector<float> w(size_t(rows) * kColumnStrip);
        for (int s = r.start; s < r.end; ++s) {
            const int x0 = s * kColumnStrip, n = std::min(cols, x0 + kColumnStrip) - x0;
            for (int y = 1; y < rows; ++y) {
                if (y + kRowsAhead < rows) {
                    guide.prefetchRow(y + kRowsAhead, x0, n);
                    prefetch(image.ptr<float>(y + kRowsAhead) + x0 * cn, n * cn);
                }
                float *wy = &w[size_t(y) * kColumnStrip];
                guide.vertical(y, x0, n, logA, wy);
                const float *prev = image.ptr<float>(y - 1) + x0 * cn;
                float *cur = image.ptr<float>(y) + x0 * cn;
                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < cn; ++c)
                        cur[i * cn + c] += wy[i] * (prev[i * cn + c] - cur[i * cn + c]);
            }
            for (int y = rows - 2; y >= 0; --y) {
                if (y >= kRowsAhead)
                    prefetch(image.ptr<float>(y - kRowsAhead) + x0 * cn, n * cn);
                const float *next = image.ptr<float>(y + 1) + x0 * cn;
                float *cur = image.ptr<float>(y) + x0 * cn;
                const float *wy = &w[size_t(y + 1) * kColumnStrip];
                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < cn; ++c)
                        cur[i * cn + c] += wy[i] * (next[i * cn + c] - cur[i * cn + c]);
            }
        }
    });
}

template <int CN>
bool filter(cv::Mat &image, const Guide &guide, float sigmaSpatial, int iterations,
            Progress &progress, double from, double to)
{
    const double steps = 2.0 * iterations;
    for (int i = 0; i < iterations; ++i) {
        // Each iteration halves the scale so that the passes add up to sigmaSpatial.
        const double sigma = sigmaSpatial * std::sqrt(3.0) * std::pow(2.0, iterations - i - 1)
                             / std::sqrt(std::pow(4.0, iterations) - 1.0);
        const float logA = float(-std::sqrt(2.0) / sigma);
        const double passFrom = from + (to - from) * (2 * i) / steps;
        const double passLength = (to - from) / steps;
        if (!horizontalPass<CN>(image, guide, logA, progress, passFrom, passFrom + passLength))
            return false;
        if (!verticalPass<CN>(image, guide, logA, progress, passFrom + passLength, passFrom + 2 * passLength))
            return false;
    }
    return true;
}

} // namespace

bool domainTransform(cv::Mat &image, const cv::Mat &guide, float sigmaSpatial, float sigmaRange,
                     int iterations, Progress &progress, double from, double to)
{
    CV_Assert(image.depth() == CV_32F && (guide.empty() || (guide.depth() == CV_32F && guide.size() == image.size())));
    if (image.empty() || sigmaSpatial <= 0 || iterations <= 0)
        return progress.report(to);
    // Without a guide the edges are those of the image before smoothing.
    cv::Mat edges = guide;
    if (guide.empty()) {
        edges = largeMat(image.rows, image.cols, image.type());
        image.copyTo(edges);
    }
    const Guide weights{edges, sigmaSpatial / std::max(sigmaRange, 1e-4f)};
    switch (image.channels()) {
    case 1: return filter<1>(image, weights, sigmaSpatial, iterations, progress, from, to);
    case 3: return filter<3>(image, weights, sigmaSpatial, iterations, progress, from, to);
    default: return filter<0>(image, weights, sigmaSpatial, iterations, progress, from, to);
    }
}

} // namespace vx
