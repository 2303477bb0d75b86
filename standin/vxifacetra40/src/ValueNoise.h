#pragma once

#include <cmath>
#include <cstdint>

namespace vx {

// Noise as a pure function of full-resolution pixel coordinates, so that a
// region or a decimated preview draws exactly the samples of the full result.

// The hash's three coordinates scaled, then mixed: a neighbour's scaled
// coordinate is one addition away, which saves multiplications in the
// smooth noise's four corners.
constexpr uint32_t kHashX = 0x8da6b343u;
constexpr uint32_t kHashY = 0xd8163841u;
constexpr uint32_t kHashSeed = 0xcb1ab31fu;

inline uint32_t mixHash(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

inline uint32_t hashCoords(int32_t x, int32_t y, uint32_t seed)
{
    return mixHash(uint32_t(x) * kHashX ^ uint32_t(y) * kHashY ^ seed * kHashSeed);
}

// std::floor for coordinates well inside the int range, written so that
// loops over a row of pixels run on the vector units.
inline int32_t floorToInt(float v)
{
    const int32_t truncated = int32_t(v);
    return truncated - int32_t(float(truncated) > v);
}

// A hash as a value uniform in [-1, 1).
inline float signedUnit(uint32_t hash)
{
    return float(hash >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Uniform in [-1, 1).
inline float whiteNoise(int32_t x, int32_t y, uint32_t seed)
{
    return signedUnit(hashCoords(x, y, seed));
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
    const uint32_t west = uint32_t(ix) * kHashX, east = west + kHashX;
    const uint32_t north = uint32_t(iy) * kHashY, south = north + kHashY, scaledSeed = seed * kHashSeed;
    const float n00 = signedUnit(mixHash(west ^ north ^ scaledSeed));
    const float n10 = signedUnit(mixHash(east ^ north ^ scaledSeed));
    const float n01 = signedUnit(mixHash(west ^ south ^ scaledSeed));
    const float n11 = signedUnit(mixHash(east ^ south ^ scaledSeed));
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
