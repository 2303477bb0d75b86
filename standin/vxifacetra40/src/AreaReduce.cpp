#include "AreaReduce.h"
#include "LargeBuffer.h"
#include "Progress.h"
#include "VectorClones.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>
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

// Most of the reduction's time goes here, one add per source sample.
template <class Sample, class Sum>
VX_INLINE_IN_CLONES void addSamples(const Sample *row, int count, Sum *__restrict sum)
{
    for (int i = 0; i < count; ++i)
        sum[i] += Sum(row[i]);
}

VX_VECTOR_CLONES void addRow(const uint8_t *row, int count, float *sum) { addSamples(row, count, sum); }
VX_VECTOR_CLONES void addRow(const uint8_t *row, int count, uint16_t *sum) { addSamples(row, count, sum); }
VX_VECTOR_CLONES void addRow(const uint16_t *row, int count, float *sum) { addSamples(row, count, sum); }
VX_VECTOR_CLONES void addRow(const float *row, int count, float *sum) { addSamples(row, count, sum); }

// 257 rows of 8-bit samples add up in 16 bits; sixteen lanes of such sums
// take one vector add where float sums take a widening, a conversion and an add for eight.
constexpr int kRowsIn16Bits = 65535 / 255;
// Whole sums are exact in a float up to 2^24: as long as a block's sum stays
// below, its 16-bit pieces added as floats give the float sum row by row to
// the last bit.
constexpr int kRowsExactIn8Bits = (1 << 24) / 255;

// The sums of rows first..last-1 of 8-bit samples into sum (zeroed), with
// the float arithmetic's result.
template <class Row>
void addRows(Row row, int first, int last, int count, float *sum, std::vector<uint16_t> &pieces)
{
    if (last - first > kRowsExactIn8Bits) {
        for (int y = first; y < last; ++y)
            addRow(row(y), count, sum);
        return;
    }
    pieces.resize(size_t(count));
    for (int y = first; y < last; y += kRowsIn16Bits) {
        std::fill(pieces.begin(), pieces.end(), uint16_t(0));
        for (int k = y; k < std::min(y + kRowsIn16Bits, last); ++k)
            addRow(row(k), count, pieces.data());
        addRow(pieces.data(), count, sum);
    }
}

// Target rows range.start..range.end-1 from the source rows that row(y) gives.
template <class Sample, class Row>
void reduceRows(Row row, int width, int cn, cv::Mat &target, const std::vector<int> &ys, const std::vector<int> &xs,
                float scale, const cv::Range &range)
{
    std::vector<float> sum(static_cast<size_t>(width) * size_t(cn));
    std::vector<uint16_t> pieces;
    for (int j = range.start; j < range.end; ++j) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        if constexpr (std::is_same_v<Sample, uint8_t>) {
            addRows(row, ys[size_t(j)], ys[size_t(j) + 1], width * cn, sum.data(), pieces);
        } else {
            for (int y = ys[size_t(j)]; y < ys[size_t(j) + 1]; ++y)
                addRow(row(y), width * cn, sum.data());
        }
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

template <class Sample>
void reduceRows(const cv::Mat &source, cv::Mat &target, const std::vector<int> &ys, const std::vector<int> &xs,
                float scale, const cv::Range &range)
{
    reduceRows<Sample>([&source](int y) { return source.ptr<Sample>(y); }, source.cols, source.channels(), target,
                       ys, xs, scale, range);
}

// About four tasks per core: enough to even out, few enough to cost nothing.
double stripesFor(int rows) { return std::min(rows, 4 * cv::getNumThreads()); }

} // namespace

cv::Mat reduceByArea(const cv::Mat &source, cv::Size size, double scale)
{
    CV_Assert(!source.empty() && size.width > 0 && size.height > 0 && size.width <= source.cols
              && size.height <= source.rows);
    cv::Mat target = largeMat(size.height, size.width, CV_MAKETYPE(CV_32F, source.channels()));
    const std::vector<int> ys = blockStarts(source.rows, size.height), xs = blockStarts(source.cols, size.width);
    const float k = float(scale);
    const double stripes = stripesFor(size.height);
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

cv::Mat reduceByArea(cv::Size sourceSize, int type, const RowBands &fill, cv::Size size, double scale,
                     Progress *progress, double from, double to)
{
    CV_Assert(CV_MAT_DEPTH(type) == CV_32F && size.width > 0 && size.height > 0 && size.width <= sourceSize.width
              && size.height <= sourceSize.height);
    const int cn = CV_MAT_CN(type);
    cv::Mat target = largeMat(size.height, size.width, CV_MAKETYPE(CV_32F, cn));
    const std::vector<int> ys = blockStarts(sourceSize.height, size.height);
    const std::vector<int> xs = blockStarts(sourceSize.width, size.width);
    const auto reduceBand = [&](int start, int end) {
        const int first = ys[size_t(start)];
        cv::Mat rows(ys[size_t(end)] - first, sourceSize.width, type);
        fill(first, ys[size_t(end)], rows);
        reduceRows<float>([&rows, first](int y) { return rows.ptr<float>(y - first); }, sourceSize.width, cn, target,
                          ys, xs, float(scale), cv::Range(start, end));
    };
    if (!progress) {
        cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range &r) { reduceBand(r.start, r.end); },
                          stripesFor(size.height));
        return target;
    }
    // Pieces of a few target rows: a band made for one target row alone
    // would make the rows its work reaches beyond it (a blur's) for each.
    const int pieces = std::min(size.height, 8 * cv::getNumThreads());
    return parallelPieces(pieces, *progress, from, to, [&](int first, int last) {
        reduceBand(int(int64_t(size.height) * first / pieces), int(int64_t(size.height) * last / pieces));
    }) ? target : cv::Mat();
}

} // namespace vx
