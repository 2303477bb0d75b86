#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace vx {

// The connected pieces (8-neighbourhood) of the set pixels of an 8-bit mask,
// kept as runs along rows: a sparse mask costs memory by its runs, not by
// the picture's size as a label image does. The pieces come in the order
// cv::connectedComponents numbers them (by the first 2 x 2 block, row pair
// by row pair, that holds a pixel of theirs), so work done piece by piece
// in that order gives the same result.
class RunPieces {
public:
    explicit RunPieces(const cv::Mat &mask);

    int count() const { return int(boxes_.size()); }
    const cv::Rect &box(int piece) const { return boxes_[size_t(piece)]; }
    // The piece's runs: row y, columns [from, to).
    struct Run {
        int y, from, to;
    };
    template <class Fn>
    void forEachRun(int piece, Fn fn) const
    {
        for (int k = first_[size_t(piece)]; k < first_[size_t(piece) + 1]; ++k)
            fn(runs_[size_t(order_[size_t(k)])]);
    }
    // 255 over the piece's pixels, 0 elsewhere, over its box.
    cv::Mat mask(int piece) const;

private:
    std::vector<Run> runs_;
    std::vector<cv::Rect> boxes_;
    // The runs of piece p: order_[first_[p]] .. order_[first_[p + 1] - 1], in row order.
    std::vector<int> first_, order_;
};

} // namespace vx
