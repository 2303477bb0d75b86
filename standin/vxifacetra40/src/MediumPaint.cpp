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

namespace {

// The three planes as one CV_32FC3 image 0..1, rows converted on all cores.
cv::Mat floatPicture(const VXPImage &image, Progress &progress, double from, double to)
{
    cv::Mat rgb(image.height, image.width, CV_32FC3);
    const bool completed = parallelRows(image.height, progress, from, to, [&](int y0, int y1) {
        std::vector<float> plane(size_t(image.width));
        for (int y = y0; y < y1; ++y) {
            float *target = rgb.ptr<float>(y);
            for (int p = 0; p < 3; ++p) {
                loadRow(image, p, y, plane.data());
                for (int x = 0; x < image.width; ++x)
                    target[3 * x + p] = plane[size_t(x)];
            }
        }
    });
    return completed ? rgb : cv::Mat();
}

bool storePicture(const cv::Mat &rgb, VXPImage &image, Progress &progress, double from, double to)
{
    return parallelRows(image.height, progress, from, to, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int p = 0; p < 3; ++p)
                storeRow(image, p, y, rgb.ptr<float>(y) + p, 3);
    });
}

} // namespace

cv::Mat standardised(cv::Mat texture)
{
    // Summed and scaled in bands on all cores: on a picture-sized texture a
    // single core would keep the others waiting.
    CV_Assert(texture.type() == CV_32F);
    const int bands = std::max(1, std::min(texture.rows, 4 * cv::getNumThreads()));
    auto bandRows = [&](int b) {
        return cv::Range(int(int64_t(texture.rows) * b / bands), int(int64_t(texture.rows) * (b + 1) / bands));
    };
    std::vector<double> sums(size_t(bands), 0.0), squares(size_t(bands), 0.0);
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range &range) {
        for (int b = range.start; b < range.end; ++b) {
            const cv::Range rows = bandRows(b);
            for (int y = rows.start; y < rows.end; ++y) {
                const float *row = texture.ptr<float>(y);
                double sum = 0.0, square = 0.0;
                for (int x = 0; x < texture.cols; ++x) {
                    sum += row[x];
                    square += double(row[x]) * row[x];
                }
                sums[size_t(b)] += sum;
                squares[size_t(b)] += square;
            }
        }
    });
    const double count = std::max(1.0, double(texture.total()));
    double sum = 0.0, square = 0.0;
    for (int b = 0; b < bands; ++b) {
        sum += sums[size_t(b)];
        square += squares[size_t(b)];
    }
    const double mean = sum / count, deviation = std::sqrt(std::max(0.0, square / count - mean * mean));
    const double scale = deviation > 1e-9 ? 1.0 / deviation : 0.0, shift = deviation > 1e-9 ? -mean / deviation : 0.0;
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range &range) {
        for (int b = range.start; b < range.end; ++b) {
            cv::Mat band = texture.rowRange(bandRows(b));
            band.convertTo(band, CV_32F, scale, shift);
        }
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
        using Medium = cv::Mat (*)(MediumCanvas &, Progress &, double, double);
        // What each medium reads of the photograph: its colours, or its
        // luminance alone (a third of the memory), or nothing.
        enum Reads { kColours, kLuminance, kNothing };
        Medium medium = nullptr;
        Reads reads = kNothing;
        switch (p->medium) {
        case VX_MEDIUM_PENCIL: medium = pencilMedium; reads = kColours; break;
        case VX_MEDIUM_CHALK: medium = chalkMedium; reads = kLuminance; break;
        case VX_MEDIUM_OIL: medium = oilMedium; reads = kLuminance; break;
        case VX_MEDIUM_WATERCOLOUR: medium = watercolourMedium; break;
        default: return step.error(kBadArgument, "unknown medium " + std::to_string(p->medium));
        }
        const VXPImage &source = step.unchangedInput();
        Progress &progress = step.progress();
        MediumCanvas canvas{cv::Mat(), cv::Mat(), cv::Mat(), step.place(), 1.0f, 1.0f,
                            clamp01(finiteOr(p->texture, 0.0f)), clamp01(finiteOr(p->lines, 0.0f)),
                            p->inverted != 0};
        if (reads == kColours && (canvas.photo = floatPicture(source, progress, 0.0, 0.02)).empty())
            return int(kStopped);
        if (reads == kLuminance && (canvas.photoLuma = step.inputLuma(0.0, 0.02)).empty())
            return int(kStopped);
        canvas.painted = floatPicture(*step.second(), progress, 0.02, 0.04);
        if (canvas.painted.empty())
            return int(kStopped);
        const float decimatedWidth = scaledSize(source, std::clamp(finiteOr(p->strokeWidth, 1.0f), 0.0f, 4096.0f));
        const float decimatedLength = scaledSize(source, std::clamp(finiteOr(p->strokeLength, 1.0f), 0.0f, 16384.0f));
        canvas.strokeWidth = std::max(1.0f, decimatedWidth);
        canvas.strokeLength = std::max(canvas.strokeWidth, decimatedLength);
        const cv::Mat result = medium(canvas, progress, 0.04, 0.97);
        if (result.empty())
            return int(kStopped);
        return storePicture(result, step.output(), progress, 0.97, 1.0) ? int(kOk) : int(kStopped);
    });
}
