/*
 * Times a piece of work by the steady clock and reduces the runs to their median, which a single
 * slow run hardly moves; it also loads the picture to work on. The overload without a run number
 * wraps its work and hands over to the numbered one, so both warm up and measure alike.
 */
#include "BenchTiming.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <utility>
#include <vector>

namespace BenchTiming {

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    // Four values give index 2, the third smallest; five give the same index, their true middle.
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double medianMs(const std::function<void(int)> &work, int runs)
{
    work(0);
    std::vector<double> times;
    // With runs at 0 the warm-up has still run, and median returns -1.
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work(i);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return median(std::move(times));
}

double medianMs(const std::function<void()> &work, int runs)
{
    return medianMs([&work](int) { work(); }, runs);
}

cv::Mat photo(const char *path, int width, int height)
{
    cv::Mat read = cv::imread(path, cv::IMREAD_COLOR);
    if (read.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return read;
    }
    cv::Mat scaled;
    cv::resize(read, scaled, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);
    return scaled;
}

} // namespace BenchTiming
