// Oil: the painting laid in brush strokes that run along the picture's
// shapes (so edges stay put at 1:1), each stroke with bristle furrows and a
// body that catches the light from the upper left. Short strokes read as
// dabs, each of a slightly different colour.
#include "MediumCanvas.h"
#include "PixelMath.h"
#include "StructureFlow.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace vx {
namespace {

constexpr uint32_t kBristleSeed = 0xbe5466cfu;
constexpr uint32_t kDabSeed = 0x34e90c6cu;
constexpr float kRestingAngle = -0.5f;

} // namespace

cv::Mat oilMedium(MediumCanvas &canvas, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    const float width = canvas.strokeWidth, length = canvas.strokeLength;
    StructureFlow flow(canvas.photoLuma, 1.5f * width, kRestingAngle, progress, at(0.0), at(0.1));
    canvas.photoLuma.release();
    if (flow.empty())
        return cv::Mat();
    // The painting is smeared into a buffer of its own and no longer needed;
    // the strokes' relief is then laid over that buffer.
    cv::Mat paint = smearAlongFlow(canvas.painted, flow, 0.3f * length, progress, at(0.1), at(0.45));
    canvas.painted.release();
    if (paint.empty())
        return cv::Mat();
    // Bristles a pixel apart and stroke bodies a stroke wide, both drawn
    // along the strokes.
    const float fullLength = canvas.fullPixels(length);
    cv::Mat height = noiseAlongFlow(flow, canvas.place, 1.0f, fullLength, kBristleSeed, progress, at(0.45), at(0.62));
    const cv::Mat dabs = height.empty() ? cv::Mat()
                                        : noiseAlongFlow(flow, canvas.place, canvas.fullPixels(width), fullLength,
                                                         kDabSeed, progress, at(0.62), at(0.8));
    flow.release();
    if (dabs.empty())
        return cv::Mat();
    const bool raised = parallelRows(height.rows, progress, at(0.8), at(0.82), [&](int y0, int y1) {
        cv::Mat band = height.rowRange(y0, y1);
        cv::addWeighted(band, 0.35 * canvas.texture, dabs.rowRange(y0, y1), 0.65 * canvas.texture, 0.0, band);
    });
    if (!raised)
        return cv::Mat();
    // Slopes of a texture with features a stroke wide shrink with the stroke.
    const float relief = 0.12f * std::max(1.0f, 0.5f * width);
    // Dabs (strokes hardly longer than wide) each take their own colour.
    const float variation = 0.12f * canvas.texture * std::clamp(2.0f * width / length, 0.25f, 1.0f);

    const bool completed = parallelRows(height.rows, progress, at(0.82), to, [&](int y0, int y1) {
        // The band's slopes read its neighbours' rows of the height.
        cv::Mat slopeX, slopeY;
        cv::Sobel(height.rowRange(y0, y1), slopeX, CV_32F, 1, 0, 3, 0.125);
        cv::Sobel(height.rowRange(y0, y1), slopeY, CV_32F, 0, 1, 3, 0.125);
        for (int y = y0; y < y1; ++y) {
            cv::Vec3f *colour = paint.ptr<cv::Vec3f>(y);
            const float *sx = slopeX.ptr<float>(y - y0), *sy = slopeY.ptr<float>(y - y0), *d = dabs.ptr<float>(y);
            for (int x = 0; x < height.cols; ++x) {
                const float facing = std::clamp(-0.7071f * (sx[x] + sy[x]) * relief, -0.6f, 0.6f);
                const float shift = variation * d[x];
                // Lit sides lighten towards white and shaded ones darken, so the
                // relief never pushes a colour past the ends.
                const float light = std::max(0.0f, 0.25f * facing + std::max(0.0f, shift));
                const float shade = 1.0f + 0.35f * std::min(0.0f, facing) + std::min(0.0f, shift);
                for (int k = 0; k < 3; ++k) {
                    const float c = colour[x][k] * shade;
                    colour[x][k] = c + (1.0f - c) * light;
                }
            }
        }
    });
    return completed ? paint : cv::Mat();
}

} // namespace vx
