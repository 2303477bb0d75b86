/*
 * Changes the picture in place, pixel by pixel: each channel is first stretched around 0.5 and
 * shifted, then the pixel's distance from its own grey is scaled. Saturation therefore works on
 * colours that already have the new contrast. Rows run in parallel, since each pixel depends on
 * itself alone.
 */
#include "FacetraTone.h"
#include "FacetraSettings.h"
#include "PixelMath.h"
#include "ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace vx {

void applyFacetraTone(cv::Mat &rgb, const FacetraSettings &s)
{
    CV_Assert(rgb.type() == CV_32FC3);
    const float slope = 1.0f + s.contrast;
    const float offset = s.brightness;
    const float gain = 1.0f + s.saturation;
    const float curve = s.saturationCurve;
    if (slope == 1.0f && offset == 0.0f && gain == 1.0f && curve == 1.0f)
        return;
    cv::parallel_for_(cv::Range(0, rgb.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            cv::Vec3f *p = rgb.ptr<cv::Vec3f>(y);
            for (int x = 0; x < rgb.cols; ++x) {
                cv::Vec3f c = p[x];
                if (slope != 1.0f || offset != 0.0f)
                    for (int i = 0; i < 3; ++i)
                        c[i] = softLimits(0.5f + (c[i] - 0.5f) * slope + offset);
                const float grey = luma(c[0], c[1], c[2]);
                cv::Vec3f chroma = c - cv::Vec3f::all(grey);
                // The curve bends the chroma's size (0..1), leaving its hue alone.
                const float size = std::min(1.0f, std::max({std::fabs(chroma[0]), std::fabs(chroma[1]),
                                                            std::fabs(chroma[2])}));
                float scale = gain;
                // A curve of 2 turns a chroma size of 0.5 into 0.25, so scale is halved; the check
                // on size keeps greys from dividing by zero.
                if (curve != 1.0f && size > 1e-6f)
                    scale *= std::pow(size, curve) / size;
                scale = gamutGain(scale, grey, c.val);
                for (int i = 0; i < 3; ++i)
                    p[x][i] = clamp01(grey + chroma[i] * scale);
            }
        }
    });
}

} // namespace vx
