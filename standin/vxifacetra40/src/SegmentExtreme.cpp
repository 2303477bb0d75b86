#include "SegmentExtreme.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vx {
namespace {

template <class Op>
void extremeAlong(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, int shift, uchar neutral, Op op,
                  std::vector<uchar> &scratch)
{
    CV_Assert(in.type() == CV_8U && out.type() == CV_8U && side % 2 == 1 && std::abs(shift) <= 1);
    const int reach = side / 2, pad = reach * std::abs(shift), cols = in.cols, width = cols + 2 * pad;
    // Rows from half a segment above the first to half a segment below the
    // last, in blocks of one segment from the top. `behind` holds the
    // extreme along the segment from each pixel to the end of its block,
    // `ahead` from the start of its block to the pixel (two rows of it).
    const int top = rows.start - reach, count = rows.size() + 2 * reach;
    const size_t plane = size_t(count) * size_t(width);
    scratch.resize(std::max(scratch.size(), plane + 4 * size_t(width)));
    uchar *const behind = scratch.data(), *const levels = behind + plane, *const beyond = levels + width;
    uchar *ahead = beyond + width, *aboveAhead = ahead + width;
    // Row j of the picture, padded: columns and rows beyond it hold the
    // neutral level. Without padding the picture's own row serves.
    std::memset(levels, neutral, size_t(width));
    std::memset(beyond, neutral, size_t(width));
    const auto rowOf = [&](int j) -> const uchar * {
        const int y = top + j;
        if (y < 0 || y >= in.rows)
            return beyond;
        if (pad == 0)
            return in.ptr<uchar>(y);
        std::memcpy(levels + pad, in.ptr<uchar>(y), size_t(cols));
        return levels;
    };
    // Along the segment, column x of one row follows column x - shift of
    // the row above; the column the segment enters from beyond keeps the row's own level.
    const auto chain = [&](uchar *__restrict to, const uchar *__restrict level, const uchar *__restrict next, int step) {
        const int from = std::max(0, step), end = width + std::min(0, step);
        for (int x = 0; x < from; ++x)
            to[x] = level[x];
        for (int x = from; x < end; ++x)
            to[x] = op(level[x], next[x - step]);
        for (int x = end; x < width; ++x)
            to[x] = level[x];
    };
    for (int j = count - 1; j >= 0; --j) {
        uchar *b = behind + size_t(j) * size_t(width);
        if (j % side == side - 1 || j == count - 1)
            std::memcpy(b, rowOf(j), size_t(width));
        else
            chain(b, rowOf(j), b + width, -shift);
    }
    // A pixel's segment starts half a segment up, where `behind` holds the
    // extreme to the end of that block, and ends half a segment down, where
    // `ahead` holds it from the start of the block there.
    for (int j = 0; j < count; ++j) {
        if (j % side == 0)
            std::memcpy(ahead, rowOf(j), size_t(width));
        else
            chain(ahead, rowOf(j), aboveAhead, shift);
        const int y = top + j - reach;
        if (y >= rows.start) {
            const uchar *__restrict b = behind + size_t(j - 2 * reach) * size_t(width) + pad - reach * shift;
            const uchar *__restrict a = ahead + pad + reach * shift;
            uchar *__restrict o = out.ptr<uchar>(y - rows.start);
            for (int x = 0; x < cols; ++x)
                o[x] = op(b[x], a[x]);
        }
        std::swap(ahead, aboveAhead);
    }
}

template <class Op>
void extremeAcross(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, uchar neutral, Op op,
                   std::vector<uchar> &scratch)
{
    CV_Assert(in.type() == CV_8U && out.type() == CV_8U && side % 2 == 1);
    const int reach = side / 2, cols = in.cols, width = cols + 2 * reach;
    int span = 1;
    while (2 * span <= side)
        span *= 2;
    scratch.resize(std::max(scratch.size(), 2 * size_t(width)));
    uchar *from = scratch.data(), *to = from + width;
    for (int y = rows.start; y < rows.end; ++y) {
        // The row with half a segment of neutral levels either side.
        std::memset(from, neutral, size_t(reach));
        std::memcpy(from + reach, in.ptr<uchar>(y), size_t(cols));
        std::memset(from + reach + cols, neutral, size_t(reach));
        // After each sweep a pixel holds the extreme of the span of `k` from it.
        int valid = width;
        for (int k = 1; k < span; k *= 2) {
            valid -= k;
            const uchar *__restrict a = from;
            uchar *__restrict b = to;
            for (int x = 0; x < valid; ++x)
                b[x] = op(a[x], a[x + k]);
            std::swap(from, to);
        }
        // The segment from x is the span from x and the span ending where it ends.
        const uchar *__restrict a = from;
        uchar *__restrict o = out.ptr<uchar>(y - rows.start);
        const int last = side - span;
        for (int x = 0; x < cols; ++x)
            o[x] = op(a[x], a[x + last]);
    }
}

} // namespace

void acrossExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, bool most,
                   std::vector<uchar> &scratch)
{
    if (most)
        extremeAcross(in, out, rows, side, 0, [](uchar p, uchar q) { return std::max(p, q); }, scratch);
    else
        extremeAcross(in, out, rows, side, 255, [](uchar p, uchar q) { return std::min(p, q); }, scratch);
}

void segmentExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, int shift, bool most,
                    std::vector<uchar> &scratch)
{
    if (most)
        extremeAlong(in, out, rows, side, shift, 0, [](uchar p, uchar q) { return std::max(p, q); }, scratch);
    else
        extremeAlong(in, out, rows, side, shift, 255, [](uchar p, uchar q) { return std::min(p, q); }, scratch);
}

} // namespace vx
