// Chalk (pastel and crayon): the painting's colours rubbed over toothed
// paper in strokes along its shapes; the paper shows through where the
// stroke is light and the tooth is deep.
#include "MediumCanvas.h"
#include "NoiseRows.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "StructureFlow.h"
#include "VectorClones.h"

#include <algorithm>
#include <vector>

namespace vx {
namespace {

constexpr uint32_t kStrokeSeed = 0xa4093822u;
constexpr uint32_t kToothSeed = 0x299f31d0u;
constexpr uint32_t kFineToothSeed = kToothSeed ^ 0x9e3779b9u;
constexpr float kRestingAngle = -0.8f;

// The paper, and how much its tooth and the strokes show.
struct Paper {
    cv::Vec3f colour;
    float texture;
    bool inverted;
};

// One row of the picture: the rubbed colours (interleaved), the strokes and
// the paper's coarse and fine tooth in, the picture's planes out.
struct ChalkRow {
    const float *colour;
    const float *strokes, *coarse, *fine;
    float *out[3];
    int count;
};

// On black paper (Inverted) light colours press harder: one loop for each,
// since a choice inside would keep it off the vector units.
template <bool Inverted>
VX_INLINE_IN_CLONES void drawChalkRowOn(const ChalkRow &row, const Paper &paper)
{
    const float *colour = row.colour, *strokes = row.strokes, *coarse = row.coarse, *fine = row.fine;
    float *outR = row.out[0], *outG = row.out[1], *outB = row.out[2];
    const float texture = paper.texture;
    const float paperR = paper.colour[0], paperG = paper.colour[1], paperB = paper.colour[2];
    // The rows never overlap: without checking that at run time for each
    // pair of them the loop runs on the vector units.
#pragma GCC ivdep
    for (int x = 0; x < row.count; ++x) {
        const float red = colour[3 * x], green = colour[3 * x + 1], blue = colour[3 * x + 2];
        const float lightness = luma(red, green, blue);
        const float chroma = std::max(std::max(red, green), blue) - std::min(std::min(red, green), blue);
        // Pressing harder for dark and strong colours fills the tooth.
        const float pressure = (Inverted ? lightness : 1.0f - lightness) + 0.4f * chroma;
        const float grain = 0.6f * coarse[x] + 0.4f * fine[x];
        const float reach = pressure - 0.4f + texture * (0.35f * grain + 0.15f * strokes[x]);
        const float cover = lerp(1.0f, smoothstep(-0.3f, 0.3f, reach), texture);
        outR[x] = paperR + cover * (red - paperR);
        outG[x] = paperG + cover * (green - paperG);
        outB[x] = paperB + cover * (blue - paperB);
    }
}

VX_VECTOR_CLONES void drawChalkRow(const ChalkRow &row, const Paper &paper)
{
    if (paper.inverted)
        drawChalkRowOn<true>(row, paper);
    else
        drawChalkRowOn<false>(row, paper);
}

} // namespace

bool chalkMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    StructureFlow flow(canvas.photoLuma, canvas.strokeWidth, kRestingAngle, progress, at(0.0), at(0.15));
    if (flow.empty())
        return false;
    // The strokes' texture goes into the luminance's buffer, which the flow
    // no longer needs; the colour is then rubbed a little along the strokes
    // a row at a time and the paper shows through each row as it is rubbed.
    const cv::Mat strokes = noiseAlongFlow(flow, canvas.place, canvas.fullPixels(0.4f * canvas.strokeWidth),
                                           canvas.fullPixels(canvas.strokeLength), kStrokeSeed, progress, at(0.15),
                                           at(0.4), canvas.photoLuma);
    canvas.photoLuma.release();
    const cv::Size size = flow.size();
    if (strokes.empty())
        return false;
    const FlowSmear smear(*canvas.paintedImage, canvas.painted, flow, canvas.strokeWidth);

    const Paper paper{canvas.inverted ? cv::Vec3f(0.09f, 0.09f, 0.1f) : cv::Vec3f(0.96f, 0.95f, 0.92f),
                      canvas.texture, canvas.inverted};
    const ImagePlace &place = canvas.place;
    return smear.forBands(progress, at(0.4), to, [&](int y0, int y1) {
        const size_t width = size_t(size.width);
        std::vector<float> rows(8 * width), scratch(smear.scratchFloats());
        float *rubbed = rows.data(), *coarse = rubbed + 3 * width, *fine = coarse + width;
        ChalkRow row{rubbed, nullptr, coarse, fine, {fine + width, fine + 2 * width, fine + 3 * width}, size.width};
        SmearWindow window;
        smear.hold(y0, y1, window);
        for (int y = y0; y < y1; ++y) {
            smear.row(y, window, rubbed, scratch.data());
            const float fy = float(place.fullY(y));
            drawNoiseRow(coarse, size.width, place.fullX(0), place.decimation, fy, 2.0f, kToothSeed);
            drawNoiseRow(fine, size.width, place.fullX(0), place.decimation, fy, 1.0f, kFineToothSeed);
            row.strokes = strokes.ptr<float>(y);
            drawChalkRow(row, paper);
            for (int p = 0; p < 3; ++p)
                storeRow(out, p, y, row.out[p]);
        }
    });
}

} // namespace vx
