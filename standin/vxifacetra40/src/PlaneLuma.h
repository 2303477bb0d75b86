#pragma once

#include "PixelMath.h"

#include <opencv2/core.hpp>

#include <vector>

namespace vx {

// The luminance of some rows of three CV_32F colour planes, into `luma`.
inline void planeLuma(const std::vector<cv::Mat> &planes, const cv::Range &rows, cv::Mat &luma)
{
    cv::addWeighted(planes[0].rowRange(rows.start, rows.end), kLumaR, planes[1].rowRange(rows.start, rows.end), kLumaG,
                    0.0, luma);
    cv::scaleAdd(planes[2].rowRange(rows.start, rows.end), kLumaB, luma, luma);
}

} // namespace vx
