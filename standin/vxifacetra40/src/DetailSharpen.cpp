// Sharpening that leaves noise and JPEG blocks alone. The noise is measured
// as the median of the finest detail (a robust sigma); the blocks as the
// excess of the luminance steps across the 8 x 8 grid of the full picture
// over the steps elsewhere. Detail near either level is cored smoothly
// (d^3 / (d^2 + t^2)), so a smooth sky gains no maze of block edges.
#include "DetailSharpen.h"

#include "LargeBuffer.h"
#include "PlaneLuma.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

constexpr int kBlock = 8;

// Robust sigma of the finest detail (a pixel against the mean of its four
// neighbours), from every third pixel of every third row: median / 0.6745.
float noiseLevel(const cv::Mat &luma)
{
    // Rows and columns 1, 4, 7 ... short of the last.
    const int sampledRows = luma.rows / 3, perRow = luma.cols / 3;
    if (luma.rows < 3 || luma.cols < 3)
        return 0.0f;
    std::vector<float> samples(size_t(sampledRows) * size_t(perRow));
    cv::parallel_for_(cv::Range(0, sampledRows), [&](const cv::Range &range) {
        for (int i = range.start; i < range.end; ++i) {
            const int y = 1 + 3 * i;
            const float *up = luma.ptr<float>(y - 1), *l = luma.ptr<float>(y), *down = luma.ptr<float>(y + 1);
            float *out = samples.data() + size_t(i) * size_t(perRow);
            for (int x = 1, k = 0; k < perRow; x += 3, ++k)
                out[k] = std::fabs(l[x] - 0.25f * (up[x] + down[x] + l[x - 1] + l[x + 1]));
        }
    });
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2] / 0.6745f;
}

// Mean luminance step across block borders minus the mean step elsewhere,
// between columns and between rows, the larger of the two; the origin places
// the region in the full picture.
float blockExcess(const cv::Mat &luma, int originX, int originY)
{
    if (luma.cols < 2 * kBlock || luma.rows < 2 * kBlock)
        return 0.0f;
    // [0] steps across a border, [1] the others; columns then rows. Every
    // row but the last sums on its own core, with the step down to the next
    // row: rows 7, 15 ... hold the steps across the borders between block
    // rows. The rows add up in order.
    const int sampledRows = luma.rows - 1;
    std::vector<cv::Vec4d> rowSums(size_t(sampledRows), cv::Vec4d::all(0));
    cv::parallel_for_(cv::Range(0, sampledRows), [&](const cv::Range &range) {
        for (int y = range.start; y < range.end; ++y) {
            const float *l = luma.ptr<float>(y), *down = luma.ptr<float>(y + 1);
            const int rowKind = (originY + y + 1) % kBlock == 0 ? 0 : 1;
            cv::Vec4d &sum = rowSums[size_t(y)];
            for (int x = 0; x < luma.cols - 1; ++x) {
                const int columnKind = (originX + x + 1) % kBlock == 0 ? 0 : 1;
                sum[columnKind] += std::fabs(l[x + 1] - l[x]);
                sum[2 + rowKind] += std::fabs(down[x] - l[x]);
            }
        }
    });
    double sums[2][2] = {{0, 0}, {0, 0}};
    for (const cv::Vec4d &sum : rowSums)
        for (int k = 0; k < 4; ++k)
            sums[k / 2][k % 2] += sum[k];
    // Each row has one step of each direction per column but the last.
    double counts[2][2] = {{0, 0}, {0, 0}};
    for (int x = 0; x < luma.cols - 1; ++x)
        counts[0][(originX + x + 1) % kBlock == 0 ? 0 : 1] += sampledRows;
    for (int y = 0; y < sampledRows; ++y)
        counts[1][(originY + y + 1) % kBlock == 0 ? 0 : 1] += luma.cols - 1;
    float most = 0.0f;
    for (int d = 0; d < 2; ++d)
        if (counts[d][0] > 0 && counts[d][1] > 0)
            most = std::max(most, float(sums[d][0] / counts[d][0] - sums[d][1] / counts[d][1]));
    return most;
}

} // namespace

bool sharpenDetail(std::vector<cv::Mat> &planes, float sigma, float amount, float noiseFactor, const ImagePlace &place,
                   const WorkProgress &progress)
{
    // In two bands: a fresh picture-sized plane takes a while to fill.
    cv::Mat luma = largeMat(planes[0].rows, planes[0].cols, CV_32F);
    if (!inStrips(luma.rows, 2, progress, 0.0, 0.1, [&](const cv::Range &rows) {
            cv::Mat part = luma.rowRange(rows.start, rows.end);
            planeLuma(planes, rows, part);
        }))
        return false;
    float threshold = noiseFactor * std::max(noiseLevel(luma), 0.5f / 255.0f);
    if (!progress(0.2))
        return false;
    // Blocks show only at full resolution; a decimated preview averages them away.
    bool blocky = false;
    if (place.decimation == 1) {
        const float excess = blockExcess(luma, place.originX, place.originY);
        blocky = excess > 0.2f / 255.0f;
        if (blocky)
            threshold = std::max(threshold, 3.0f * excess);
    }
    if (!progress(0.35))
        return false;
    const float sigmaUsed = std::max(sigma, 0.5f);
    cv::Mat base = largeMat(luma.rows, luma.cols, CV_32F);
    // The filters read the rows beyond a strip from the whole picture, so
    // strips give the same result as one pass, on every core.
    if (!inStrips(luma.rows, 5, progress, 0.35, 0.6, [&](const cv::Range &rows) {
            cv::GaussianBlur(luma.rowRange(rows.start, rows.end), base.rowRange(rows.start, rows.end), cv::Size(),
                             sigmaUsed);
        }))
        return false;
    // Within the darkest and lightest luminance nearby: no halo around an edge.
    const int reach = 2 * int(std::ceil(sigmaUsed)) + 1;
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach));
    const float inside = threshold * threshold;
    // Either side of a block border the step itself is no detail.
    const float border = blocky ? 4.0f * inside : inside;
    const auto atBorder = [](int at) { return at % kBlock == 0 || at % kBlock == kBlock - 1; };
    return inStrips(luma.rows, 6, progress, 0.6, 1.0, [&](const cv::Range &rows) {
        // The strip's own range: no image-sized buffers.
        cv::Mat low, high;
        cv::erode(luma.rowRange(rows.start, rows.end), low, square);
        cv::dilate(luma.rowRange(rows.start, rows.end), high, square);
        for (int y = rows.start; y < rows.end; ++y) {
            const float *l = luma.ptr<float>(y), *b = base.ptr<float>(y), *lo = low.ptr<float>(y - rows.start),
                        *hi = high.ptr<float>(y - rows.start);
            float *r = planes[0].ptr<float>(y), *g = planes[1].ptr<float>(y), *bl = planes[2].ptr<float>(y);
            const bool borderRow = atBorder(place.originY + y);
            for (int x = 0; x < luma.cols; ++x) {
                const float t2 = borderRow || atBorder(place.originX + x) ? border : inside;
                const float d = l[x] - b[x], d2 = d * d;
                const float sharpened = std::clamp(l[x] + amount * d * d2 / (d2 + t2 + 1e-12f), lo[x], hi[x]);
                const float change = sharpened - l[x];
                r[x] += change;
                g[x] += change;
                bl[x] += change;
            }
        }
    });
}

} // namespace vx
