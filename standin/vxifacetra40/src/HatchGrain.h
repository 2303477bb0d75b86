#pragma once

#include "RegionMap.h"
#include "StructureFlow.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

namespace vx {

// White noise averaged along straight hatching lines, read at
// full-resolution coordinates, a chunk of rows at a time: the paper's grain
// drawn along the strokes. Mean 0 and deviation 1 by the noise's own figures
// rather than the picture's, so that no full-size field is needed and a
// region or a decimated preview draws the grain of the full picture.
class HatchGrain {
public:
    // direction: a unit vector; length: full-resolution pixels; width: the
    // region's columns.
    HatchGrain(cv::Vec2f direction, float length, uint32_t seed, const ImagePlace &place, int width);

    // Makes ready to draw the grain of rows y0..y1 of the region, piece by
    // piece (drawPiece), on any cores at once.
    void prepare(int y0, int y1);
    int pieces() const;
    // A strip of columns narrow enough that the noise its samples read stays
    // in the nearest cache from one row to the next.
    void drawPiece(int piece);

    // Row y of the drawn rows (the region's width).
    const float *row(int y) const;

private:
    static constexpr int kPiece = 256; // columns

    // count pixels of a row from the noise at its samples.
    void sum(const float *const *sources, float *target, int count) const;

    std::vector<LineSample> m_samples;
    uint32_t m_seed;
    ImagePlace m_place;
    int m_width;
    int m_reachX = 0;
    int m_reachY = 0;
    int m_first = 0; // the prepared rows
    int m_last = 0;
    int m_top = 0;       // full-resolution row of the noise's first row
    int m_noiseRows = 0; // of each piece
    // The samples' weights over the average's deviation, and its mean
    // undone: the grain standardised as it is summed.
    std::vector<float> m_weights;
    float m_shift = 0;
    cv::Mat m_noise; // each piece's rows of noise one after the other
    cv::Mat m_grain;
};

} // namespace vx
