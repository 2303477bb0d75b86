#include "EdgeLines.h"
#include "FacetraSettings.h"
#include "GaussianBlur.h"
#include "PixelMath.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

constexpr float kScaleRatio = 1.6f;
// Peak of the difference of Gaussians (ratio 1.6) across a unit step, so the
// response reads as the contrast of the edge.
constexpr float kStepPeak = 0.1117f;
// Ink at which a pixel counts as part of a line piece.
constexpr float kPieceThreshold = 0.25f;

void dropShortPieces(cv::Mat &ink, float minLength)
{
    cv::Mat pieces = ink > kPieceThreshold;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(pieces, labels, stats, centroids, 8, CV_32S);
    std::vector<uint8_t> keep(size_t(count), 1);
    for (int i = 1; i < count; ++i)
        keep[i] = std::max(stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT)) >= minLength;
    // Faint ink around a dropped piece goes with it: ink below the piece
    // threshold belongs to no piece and is kept only when a kept piece is near.
    cv::Mat nearKept(ink.size(), CV_8U);
    for (int y = 0; y < ink.rows; ++y) {
        const int *l = labels.ptr<int>(y);
        uint8_t *k = nearKept.ptr<uint8_t>(y);
        for (int x = 0; x < ink.cols; ++x)
            k[x] = l[x] > 0 && keep[l[x]] ? 255 : 0;
    }
    cv::dilate(nearKept, nearKept, cv::Mat(), cv::Point(-1, -1), 2);
    ink.setTo(0.0f, nearKept == 0);
}

} // namespace

cv::Mat edgeLines(const cv::Mat &luma, const FacetraSettings &s, float scale, Progress &progress, double from,
                  double to)
{
    CV_Assert(luma.type() == CV_32F);
    const double sigma = std::max(0.5, double(s.edgeSigma * scale));
    const cv::Mat inner = gaussianBlur(luma, float(sigma));
    if (!progress.report(from + 0.25 * (to - from)))
        return cv::Mat();
    const cv::Mat outer = gaussianBlur(luma, float(sigma * kScaleRatio));

    const float gain = s.edgeStrength / kStepPeak;
    const float lo = s.edgeMinContrast;
    const float hi = lo + (s.crispLines ? 0.02f : 0.1f);
    cv::Mat ink(luma.size(), CV_32F);
    cv::parallel_for_(cv::Range(0, luma.rows), [&](const cv::Range &r) {
        for (int y = r.start; y < r.end; ++y) {
            const float *a = inner.ptr<float>(y);
            const float *b = outer.ptr<float>(y);
            float *o = ink.ptr<float>(y);
            for (int x = 0; x < luma.cols; ++x)
                o[x] = smoothstep(lo, hi, (b[x] - a[x]) * gain);
        }
    });

    if (!progress.report(from + 0.5 * (to - from)))
        return cv::Mat();
    if (s.edgeMinLength * scale > 1.0f) {
        dropShortPieces(ink, s.edgeMinLength * scale);
        if (!progress.report(from + 0.75 * (to - from)))
            return cv::Mat();
    }
    const int radius = int(std::lround(s.fatten * scale));
    if (radius > 0)
        cv::dilate(ink, ink, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * radius + 1, 2 * radius + 1)));
    return progress.report(to) ? ink : cv::Mat();
}

} // namespace vx
