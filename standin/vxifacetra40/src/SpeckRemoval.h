#pragma once

#include "WorkProgress.h"

#include <opencv2/core.hpp>

#include <vector>

namespace vx {

// Finds small isolated blobs, darker or lighter than their surroundings, of
// at most `side` pixels across and at least `contrast` (0..1) apart from what
// surrounds them, and fills them from their surroundings. planes: the three
// colour planes, CV_32F 0..1, changed in place. Returns false when progress
// asked to stop.
bool removeSpecks(std::vector<cv::Mat> &planes, float side, float contrast, const WorkProgress &progress);

} // namespace vx
