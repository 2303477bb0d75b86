#pragma once

#include "AreaReduce.h"
#include "Progress.h"
#include "RegionMap.h"
#include "vxsteps.h"
#include "SmearRows.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace vx {

// Where each of `to` samples reads among `from` when enlarging as
// cv::resize's linear mode does: two neighbours and the second one's weight.
struct LinearTaps {
    LinearTaps(int from, int to);
    // With the samples `scale` of `from`'s pixels apart.
    LinearTaps(int from, int to, double scale);
    std::vector<int> first, second;
    std::vector<float> weight;
};

// The direction along the picture's shapes, from the structure tensor of its
// luminance smoothed over `scale` pixels: unit vectors (cos, sin) along
// edges. Where the structure is weak the direction turns towards
// `restingAngle` (radians), the way a hand strokes an empty area. The
// smoothed tensor is kept on a reduced grid and a row of directions is
// worked out when it is read: no picture-sized field to fill and read back.
class StructureFlow {
public:
    // Where the rows of a grid over the picture (cv::resize's pixel centres;
    // the picture's own size for its pixels) read the tensor.
    struct Grid {
        LinearTaps columns, rows;
    };

    // Empty once asked to stop.
    StructureFlow(const cv::Mat &luma, float scale, float restingAngle, Progress &progress, double from, double to);
    // The same from a luminance of `size` made band by band and reduced as
    // it is made: no picture-sized luminance is ever held.
    StructureFlow(cv::Size size, const RowBands &luma, float scale, float restingAngle, Progress &progress,
                  double from, double to);

    bool empty() const { return m_tensor.empty(); }
    // The picture's size.
    cv::Size size() const { return m_size; }
    void release() { m_tensor.release(); }

    // Two rows worked out once and kept from one of a grid's rows to the
    // next, which the next may share: here the tensor's rows enlarged across
    // a grid (jxx, jxy and jyy of the grid's width each).
    struct HeldRows {
        std::vector<float> terms; // the two rows
        int held[2] = {-1, -1};   // which rows they are
    };

    Grid grid(cv::Size size) const;
    // Row y of the grid: the directions times length, x parts into alongX
    // and y parts into alongY; terms holds three times the grid's width.
    // Rows read in order, each band's from the same `across`, enlarge each
    // of the tensor's rows once.
    void row(const Grid &grid, int y, float length, float *alongX, float *alongY, float *terms,
             HeldRows &across) const;

private:
    // How much the luminance is reduced before the tensor is worked out.
    static int reductionFor(cv::Size size, float scale);
    // The smoothed tensor from the luminance reduced by `reduction`.
    void smoothTensor(const cv::Mat &reduced, int reduction, float scale, Progress &progress, double from,
                      double to);
    // The terms of the tensor's row r enlarged across the grid, from across
    // or worked out into its slot that does not hold row `kept`.
    const float *enlarged(const Grid &grid, int r, int kept, HeldRows &across) const;

    cv::Mat m_tensor; // CV_32FC3 jxx, jxy, jyy, smoothed, reduced
    cv::Size m_size;
    float m_restX, m_restY;
};

// The painting's rows that a band of rows reads while it is smeared, as
// floats: the smear holds them a band at a time, never the whole picture.
struct SmearWindow {
    cv::Mat floats; // uninitialised: every float is written before it is read
    std::vector<float> plane; // planes of rows on their way into floats
    SmearSource source{};
    StructureFlow::HeldRows across;
    // A smear on a coarser grid: two of its rows smeared.
    StructureFlow::HeldRows smeared;
};

