#pragma once

#include "LargeBuffer.h"
#include "PixelMath.h"

#include <opencv2/core.hpp>

#include <vector>

namespace vx {

// The luminance of three CV_32F colour planes.
inline cv::Mat planeLuma(const std::vector<cv::Mat> &planes)
{
    cv::Mat luma = largeMat(planes[0].rows, planes[0].cols, CV_32F);
    cv::addWeighted(planes[0], kLumaR, planes[1], kLumaG, 0.0, luma);
    cv::scaleAdd(planes[2], kLumaB, luma, luma);
    return luma;
}

} // namespace vx
