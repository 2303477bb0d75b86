// Tone curves and white balance.
#include "vxsteps.h"

#include "PixelMath.h"
#include "StepRunner.h"
#include "ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vx {
namespace {

// Curve coordinates are 0..255 scaled by 128.
constexpr float kCurveWhite = 255.0f * 128.0f;

// Monotone cubic through the control points (Fritsch-Carlson): no overshoot
// between points, flat beyond the end points, straight through collinear ones.
class MonotoneCurve {
public:
    // Leaves m_x strictly increasing and m_y and m_slope of the same length, which the lookup in
    // operator() relies on.
    explicit MonotoneCurve(std::vector<std::pair<float, float>> points)
    {
        std::sort(points.begin(), points.end());
        // Pairs sort by x, then y, so of points sharing an x the one with the lowest y stays: (10,
        // 5) and (10, 9) leave (10, 5). A repeated x would make a secant divide by zero.
        for (const auto &p : points)
            if (m_x.empty() || p.first > m_x.back()) {
                m_x.push_back(p.first);
                m_y.push_back(p.second);
            }
        const size_t n = m_x.size();
        m_slope.assign(n, 0.0f);
        if (n < 2)
            return;
        std::vector<float> secant(n - 1);
        for (size_t i = 0; i + 1 < n; ++i)
            secant[i] = (m_y[i + 1] - m_y[i]) / (m_x[i + 1] - m_x[i]);
        m_slope[0] = secant[0];
        m_slope[n - 1] = secant[n - 2];
        // Where the secants change sign or one is flat, the tangent is level, so the curve turns
        // at the point itself rather than past it.
        for (size_t i = 1; i + 1 < n; ++i)
            m_slope[i] = secant[i - 1] * secant[i] <= 0 ? 0.0f : (secant[i - 1] + secant[i]) / 2;
        for (size_t i = 0; i + 1 < n; ++i) {
            // A level segment needs level tangents at both ends, or the cubic would bulge away
            // from it.
            if (secant[i] == 0) {
                m_slope[i] = m_slope[i + 1] = 0;
                continue;
            }
            const float a = m_slope[i] / secant[i];
            const float b = m_slope[i + 1] / secant[i];
            const float h = a * a + b * b;
            // Tangents too steep for their segment overshoot, so the pair is shrunk onto a circle
            // of radius 3. Points (0, 0), (1, 1), (2, 10) start with slopes 1, 5, 9; the first
            // segment has h = 26 and t = 0.588, and its slopes become 0.588 and 2.94.
            if (h > 9) {
                const float t = 3 / std::sqrt(h);
                m_slope[i] = t * a * secant[i];
                m_slope[i + 1] = t * b * secant[i];
            }
        }
    }

    // Must hold before operator() is called, which reads the first and last points unchecked.
    bool usable() const { return m_x.size() >= 2; }

    float operator()(float x) const
    {
        if (x <= m_x.front())
            return m_y.front();
        if (x >= m_x.back())
            return m_y.back();
        // The end tests above keep i + 1 inside the arrays. An x equal to an inner point starts
        // the segment to its right, where t = 0 gives that point's y.
        const size_t i = size_t(std::upper_bound(m_x.begin(), m_x.end(), x) - m_x.begin()) - 1;
        const float h = m_x[i + 1] - m_x[i];
        const float t = (x - m_x[i]) / h;
        const float t2 = t * t, t3 = t2 * t;
        // Cubic Hermite form; the slopes are per unit of x, so h converts them to the 0..1 range
        // of t.
        return (2 * t3 - 3 * t2 + 1) * m_y[i] + (t3 - 2 * t2 + t) * h * m_slope[i]
               + (-2 * t3 + 3 * t2) * m_y[i + 1] + (t3 - t2) * h * m_slope[i + 1];
    }

private:
    std::vector<float> m_x, m_y, m_slope;
};

// Look-up table over every sample value of the depth (16-bit: all 65536 codes,
// so out-of-range samples cannot index past it). Null when the channel is untouched.
std::vector<uint16_t> channelTable(const VXCurveParams &p, int channel, bool sixteen)
{
    if (!(p.channelMask & (1 << channel)))
        return {};
    const int count = std::clamp(p.count[channel], 0, 256);
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < count; ++i)
        // The plug-in keeps the low 16 bits: read them signed so -1 stays -128.
        points.emplace_back(float(int16_t(p.x[channel][i])), float(int16_t(p.y[channel][i])));
    const MonotoneCurve curve(std::move(points));
    // Fewer than two distinct x values leave the channel as it is, like an unset mask bit.
    if (!curve.usable())
        return {};
    const float white = sixteen ? kMax16 : 255.0f;
    std::vector<uint16_t> table(sixteen ? 65536 : 256);
    for (size_t v = 0; v < table.size(); ++v) {
        // In 8 bits the scale is 128: sample 100 is looked up at 12800, and a curve value of 14080
        // comes back as 110. 16-bit codes above white take the value at white.
        const float x = std::min(float(v), white) * (kCurveWhite / white);
        const float y = std::clamp(curve(x) * (white / kCurveWhite), 0.0f, white);
        table[v] = uint16_t(y + 0.5f);
    }
    return table;
}

