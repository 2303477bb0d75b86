#pragma once

#include <opencv2/core.hpp>

namespace vx {

struct FacetraSettings;

// The detail to add back onto flat regions: the luma (float, 0..1) minus its
// smoothing at the detail size, with weak and small parts dropped, shaped by
// the detail curve and scaled by the detail amount. `scale` maps the
// settings' pixel sizes onto the luma image.
cv::Mat detailLayer(const cv::Mat &luma, const FacetraSettings &settings, float scale);

} // namespace vx
