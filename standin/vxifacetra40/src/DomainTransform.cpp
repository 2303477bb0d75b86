#include "DomainTransform.h"
#include "LargeBuffer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

// Columns per task of the vertical pass: wide enough for whole cache lines.
constexpr int kColumnStrip = 32;

// Distances in the transformed domain between a pixel and its left
// (horizontal) or upper (vertical) neighbour, worked out from the guide as
// the passes need them: no full-size distance images.
struct Distances {
    const cv::Mat &guide;
    float ratio;

    float between(const float *a, const float *b, int x) const
    {
        const int cn = guide.channels();
        float s = 0;
        for (int c = 0; c < cn; ++c)
            s += std::fabs(a[x * cn + c] - b[x * cn + c]);
        return 1.0f + ratio * s;
    }
    // Row y against its left neighbours; column 0 is unused.
    float horizontal(int y, int x) const
    {
        const float *g = guide.ptr<float>(y);
        return between(g, g - guide.channels(), x);
    }
    float vertical(int y, int x) const { return between(guide.ptr<float>(y), guide.ptr<float>(y - 1), x); }
};

template <int CN>
void horizontalPass(cv::Mat &image, const Distances &dist, float logA, int cnRuntime)
{
    const int cols = image.cols;
    const int cn = CN > 0 ? CN : cnRuntime;
    cv::parallel_for_(cv::Range(0, image.rows), [&](const cv::Range &r) {
        std::vector<float> w(size_t(cols), 0.0f);
        for (int y = r.start; y < r.end; ++y) {
            float *p = image.ptr<float>(y);
            for (int x = 1; x < cols; ++x)
                w[x] = std::exp(logA * dist.horizontal(y, x));
            for (int x = 1; x < cols; ++x)
                for (int c = 0; c < cn; ++c)
                    p[x * cn + c] += w[x] * (p[(x - 1) * cn + c] - p[x * cn + c]);
            for (int x = cols - 2; x >= 0; --x)
                for (int c = 0; c < cn; ++c)
                    p[x * cn + c] += w[x + 1] * (p[(x + 1) * cn + c] - p[x * cn + c]);
        }
    });
}

template <int CN>
void verticalPass(cv::Mat &image, const Distances &dist, float logA, int cnRuntime)
{
    const int rows = image.rows, cols = image.cols;
    const int cn = CN > 0 ? CN : cnRuntime;
    const int strips = (cols + kColumnStrip - 1) / kColumnStrip;
    cv::parallel_for_(cv::Range(0, strips), [&](const cv::Range &r) {
        std::vector<float> w(size_t(rows) * kColumnStrip);
        for (int s = r.start; s < r.end; ++s) {
            const int x0 = s * kColumnStrip, x1 = std::min(cols, x0 + kColumnStrip), n = x1 - x0;
            for (int y = 1; y < rows; ++y) {
                float *wy = &w[size_t(y) * kColumnStrip];
                for (int i = 0; i < n; ++i)
                    wy[i] = std::exp(logA * dist.vertical(y, x0 + i));
            }
            for (int y = 1; y < rows; ++y) {
                const float *prev = image.ptr<float>(y - 1) + x0 * cn;
                float *cur = image.ptr<float>(y) + x0 * cn;
                const float *wy = &w[size_t(y) * kColumnStrip];
                for (int i = 0; i < n; ++i)
                    for (int c = 0; c < cn; ++c)
                        cur[i * cn + c] += wy[i] * (prev[i * cn + c] - cur[i * cn + c]);
            }
            for (int y = rows - 2; y >= 0; --y) {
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
bool filter(cv::Mat &image, const Distances &dist, float sigmaSpatial, int iterations,
            Progress &progress, double from, double to)
{
    const int cn = image.channels();
    const double steps = 2.0 * iterations;
    for (int i = 0; i < iterations; ++i) {
        // Each iteration halves the scale so that the passes add up to sigmaSpatial.
        const double sigma = sigmaSpatial * std::sqrt(3.0) * std::pow(2.0, iterations - i - 1)
                             / std::sqrt(std::pow(4.0, iterations) - 1.0);
        const float logA = float(-std::sqrt(2.0) / sigma);
        horizontalPass<CN>(image, dist, logA, cn);
        if (!progress.report(from + (to - from) * (2 * i + 1) / steps))
            return false;
        verticalPass<CN>(image, dist, logA, cn);
        if (!progress.report(from + (to - from) * (2 * i + 2) / steps))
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
    const Distances dist{edges, sigmaSpatial / std::max(sigmaRange, 1e-4f)};
    switch (image.channels()) {
    case 1: return filter<1>(image, dist, sigmaSpatial, iterations, progress, from, to);
    case 3: return filter<3>(image, dist, sigmaSpatial, iterations, progress, from, to);
    default: return filter<0>(image, dist, sigmaSpatial, iterations, progress, from, to);
    }
}

} // namespace vx
