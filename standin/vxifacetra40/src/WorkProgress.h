#pragma once

#include <opencv2/core.hpp>

#include <functional>

namespace vx {

// Told the share of the work done, 0..1; answers false to stop.
using WorkProgress = std::function<bool(double)>;

// Runs work over [0, rows) in `bands` bands, one strip per core in each (a
// filter's reach beyond a strip is read again by its neighbour: few strips
// keep that small), with progress from `from` to `to` between bands. OpenCV's
// filters read the rows beyond a strip from the whole picture, so filtering
// strip by strip gives what one pass gives. Returns false when asked to stop.
bool inStrips(int rows, int bands, const WorkProgress &progress, double from, double to,
              const std::function<void(const cv::Range &)> &work);

} // namespace vx
