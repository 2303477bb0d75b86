// Pencil: graphite (or coloured lead) laid in hatched strokes whose density
// follows the picture's shading, on paper with a tooth, under the outlines.
#include "GaussianBlur.h"
#include "MediumCanvas.h"
#include "PixelMath.h"
#include "StructureFlow.h"
#include "ValueNoise.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

constexpr uint32_t kStrokeSeed = 0x243f6a88u;
constexpr uint32_t kCrossSeed = 0x85a308d3u;
constexpr uint32_t kToothSeed = 0x13198a2eu;
// Hatching runs up to the right, the way a right hand draws; the second
// layer crosses it in the darker tones.
constexpr float kHatchAngle = -0.95f;
constexpr float kCrossAngle = 0.6f;

// cos(2 pi t) for |t| <= 1/2 within about 1e-6, as a polynomial that
// vectorises: the cosine of pi t by its series, doubled.
inline float cosTurn(float t)
{
    const float x = 3.14159265f * t, x2 = x * x;
    const float c = 1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 - x2 / 3628800))));
    return 2.0f * c * c - 1.0f;
}

// One family of hatching lines: their direction, spacing, stroke length and seed.
struct HatchLines {
    float dx, dy, spacing, length;
    uint32_t seed;
};

// A row of hatching (see hatching()) over count pixels at full-resolution
// columns x0, x0 + step ... of row fy, with the grain along it. Built for the
// wider vector units too where the processor has them.
__attribute__((target_clones("avx2", "default")))
void hatchRow(float *__restrict target, const float *__restrict grain, int count, int32_t x0, int32_t step, float fy,
              HatchLines lines)
{
    const float dx = lines.dx, dy = lines.dy, spacing = lines.spacing, length = lines.length;
    const uint32_t seed = lines.seed;
    for (int x = 0; x < count; ++x) {
        const float fx = float(x0 + x * step);
        const float across = (dx * fy - dy * fx) / spacing + 0.3f * smoothNoise(fx, fy, 4.0f * spacing, seed);
        const int32_t line = floorToInt(across + 0.5f);
        const float nearest = float(line);
        const float along = (dx * fx + dy * fy) / length + unitNoise(line, 0, seed);
        const float pressure = unitNoise(line, floorToInt(along), seed ^ 0x5bd1e995u);
        const float profile = cosTurn(across - nearest);
        target[x] = profile * (0.55f + 0.45f * pressure) - 0.35f * (1.0f - pressure) + 0.2f * grain[x];
    }
}

// Hatching: parallel strokes a stroke width apart that wander a little,
// each broken into strokes of the stroke length pressed harder or lighter,
// with the paper's grain drawn along them. About -1 .. 1, highest on the
// middle of a stroke. Read at full-resolution coordinates.
cv::Mat hatching(const MediumCanvas &canvas, cv::Size size, float angle, uint32_t seed, Progress &progress, double from,
                 double to)
{
    const double mid = 0.5 * (from + to);
    const float spacing = std::max(2.0f, canvas.fullPixels(canvas.strokeWidth));
    const float length = std::max(spacing, canvas.fullPixels(canvas.strokeLength));
    const float dx = std::cos(angle), dy = std::sin(angle);
    const cv::Mat grain = grainAlongLine(cv::Vec2f(dx, dy), canvas.place, size, std::min(length, 4.0f * spacing), seed,
                                         progress, from, mid);
    if (grain.empty())
        return cv::Mat();
    const HatchLines hatch{dx, dy, spacing, length, seed};
    cv::Mat lines(size, CV_32F);
    const bool completed = parallelRows(size.height, progress, mid, to, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            hatchRow(lines.ptr<float>(y), grain.ptr<float>(y), size.width, canvas.place.fullX(0),
                     canvas.place.decimation, float(canvas.place.fullY(y)), hatch);
    });
    return completed ? lines : cv::Mat();
}

// Lead laid where the hatching passes the tone: darker tones widen the
// strokes until they close up.
inline float covered(float darkness, float stroke)
{
    const float threshold = 1.0f - darkness;
    return smoothstep(threshold - 0.08f, threshold + 0.08f, 0.5f + 0.45f * stroke);
}

} // namespace

cv::Mat pencilMedium(MediumCanvas &canvas, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    // The pictures are released as soon as they are read; the drawing is
    // laid over the blurred colours in place.
    const cv::Mat lineLight = lumaOf(canvas.painted);
    canvas.painted.release();
    cv::Mat colour = gaussianBlur(canvas.photo, std::max(0.5f, 0.25f * canvas.strokeWidth), &progress, from, at(0.05));
    canvas.photo.release();
    if (colour.empty())
        return cv::Mat();
    const cv::Mat tone = lumaOf(colour);
    const cv::Mat hatch = hatching(canvas, tone.size(), kHatchAngle, kStrokeSeed, progress, at(0.05), at(0.4));
    const cv::Mat cross = hatch.empty() ? cv::Mat()
                                        : hatching(canvas, tone.size(), kCrossAngle, kCrossSeed, progress, at(0.4),
                                                   at(0.8));
    if (cross.empty())
        return cv::Mat();
    const cv::Mat tooth = noiseField(canvas.place, tone.size(), 1.5f, kToothSeed,
                                     progress, at(0.8), at(0.85));
    if (tooth.empty())
        return cv::Mat();

    // White paper and dark lead, or the other way round on black paper.
    const float paper = canvas.inverted ? 0.07f : 0.97f;
    const float lead = canvas.inverted ? 0.9f : 0.16f;
    const bool completed = parallelRows(tone.rows, progress, at(0.85), to, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float *t = tone.ptr<float>(y), *h = hatch.ptr<float>(y), *c = cross.ptr<float>(y);
            const float *g = tooth.ptr<float>(y), *l = lineLight.ptr<float>(y);
            cv::Vec3f *target = colour.ptr<cv::Vec3f>(y);
            for (int x = 0; x < tone.cols; ++x) {
                const cv::Vec3f source = target[x];
                const float chroma = std::max({source[0], source[1], source[2]})
                                     - std::min({source[0], source[1], source[2]});
                const float shade = canvas.inverted ? t[x] : 1.0f - t[x];
                // Coloured leads also lay down light but strong colours.
                const float darkness =
                    0.85f * std::max(std::pow(smoothstep(0.1f, 1.0f, shade), 1.2f), 0.7f * chroma);
                const float first = covered(darkness, h[x]);
                const float second = covered(std::clamp((darkness - 0.45f) * 1.8f, 0.0f, 1.0f), c[x]);
                const float hatched = 1.0f - (1.0f - first) * (1.0f - second);
                float amount = lerp(darkness, hatched, canvas.texture) * (0.82f + 0.09f * (1.0f + g[x]));
                const float ink = canvas.lines * (canvas.inverted ? l[x] : 1.0f - l[x]);
                amount = 1.0f - (1.0f - amount) * (1.0f - 0.85f * ink);
                // Grey pictures draw in plain lead; coloured ones in leads of their colours.
                const float tint = smoothstep(0.02f, 0.15f, chroma);
                for (int k = 0; k < 3; ++k) {
                    const float pigment = canvas.inverted ? 0.45f + 0.55f * source[k] : 0.85f * source[k];
                    target[x][k] = paper + amount * (lerp(lead, pigment, tint) - paper);
                }
            }
        }
    });
    return completed ? colour : cv::Mat();
}

} // namespace vx
