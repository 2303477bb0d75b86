// Oil: the painting laid in brush strokes that run along the picture's
// shapes (so edges stay put at 1:1), each stroke with bristle furrows and a
// body that catches the light from the upper left. Short strokes read as
// dabs, each of a slightly different colour.
#include "MediumCanvas.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "StructureFlow.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace vx {
namespace {

constexpr uint32_t kBristleSeed = 0xbe5466cfu;
constexpr uint32_t kDabSeed = 0x34e90c6cu;
constexpr float kRestingAngle = -0.5f;
// Samples on each side of a stroke's middle in the smear: the painting it
// smears is flat between its regions' edges, so samples several pixels
// apart, read between pixels, give the strokes of many closer ones.
constexpr int kHalfStrokeSamples = 3;

} // namespace

bool oilMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    const float width = canvas.strokeWidth, length = canvas.strokeLength;
    StructureFlow flow(canvas.photoLuma, 1.5f * width, kRestingAngle, progress, at(0.0), at(0.1));
    if (flow.empty())
        return false;
    // Bristles a pixel apart and stroke bodies a stroke wide, both drawn
    // along the strokes; the bristles into the luminance's buffer, which the
    // flow no longer needs.
    const float fullLength = canvas.fullPixels(length);
    cv::Mat height = noiseAlongFlow(flow, canvas.place, 1.0f, fullLength, kBristleSeed, progress, at(0.1), at(0.27),
                                    canvas.photoLuma);
    canvas.photoLuma.release();
    const cv::Mat dabs = height.empty() ? cv::Mat()
                                        : noiseAlongFlow(flow, canvas.place, canvas.fullPixels(width), fullLength,
                                                         kDabSeed, progress, at(0.27), at(0.45));
    if (dabs.empty())
        return false;
    const bool raised = parallelRows(height.rows, progress, at(0.45), at(0.47), [&](int y0, int y1) {
        cv::Mat band = height.rowRange(y0, y1);
        cv::addWeighted(band, 0.35 * canvas.texture, dabs.rowRange(y0, y1), 0.65 * canvas.texture, 0.0, band);
    });
    if (!raised)
        return false;
    // Slopes of a texture with features a stroke wide shrink with the stroke.
    const float relief = 0.12f * std::max(1.0f, 0.5f * width);
    // Dabs (strokes hardly longer than wide) each take their own colour.
    const float variation = 0.12f * canvas.texture * std::clamp(2.0f * width / length, 0.25f, 1.0f);

    // The painting is smeared a row at a time, the strokes' relief laid over
    // the row and the row stored: no smeared picture.
    const FlowSmear smear(*canvas.paintedImage, canvas.painted, flow, 0.3f * length, kHalfStrokeSamples);
    return smear.forBands(progress, at(0.47), to, [&](int y0, int y1) {
        // The band's slopes read its neighbours' rows of the height.
        cv::Mat slopeX, slopeY;
        cv::Sobel(height.rowRange(y0, y1), slopeX, CV_32F, 1, 0, 3, 0.125);
        cv::Sobel(height.rowRange(y0, y1), slopeY, CV_32F, 0, 1, 3, 0.125);
        std::vector<float> scratch(smear.scratchFloats());
        std::vector<cv::Vec3f> row(size_t(height.cols));
        cv::Vec3f *colour = row.data();
        SmearWindow window;
        smear.hold(y0, y1, window);
        for (int y = y0; y < y1; ++y) {
            smear.row(y, window, &colour[0][0], scratch.data());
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
            for (int p = 0; p < 3; ++p)
                storeRow(out, p, y, &colour[0][p], 3);
        }
    });
}

} // namespace vx
