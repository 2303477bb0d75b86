#include "AreaReduce.h"
#include "LargeBuffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vx {
namespace {

// First source index of every target index along one axis, and one past the last.
std::vector<int> blockStarts(int source, int target)
{
    std::vector<int> starts(size_t(target) + 1);
    for (int i = 0; i <= target; ++i)
        starts[size_t(i)] = int(int64_t(i) * source / target);
    return starts;
}

template <class Sample>
void addRow(const Sample *row, int count, float *sum)
{
    for (int i = 0; i < count; ++i)
        sum[i] += float(row[i]);
}

template <class Sample>
void reduceRows(const cv::Mat &source, cv::Mat &target, const std::vector<int> &ys, const std::vector<int> &xs,
                float scale, const cv::Range &range)
{
    const int cn = source.channels();
    const int width = source.cols * cn;
    std::vector<float> sum(static_cast<size_t>(width));
    for (int j = range.start; j < range.end; ++j) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int y = ys[size_t(j)]; y < ys[size_t(j) + 1]; ++y)
            addRow(source.ptr<Sample>(y), width, sum.data());
        const float rowScale = scale / float(ys[size_t(j) + 1] - ys[size_t(j)]);
        float *out = target.ptr<float>(j);
        for (int i = 0; i < target.cols; ++i) {
            const int x0 = xs[size_t(i)], x1 = xs[size_t(i) + 1];
            const float k = rowScale / float(x1 - x0);
            for (int c = 0; c < cn; ++c) {
                float s = 0.0f;
                for (int x = x0; x < x1; ++x)
                    s += sum[size_t(x * cn + c)];
                out[i * cn + c] = s * k;
            }
        }
    }
}

} // namespace

cv::Mat reduceByArea(const cv::Mat &source, cv::Size size, double scale)
{
    CV_Assert(!source.empty() && size.width > 0 && size.height > 0 && size.width <= source.cols
              && size.height <= source.rows);
    cv::Mat target = largeMat(size.height, size.width, CV_MAKETYPE(CV_32F, source.channels()));
    const std::vector<int> ys = blockStarts(source.rows, size.height), xs = blockStarts(source.cols, size.width);
    const float k = float(scale);
    // About four tasks per core: enough to even out, few enough to cost nothing.
    const double stripes = std::min(size.height, 4 * cv::getNumThreads());
    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range &r) {
        switch (source.depth()) {
        case CV_8U: reduceRows<uint8_t>(source, target, ys, xs, k, r); break;
        case CV_16U: reduceRows<uint16_t>(source, target, ys, xs, k, r); break;
        case CV_32F: reduceRows<float>(source, target, ys, xs, k, r); break;
        default: CV_Error(cv::Error::StsUnsupportedFormat, "reduceByArea: 8-bit, 16-bit or float images only");
        }
    }, stripes);
    return target;
}

} // namespace vx
