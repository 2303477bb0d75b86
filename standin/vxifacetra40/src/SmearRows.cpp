#include "SmearRows.h"

#include <cstring>

namespace vx {
namespace {

// Four floats, of which the smear uses the first three (one pixel's colour).
typedef float Colour __attribute__((vector_size(16)));
typedef int Lanes __attribute__((vector_size(16)));

// A short run of pixels at a time, so that its sums and sample places stay
// in the nearest cache while every sample of the run is added.
constexpr int kRun = 256;

inline Colour loadColour(const float *at)
{
    Colour c;
    std::memcpy(&c, at, sizeof c);
    return c;
}

} // namespace

// Limits as plain values throughout: std::clamp's and std::min's references
// keep the loop off the vector units. Each sample first finds its places for
// the whole run (a loop the vector units take), then reads every pixel's
// four neighbours as whole colours rather than one channel at a time.
__attribute__((target_clones("avx2", "default")))
void smearRow(float *target, int count, SmearSource source, float y, const float *alongX, const float *alongY,
              const float *weights, int half)
{
    const int width = source.width, height = source.height, rowFloats = source.rowFloats, firstRow = source.firstRow;
    const int lastX = width - 2, lastY = height - 2;
    const float right = float(width - 1), bottom = float(height - 1);
    const float *__restrict data = source.data;
    alignas(64) int place[kRun];
    alignas(64) float across[kRun], down[kRun];
    alignas(64) Colour sums[kRun];
    for (int first = 0; first < count; first += kRun) {
        const int n = count - first < kRun ? count - first : kRun;
        for (int i = 0; i < n; ++i)
            sums[i] = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        for (int k = -half; k <= half; ++k) {
            const float *__restrict ax = alongX + first, *__restrict ay = alongY + first;
            for (int i = 0; i < n; ++i) {
                const float sx = float(first + i) + float(k) * ax[i], sy = y + float(k) * ay[i];
                const float px = sx < 0.0f ? 0.0f : (right < sx ? right : sx);
                const float py = sy < 0.0f ? 0.0f : (bottom < sy ? bottom : sy);
                const int tx = int(px), ty = int(py);
                const int ix = tx < lastX ? tx : lastX, iy = ty < lastY ? ty : lastY;
                across[i] = px - float(ix);
                down[i] = py - float(iy);
                place[i] = (iy - firstRow) * rowFloats + ix * 3;
            }
            const float w = weights[k + half];
            for (int i = 0; i < n; ++i) {
                const float *upper = data + place[i], *lower = upper + rowFloats;
                // The right-hand neighbour's colour moved to the first three lanes.
                const Colour upperLeft = loadColour(upper), lowerLeft = loadColour(lower);
                const Colour upperRight = __builtin_shuffle(loadColour(upper + 2), Lanes{1, 2, 3, 3});
                const Colour lowerRight = __builtin_shuffle(loadColour(lower + 2), Lanes{1, 2, 3, 3});
                const Colour top = upperLeft + (upperRight - upperLeft) * across[i];
                const Colour bottomRow = lowerLeft + (lowerRight - lowerLeft) * across[i];
                sums[i] += w * (top + (bottomRow - top) * down[i]);
            }
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                target[3 * (first + i) + c] = sums[i][c];
    }
}

} // namespace vx
