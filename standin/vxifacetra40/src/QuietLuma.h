#pragma once

#include "AreaReduce.h"
#include "vxrecords.h"

#include <opencv2/core.hpp>

#include <vector>

namespace vx {

// The luminance 0..1 of a record's planes with part of its noise taken out
// by a small Gaussian blur, made band by band: a band reads the luminance of
// its own rows and of the few rows the blur reaches beyond them, so no
// whole-image layer is held. The rows equal those of the whole image blurred
// at once.
class QuietLuma {
public:
    // sigma: the blur in pixels; suppression 0..1: the blurred share.
    QuietLuma(const VXPImage &image, float sigma, float suppression);

    // Rows first..last-1 into target (last - first rows, CV_32F).
    void rows(int first, int last, cv::Mat &target) const;
    RowBands bands() const;

private:
    const VXPImage &m_image;
    float m_sigma;
    float m_suppression;
    int m_reach;
};

} // namespace vx
