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

    // Draws, on all cores, the noise that rows y0..y1 of the region reach.
    void prepare(int y0, int y1);

    // Row y of the prepared rows into target (the region's width).
    void row(int y, float *target) const;

private:
    std::vector<LineSample> m_samples;
    uint32_t m_seed;
    ImagePlace m_place;
    int m_width;
    int m_reachX = 0;
    int m_reachY = 0;
    int m_top = 0;     // full-resolution row of the noise's first row
    // The samples' weights over the average's deviation, and its mean
    // undone: the grain standardised as it is summed.
    std::vector<float> m_weights;
    float m_shift = 0;
    cv::Mat m_buffer;
    cv::Mat m_noise; // the prepared rows of m_buffer
};

} // namespace vx
