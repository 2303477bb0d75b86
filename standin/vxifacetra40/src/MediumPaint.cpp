// Drawing and painting media: the step that lays a painting down in pencil,
// chalk, oil or watercolour.
#include "vxsteps.h"

#include "MediumCanvas.h"
#include "PixelMath.h"
#include "PlaneImage.h"
#include "StepRunner.h"
#include "ValueNoise.h"

#include <algorithm>

namespace vx {

cv::Mat noiseField(const ImagePlace &place, cv::Size size, float cell, uint32_t seed, Progress &progress,
                   double from, double to)
{
    cv::Mat field(size, CV_32F);
    const bool completed = parallelRows(size.height, progress, from, to, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            float *row = field.ptr<float>(y);
            const float fy = float(place.fullY(y));
            for (int x = 0; x < size.width; ++x)
                row[x] = valueNoise(float(place.fullX(x)), fy, cell, seed);
        }
    });
    return completed ? field : cv::Mat();
}

cv::Mat standardised(const cv::Mat &texture)
{
    cv::Scalar mean, deviation;
    cv::meanStdDev(texture, mean, deviation);
    cv::Mat result;
    texture.convertTo(result, CV_32F, deviation[0] > 1e-9 ? 1.0 / deviation[0] : 0.0,
                      deviation[0] > 1e-9 ? -mean[0] / deviation[0] : 0.0);
    return result;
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
        using Medium = cv::Mat (*)(const MediumCanvas &, Progress &, double, double);
        Medium medium = nullptr;
        switch (p->medium) {
        case VX_MEDIUM_PENCIL: medium = pencilMedium; break;
        case VX_MEDIUM_CHALK: medium = chalkMedium; break;
        case VX_MEDIUM_OIL: medium = oilMedium; break;
        case VX_MEDIUM_WATERCOLOUR: medium = watercolourMedium; break;
        default: return step.error(kBadArgument, "unknown medium " + std::to_string(p->medium));
        }
        const VXPImage &source = step.unchangedInput();
        MediumCanvas canvas{toFloat(source), toFloat(*step.second()), step.place(), 1.0f, 1.0f,
                            clamp01(finiteOr(p->texture, 0.0f)), clamp01(finiteOr(p->lines, 0.0f)),
                            p->inverted != 0};
        const float decimatedWidth = scaledSize(source, std::clamp(finiteOr(p->strokeWidth, 1.0f), 0.0f, 4096.0f));
        const float decimatedLength = scaledSize(source, std::clamp(finiteOr(p->strokeLength, 1.0f), 0.0f, 16384.0f));
        canvas.strokeWidth = std::max(1.0f, decimatedWidth);
        canvas.strokeLength = std::max(canvas.strokeWidth, decimatedLength);
        const cv::Mat result = medium(canvas, step.progress(), 0.02, 0.98);
        if (result.empty())
            return int(kStopped);
        fromFloat(result, step.output());
        return int(step.reached(1.0));
    });
}
