#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

// What the benchmarks time with and on.
namespace BenchTiming {

// The middle value of `values` (the upper one of an even count); -1 when
// there is none.
double median(std::vector<double> values);

// The median wall time in milliseconds of `runs` runs of `work`, after one
// run that warms caches and pools; `work` hears the run's number (0 for the
// warm-up too).
double medianMs(const std::function<void(int)> &work, int runs);
double medianMs(const std::function<void()> &work, int runs);

// The photograph at `path` scaled to width x height (bicubic); empty, with
// the reason on the standard error stream, when it cannot be read.
cv::Mat photo(const char *path, int width = 4000, int height = 3000);

} // namespace BenchTiming
