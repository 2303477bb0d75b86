#pragma once

#include <opencv2/core.hpp>

namespace vx {

// The image shrunk to `size` by averaging the whole source pixels each
// target pixel covers, as CV_32F with the source's channels, times scale.
// Sources: CV_8U, CV_16U or CV_32F with any number of channels.
// cv::resize's area mode runs on one core for many factors and takes
// several times longer on a 12 MP image; this runs on all cores.
cv::Mat reduceByArea(const cv::Mat &source, cv::Size size, double scale = 1.0);

} // namespace vx
