#pragma once

#include <vxifacetra40.h>

#include <opencv2/core.hpp>

#include <vector>

// The second picture and the mask a blending step takes, made to match its
// input: the input's negative at the same place, and a left-to-right ramp
// over the full picture (the engine samples masks at full-resolution pixels,
// so a region sees the same ramp as the whole). A spoilt input gets the input
// itself as second picture and no mask, so the step meets it and refuses it.
class BlendPartner {
public:
    explicit BlendPartner(const VXPImage *in);
    BlendPartner(const BlendPartner &) = delete;
    BlendPartner &operator=(const BlendPartner &) = delete;

    // Where the input was spoilt, the input itself.
    VXPImage *second(VXPImage *in) { return m_planes.empty() ? in : &m_second; }
    VXPImage *mask() { return m_planes.empty() ? nullptr : &m_mask; }

private:
    std::vector<cv::Mat> m_planes;
    cv::Mat m_maskPlane;
    VXPImage m_second{};
    VXPImage m_mask{};
};
