#pragma once

#include "PixelMath.h"

#include <cmath>

namespace vx {

// Brightness and contrast as one curve on values 0..1. Brightness -1..1
// bends the tones by a gamma that keeps black and white (+1 lifts mid-grey to
// about 0.7); contrast -1..1 scales around mid-grey (-1 flattens to grey, +1
// doubles). 0 and 0 leave the values exactly; NaN counts as 0.
class ToneCurve {
public:
    ToneCurve(float brightness, float contrast)
        : m_gamma(std::exp2(-std::clamp(finiteOr(brightness, 0.0f), -3.0f, 3.0f))),
          m_slope(1.0f + std::clamp(finiteOr(contrast, 0.0f), -1.0f, 3.0f))
    {
    }

    float operator()(float v) const
    {
        if (m_gamma != 1.0f)
            v = std::pow(std::max(v, 0.0f), m_gamma);
        return m_slope == 1.0f ? v : contrasted(v);
    }

    // Without a brightness bend the curve is the contrast line alone.
    bool bends() const { return m_gamma != 1.0f; }
    float contrasted(float v) const { return 0.5f + (v - 0.5f) * m_slope; }

private:
    float m_gamma;
    float m_slope;
};

// Scales the colour of one pixel around its luminance (0 grey, 1 unchanged).
inline void scaleChroma(float &r, float &g, float &b, float factor)
{
    const float y = luma(r, g, b);
    r = y + (r - y) * factor;
    g = y + (g - y) * factor;
    b = y + (b - y) * factor;
}

} // namespace vx
