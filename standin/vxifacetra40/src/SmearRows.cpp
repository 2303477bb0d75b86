#include "SmearRows.h"

#include <cstring>

namespace vx {
namespace {

// Four floats, of which the smear uses the first three (one pixel's colour).
typedef float Colour __attribute__((vector_size(16)));
typedef int Lanes __attribute__((vector_size(16)));

// A short run of pixels at a time, so that its sums and the places of a few
// samples stay in the nearest cache while those samples are added.
constexpr int kRun = 128;
// Samples whose places are found before they are read and added: each
// pixel's sum then stays in a register over all of them.
constexpr int kSamplesAtOnce = 8;

inline Colour loadColour(const float *at)
{
    Colour c;
    std::memcpy(&c, at, sizeof c);
    return c;
}

} // namespace

// Limits as plain values throughout: std::clamp's and std::min's references
// keep the loop off the vector units. A few samples at a time first find
// their places for the whole run (a loop the vector units take), then every
// pixel reads its four neighbours of each as whole colours rather than one
// channel at a time, adding the samples in the order of k.
__attribute__((target_clones("avx2", "default")))
void smearRow(float *target, int count, SmearSource source, float y, const float *alongX, const float *alongY,
              const float *weights, int half)
{
    const int width = source.width, height = source.height, rowFloats = source.rowFloats, firstRow = source.firstRow;
    const int lastX = width - 2, lastY = height - 2;
    const float right = float(width - 1), bottom = float(height - 1);
    const float *__restrict data = source.data;
    alignas(64) int place[kSamplesAtOnce][kRun];
    alignas(64) float across[kSamplesAtOnce][kRun], down[kSamplesAtOnce][kRun];
    alignas(64) Colour sums[kRun];
    for (int first = 0; first < count; first += kRun) {
        const int n = count - first < kRun ? count - first : kRun;
        for (int i = 0; i < n; ++i)
            sums[i] = Colour{0.0f, 0.0f, 0.0f, 0.0f};
        for (int k0 = -half; k0 <= half; k0 += kSamplesAtOnce) {
            const int samples = half - k0 + 1 < kSamplesAtOnce ? half - k0 + 1 : kSamplesAtOnce;
            for (int j = 0; j < samples; ++j) {
                const float k = float(k0 + j);
                const float *__restrict ax = alongX + first, *__restrict ay = alongY + first;
                int *__restrict at = place[j];
                float *__restrict fx = across[j], *__restrict fy = down[j];
                for (int i = 0; i < n; ++i) {
                    const float sx = float(first + i) + k * ax[i], sy = y + k * ay[i];
                    const float px = sx < 0.0f ? 0.0f : (right < sx ? right : sx);
                    const float py = sy < 0.0f ? 0.0f : (bottom < sy ? bottom : sy);
                    const int tx = int(px), ty = int(py);
                    const int ix = tx < lastX ? tx : lastX, iy = ty < lastY ? ty : lastY;
                    fx[i] = px - float(ix);
                    fy[i] = py - float(iy);
                    at[i] = (iy - firstRow) * rowFloats + ix * 3;
                }
            }
            const float *w = weights + (k0 + half);
            for (int i = 0; i < n; ++i) {
                Colour sum = sums[i];
                for (int j = 0; j < samples; ++j) {
                    const float *upper = data + place[j][i], *lower = upper + rowFloats;
                    // The right-hand neighbour's colour moved to the first three lanes.
                    const Colour upperLeft = loadColour(upper), lowerLeft = loadColour(lower);
                    const Colour upperRight = __builtin_shuffle(loadColour(upper + 2), Lanes{1, 2, 3, 3});
                    const Colour lowerRight = __builtin_shuffle(loadColour(lower + 2), Lanes{1, 2, 3, 3});
                    const Colour top = upperLeft + (upperRight - upperLeft) * across[j][i];
                    const Colour bottomRow = lowerLeft + (lowerRight - lowerLeft) * across[j][i];
                    sum += w[j] * (top + (bottomRow - top) * down[j][i]);
                }
                sums[i] = sum;
            }
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c)
                target[3 * (first + i) + c] = sums[i][c];
    }
}

} // namespace vx