// Sample must fit the table: uint8_t reaches index 255 of 256, uint16_t index 65535 of 65536.
template <typename Sample>
void applyTable(const VXPImage &in, VXPImage &out, int plane, const std::vector<uint16_t> &table, int y0, int y1)
{
    for (int y = y0; y < y1; ++y) {
        const Sample *src = reinterpret_cast<const Sample *>(in.planes[plane] + size_t(y) * in.rowBytes);
        Sample *dst = reinterpret_cast<Sample *>(out.planes[plane] + size_t(y) * out.rowBytes);
        if (table.empty()) {
            // When both images share a buffer the row is already in place, and std::copy must not
            // get a destination inside its source.
            if (src != dst)
                std::copy(src, src + in.width, dst);
            continue;
        }
        for (int x = 0; x < in.width; ++x)
            dst[x] = Sample(table[src[x]]);
    }
}

} // namespace
} // namespace vx

using namespace vx;

int vxbCurving(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXCurveParams *p)
{
    return runStep("vxbCurving", progress, p, {in, out}, [&](StepRunner &step) {
        const bool sixteen = is16Bit(*in);
        // Built once up front; the row bands then share the tables read-only.
        std::vector<uint16_t> tables[3];
        for (int c = 0; c < 3; ++c)
            tables[c] = channelTable(*p, c, sixteen);
        const bool done = parallelRows(in->height, step.progress(), 0.0, 1.0, [&](int y0, int y1) {
            for (int c = 0; c < 3; ++c) {
                if (sixteen)
                    applyTable<uint16_t>(*in, *out, c, tables[c], y0, y1);
                else
                    applyTable<uint8_t>(*in, *out, c, tables[c], y0, y1);
            }
        });
        return done ? kOk : kStopped;
    });
}

// Temperature -1..1 (positive warms: more red, less blue, luminance kept);
// saturation -1..1 added to 1 (0 keeps the colours, -1 grey).
int vxcTemperature(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXTemperatureParams *p)
{
    return runStep("vxcTemperature", progress, p, {in, out}, [&](StepRunner &step) {
        const float t = std::clamp(finiteOr(p->temperature, 0.0f), -2.0f, 2.0f);
        // t = 1 gives 1.3, 1.04 and 0.7. Even at the limits of -2 and 2 the smallest gain is 0.4,
        // so the luma they are divided by stays above zero.
        float gain[3] = {1.0f + 0.3f * t, 1.0f + 0.04f * t, 1.0f - 0.3f * t};
        const float grey = luma(gain[0], gain[1], gain[2]);
        for (float &g : gain)
            g = std::max(g / grey, 0.0f);
        // A saturation below -1 would make the factor negative, so it stops at 0.
        const float chroma = std::max(0.0f, 1.0f + finiteOr(p->saturation, 0.0f));
        return step.mapRows([&](RgbRow &row, int) {
            for (int x = 0; x < row.width; ++x) {
                float r = row.c[0][x] * gain[0], g = row.c[1][x] * gain[1], b = row.c[2][x] * gain[2];
                scaleChroma(r, g, b, chroma);
                row.c[0][x] = r;
                row.c[1][x] = g;
                row.c[2][x] = b;
            }
        });
    });
}
