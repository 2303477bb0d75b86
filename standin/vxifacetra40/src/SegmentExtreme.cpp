#include "SegmentExtreme.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vx {
namespace {

// The running extremes of one picture along a segment down its rows, over
// the rows from half a segment above the first asked for to half a segment
// below the last, in blocks of one segment from the top. `behind` holds the
// extreme along the segment from each pixel to the end of its block,
// `ahead` from the start of its block to the pixel (two rows of it).
template <class Op>
class Along {
public:
    Along(const cv::Mat &in, const cv::Range &rows, int side, int shift, uchar neutral, Op op, uchar *memory)
        : in_(in), op_(op), side_(side), shift_(shift), reach_(side / 2), pad_(reach_ * std::abs(shift)),
          width_(in.cols + 2 * pad_), top_(rows.start - reach_), count_(rows.size() + 2 * reach_), behind_(memory),
          levels_(behind_ + size_t(count_) * size_t(width_)), beyond_(levels_ + width_), ahead_(beyond_ + width_),
          aboveAhead_(ahead_ + width_)
    {
        CV_Assert(in.type() == CV_8U && side % 2 == 1 && std::abs(shift) <= 1);
        std::memset(levels_, neutral, size_t(width_));
        std::memset(beyond_, neutral, size_t(width_));
    }
    // The memory one needs.
    static size_t bytes(const cv::Mat &in, const cv::Range &rows, int side, int shift)
    {
        const size_t width = size_t(in.cols + 2 * (side / 2) * std::abs(shift));
        return (size_t(rows.size() + 2 * (side / 2)) + 4) * width;
    }
    int count() const { return count_; }
    // The picture's row in the result that step j gives, when j >= 2 * reach.
    int rowAt(int j) const { return top_ + j - reach_; }
    bool gives(int j) const { return j >= 2 * reach_; }

    void fillBehind()
    {
        for (int j = count_ - 1; j >= 0; --j) {
            uchar *b = behind_ + size_t(j) * size_t(width_);
            if (j % side_ == side_ - 1 || j == count_ - 1)
                std::memcpy(b, rowOf(j), size_t(width_));
            else
                chain(b, rowOf(j), b + width_, -shift_);
        }
    }
    // Step j of the rows downwards; where it gives a row of the result, into `out`.
    void step(int j, uchar *__restrict out)
    {
        if (j % side_ == 0)
            std::memcpy(ahead_, rowOf(j), size_t(width_));
        else
            chain(ahead_, rowOf(j), aboveAhead_, shift_);
        // A pixel's segment starts half a segment up, where `behind` holds the
        // extreme to the end of that block, and ends half a segment down,
        // where `ahead` holds it from the start of the block there.
        if (gives(j)) {
            const uchar *__restrict b = behind_ + size_t(j - 2 * reach_) * size_t(width_) + pad_ - reach_ * shift_;
            const uchar *__restrict a = ahead_ + pad_ + reach_ * shift_;
            for (int x = 0; x < in_.cols; ++x)
                out[x] = op_(b[x], a[x]);
        }
        std::swap(ahead_, aboveAhead_);
    }

private:
    // Row j, padded: columns and rows beyond the picture hold the neutral
    // level. Without padding the picture's own row serves.
    const uchar *rowOf(int j)
    {
        const int y = top_ + j;
        if (y < 0 || y >= in_.rows)
            return beyond_;
        if (pad_ == 0)
            return in_.ptr<uchar>(y);
        std::memcpy(levels_ + pad_, in_.ptr<uchar>(y), size_t(in_.cols));
        return levels_;
    }
    // Along the segment, column x of one row follows column x - shift of the
    // row above; the column the segment enters from beyond keeps the row's own level.
    void chain(uchar *__restrict to, const uchar *__restrict level, const uchar *__restrict next, int step) const
    {
        const int from = std::max(0, step), end = width_ + std::min(0, step);
        for (int x = 0; x < from; ++x)
            to[x] = level[x];
        for (int x = from; x < end; ++x)
            to[x] = op_(level[x], next[x - step]);
        for (int x = end; x < width_; ++x)
            to[x] = level[x];
    }

