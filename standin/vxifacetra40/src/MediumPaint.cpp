// Drawing and painting media: the step that lays a painting down in pencil,
// chalk, oil or watercolour.
#include "vxsteps.h"

#include "MediumCanvas.h"
#include "NoiseRows.h"
#include "PixelMath.h"
#include "PlaneImage.h"
#include "StepRunner.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {

cv::Mat noiseField(const ImagePlace &place, cv::Size size, float cell, uint32_t seed, Progress &progress,
                   double from, double to)
{
    cv::Mat field(size, CV_32F);
    const bool completed = parallelRows(size.height, progress, from, to, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            drawNoiseRow(field.ptr<float>(y), size.width, place.fullX(0), place.decimation, float(place.fullY(y)),
                         cell, seed);
        }
    });
    return completed ? field : cv::Mat();
}

void loadFloatRows(const VXPImage &image, int top, cv::Mat into)
{
    std::vector<float> plane(size_t(image.width));
    for (int r = 0; r < into.rows; ++r) {
        float *target = into.ptr<float>(r);
        for (int p = 0; p < 3; ++p) {
            loadRow(image, p, top + r, plane.data());
            for (int x = 0; x < image.width; ++x)
                target[3 * x + p] = plane[size_t(x)];
        }
    }
}

cv::Mat standardised(cv::Mat texture)
{
    // Each row's sum and sum of squares on all cores, added up in row order
    // so that the figures do not depend on how the rows were shared out.
    std::vector<cv::Vec2d> rowSums(size_t(texture.rows));
    cv::parallel_for_(cv::Range(0, texture.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            const cv::Mat row = texture.row(y);
            rowSums[size_t(y)] = cv::Vec2d(cv::sum(row)[0], cv::norm(row, cv::NORM_L2SQR));
        }
    });
    cv::Vec2d sums;
    for (const cv::Vec2d &row : rowSums)
        sums += row;
    const double count = double(texture.total());
    const double mean = count > 0 ? sums[0] / count : 0.0;
    const double deviation = count > 0 ? std::sqrt(std::max(0.0, sums[1] / count - mean * mean)) : 0.0;
    const double scale = deviation > 1e-9 ? 1.0 / deviation : 0.0;
    const double shift = deviation > 1e-9 ? -mean / deviation : 0.0;
    cv::parallel_for_(cv::Range(0, texture.rows), [&](const cv::Range &r) {
        cv::Mat rows = texture.rowRange(r.start, r.end);
        rows.convertTo(rows, CV_32F, scale, shift);
    });
    return texture;
}

cv::Mat lumaOf(const cv::Mat &rgb)
{
    cv::Mat luma;
    cv::transform(rgb, luma, cv::Matx13f(kLumaR, kLumaG, kLumaB));
    return luma;
}

} // namespace vx

using namespace vx;

// Sizes in full-resolution pixels; the painted input must match the photo.
int vxMediumPaint(void **, VXProgressPart *progress, VXPImage *photo, VXPImage *painted, VXPImage *out,
                  const VXMediumParams *p)
{
    StepImages images{photo, out, true, painted, nullptr};
    return runStep("vxMediumPaint", progress, p, images, [&](StepRunner &step) {
        // Each medium writes the output itself and reads what it needs of
        // the photograph (its luminance alone is a third of the memory) and
        // of the painting.
        using Medium = bool (*)(MediumCanvas &, VXPImage &, Progress &, double, double);
        Medium writes = nullptr;
        bool readsLuminance = false, smears = false;
        switch (p->medium) {
        case VX_MEDIUM_PENCIL: writes = pencilMedium; break;
        case VX_MEDIUM_CHALK: writes = chalkMedium; smears = true; break;
        case VX_MEDIUM_OIL: writes = oilMedium; readsLuminance = true; smears = true; break;
        case VX_MEDIUM_WATERCOLOUR: writes = watercolourMedium; break;
        default: return step.error(kBadArgument, "unknown medium " + std::to_string(p->medium));
        }
        // A smear reads the painting a band of rows at a time, and the rows
        // around the ones it writes: a painting the output is written over
        // is copied first (its planes, a quarter of the memory of colours in
        // floats).
        const VXPImage &source = step.unchangedInput();
        const VXPImage *painting = smears ? &step.unchangedSecond() : step.second();
        MediumCanvas canvas{cv::Mat(), cv::Mat(), step.place(), 1.0f, 1.0f,
                            clamp01(finiteOr(p->texture, 0.0f)), clamp01(finiteOr(p->lines, 0.0f)),
                            p->inverted != 0, &source, painting};
        if (readsLuminance && (canvas.photoLuma = step.inputLuma(0.0, 0.04)).empty())
            return int(kStopped);
        Progress &progress = step.progress();
        const float decimatedWidth = scaledSize(source, std::clamp(finiteOr(p->strokeWidth, 1.0f), 0.0f, 4096.0f));
        const float decimatedLength = scaledSize(source, std::clamp(finiteOr(p->strokeLength, 1.0f), 0.0f, 16384.0f));
        canvas.strokeWidth = std::max(1.0f, decimatedWidth);
        canvas.strokeLength = std::max(canvas.strokeWidth, decimatedLength);
        return writes(canvas, step.output(), progress, 0.04, 1.0) ? int(kOk) : int(kStopped);
    });
}
