#pragma once

#include "Progress.h"
#include "RegionMap.h"

#include <opencv2/core.hpp>

#include <cstdint>

namespace vx {

// The direction along the picture's shapes at every pixel, from the
// structure tensor of its luminance smoothed over `scale` pixels: CV_32FC2
// unit vectors (cos, sin) along edges. Where the structure is weak the
// direction turns towards `restingAngle` (radians), the way a hand strokes
// an empty area.
cv::Mat structureFlow(const cv::Mat &luma, float scale, float restingAngle, Progress &progress, double from,
                      double to);

// Averages `image` (CV_32FC3) along the flow over
// `length` pixels centred on each pixel, weighting the middle most: a brush
// or chalk stroke through every pixel. Empty once asked to stop.
cv::Mat smearAlongFlow(const cv::Mat &image, const cv::Mat &flow, float length, Progress &progress,
                       double from, double to);

// Noise drawn along the flow: at every pixel the average of smooth noise
// (features `cell` full-resolution pixels apart, white below one pixel)
// over `length` full-resolution pixels along the flow, the noise read at
// full-resolution coordinates so that a region or a decimated preview draws
// the strokes of the full picture; noise whose features are many pixels
// apart is drawn on a coarser grid and enlarged smoothly. Mean 0 and
// deviation 1. Empty once asked to stop.
cv::Mat noiseAlongFlow(const cv::Mat &flow, const ImagePlace &place, float cell, float length, uint32_t seed,
                       Progress &progress, double from, double to);

// noiseAlongFlow's white grain (a cell of one pixel) along one straight
// direction (a unit vector) over the whole picture.
cv::Mat grainAlongLine(cv::Vec2f direction, const ImagePlace &place, cv::Size size, float length, uint32_t seed,
                       Progress &progress, double from, double to);

} // namespace vx
