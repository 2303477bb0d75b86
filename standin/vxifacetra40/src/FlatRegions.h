#pragma once

#include "Progress.h"

#include <opencv2/core.hpp>

namespace vx {

// Cuts a smoothed RGB float image (0..1) into regions of one colour level
// (levels `step` apart in luma and chroma), joins regions smaller than
// minArea pixels to their nearest large neighbour and paints every region
// in its mean colour. Empty when the progress callback asked to stop.
cv::Mat flattenRegions(const cv::Mat &smoothed, float step, float minArea, Progress &progress, double from,
                       double to);

} // namespace vx
