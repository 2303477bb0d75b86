#pragma once

#include "PixelMath.h"

#include <algorithm>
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

// The largest factor by which the colour of a pixel can grow around its
// luminance y before a channel leaves 0..1.
inline float chromaRoom(float y, const float *c)
{
    float room = 1e6f;
    for (int i = 0; i < 3; ++i) {
        const float d = c[i] - y;
        // Towards white the room is 1 - y, towards black y: one division
        // either way, which halves the divisions of a vectorised loop.
        const float room1 = (d > 0.0f ? 1.0f - y : y) / std::fabs(d);
        room = std::fabs(d) > 1e-6f ? std::min(room, room1) : room;
    }
    return room;
}

// A gain above 1 spares near-greys, whose faint cast it would only turn into
// a colour, and stays inside the gamut: colours grow up to just short of a
// channel's limit instead of clipping there and losing their shading.
inline float gamutGain(float gain, float y, const float *c)
{
    if (!(gain > 1.0f))
        return gain;
    const float spread = std::max({std::fabs(c[0] - y), std::fabs(c[1] - y), std::fabs(c[2] - y)});
    gain = 1.0f + (gain - 1.0f) * smoothstep(0.04f, 0.15f, spread);
    return std::min(gain, std::max(1.0f, 0.97f * chromaRoom(y, c)));
}

// Values past 0..1 bend smoothly into it over the last tenth at either end,
// so a contrast stretch keeps some shading in the lights and the darks.
inline float softLimits(float v)
{
    constexpr float k = 0.1f;
    if (v > 1.0f - k)
        return 1.0f - k + k * (1.0f - std::exp(-(v - (1.0f - k)) / k));
    if (v < k)
        return k - k * (1.0f - std::exp(-(k - v) / k));
    return v;
}

// Scales the colour of one pixel around its luminance (0 grey, 1 unchanged);
// a gain stops short of clipping a channel.
inline void scaleChroma(float &r, float &g, float &b, float factor)
{
    const float y = luma(r, g, b);
    const float c[3] = {r, g, b};
    factor = gamutGain(factor, y, c);
    r = y + (r - y) * factor;
    g = y + (g - y) * factor;
    b = y + (b - y) * factor;
}

} // namespace vx
