#pragma once

#include <opencv2/core.hpp>

#include <functional>

namespace vx {

// The image shrunk to `size` by averaging the whole source pixels each
// target pixel covers, as CV_32F with the source's channels, times scale.
// Sources: CV_8U, CV_16U or CV_32F with any number of channels.
// cv::resize's area mode runs on one core for many factors and takes
// several times longer on a 12 MP image; this runs on all cores.
cv::Mat reduceByArea(const cv::Mat &source, cv::Size size, double scale = 1.0);

// An image that is never held whole: fill(first, last, rows) makes its rows
// first..last-1 into rows (CV_32F with the image's channels, last - first rows).
using RowBands = std::function<void(int first, int last, cv::Mat &rows)>;

class Progress;

// As above, for an image of sourceSize and type CV_32FC(n) made band by band:
// each task makes the rows it averages and nothing more, with the same sums.
// With a progress, it reports between from and to and gives an empty image
// once asked to stop.
cv::Mat reduceByArea(cv::Size sourceSize, int type, const RowBands &fill, cv::Size size, double scale = 1.0,
                     Progress *progress = nullptr, double from = 0.0, double to = 1.0);

} // namespace vx
