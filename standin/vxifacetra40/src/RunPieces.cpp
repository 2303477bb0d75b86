/*
 * Splits the set pixels of a mask into connected pieces, corners included, and stores them as
 * horizontal runs. Strips of rows are scanned in parallel, and runs that touch are then joined in
 * a forest of parent indices, first inside each strip and then across the strip borders. The
 * joined pieces are numbered in a fixed order, and their runs are grouped by piece with a bounding
 * box each. A piece can afterwards be drawn as a mask of its own.
 */
#include "RunPieces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace vx {
namespace {

// The runs of set pixels of one row, appended to `runs`.
void findRuns(const uchar *row, int y, int cols, std::vector<RunPieces::Run> &runs)
{
    int x = 0;
    while (x < cols) {
        // Eight clear pixels at a time: a sparse mask is mostly clear.
        while (x + 8 <= cols) {
            // Copied out because row + x need not be aligned for a 64-bit read.
            uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            if (word)
                break;
            x += 8;
        }
        while (x < cols && !row[x])
            ++x;
        if (x == cols)
            return;
        const int from = x;
        while (x < cols && row[x])
            ++x;
        // The end is one past the last set pixel, which the touching tests in joinRows rely on.
        runs.push_back({y, from, x});
    }
}

int root(std::vector<int> &parent, int i)
{
    // Each visited entry is pointed at its grandparent on the way up, which shortens later
    // searches.
    while (parent[size_t(i)] != i)
        i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
}

// Joins the runs of row y with those of the row above that touch them,
// corners included; the smaller index becomes the root.
void joinRows(const std::vector<RunPieces::Run> &runs, const std::vector<int> &rowFirst, int y, std::vector<int> &parent)
{
    int j = rowFirst[size_t(y - 1)];
    const int above = rowFirst[size_t(y)];
    for (int i = rowFirst[size_t(y)]; i < rowFirst[size_t(y) + 1]; ++i) {
        const RunPieces::Run &run = runs[size_t(i)];
        // Runs are sorted from left to right, so one that ends before this run cannot touch a
        // later one either. Ends are exclusive: a run of 2 to 5 above and one starting at 5 meet
        // at a corner, hence the strict comparison.
        while (j < above && runs[size_t(j)].to < run.from)
            ++j;
        // Walks with k and leaves j in place, because one run above can touch several runs below.
        for (int k = j; k < above && runs[size_t(k)].from <= run.to; ++k) {
            const int a = root(parent, i), b = root(parent, k);
            if (a != b)
                parent[size_t(std::max(a, b))] = std::min(a, b);
        }
    }
}

} // namespace

