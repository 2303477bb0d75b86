#include "FlatRegions.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace vx {
namespace {

// Colour level of every pixel: luma and the two chroma differences, each
// cut into steps, packed into one integer.
cv::Mat levelCodes(const cv::Mat &rgb, float step)
{
    cv::Mat codes(rgb.size(), CV_32S);
    const float inv = 1.0f / step;
    const int span = int(std::ceil(1.0f / step)) + 2;
    cv::parallel_for_(cv::Range(0, rgb.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            const cv::Vec3f *p = rgb.ptr<cv::Vec3f>(y);
            int *code = codes.ptr<int>(y);
            for (int x = 0; x < rgb.cols; ++x) {
                const float luma = 0.299f * p[x][0] + 0.587f * p[x][1] + 0.114f * p[x][2];
                const float cb = 0.564f * (p[x][2] - luma) + 0.5f;
                const float cr = 0.713f * (p[x][0] - luma) + 0.5f;
                const int qy = std::clamp(int(luma * inv), 0, span - 1);
                const int qb = std::clamp(int(cb * inv), 0, span - 1);
                const int qr = std::clamp(int(cr * inv), 0, span - 1);
                code[x] = (qy * span + qb) * span + qr;
            }
        }
    });
    return codes;
}

int findRoot(std::vector<int> &parent, int i)
{
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

// 4-connected areas of equal code, numbered 0..count-1.
cv::Mat connectedAreas(const cv::Mat &codes, int &count)
{
    const int rows = codes.rows, cols = codes.cols;
    std::vector<int> parent(size_t(rows) * cols);
    std::iota(parent.begin(), parent.end(), 0);
    for (int y = 0; y < rows; ++y) {
        const int *c = codes.ptr<int>(y);
        const int *up = y > 0 ? codes.ptr<int>(y - 1) : nullptr;
        for (int x = 0; x < cols; ++x) {
            const int i = y * cols + x;
            if (x > 0 && c[x] == c[x - 1])
                parent[findRoot(parent, i)] = findRoot(parent, i - 1);
            if (up && c[x] == up[x]) {
                const int a = findRoot(parent, i), b = findRoot(parent, i - cols);
                if (a != b)
                    parent[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    cv::Mat labels(rows, cols, CV_32S);
    std::vector<int> number(parent.size(), -1);
    count = 0;
    int *out = labels.ptr<int>(0);
    for (size_t i = 0; i < parent.size(); ++i) {
        const int root = findRoot(parent, int(i));
        if (number[root] < 0)
            number[root] = count++;
        out[i] = number[root];
    }
    return labels;
}

// Gives every pixel of a small area the label of the nearest pixel of a large one.
void joinSmallAreas(cv::Mat &labels, int count, float minArea)
{
    std::vector<int> area(size_t(count), 0);
    const int total = int(labels.total());
    int *lab = labels.ptr<int>(0);
    for (int i = 0; i < total; ++i)
        ++area[lab[i]];
    cv::Mat small(labels.size(), CV_8U);
    uint8_t *mask = small.ptr<uint8_t>(0);
    int smallCount = 0;
    for (int i = 0; i < total; ++i) {
        mask[i] = area[lab[i]] < minArea ? 255 : 0;
        smallCount += mask[i] != 0;
    }
    if (smallCount == 0 || smallCount == total)
        return;
    cv::Mat distance, nearest;
    cv::distanceTransform(small, distance, nearest, cv::DIST_L2, cv::DIST_MASK_3, cv::DIST_LABEL_PIXEL);
    // Every large-area pixel carries its own seed number; map seeds to labels.
    double maxSeed = 0;
    cv::minMaxLoc(nearest, nullptr, &maxSeed);
    std::vector<int> seedLabel(size_t(maxSeed) + 1, 0);
    const int *seed = nearest.ptr<int>(0);
    for (int i = 0; i < total; ++i)
        if (!mask[i])
            seedLabel[seed[i]] = lab[i];
    for (int i = 0; i < total; ++i)
        if (mask[i])
            lab[i] = seedLabel[seed[i]];
}

} // namespace

cv::Mat flattenRegions(const cv::Mat &smoothed, float step, float minArea, Progress &progress, double from,
                       double to)
{
    CV_Assert(smoothed.type() == CV_32FC3 && smoothed.isContinuous());
    int count = 0;
    cv::Mat labels = connectedAreas(levelCodes(smoothed, step), count);
    if (!progress.report(from + 0.4 * (to - from)))
        return cv::Mat();
    if (minArea > 1)
        joinSmallAreas(labels, count, minArea);
    if (!progress.report(from + 0.8 * (to - from)))
        return cv::Mat();

    std::vector<cv::Vec4d> sums(static_cast<size_t>(count), cv::Vec4d::all(0));
    const int total = int(labels.total());
    const int *lab = labels.ptr<int>(0);
    const cv::Vec3f *colour = smoothed.ptr<cv::Vec3f>(0);
    for (int i = 0; i < total; ++i) {
        cv::Vec4d &s = sums[lab[i]];
        s[0] += colour[i][0];
        s[1] += colour[i][1];
        s[2] += colour[i][2];
        s[3] += 1;
    }
    std::vector<cv::Vec3f> mean(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (sums[i][3] > 0)
            mean[i] = cv::Vec3f(float(sums[i][0] / sums[i][3]), float(sums[i][1] / sums[i][3]),
                                float(sums[i][2] / sums[i][3]));

    cv::Mat flat(smoothed.size(), CV_32FC3);
    cv::Vec3f *out = flat.ptr<cv::Vec3f>(0);
    for (int i = 0; i < total; ++i)
        out[i] = mean[lab[i]];
    return flat;
}

} // namespace vx
