/*
 * Splits fine detail from a luma image by subtracting a blur, masks out what is too weak or too
 * small, then shapes and scales the rest row by row in parallel.
 */
#include "DetailLayer.h"
#include "FacetraSettings.h"
#include "GaussianBlur.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

// Detail below this counts as flat when only small pieces are to be removed.
constexpr float kVisibleDetail = 0.02f;

} // namespace

cv::Mat detailLayer(const cv::Mat &luma, const FacetraSettings &s, float scale)
{
    CV_Assert(luma.type() == CV_32F);
    const double sigma = std::max(0.5, double(s.detailSigma * scale));
    cv::Mat detail = luma - gaussianBlur(luma, float(sigma));

    const float weak = s.detailMinStrength;
    // Half the size, as a radius: a minimum size of 6 at scale 1 gives 3, hence a 7 x 7 ellipse.
    const int smallRadius = int(std::lround(0.5f * s.detailMinSize * scale));
    if (weak > 0 || smallRadius > 0) {
        // With a size limit alone, a threshold of 0 would mark every pixel and the opening would
        // find no small pieces to remove.
        cv::Mat kept = cv::abs(detail) >= std::max(weak, smallRadius > 0 ? kVisibleDetail : 0.0f);
        if (smallRadius > 0)
            cv::morphologyEx(kept, kept, cv::MORPH_OPEN,
                             cv::getStructuringElement(cv::MORPH_ELLIPSE,
                                                       cv::Size(2 * smallRadius + 1, 2 * smallRadius + 1)));
        detail.setTo(0.0f, kept == 0);
    }

    const float amount = s.detailAmount, curve = s.detailCurve;
    cv::parallel_for_(cv::Range(0, detail.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            float *d = detail.ptr<float>(y);
            for (int x = 0; x < detail.cols; ++x) {
                // The power works on the magnitude, as a negative base with a fractional exponent
                // gives NaN; copysign restores the sign.
                const float m = std::min(std::fabs(d[x]), 1.0f);
                const float shaped = curve == 1.0f ? m : std::pow(m, curve);
                d[x] = amount * std::copysign(shaped, d[x]);
            }
        }
    });
    return detail;
}

} // namespace vx
