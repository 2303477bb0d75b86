#pragma once

#include <cstdint>

namespace vx {

// Rows of valueNoise, the loops that draw most of the media's noise: built
// for the wider vector units too where the processor has them (chosen when
// the engine loads), with the same values on either.

// row[i] = valueNoise(x0 + i * dx, y, cell, seed) for count pixels; x0 and
// dx whole full-resolution pixels.
void drawNoiseRow(float *row, int count, int32_t x0, int32_t dx, float y, float cell, uint32_t seed);

// target[i] += w * valueNoise(x[i] + reach * alongX[i], y + reach * alongY[i], cell, seed)
// for count pixels: one sample along a stroke through every pixel of a row.
void addNoiseAlong(float *target, int count, const float *x, const float *alongX, const float *alongY, float y,
                   float reach, float w, float cell, uint32_t seed);

} // namespace vx
