#pragma once

#include <opencv2/core.hpp>

namespace vx {

struct FacetraSettings;

// Contrast, brightness and saturation (with its curve) on an RGB float image.
void applyFacetraTone(cv::Mat &rgb, const FacetraSettings &settings);

} // namespace vx
