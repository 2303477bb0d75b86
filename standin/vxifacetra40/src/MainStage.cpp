#include "AreaReduce.h"
#include "DetailLayer.h"
#include "DomainTransform.h"
#include "EdgeLines.h"
#include "EngineError.h"
#include "FacetraComposer.h"
#include "FacetraSettings.h"
#include "FacetraTone.h"
#include "FlatRegions.h"
#include "PixelMath.h"
#include "PlaneImage.h"
#include "Progress.h"

#include "vxsteps.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <new>

namespace vx {
namespace {

constexpr int kMaxReduction = 8;
constexpr int kSmoothingPasses = 3;
// The working copy keeps at least this many pixels across its shorter side.
constexpr int kMinWorkingSide = 32;
constexpr double kMaxWorkingPixels = 3.0e6;
// Smoothing ahead of the line detector, relative to the line scale and to
// the regions' colour range (luma alone differs less than three channels).
constexpr float kLineSmoothing = 3.0f;
constexpr float kLineRange = 0.4f;

cv::Size reducedSize(const VXPImage &in, double factor)
{
    return cv::Size(std::max(1, int(std::lround(double(in.width) / factor))),
                    std::max(1, int(std::lround(double(in.height) / factor))));
}

// The input reduced by a factor (area average), as RGB float 0..1.
// Empty when the progress callback asked to stop.
cv::Mat reducedCopy(const VXPImage &in, double factor, Progress &progress, double from, double to)
{
    const cv::Size size = reducedSize(in, factor);
    std::vector<cv::Mat> planes(3);
    for (int p = 0; p < 3; ++p) {
        planes[size_t(p)] = reduceByArea(planeView(in, p), size, 1.0 / whiteOf(in));
        if (!progress.report(from + (to - from) * (p + 1) / 3.0))
            return cv::Mat();
    }
    cv::Mat rgb;
    cv::merge(planes, rgb);
    return rgb;
}

// Luma of the input reduced by a factor, without a colour copy.
// Empty when the progress callback asked to stop.
cv::Mat reducedLuma(const VXPImage &in, double factor, Progress &progress, double from, double to)
{
    const float weights[3] = {kLumaR, kLumaG, kLumaB};
    const cv::Size size = reducedSize(in, factor);
    cv::Mat luma(size, CV_32F, cv::Scalar(0));
    for (int p = 0; p < 3; ++p) {
        luma += reduceByArea(planeView(in, p), size, weights[p] / whiteOf(in));
        if (!progress.report(from + (to - from) * (p + 1) / 3.0))
            return cv::Mat();
    }
    return luma;
}

// Region colours, lines and detail are each smooth at their own scale, so
// each is worked out on a copy reduced until that scale is a few pixels.
// Working copies stay within a few megapixels even for the finest settings:
// finer work changes the picture little and costs time and memory.
// The reduction is chosen in full-resolution pixels and what the record's
// decimation has not done yet is left to do, so a decimated preview works at
// the same working size as the full-size run and shows its result made small.
double reductionFor(float finestPixels, const VXPImage &in)
{
    const int decimation = std::max(in.decimation, 1);
    const double width = double(in.width) * decimation;
    const double height = double(in.height) * decimation;
    const int least = std::max(1, int(std::ceil(std::sqrt(width * height / kMaxWorkingPixels))));
    const int most = std::max(least, std::min(kMaxReduction, int(std::min(width, height)) / kMinWorkingSide));
    const int full = std::clamp(int(finestPixels * float(decimation)), least, most);
    return std::max(1.0, std::floor(double(full) / decimation));
}

class MainStage {
public:
    MainStage(const VXPImage &in, VXPImage &out, const FacetraSettings &settings, const VXProgressPart *part)
        : m_in(in), m_out(out), m_settings(settings), m_progress(part)
    {
    }

