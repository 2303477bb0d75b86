// The adjustments the selective brushes blend in: brightness, contrast and
// saturation; detail boost; smoothing.
#include "vxsteps.h"

#include "SmoothField.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "ToneCurve.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

// Scales of the two detail levels, in full-resolution pixels.
constexpr float kFineScale = 1.5f;
constexpr float kCoarseScale = 12.0f;
// Detail that the smoothing keeps: differences from the blurred luminance
// well above this, as at an edge.
constexpr float kSmoothEdge = 0.1f;

// The two detail levels clamped to a sane range; NaN counts as 0 (no change).
float level(float value, float low, float high) { return std::clamp(finiteOr(value, 0.0f), low, high); }

// Adds change(luminance, fine base, coarse base) to the three channels of
// every pixel. The bases are the luminance blurred at the two detail
// scales: the coarse one held small, the fine one blurred band by band from
// the rows themselves with the kernel's reach of rows around each band, so
// no full-size buffer is made.
template <class Change>
int mapDetailLevels(StepRunner &step, Change change)
{
    const float decimation = float(step.place().decimation);
    const VXPImage &image = step.unchangedInput();
    const SmoothField coarseBase(image, kCoarseScale / decimation, SmoothField::Of::Luminance, &step.progress(), 0.0,
                                 0.1);
    if (step.reached(0.1) != kOk)
        return int(kStopped);
    const float fineSigma = kFineScale / decimation;
    // Three sigmas either side: the weight left out is a quarter of a percent.
    const int kernel = 2 * int(std::ceil(3.0f * fineSigma)) + 1;
    const int reach = kernel / 2;
    return step.mapRowsInBands([&](int first, int last) {
        const int top = std::max(first - reach, 0), bottom = std::min(last + reach, image.height);
        cv::Mat luma(bottom - top, image.width, CV_32F);
        std::vector<float> scratch;
        for (int y = top; y < bottom; ++y)
            loadLumaRow(image, y, luma.ptr<float>(y - top), scratch);
        // Only the band's own rows are blurred: the rows around them lend
        // their values, and at the image's own edges the blur reflects, as a
        // whole-image blur would.
        cv::Mat blurred;
        cv::GaussianBlur(luma.rowRange(first - top, last - top), blurred, cv::Size(kernel, kernel), fineSigma,
                         fineSigma, cv::BORDER_REFLECT);
        return std::make_pair(first, blurred);
    }, [&](RgbRow &row, int r, const std::pair<int, cv::Mat> &band) {
        const int width = row.width;
        std::vector<float> coarseRow(static_cast<size_t>(width));
        coarseBase.readRow(r, coarseRow.data());
        const float *f = band.second.ptr<float>(r - band.first);
        const float *c = coarseRow.data();
        float *__restrict red = row.c[0], *__restrict green = row.c[1], *__restrict blue = row.c[2];
        for (int x = 0; x < width; ++x) {
            const float add = change(luma(red[x], green[x], blue[x]), f[x], c[x]);
            red[x] += add;
            green[x] += add;
            blue[x] += add;
        }
    }, 0.1, 1.0);
}

} // namespace
} // namespace vx

using namespace vx;

// brightness, contrast and saturation -1..1, 0 keeps the image.
int vxcAdjustment(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXAdjustmentParams *p)
{
    return runStep("vxcAdjustment", progress, p, {in, out}, [&](StepRunner &step) {
        const ToneCurve curve(p->brightness, p->contrast);
        const float chroma = std::max(0.0f, 1.0f + finiteOr(p->saturation, 0.0f));
        // The row holds exact sample values, so the curve is looked up per sample.
        const float white = whiteOf(step.input());
        std::vector<float> curved(size_t(white) + 1);
        for (size_t i = 0; i < curved.size(); ++i)
            curved[i] = curve(float(i) * (1.0f / white));
        // Samples above white (16-bit planes allow up to 65535) read the table's end.
        auto tone = [&](float v) { return curved[clampedIndex(v * white + 0.5f, curved.size() - 1)]; };
        return step.mapRows([&](RgbRow &row, int) {
            for (int x = 0; x < row.width; ++x) {
                float r = tone(row.c[0][x]), g = tone(row.c[1][x]), b = tone(row.c[2][x]);
                if (chroma != 1.0f)
                    scaleChroma(r, g, b, chroma);
                row.c[0][x] = r;
                row.c[1][x] = g;
                row.c[2][x] = b;
            }
        });
    });
}

// Adds detailL1 times the fine luminance detail and detailL2 times the
// coarse one (0 keeps the image, 1 doubles the detail, negative softens).
int vxgDetails(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDetailsParams *p)
{
    return runStep("vxgDetails", progress, p, {in, out}, [&](StepRunner &step) {
        const float fine = level(p->detailL1, -1.0f, 4.0f);
        const float coarse = level(p->detailL2, -1.0f, 4.0f);
        if (fine == 0.0f && coarse == 0.0f)
            return step.mapRows([](RgbRow &, int) {});
        return mapDetailLevels(step, [fine, coarse](float l, float f, float c) {
            return fine * (l - f) + coarse * (f - c);
        });
    });
}

// Edge-preserving smoothing of the luminance (colour stays as it is):
// detailL1 (0..1) removes that share of the fine detail, detailL2 of the
// coarse; 0 and 0 keep the image.
int vxcDetails(void **, VXProgressPart *progress, VXPImage *in, VXPImage *out, const VXDetailsParams *p)
{
    return runStep("vxcDetails", progress, p, {in, out}, [&](StepRunner &step) {
        const float fine = level(p->detailL1, 0.0f, 1.0f);
        const float coarse = level(p->detailL2, 0.0f, 1.0f);
        if (fine == 0.0f && coarse == 0.0f)
            return step.mapRows([](RgbRow &, int) {});
        // Each level's detail goes where it is faint and stays where it is
        // strong, as at an edge: a share k^2 / (k^2 + d^2) of it is removed.
        const float k2 = kSmoothEdge * kSmoothEdge;
        return mapDetailLevels(step, [fine, coarse, k2](float l, float f, float c) {
            const float fineDetail = l - f, coarseDetail = f - c;
            return -fine * fineDetail * k2 / (k2 + fineDetail * fineDetail)
                   - coarse * coarseDetail * k2 / (k2 + coarseDetail * coarseDetail);
        });
    });
}

