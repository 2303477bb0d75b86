#include "FlowRows.h"

#include <cmath>

namespace vx {

// Limits as plain values: std::min's references keep the loop off the
// vector units.
__attribute__((target_clones("avx2", "default")))
void flowRow(float *__restrict alongX, float *__restrict alongY, int count, const float *__restrict jxxRow,
             const float *__restrict jxyRow, const float *__restrict jyyRow, float restX, float restY, float length)
{
    for (int x = 0; x < count; ++x) {
        const float jxx = jxxRow[x], jxy = jxyRow[x], jyy = jyyRow[x];
        const float trace = jxx + jyy;
        const float gap = std::sqrt((jxx - jyy) * (jxx - jyy) + 4.0f * jxy * jxy);
        // Coherence: 1 along a clear edge, 0 in flat or isotropic areas;
        // faint gradients count as flat.
        const float faint = trace * 400.0f < 1.0f ? trace * 400.0f : 1.0f;
        const float coherence = trace > 1e-6f ? (gap / trace) * faint : 0.0f;
        // The gradient's direction at half the tensor's angle (cosine from
        // the half-angle formula, the sine taking the sign of jxy); the
        // shapes run across it, a quarter turn on.
        const float twice = gap > 0.0f ? (jxx - jyy) / gap : 1.0f;
        const float cosine = 0.5f * (1.0f + twice), sine = 0.5f * (1.0f - twice);
        const float gradientX = std::sqrt(cosine > 0.0f ? cosine : 0.0f);
        const float gradientY = std::copysign(std::sqrt(sine > 0.0f ? sine : 0.0f), jxy);
        // Turned to the side of the resting direction.
        const float side = -gradientY * restX + gradientX * restY < 0.0f ? -1.0f : 1.0f;
        const float ex = -side * gradientY, ey = side * gradientX;
        const float w = coherence * coherence;
        const float vx = w * ex + (1.0f - w) * restX, vy = w * ey + (1.0f - w) * restY;
        const float norm = std::sqrt(vx * vx + vy * vy);
        alongX[x] = (norm > 1e-6f ? vx / norm : restX) * length;
        alongY[x] = (norm > 1e-6f ? vy / norm : restY) * length;
    }
}

} // namespace vx
