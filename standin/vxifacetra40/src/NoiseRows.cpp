/*
 * Writes or accumulates one row of noise, choosing once per row between smooth noise for cells
 * above one pixel and white noise per whole pixel otherwise.
 */
#include "NoiseRows.h"

#include "ValueNoise.h"

namespace vx {

// Columns are stepped in whole numbers and then converted, so no rounding error builds up along
// the row: x0 = 10 and dx = 4 put i = 3 at 22.
__attribute__((target_clones("avx2", "default")))
void drawNoiseRow(float *row, int count, int32_t x0, int32_t dx, float y, float cell, uint32_t seed)
{
    // One loop per kind of noise: a branch inside would keep the loop off the vector units.
    if (cell > 1.0f)
        for (int i = 0; i < count; ++i)
            row[i] = smoothNoise(float(x0 + i * dx), y, cell, seed);
    else
        for (int i = 0; i < count; ++i)
            row[i] = whiteNoise(floorToInt(float(x0 + i * dx)), floorToInt(y), seed);
}

// Target must already hold values; repeated calls with different reach sum weighted samples along
// the stroke.
__attribute__((target_clones("avx2", "default")))
void addNoiseAlong(float *target, int count, const float *x, const float *alongX, const float *alongY, float y,
                   float reach, float w, float cell, uint32_t seed)
{
    // With x = 10, reach = -3 and alongX = 0.5 the sample falls at 8.5: smooth noise takes that
    // position as it is, white noise takes pixel 8.
    if (cell > 1.0f)
        for (int i = 0; i < count; ++i)
            target[i] += w * smoothNoise(x[i] + reach * alongX[i], y + reach * alongY[i], cell, seed);
    else
        for (int i = 0; i < count; ++i)
            target[i] += w * whiteNoise(floorToInt(x[i] + reach * alongX[i]), floorToInt(y + reach * alongY[i]), seed);
}

} // namespace vx