    int run()
    {
        const int prepared = prepareOutputLike(m_in, m_out);
        if (prepared != kOk)
            return prepared;
        const FacetraSettings &s = m_settings;
        const double factor = reductionFor(s.regionSigma / 4.0f, m_in);
        const float scale = float(1.0 / factor);

        FacetraLayers layers;
        layers.guide = reducedCopy(m_in, factor, m_progress, 0.0, 0.05);
        if (layers.guide.empty())
            return kStopped;
        // A mono line drawing shows nothing of the regions.
        const bool needsRegions = s.drawsRegions() || !s.monoLines;
        cv::Mat smoothed = layers.guide.clone();
        if (needsRegions && !smooth(smoothed, s.regionSigma * scale))
            return kStopped;

        if (s.drawsRegions()) {
            layers.colour = flattenRegions(smoothed, s.levelStep, s.minRegionArea * scale * scale, m_progress,
                                           0.45, 0.48);
            if (layers.colour.empty())
                return kStopped;
            applyFacetraTone(layers.colour, s);
        } else {
            layers.colour = smoothed;
        }
        if (!m_progress.report(0.5))
            return kStopped;
        if (s.drawsEdges() && !drawLines(layers))
            return kStopped;
        if (s.drawsRegions() && s.detailAmount != 0.0f) {
            const double detailFactor = reductionFor(s.detailSigma / 3.0f, m_in);
            const cv::Mat luma = reducedLuma(m_in, detailFactor, m_progress, 0.6, 0.63);
            if (luma.empty())
                return kStopped;
            layers.detail = detailLayer(luma, s, 1.0f / float(detailFactor));
        }
        if (!m_progress.report(0.65))
            return kStopped;
        return composeFacetra(m_in, m_out, layers, s, m_progress, 0.65, 1.0) ? kOk : kStopped;
    }

private:
    // Lines follow the shapes of the input only lightly smoothed, so they
    // keep the structure that the flat regions leave out.
    bool drawLines(FacetraLayers &layers)
    {
        const double factor = reductionFor(m_settings.edgeSigma / 1.25f, m_in);
        const float scale = float(1.0 / factor);
        cv::Mat luma = reducedLuma(m_in, factor, m_progress, 0.5, 0.52);
        if (luma.empty())
            return false;
        const float sigma = kLineSmoothing * m_settings.edgeSigma * scale;
        if (!domainTransform(luma, cv::Mat(), sigma, kLineRange * m_settings.rangeSigma, 2, m_progress, 0.52, 0.56))
            return false;
        layers.ink = edgeLines(luma, m_settings, scale, m_progress, 0.56, 0.6);
        return !layers.ink.empty();
    }

    // Edge-preserving smoothing; in YCbCr the chroma is smoothed twice as far
    // as the luma, so colour follows the larger shapes.
    bool smooth(cv::Mat &rgb, float sigma)
    {
        const FacetraSettings &s = m_settings;
        if (!s.yCbCr)
            return domainTransform(rgb, cv::Mat(), sigma, s.rangeSigma, kSmoothingPasses, m_progress, 0.05, 0.45);
        const cv::Matx33f toYcc(0.299f, 0.587f, 0.114f,
                                -0.168736f, -0.331264f, 0.5f,
                                0.5f, -0.418688f, -0.081312f);
        cv::Mat ycc;
        cv::transform(rgb, ycc, toYcc);
        if (!domainTransform(ycc, cv::Mat(), sigma, s.rangeSigma, kSmoothingPasses, m_progress, 0.05, 0.35))
            return false;
        cv::Mat chroma(ycc.size(), CV_32FC2);
        cv::mixChannels(std::vector<cv::Mat>{ycc}, std::vector<cv::Mat>{chroma}, {1, 0, 2, 1});
        if (!domainTransform(chroma, ycc, 2.0f * sigma, s.rangeSigma, 2, m_progress, 0.35, 0.45))
            return false;
        cv::mixChannels(std::vector<cv::Mat>{chroma}, std::vector<cv::Mat>{ycc}, {0, 1, 1, 2});
        cv::transform(ycc, rgb, toYcc.inv());
        return true;
    }

    const VXPImage &m_in;
    VXPImage &m_out;
    const FacetraSettings &m_settings;
    Progress m_progress;
};

} // namespace
} // namespace vx

using namespace vx;

extern "C" int vxRGBFacetra2(void **slot, VXProgressPart *progress, VXPImage *in, VXPImage *out,
                             const VXFacetraParams *p)
{
    (void)slot; // the main stage keeps nothing between calls
    if (!in || !out || !p)
        return fail(kBadArgument, "vxRGBFacetra2: missing input, output or parameter record");
    if (!isReadable(in, 3))
        return fail(kBadArgument, "vxRGBFacetra2: the input is not a readable three-plane image");
    try {
        const FacetraSettings settings = FacetraSettings::from(*p, *in);
        return MainStage(*in, *out, settings, progress).run();
    } catch (const std::bad_alloc &) {
        return fail(kOutOfMemory, "vxRGBFacetra2: out of memory");
    } catch (const cv::Exception &e) {
        return fail(e.code == cv::Error::StsNoMem ? kOutOfMemory : kFailed,
                    std::string("vxRGBFacetra2: ") + e.what());
    } catch (const std::exception &e) {
        // Nothing may leave a C function; whatever else went wrong is an error.
        return fail(kFailed, std::string("vxRGBFacetra2: ") + e.what());
    } catch (...) {
        return fail(kFailed, "vxRGBFacetra2: unexpected failure");
    }
}
