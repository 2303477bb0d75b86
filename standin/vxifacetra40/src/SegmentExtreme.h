#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

namespace vx {

// The least (erosion) or the most (dilation) of an 8-bit picture along a
// centred line segment of `side` pixels (odd) that steps one row down and
// `shift` columns across (0 down, 1 down to the right, -1 down to the left),
// as cv::erode and cv::dilate with that segment give it, pixels beyond the
// picture counting for nothing. Its cost does not grow with the segment:
// each pixel takes the extreme of two running extremes (van Herk and
// Gil-Werman), where OpenCV visits every pixel of the segment.
// Writes the result's rows `rows` into `out` (rows.size() rows); reads the
// rows of `in` half a segment beyond them. scratch: memory the caller keeps
// for the next call.
void segmentExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, int shift, bool most,
                    std::vector<uchar> &scratch);

// The same along a centred segment of `side` pixels across each row, as
// cv::erode and cv::dilate with a one-row segment give it. Each pixel takes
// the extreme of two spans of a power of two, found by doubling spans
// (log2(side) sweeps, many pixels an instruction), where OpenCV visits every
// pixel of the segment. Writes the rows `rows` of the result into `out`.
void acrossExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, bool most,
                   std::vector<uchar> &scratch);

// The scratch memory the functions here need at most for `rows` rows of a
// picture `cols` wide and segments of `side`: sized once, it is not grown
// again from size to size.
size_t extremesScratch(int rows, int cols, int side);

// The same down a short segment of `side` rows, visiting each of its rows a
// row at a time (many pixels an instruction): for short segments it costs
// less than the running extremes and than OpenCV's column filter.
void downExtreme(const cv::Mat &in, cv::Mat &out, const cv::Range &rows, int side, bool most);

// A row y of an erosion and of a dilation, in the picture's columns.
using ExtremeRows = std::function<void(int y, const uchar *eroded, const uchar *dilated)>;

// The erosion of `low` and the dilation of `high` along the same segment
// down the rows, as segmentExtreme gives them, handed over row by row in
// order: no picture of either is kept.
void segmentExtremes(const cv::Mat &low, const cv::Mat &high, const cv::Range &rows, int side, int shift,
                     std::vector<uchar> &scratch, const ExtremeRows &row);

// The closing (an erosion of the dilation) and the opening (a dilation of
// the erosion) of `in` along a segment across the rows, as acrossExtreme
// gives them one after the other, handed over row by row in order: a row
// needs no other row, so neither the dilation nor the erosion is kept.
void acrossClosings(const cv::Mat &in, const cv::Range &rows, int side, std::vector<uchar> &scratch,
                    const ExtremeRows &row);

} // namespace vx
