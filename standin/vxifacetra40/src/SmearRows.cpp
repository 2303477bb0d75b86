#include "SmearRows.h"

namespace vx {

// Limits as plain values throughout: std::clamp's and std::min's references
// keep the loop off the vector units.
__attribute__((target_clones("avx2", "default")))
void addSmearSample(float *__restrict red, float *__restrict green, float *__restrict blue, int count,
                    SmearSource source, const float *__restrict x, float y, const float *__restrict alongX,
                    const float *__restrict alongY, float k, float w)
{
    const int width = source.width, height = source.height, rowFloats = source.rowFloats;
    const int lastX = width > 2 ? width - 2 : 0, lastY = height > 2 ? height - 2 : 0;
    const float right = float(width - 1), bottom = float(height - 1);
    const float *__restrict data = source.data;
    for (int i = 0; i < count; ++i) {
        const float sx = x[i] + k * alongX[i], sy = y + k * alongY[i];
        const float px = sx < 0.0f ? 0.0f : (right < sx ? right : sx);
        const float py = sy < 0.0f ? 0.0f : (bottom < sy ? bottom : sy);
        const int tx = int(px), ty = int(py);
        const int ix = tx < lastX ? tx : lastX, iy = ty < lastY ? ty : lastY;
        const int jx = ix + 1 < width ? ix + 1 : width - 1, jy = iy + 1 < height ? iy + 1 : height - 1;
        const float fx = px - float(ix), fy = py - float(iy);
        const int a = iy * rowFloats + ix * 3, b = iy * rowFloats + jx * 3;
        const int c = jy * rowFloats + ix * 3, d = jy * rowFloats + jx * 3;
        const float upperR = data[a] + (data[b] - data[a]) * fx, lowerR = data[c] + (data[d] - data[c]) * fx;
        const float upperG = data[a + 1] + (data[b + 1] - data[a + 1]) * fx;
        const float lowerG = data[c + 1] + (data[d + 1] - data[c + 1]) * fx;
        const float upperB = data[a + 2] + (data[b + 2] - data[a + 2]) * fx;
        const float lowerB = data[c + 2] + (data[d + 2] - data[c + 2]) * fx;
        red[i] += w * (upperR + (lowerR - upperR) * fy);
        green[i] += w * (upperG + (lowerG - upperG) * fy);
        blue[i] += w * (upperB + (lowerB - upperB) * fy);
    }
}

} // namespace vx
