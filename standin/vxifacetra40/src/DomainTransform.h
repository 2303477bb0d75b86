#pragma once

#include "Progress.h"

#include <opencv2/core.hpp>

namespace vx {

// Edge-preserving smoothing of a float image with any number of channels by
// the recursive domain-transform filter: linear time in the pixels whatever
// the spatial scale. Edges are taken from guide (a float image of the same
// size) or, when guide is empty, from the image itself. Returns false when
// the progress callback asked to stop; progress runs from `from` to `to`.
bool domainTransform(cv::Mat &image, const cv::Mat &guide, float sigmaSpatial, float sigmaRange,
                     int iterations, Progress &progress, double from, double to);

} // namespace vx
