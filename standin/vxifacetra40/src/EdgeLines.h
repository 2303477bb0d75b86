#pragma once

#include "Progress.h"

#include <opencv2/core.hpp>

namespace vx {

struct FacetraSettings;

// Ink amount (0..1) of the lines drawn along the edges of a luma image
// (float, 0..1): difference-of-Gaussians lines on the dark side of each
// edge, weak edges and short pieces dropped, then fattened. `scale` maps the
// settings' pixel sizes onto the luma image (1 / its reduction). Empty when
// the progress callback asked to stop; progress runs from `from` to `to`.
cv::Mat edgeLines(const cv::Mat &luma, const FacetraSettings &settings, float scale, Progress &progress,
                  double from, double to);

} // namespace vx
