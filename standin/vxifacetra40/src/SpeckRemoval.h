#pragma once

#include "WorkProgress.h"

#include <opencv2/core.hpp>

#include <utility>
#include <vector>

namespace vx {

// Finds small isolated blobs, darker or lighter than their surroundings, of
// at most `side` pixels across and at least `contrast` (0..1) apart from what
// surrounds them, and fills them from their surroundings. planes: the three
// colour planes, CV_32F 0..1, changed in place. Returns false when progress
// asked to stop.
bool removeSpecks(std::vector<cv::Mat> &planes, float side, float contrast, const WorkProgress &progress);

// The pixels the speck removal changes, by row * width + column, and their
// colours (0..1); each pixel once, in the order of their places.
using SpeckFill = std::pair<long long, cv::Vec3f>;
using SpeckFills = std::vector<SpeckFill>;

// As removeSpecks, but leaves the picture alone and records the filled
// pixels: source holds three planes of any depth, `scale` takes them to 0..1.
// Far less memory than a float copy of the picture where few pixels change.
bool findSpecks(const std::vector<cv::Mat> &source, double scale, float side, float contrast,
                const WorkProgress &progress, SpeckFills &fills);

} // namespace vx
