#pragma once

#include "RegionMap.h"
#include "SpeckRemoval.h"

#include <opencv2/core.hpp>

#include <vector>

namespace vx {

// Adds `amount` times the luminance detail at the scale `sigma` (pixels) to
// the three CV_32F planes, leaving alone detail within `noiseFactor` times
// the picture's noise and, in a JPEG picture, the steps of its 8 x 8 blocks;
// the result stays within the local range of the luminance (no halos) and
// every channel gets the same change (no colour fringes). Returns false when
// progress asked to stop.
bool sharpenDetail(std::vector<cv::Mat> &planes, float sigma, float amount, float noiseFactor, const ImagePlace &place,
                   const WorkProgress &progress);

} // namespace vx
