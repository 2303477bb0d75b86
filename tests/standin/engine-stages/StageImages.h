#pragma once

#include "PhotoRecord.h"

#include <opencv2/core.hpp>

#include <string>

// Test photographs and measures of the main stage's pictures.
namespace stageimages {

cv::Mat photo(const std::string &name);

// The record's three planes as one 8-bit RGB picture (16-bit scaled down).
cv::Mat rgbOf(const VXPImage &record);

int distinctColours(const cv::Mat &rgb);
// Mean absolute difference of each pixel to the mean of its 3 x 3 neighbourhood.
double localVariation(const cv::Mat &rgb);
// Share of pixels whose luma lies in [lo, hi].
double shareOfLuma(const cv::Mat &rgb, int lo, int hi);
double meanAbsDifference(const cv::Mat &a, const cv::Mat &b);

} // namespace stageimages
