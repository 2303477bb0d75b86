// Chalk (pastel and crayon): the painting's colours rubbed over toothed
// paper in strokes along its shapes; the paper shows through where the
// stroke is light and the tooth is deep.
#include "MediumCanvas.h"
#include "PixelMath.h"
#include "StructureFlow.h"

#include <algorithm>

namespace vx {
namespace {

constexpr uint32_t kStrokeSeed = 0xa4093822u;
constexpr uint32_t kToothSeed = 0x299f31d0u;
constexpr float kRestingAngle = -0.8f;

} // namespace

cv::Mat chalkMedium(MediumCanvas &canvas, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    StructureFlow flow(canvas.photoLuma, canvas.strokeWidth, kRestingAngle, progress, at(0.0), at(0.15));
    canvas.photoLuma.release();
    if (flow.empty())
        return cv::Mat();
    const cv::Mat strokes = noiseAlongFlow(flow, canvas.place, canvas.fullPixels(0.4f * canvas.strokeWidth),
                                           canvas.fullPixels(canvas.strokeLength), kStrokeSeed, progress, at(0.15),
                                           at(0.4));
    if (strokes.empty())
        return cv::Mat();
    // The colour is rubbed a little along the strokes, into a buffer of its
    // own that the paper then shows through in place.
    cv::Mat rubbed = smearAlongFlow(canvas.painted, flow, canvas.strokeWidth, progress, at(0.4), at(0.75));
    canvas.painted.release();
    const cv::Size size = flow.size();
    flow.release();
    if (rubbed.empty())
        return cv::Mat();
    const float toothCell = 2.0f;
    const cv::Mat coarseTooth = noiseField(canvas.place, size, toothCell, kToothSeed, progress, at(0.75),
                                           at(0.8));
    const cv::Mat fineTooth = coarseTooth.empty()
                                  ? cv::Mat()
                                  : noiseField(canvas.place, size, 1.0f,
                                               kToothSeed ^ 0x9e3779b9u, progress, at(0.8), at(0.85));
    if (fineTooth.empty())
        return cv::Mat();

    const cv::Vec3f paper = canvas.inverted ? cv::Vec3f(0.09f, 0.09f, 0.1f) : cv::Vec3f(0.96f, 0.95f, 0.92f);
    const bool completed = parallelRows(size.height, progress, at(0.85), to, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            cv::Vec3f *colour = rubbed.ptr<cv::Vec3f>(y);
            const float *s = strokes.ptr<float>(y), *coarse = coarseTooth.ptr<float>(y);
            const float *fine = fineTooth.ptr<float>(y);
            for (int x = 0; x < size.width; ++x) {
                const cv::Vec3f c = colour[x];
                const float lightness = luma(c[0], c[1], c[2]);
                const float chroma = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
                // Pressing harder for dark and strong colours fills the tooth.
                const float pressure = (canvas.inverted ? lightness : 1.0f - lightness) + 0.4f * chroma;
                const float grain = 0.6f * coarse[x] + 0.4f * fine[x];
                const float reach = pressure - 0.4f + canvas.texture * (0.35f * grain + 0.15f * s[x]);
                const float cover = lerp(1.0f, smoothstep(-0.3f, 0.3f, reach), canvas.texture);
                colour[x] = paper + cover * (c - paper);
            }
        }
    });
    return completed ? rubbed : cv::Mat();
}

} // namespace vx
