#pragma once

#include <opencv2/core.hpp>

namespace vx {

class Progress;

// Full-size Gaussian blur of a float image with any number of channels, for
// small sigmas (large ones: SmoothField). sigma <= 0 or NaN copies; an
// infinite sigma gives every pixel the mean. With a progress, it reports
// between from and to and gives an empty image once asked to stop.
cv::Mat gaussianBlur(const cv::Mat &image, float sigma, Progress *progress = nullptr, double from = 0.0,
                     double to = 1.0);

} // namespace vx
