#include "QuietLuma.h"

#include "StepRunner.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace vx {

QuietLuma::QuietLuma(const VXPImage &image, float sigma, float suppression)
    : m_image(image), m_sigma(sigma), m_suppression(suppression),
      // Half the kernel that cv::GaussianBlur picks for float images, and a row to spare.
      m_reach((cvRound(sigma * 8.0f + 1.0f) | 1) / 2 + 1)
{
}

void QuietLuma::rows(int first, int last, cv::Mat &target) const
{
    const int top = std::max(first - m_reach, 0), bottom = std::min(last + m_reach, m_image.height);
    cv::Mat luma(bottom - top, m_image.width, CV_32F);
    std::vector<float> scratch;
    for (int y = top; y < bottom; ++y)
        loadLumaRow(m_image, y, luma.ptr<float>(y - top), scratch);
    // The band's rows as a view: the blur takes the rows around them from
    // the luminance and reflects only at the image's own edges.
    const cv::Mat own = luma.rowRange(first - top, last - top);
    cv::GaussianBlur(own, target, cv::Size(), m_sigma, m_sigma, cv::BORDER_REFLECT);
    cv::addWeighted(own, 1.0 - m_suppression, target, m_suppression, 0.0, target);
}

RowBands QuietLuma::bands() const
{
    return [this](int first, int last, cv::Mat &target) { rows(first, last, target); };
}

} // namespace vx
