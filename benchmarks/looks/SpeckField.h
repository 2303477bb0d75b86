#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Dust on a photograph: small dark and white specks of 2 to 4 pixels drawn
// where they stand out, and the count of those still visible in a result.
class SpeckField {
public:
    SpeckField(const cv::Mat &clean, int count, uint64_t seed);

    const cv::Mat &specked() const { return m_specked; }
    int count() const { return int(m_centres.size()); }
    // Share of specks whose centre differs by more than 25 levels in some
    // channel from the median of a ring 6 pixels out.
    double visibleShare(const cv::Mat &result) const;

private:
    cv::Mat m_specked;
    std::vector<cv::Point> m_centres;
};
