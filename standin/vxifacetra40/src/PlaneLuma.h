#pragma once

#include "LargeBuffer.h"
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

// The luminance of three CV_32F colour planes.
inline cv::Mat planeLuma(const std::vector<cv::Mat> &planes)
{
    cv::Mat luma = largeMat(planes[0].rows, planes[0].cols, CV_32F);
    cv::parallel_for_(cv::Range(0, luma.rows), [&](const cv::Range &rows) {
        cv::Mat part = luma.rowRange(rows.start, rows.end);
        planeLuma(planes, rows, part);
    });
    return luma;
}

} // namespace vx
