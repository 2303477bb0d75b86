#pragma once

#include <cmath>
#include <cstdint>

namespace vx {

// Noise as a pure function of full-resolution pixel coordinates, so that a
// region or a decimated preview draws exactly the samples of the full result.

inline uint32_t hashCoords(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// std::floor for coordinates well inside the int range, written so that
// loops over a row of pixels run on the vector units.
inline int32_t floorToInt(float v)
{
    const int32_t truncated = int32_t(v);
    return truncated - int32_t(float(truncated) > v);
}

// Uniform in [-1, 1).
inline float whiteNoise(int32_t x, int32_t y, uint32_t seed)
{
    return float(hashCoords(x, y, seed) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Uniform in [0, 1).
inline float unitNoise(int32_t x, int32_t y, uint32_t seed)
{
    return float(hashCoords(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// valueNoise for a cell of more than one pixel.
inline float smoothNoise(float x, float y, float cell, uint32_t seed)
{
    const float u = x / cell;
    const float v = y / cell;
    const int32_t ix = floorToInt(u);
    const int32_t iy = floorToInt(v);
    const float fu = float(ix);
    const float fv = float(iy);
    float tx = u - fu;
    float ty = v - fv;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float n00 = whiteNoise(ix, iy, seed);
    const float n10 = whiteNoise(ix + 1, iy, seed);
    const float n01 = whiteNoise(ix, iy + 1, seed);
    const float n11 = whiteNoise(ix + 1, iy + 1, seed);
    const float top = n00 + (n10 - n00) * tx;
    const float bottom = n01 + (n11 - n01) * tx;
    return top + (bottom - top) * ty;
}

// Smooth noise in [-1, 1] with features about cell pixels apart; a cell of
// one pixel or less is white noise per pixel.
inline float valueNoise(float x, float y, float cell, uint32_t seed)
{
    if (!(cell > 1.0f))
        return whiteNoise(floorToInt(x), floorToInt(y), seed);
    return smoothNoise(x, y, cell, seed);
}

} // namespace vx
