#include "GaussianBlur.h"
#include "LargeBuffer.h"
#include "Progress.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {
// Short strips: the progress reports split the strips into some 25 groups,
// and each group must still keep every core busy.
constexpr int kStripRows = 16;
} // namespace

cv::Mat gaussianBlur(const cv::Mat &image, float sigma, Progress *progress, double from, double to)
{
    cv::Mat result;
    if (std::isnan(sigma) || sigma <= 0.0f) {
        image.copyTo(result);
        return result;
    }
    if (std::isinf(sigma))
        return cv::Mat(image.size(), image.type(), cv::mean(image));
    result = largeMat(image.rows, image.cols, image.type());
    // Strips in parallel: a strip of a larger image takes its border rows
    // from its neighbours, so the strips join without seams.
    const int strips = (image.rows + kStripRows - 1) / kStripRows;
    auto blurStrips = [&](int first, int last) {
        for (int s = first; s < last; ++s) {
            const cv::Rect strip(0, s * kStripRows, image.cols, std::min(kStripRows, image.rows - s * kStripRows));
            cv::Mat target = result(strip);
            cv::GaussianBlur(image(strip), target, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
        }
    };
    if (!progress) {
        cv::parallel_for_(cv::Range(0, strips), [&](const cv::Range &r) { blurStrips(r.start, r.end); });
        return result;
    }
    return parallelRows(strips, *progress, from, to, blurStrips) ? result : cv::Mat();
}

} // namespace vx
