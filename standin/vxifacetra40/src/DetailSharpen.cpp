// Sharpening that leaves noise and JPEG blocks alone. The noise is measured
// as the median of the finest detail (a robust sigma); the blocks as the
// excess of the luminance steps across the 8 x 8 grid of the full picture
// over the steps elsewhere. Detail near either level is cored smoothly
// (d^3 / (d^2 + t^2)), so a smooth sky gains no maze of block edges.
#include "DetailSharpen.h"

#include "PlaneLuma.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

constexpr int kBlock = 8;

// Robust sigma of the finest detail: median absolute value / 0.6745.
float noiseLevel(const cv::Mat &luma)
{
    cv::Mat blurred;
    cv::GaussianBlur(luma, blurred, cv::Size(3, 3), 0.8);
    std::vector<float> samples;
    samples.reserve(luma.total() / 9 + 1);
    for (int y = 1; y < luma.rows - 1; y += 3) {
        const float *l = luma.ptr<float>(y), *b = blurred.ptr<float>(y);
        for (int x = 1; x < luma.cols - 1; x += 3)
            samples.push_back(std::fabs(l[x] - b[x]));
    }
    if (samples.empty())
        return 0.0f;
    std::nth_element(samples.begin(), samples.begin() + samples.size() / 2, samples.end());
    return samples[samples.size() / 2] / 0.6745f;
}

// Mean luminance step across block borders minus the mean step elsewhere,
// for steps between columns (or, transposed, rows); `origin` places the
// first column in the full picture.
float blockExcess(const cv::Mat &luma, int origin)
{
    if (luma.cols < 2 * kBlock)
        return 0.0f;
    cv::Mat steps, columnMeans;
    cv::absdiff(luma.colRange(1, luma.cols), luma.colRange(0, luma.cols - 1), steps);
    cv::reduce(steps, columnMeans, 0, cv::REDUCE_AVG);
    double border = 0, inside = 0;
    int borders = 0, insides = 0;
    for (int x = 0; x < columnMeans.cols; ++x) {
        // The step from column x to x + 1 crosses a border when x + 1 starts a block.
        if ((origin + x + 1) % kBlock == 0) {
            border += columnMeans.at<float>(0, x);
            ++borders;
        } else {
            inside += columnMeans.at<float>(0, x);
            ++insides;
        }
    }
    return borders > 0 && insides > 0 ? float(std::max(0.0, border / borders - inside / insides)) : 0.0f;
}

} // namespace

bool sharpenDetail(std::vector<cv::Mat> &planes, float sigma, float amount, float noiseFactor, const ImagePlace &place,
                   const WorkProgress &progress)
{
    const cv::Mat luma = planeLuma(planes);
    float threshold = noiseFactor * std::max(noiseLevel(luma), 0.5f / 255.0f);
    if (!progress(0.2))
        return false;
    // Blocks show only at full resolution; a decimated preview averages them away.
    cv::Mat squaredThreshold(luma.size(), CV_32F, cv::Scalar(threshold * threshold));
    if (place.decimation == 1) {
        const float excess = std::max(blockExcess(luma, place.originX), blockExcess(luma.t(), place.originY));
        if (excess > 0.2f / 255.0f) {
            threshold = std::max(threshold, 3.0f * excess);
            squaredThreshold = cv::Scalar(threshold * threshold);
            // Either side of a block border the step itself is no detail.
            const float border = 4.0f * threshold * threshold;
            for (int y = 0; y < luma.rows; ++y) {
                float *t = squaredThreshold.ptr<float>(y);
                const int fy = (place.originY + y) % kBlock;
                const bool borderRow = fy == 0 || fy == kBlock - 1;
                for (int x = 0; x < luma.cols; ++x) {
                    const int fx = (place.originX + x) % kBlock;
                    if (borderRow || fx == 0 || fx == kBlock - 1)
                        t[x] = border;
                }
            }
        }
    }
    if (!progress(0.35))
        return false;
    cv::Mat base;
    cv::GaussianBlur(luma, base, cv::Size(), std::max(sigma, 0.5f));
    if (!progress(0.5))
        return false;
    const cv::Mat detail = luma - base;
    const cv::Mat detail2 = detail.mul(detail);
    const cv::Mat cored = detail.mul(detail2) / (detail2 + squaredThreshold + 1e-12f);
    cv::Mat sharpened = luma + amount * cored;
    if (!progress(0.7))
        return false;
    // Within the darkest and lightest luminance nearby: no halo around an edge.
    const int reach = 2 * int(std::ceil(std::max(sigma, 0.5f))) + 1;
    const cv::Mat square = cv::getStructuringElement(cv::MORPH_RECT, cv::Size(reach, reach));
    cv::Mat low, high;
    cv::erode(luma, low, square);
    cv::dilate(luma, high, square);
    sharpened = cv::min(cv::max(sharpened, low), high);
    const cv::Mat change = sharpened - luma;
    for (cv::Mat &plane : planes)
        plane += change;
    return progress(1.0);
}

} // namespace vx
