#pragma once

#include "Progress.h"
#include "vxrecords.h"

#include <opencv2/core.hpp>

namespace vx {

struct FacetraSettings;

// What the main stage worked out at reduced size. guide and colour share one
// size; ink and detail may each have another. Empty ink or detail means none.
struct FacetraLayers {
    cv::Mat guide;  // the input reduced (RGB float)
    cv::Mat colour; // region colours (RGB float)
    cv::Mat ink;    // line ink 0..1
    cv::Mat detail; // detail to add, in 0..1 units
};

// Writes the full-size result into out (already of in's size): region colours
// enlarged along the input's own edges, detail added, lines drawn over the
// regions or over paper. False when the progress callback asked to stop.
bool composeFacetra(const VXPImage &in, VXPImage &out, const FacetraLayers &layers,
                    const FacetraSettings &settings, Progress &progress, double from, double to);

} // namespace vx