// Averages the painting (the flow's size) along the flow over `length`
// pixels centred on each pixel, weighting the middle most: a brush or chalk
// stroke through every pixel, a row at a time, so that a medium can lay its
// texture over each row as it is smeared instead of keeping a smeared
// picture. The painting is read from the step's image: a step that writes
// over its painting hands over a copy. At most `mostHalfSamples` samples on each side of a stroke's
// middle, further apart on longer strokes: the smear is the media's costliest
// loop, and once the samples lie pixels apart more of them change little that
// the eye sees at 1:1. With a `reduction` of 2 (the largest) the painting
// is smeared on a grid half as fine each way and each row enlarged: for
// strokes many pixels wide, whose colours change little from one pixel to
// the next. The painting and the flow must outlive it.
class FlowSmear {
public:
    FlowSmear(const VXPImage &painting, const StructureFlow &flow, float length,
              int mostHalfSamples = 6, int reduction = 1);
    // Scratch for row(): five times the picture's width.
    size_t scratchFloats() const { return 5 * size_t(m_painting.width); }
    // Runs body(y0, y1) over every row on all cores, in bands tall enough
    // that the rows a band's strokes reach above and below it add little to
    // the rows it holds. Progress as parallelPieces; false once asked to stop.
    bool forBands(Progress &progress, double from, double to, const std::function<void(int, int)> &body) const;
    // Reads the painting's rows that rows y0..y1 reach into window.
    void hold(int y0, int y1, SmearWindow &window) const;
    // Row y (among those the window was filled for) smeared into target
    // (three floats a pixel).
    void row(int y, SmearWindow &window, float *target, float *scratch) const;

private:
    // Row s of the grid smeared into target.
    void smearGridRow(int s, SmearWindow &window, float *target, float *scratch) const;
    // Row s of the coarser grid smeared, from window.smeared or worked out
    // into its slot that does not hold row `kept`.
    const float *smearedRow(int s, int kept, SmearWindow &window, float *scratch) const;

    const VXPImage &m_painting;
    const StructureFlow &m_flow;
    int m_reduction;
    cv::Size m_size; // the grid the painting is smeared on
    StructureFlow::Grid m_grid;
    StructureFlow::Grid m_enlarging; // from the grid to the painting's pixels
    int m_half;
    float m_step;
    std::vector<float> m_weights;
    // Rows a stroke reaches above and below its middle, and a little more.
    int m_reach;
};

// Noise drawn along the flow: at every pixel the average of smooth noise
// (features `cell` full-resolution pixels apart, white below one pixel)
// over `length` full-resolution pixels along the flow, the noise read at
// full-resolution coordinates so that a region or a decimated preview draws
// the strokes of the full picture; noise whose features are many pixels
// apart is drawn on a coarser grid and enlarged smoothly. Mean 0 and
// deviation 1. Drawn into `spare` when the caller has a CV_32F buffer of the
// flow's size it no longer needs (a fresh one costs the zeroing of its
// pages), else into a buffer of its own. Empty once asked to stop.
cv::Mat noiseAlongFlow(const StructureFlow &flow, const ImagePlace &place, float cell, float length, uint32_t seed,
                       Progress &progress, double from, double to, cv::Mat spare = cv::Mat());

// noiseAlongFlow's noise for a medium that reads it a band of rows at a
// time: kept on its coarser grid, whose pixels lie a whole number of the
// picture's pixels apart, and enlarged a band at a time, so that no
// picture-sized buffer is filled to be read once.
class CoarseFlowNoise {
public:
    // Empty once asked to stop.
    CoarseFlowNoise(const StructureFlow &flow, const ImagePlace &place, float cell, float length, uint32_t seed,
                    Progress &progress, double from, double to);
    bool empty() const { return m_grid.empty(); }
    // Rows y0..y1 of the noise at the flow's size: rows of the grid itself
    // where it is not coarser, else enlarged into scratch.
    cv::Mat rows(int y0, int y1, cv::Mat &scratch) const;

private:
    cv::Mat m_grid;
    int m_reduction;
    cv::Size m_size;
};

// One of noiseAlongFlow's samples along a stroke that runs straight: its
// whole-pixel offset from the stroke's middle and its weight.
struct LineSample {
    cv::Point offset;
    float weight;
};

// The samples of a straight stroke of `length` full-resolution pixels in
// one direction (a unit vector), as noiseAlongFlow takes them; the weights
// sum to 1. Samples that round to the same pixel come as one.
std::vector<LineSample> samplesAlongLine(cv::Vec2f direction, float length);

} // namespace vx