    const cv::Mat &in_;
    Op op_;
    int side_, shift_, reach_, pad_, width_, top_, count_;
    uchar *behind_, *levels_, *beyond_, *ahead_, *aboveAhead_;
};

// Scratch memory of at least `bytes`. Its old contents are not kept: a
// larger one is not copied over.
uchar *scratchOf(std::vector<uchar> &scratch, size_t bytes)
{
    if (scratch.size() < bytes) {
        scratch.clear();
        scratch.resize(bytes);
    }
    return scratch.data();
}

const auto kLeast = [](uchar p, uchar q) { return std::min(p, q); };
const auto kMost = [](uchar p, uchar q) { return std::max(p, q); };

template <class Op>
void extremeAlong(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, int shift, uchar neutral, Op op,
                  std::vector<uchar> &scratch)
{
    CV_Assert(out.type() == CV_8U);
    Along<Op> along(in, rows, side, shift, neutral, op, scratchOf(scratch, Along<Op>::bytes(in, rows, side, shift)));
    along.fillBehind();
    for (int j = 0; j < along.count(); ++j)
        along.step(j, along.gives(j) ? out.ptr<uchar>(along.rowAt(j) - rows.start) : nullptr);
}

// One row of the extreme across a row: `from` and `to` hold width + side
// bytes each, and the result goes into `out`.
template <class Op>
void acrossRow(const uchar *in, uchar *out, int cols, int side, uchar neutral, Op op, uchar *from, uchar *to)
{
    const int reach = side / 2, width = cols + 2 * reach;
    int span = 1;
    while (2 * span <= side)
        span *= 2;
    // The row with half a segment of neutral levels either side.
    std::memset(from, neutral, size_t(reach));
    std::memcpy(from + reach, in, size_t(cols));
    std::memset(from + reach + cols, neutral, size_t(reach));
    // After each sweep a pixel holds the extreme of the span of 2k from it.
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
    uchar *__restrict o = out;
    const int last = side - span;
    for (int x = 0; x < cols; ++x)
        o[x] = op(a[x], a[x + last]);
}

template <class Op>
void extremeAcross(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, uchar neutral, Op op,
                   std::vector<uchar> &scratch)
{
    CV_Assert(in.type() == CV_8U && out.type() == CV_8U && side % 2 == 1);
    const size_t width = size_t(in.cols + side);
    uchar *const memory = scratchOf(scratch, 2 * width);
    for (int y = rows.start; y < rows.end; ++y)
        acrossRow(in.ptr<uchar>(y), out.ptr<uchar>(y - rows.start), in.cols, side, neutral, op, memory, memory + width);
}

template <class Op>
void extremeDown(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, Op op)
{
    CV_Assert(in.type() == CV_8U && out.type() == CV_8U && side % 2 == 1);
    const int reach = side / 2, cols = in.cols;
    for (int y = rows.start; y < rows.end; ++y) {
        // Rows beyond the picture hold the neutral level: they change nothing.
        const int first = std::max(0, y - reach), last = std::min(in.rows - 1, y + reach);
        uchar *__restrict o = out.ptr<uchar>(y - rows.start);
        std::memcpy(o, in.ptr<uchar>(first), size_t(cols));
        for (int k = first + 1; k <= last; ++k) {
            const uchar *__restrict r = in.ptr<uchar>(k);
            for (int x = 0; x < cols; ++x)
                o[x] = op(o[x], r[x]);
        }
    }
}

} // namespace

void downExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, bool most)
{
    if (most)
        extremeDown(in, out, rows, side, kMost);
    else
        extremeDown(in, out, rows, side, kLeast);
}

void acrossExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, bool most,
                   std::vector<uchar> &scratch)
{
    if (most)
        extremeAcross(in, out, rows, side, 0, kMost, scratch);
    else
        extremeAcross(in, out, rows, side, 255, kLeast, scratch);
}

void segmentExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, int shift, bool most,
                    std::vector<uchar> &scratch)
{
    if (most)
        extremeAlong(in, out, rows, side, shift, 0, kMost, scratch);
    else
        extremeAlong(in, out, rows, side, shift, 255, kLeast, scratch);
}

size_t extremesScratch(int rows, int cols, int side)
{
    const size_t width = size_t(cols + side);
    return 2 * (size_t(rows + side) + 4) * width + 2 * size_t(cols);
}

void segmentExtremes(const cv::Mat &low, const cv::Mat &high, const cv::Range &rows, int side, int shift,
                     std::vector<uchar> &scratch, const ExtremeRows &row)
{
    const int cols = low.cols;
    const size_t lowBytes = Along<decltype(kLeast)>::bytes(low, rows, side, shift),
                 highBytes = Along<decltype(kMost)>::bytes(high, rows, side, shift);
    uchar *const memory = scratchOf(scratch, lowBytes + highBytes + 2 * size_t(cols));
    Along<decltype(kLeast)> least(low, rows, side, shift, 255, kLeast, memory);
    Along<decltype(kMost)> most(high, rows, side, shift, 0, kMost, memory + lowBytes);
    uchar *const eroded = memory + lowBytes + highBytes, *const dilated = eroded + cols;
    least.fillBehind();
    most.fillBehind();
    for (int j = 0; j < least.count(); ++j) {
        least.step(j, eroded);
        most.step(j, dilated);
        if (least.gives(j))
            row(least.rowAt(j), eroded, dilated);
    }
}

void acrossClosings(const cv::Mat &in, const cv::Range &rows, int side, std::vector<uchar> &scratch,
                    const ExtremeRows &row)
{
    CV_Assert(in.type() == CV_8U && side % 2 == 1);
    const int cols = in.cols;
    const size_t width = size_t(cols + side);
    uchar *const memory = scratchOf(scratch, 2 * width + 4 * size_t(cols));
    uchar *const from = memory, *const to = memory + width;
    uchar *const up = memory + 2 * width, *const down = up + cols, *const closed = down + cols, *const opened = closed + cols;
    for (int y = rows.start; y < rows.end; ++y) {
        const uchar *level = in.ptr<uchar>(y);
        acrossRow(level, up, cols, side, 0, kMost, from, to);
        acrossRow(level, down, cols, side, 255, kLeast, from, to);
        acrossRow(up, closed, cols, side, 255, kLeast, from, to);
        acrossRow(down, opened, cols, side, 0, kMost, from, to);
        row(y, closed, opened);
    }
}

} // namespace vx