RunPieces::RunPieces(const cv::Mat &mask)
{
    CV_Assert(mask.type() == CV_8U);
    const int rows = mask.rows, cols = mask.cols;
    // No more strips than rows, and one strip even for an empty mask.
    const int strips = std::max(1, std::min(rows, cv::getNumThreads()));
    const auto stripRows = [&](int k) { return cv::Range(rows * k / strips, rows * (k + 1) / strips); };
    std::vector<std::vector<Run>> found{size_t(strips)};
    std::vector<int> rowFirst(size_t(rows) + 1, 0);
    cv::parallel_for_(cv::Range(0, strips), [&](const cv::Range &range) {
        for (int k = range.start; k < range.end; ++k) {
            const cv::Range part = stripRows(k);
            for (int y = part.start; y < part.end; ++y) {
                // Counted within the strip for now; the strip's offset is added once all the
                // strips are scanned.
                rowFirst[size_t(y)] = int(found[size_t(k)].size());
                findRuns(mask.ptr<uchar>(y), y, cols, found[size_t(k)]);
            }
        }
    });
    // Running totals: strips with 3, 0 and 2 runs start at 0, 3 and 3, and the total is 5.
    std::vector<int> stripFirst(size_t(strips) + 1, 0);
    for (int k = 0; k < strips; ++k)
        stripFirst[size_t(k) + 1] = stripFirst[size_t(k)] + int(found[size_t(k)].size());
    runs_.resize(size_t(stripFirst.back()));
    for (int k = 0; k < strips; ++k)
        for (int y = stripRows(k).start; y < stripRows(k).end; ++y)
            rowFirst[size_t(y)] += stripFirst[size_t(k)];
    // Closing entry, so that the runs of the last row have an end too.
    rowFirst[size_t(rows)] = stripFirst.back();
    std::vector<int> parent(runs_.size());
    // Each strip joins its own rows on its own core: its runs are a range of their own.
    cv::parallel_for_(cv::Range(0, strips), [&](const cv::Range &range) {
        for (int k = range.start; k < range.end; ++k) {
            const cv::Range part = stripRows(k);
            const int offset = stripFirst[size_t(k)];
            std::copy(found[size_t(k)].begin(), found[size_t(k)].end(), runs_.begin() + offset);
            // Every run starts as its own root. The strip's first row is left out of the joins
            // here, since its upper neighbour belongs to another strip.
            std::iota(parent.begin() + offset, parent.begin() + stripFirst[size_t(k) + 1], offset);
            for (int y = part.start + 1; y < part.end; ++y)
                joinRows(runs_, rowFirst, y, parent);
        }
    });
    // Done serially after the parallel part, because these joins link the index ranges of
    // different strips.
    for (int k = 1; k < strips; ++k)
        if (stripRows(k).start > 0)
            joinRows(runs_, rowFirst, stripRows(k).start, parent);

    // A piece's place in the order: its first 2 x 2 block, row pair by row pair.
    const long long blocksAcross = (cols + 1) / 2;
    std::vector<long long> firstBlock(runs_.size(), -1);
    std::vector<int> roots;
    for (int i = 0; i < int(runs_.size()); ++i) {
        const int r = root(parent, i);
        const Run &run = runs_[size_t(i)];
        // With 7 columns there are 4 blocks across, so a run at row 3 from column 5 lies in block
        // 1 * 4 + 2 = 6.
        const long long block = (run.y / 2) * blocksAcross + run.from / 2;
        // A root is the smallest index of its piece, so it is met first and its block is set
        // before the minimum below reads it.
        if (r == i) {
            roots.push_back(i);
            firstBlock[size_t(i)] = block;
        } else {
            firstBlock[size_t(r)] = std::min(firstBlock[size_t(r)], block);
        }
    }
    // Two pieces cannot tie: pixels in the same 2 x 2 block touch and would belong to one piece.
    std::sort(roots.begin(), roots.end(),
              [&](int a, int b) { return firstBlock[size_t(a)] < firstBlock[size_t(b)]; });
    std::vector<int> pieceOf(runs_.size());
    for (int p = 0; p < int(roots.size()); ++p)
        pieceOf[size_t(roots[size_t(p)])] = p;
    first_.assign(roots.size() + 1, 0);
    std::vector<cv::Point> low(roots.size(), cv::Point(cols, rows)), high(roots.size(), cv::Point(-1, -1));
    for (int i = 0; i < int(runs_.size()); ++i) {
        const int p = pieceOf[size_t(root(parent, i))];
        pieceOf[size_t(i)] = p;
        ++first_[size_t(p) + 1];
        const Run &run = runs_[size_t(i)];
        low[size_t(p)] = cv::Point(std::min(low[size_t(p)].x, run.from), std::min(low[size_t(p)].y, run.y));
        high[size_t(p)] = cv::Point(std::max(high[size_t(p)].x, run.to), std::max(high[size_t(p)].y, run.y + 1));
    }
    // Counts were stored one place further on, so the sums become starting positions: pieces of 2,
    // 3 and 1 runs give 0, 2, 5, 6.
    std::partial_sum(first_.begin(), first_.end(), first_.begin());
    order_.resize(runs_.size());
    // A write position per piece. Runs are placed in index order, so each piece keeps its runs
    // from top to bottom and left to right.
    std::vector<int> next(first_.begin(), first_.end() - 1);
    for (int i = 0; i < int(runs_.size()); ++i)
        order_[size_t(next[size_t(pieceOf[size_t(i)])]++)] = i;
    boxes_.resize(roots.size());
    for (size_t p = 0; p < roots.size(); ++p)
        boxes_[p] = cv::Rect(low[p], high[p]);
}

// The result has the size of the piece's box, not of the whole mask, so each run is shifted by the
// box's corner. Set pixels become 255 whatever value they had.
cv::Mat RunPieces::mask(int piece) const
{
    const cv::Rect &area = box(piece);
    cv::Mat own = cv::Mat::zeros(area.size(), CV_8U);
    forEachRun(piece, [&](const Run &run) {
        std::memset(own.ptr<uchar>(run.y - area.y) + run.from - area.x, 255, size_t(run.to - run.from));
    });
    return own;
}

} // namespace vx
