// Oil: the painting laid in brush strokes that run along the picture's
// shapes (so edges stay put at 1:1), each stroke with bristle furrows and a
// body that catches the light from the upper left. Short strokes read as
// dabs, each of a slightly different colour.
#include "MediumCanvas.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "StructureFlow.h"
#include "VectorClones.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace vx {
namespace {

constexpr uint32_t kBristleSeed = 0xbe5466cfu;
constexpr uint32_t kDabSeed = 0x34e90c6cu;
constexpr float kRestingAngle = -0.5f;
// Samples on each side of a stroke's middle in the smear: read between
// pixels, seven samples a few pixels apart draw much the strokes of thirteen
// (only the sharpest edges across a stroke show faint steps) in half the
// time.
constexpr int kHalfStrokeSamples = 3;
// Strokes this wide (in the region's pixels) are smeared on a grid half as
// fine, where thirteen samples cost less than seven on the pixels.
constexpr float kCoarseSmearWidth = 8.0f;
constexpr int kHalfCoarseStrokeSamples = 6;

// What the strokes' relief and colour shifts do to a smeared row's colours.
struct Relief {
    const float *slopeX, *slopeY, *dabs;
    float relief;    // slope to facing
    float variation; // dab value to colour shift
};

// Lays the relief over a row of colours (three floats a pixel), light and
// shade a pixel at a time first: limits as plain values throughout, so that
// both loops run on the vector units.
VX_VECTOR_CLONES void lightRow(float *__restrict colour, int count, const Relief &r, float *__restrict light,
                               float *__restrict shade)
{
    const float *__restrict sx = r.slopeX, *__restrict sy = r.slopeY, *__restrict d = r.dabs;
    for (int x = 0; x < count; ++x) {
        const float slope = -0.7071f * (sx[x] + sy[x]) * r.relief;
        const float facing = slope < -0.6f ? -0.6f : (0.6f < slope ? 0.6f : slope);
        const float shift = r.variation * d[x];
        // Lit sides lighten towards white and shaded ones darken, so the
        // relief never pushes a colour past the ends.
        const float lit = 0.25f * facing + (shift > 0.0f ? shift : 0.0f);
        light[x] = lit > 0.0f ? lit : 0.0f;
        shade[x] = 1.0f + 0.35f * (facing < 0.0f ? facing : 0.0f) + (shift < 0.0f ? shift : 0.0f);
    }
    for (int x = 0; x < count; ++x)
        for (int k = 0; k < 3; ++k) {
            const float c = colour[3 * x + k] * shade[x];
            colour[3 * x + k] = c + (1.0f - c) * light[x];
        }
}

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
    // flow no longer needs, the bodies on a coarser grid that each band
    // enlarges.
    const float fullLength = canvas.fullPixels(length);
    const cv::Mat bristles = noiseAlongFlow(flow, canvas.place, 1.0f, fullLength, kBristleSeed, progress, at(0.1),
                                            at(0.27), canvas.photoLuma);
    canvas.photoLuma.release();
    if (bristles.empty())
        return false;
    const CoarseFlowNoise dabs(flow, canvas.place, canvas.fullPixels(width), fullLength, kDabSeed, progress, at(0.27),
                               at(0.45));
    if (dabs.empty())
        return false;
    // Slopes of a texture with features a stroke wide shrink with the stroke.
    const float relief = 0.12f * std::max(1.0f, 0.5f * width);
    // Dabs (strokes hardly longer than wide) each take their own colour.
    const float variation = 0.12f * canvas.texture * std::clamp(2.0f * width / length, 0.25f, 1.0f);

    // The painting is smeared a row at a time, the strokes' relief laid over
    // the row and the row stored: no smeared picture.
    const bool coarse = width >= kCoarseSmearWidth;
    const FlowSmear smear(*canvas.paintedImage, flow, 0.3f * length,
                          coarse ? kHalfCoarseStrokeSamples : kHalfStrokeSamples, coarse ? 2 : 1);
    return smear.forBands(progress, at(0.45), to, [&](int y0, int y1) {
        // The height of the band's rows and of a row on either side, which
        // the slopes read.
        const int top = std::max(0, y0 - 1), bottom = std::min(bristles.rows, y1 + 1);
        cv::Mat enlarged, height, slopeX, slopeY;
        const cv::Mat bodies = dabs.rows(top, bottom, enlarged);
        cv::addWeighted(bristles.rowRange(top, bottom), 0.35 * canvas.texture, bodies, 0.65 * canvas.texture, 0.0,
                        height);
        cv::Sobel(height, slopeX, CV_32F, 1, 0, 3, 0.125);
        cv::Sobel(height, slopeY, CV_32F, 0, 1, 3, 0.125);
        std::vector<float> scratch(smear.scratchFloats());
        const size_t columns = size_t(bristles.cols);
        std::vector<float> row(5 * columns);
        float *colour = row.data(), *light = colour + 3 * columns, *shade = light + columns;
        SmearWindow window;
        smear.hold(y0, y1, window);
        for (int y = y0; y < y1; ++y) {
            smear.row(y, window, colour, scratch.data());
            const int inBand = y - top;
            lightRow(colour, bristles.cols,
                     Relief{slopeX.ptr<float>(inBand), slopeY.ptr<float>(inBand), bodies.ptr<float>(inBand), relief,
                            variation},
                     light, shade);
            for (int p = 0; p < 3; ++p)
                storeRow(out, p, y, colour + p, 3);
        }
    });
}

} // namespace vx
