#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vx {

// Rec. 709 weights: the luminance every step uses.
constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;

inline float luma(float r, float g, float b) { return kLumaR * r + kLumaG * g + kLumaB * b; }

inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Records can carry NaN or infinities (reciprocals of zero defaults); such a
// value stands for the setting's neutral value.
inline float finiteOr(float value, float neutral) { return std::isfinite(value) ? value : neutral; }

inline float smoothstep(float edge0, float edge1, float x)
{
    if (edge1 <= edge0)
        return x < edge0 ? 0.0f : 1.0f;
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// A float position as a table index 0..last, rounded down; NaN gives 0.
// Turning a float outside the integer's range into it is undefined, so the
// clamp comes before the conversion.
inline size_t clampedIndex(float at, size_t last)
{
    if (!(at > 0.0f))
        return 0;
    return at >= float(last) ? last : size_t(at);
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Hue in degrees (any value, wrapped), saturation and value 0..1.
inline void hsvToRgb(float hueDegrees, float saturation, float value, float rgb[3])
{
    float h = std::fmod(finiteOr(hueDegrees, 0.0f), 360.0f);
    if (h < 0)
        h += 360.0f;
    const float s = clamp01(finiteOr(saturation, 0.0f));
    const float v = clamp01(finiteOr(value, 0.0f));
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(h / 60.0f, 2.0f) - 1.0f));
    const float m = v - c;
    float r = 0, g = 0, b = 0;
    switch (int(h / 60.0f) % 6) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    rgb[0] = r + m;
    rgb[1] = g + m;
    rgb[2] = b + m;
}

} // namespace vx
