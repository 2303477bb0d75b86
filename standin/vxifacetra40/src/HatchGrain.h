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

    // Draws the grain of rows y0..y1 of the region, on all cores.
    void prepare(int y0, int y1);

    // Row y of the prepared rows (the region's width).
    const float *row(int y) const;

private:
    // count pixels of a row from the noise at its samples.
    void sum(const float *const *sources, float *target, int count) const;

    std::vector<LineSample> m_samples;
    uint32_t m_seed;
    ImagePlace m_place;
    int m_width;
    int m_reachX = 0;
    int m_reachY = 0;
    int m_first = 0; // the prepared rows' first
    int m_top = 0;   // full-resolution row of the noise's first row
    // The samples' weights over the average's deviation, and its mean
    // undone: the grain standardised as it is summed.
    std::vector<float> m_weights;
    float m_shift = 0;
    cv::Mat m_noise;
    cv::Mat m_grain;
};

} // namespace vx
