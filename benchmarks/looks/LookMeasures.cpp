/*
 * Measures a finished look on 8-bit BGR pixels, alone or against the photograph it came from. The
 * figures that need hue or chroma convert to floating-point Lab first, while the others work on
 * the stored values. Nothing is kept between calls, so they can run in any order. A result and its
 * photograph are compared pixel by pixel and must have the same size, and the shares divide by the
 * pixel count, so the pictures must not be empty.
 */
#include "LookMeasures.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <vector>

namespace LookMeasures {

namespace {

// Scaled to 0..1 first, since OpenCV's float conversion then gives L* as 0..100 and signed a and
// b; the thresholds in neutralCast and midToneHue rely on that scale.
cv::Mat lab(const cv::Mat &bgr)
{
    cv::Mat f, out;
    bgr.convertTo(f, CV_32F, 1.0 / 255.0);
    cv::cvtColor(f, out, cv::COLOR_BGR2Lab);
    return out;
}

} // namespace

double meanLuma(const cv::Mat &bgr)
{
    cv::Mat luma;
    cv::transform(bgr, luma, cv::Matx13f(0.0722f, 0.7152f, 0.2126f));
    return cv::mean(luma)[0] / 255.0;
}

double meanSaturation(const cv::Mat &bgr)
{
    double sum = 0;
    for (int y = 0; y < bgr.rows; ++y) {
        const cv::Vec3b *row = bgr.ptr<cv::Vec3b>(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const int hi = std::max({row[x][0], row[x][1], row[x][2]});
            const int lo = std::min({row[x][0], row[x][1], row[x][2]});
            // The HSL denominator on the 0..255 scale: hi 200 and lo 100 give min(300, 210) = 210
            // and a saturation of 100 / 210 = 0.48. It is 0 for pure black and white, which add
            // nothing.
            const int span = std::min(hi + lo, 510 - hi - lo);
            if (span > 0)
                sum += double(hi - lo) / span;
        }
    }
    return sum / double(bgr.total());
}

double clippedShare(const cv::Mat &result, const cv::Mat &photo)
{
    // Black ink and white paper (all three channels at the limit) are drawn,
    // not clipped; a colour with one or two channels at a limit lost its shade.
    const auto clipped = [](const cv::Mat &bgr) {
        cv::Mat low, high;
        cv::reduce(bgr.reshape(1, int(bgr.total())), low, 1, cv::REDUCE_MIN);
        cv::reduce(bgr.reshape(1, int(bgr.total())), high, 1, cv::REDUCE_MAX);
        // (0, 0, 90) counts, having channels at 0 beside one above it; (0, 0, 0) does not.
        return ((low == 0) & (high > 0)) | ((high == 255) & (low < 255));
    };
    const cv::Mat fresh = clipped(result) & ~clipped(photo);
    return double(cv::countNonZero(fresh)) / double(result.total());
}

double greyShare(const cv::Mat &bgr)
{
    std::vector<cv::Mat> c;
    cv::split(bgr, c);
    return double(cv::countNonZero((c[0] == c[1]) & (c[1] == c[2]))) / double(bgr.total());
}

double neutralCast(const cv::Mat &result, const cv::Mat &photo)
{
    // Only greys amid greys: a painting's regions carry the colour of the
    // surfaces they merge, which is the painting, not a tint of the greys.
    const cv::Mat before = lab(photo), after = lab(result);
    std::vector<cv::Mat> planes;
    cv::split(before, planes);
    cv::Mat chroma, around;
    cv::magnitude(planes[1], planes[2], chroma);
    cv::blur(chroma, around, cv::Size(31, 31));
    double a = 0, b = 0;
    int count = 0;
    for (int y = 0; y < before.rows; ++y)
        for (int x = 0; x < before.cols; ++x) {
            const cv::Vec3f p = before.at<cv::Vec3f>(y, x);
            if (p[0] < 15 || p[0] > 95 || std::hypot(p[1], p[2]) >= 4 || around.at<float>(y, x) >= 4)
                continue;
            const cv::Vec3f r = after.at<cv::Vec3f>(y, x);
            // Signed sums let opposite tints cancel, so that scatter around grey does not add up
            // to a cast.
            a += r[1];
            b += r[2];
            ++count;
        }
    return count > 0 ? std::hypot(a / count, b / count) : -1;
}

cv::Vec2d midToneHue(const cv::Mat &bgr)
{
    const cv::Mat l = lab(bgr);
    double a = 0, b = 0, chroma = 0;
    int count = 0;
    for (int y = 0; y < l.rows; ++y)
        for (int x = 0; x < l.cols; ++x) {
            const cv::Vec3f p = l.at<cv::Vec3f>(y, x);
            if (p[0] < 25 || p[0] > 75)
                continue;
            a += p[1];
            b += p[2];
            chroma += std::hypot(p[1], p[2]);
            ++count;
        }
    if (count == 0)
        return {0, 0};
    double hue = std::atan2(b, a) * 180.0 / CV_PI;
    // atan2 gives -180..180, so a hue of -90 becomes 270.
    if (hue < 0)
        hue += 360;
    return {hue, chroma / count};
}

double rmse(const cv::Mat &a, const cv::Mat &b)
{
    return cv::norm(a, b, cv::NORM_L2) / std::sqrt(double(a.total() * a.channels()));
}

cv::Mat thumbnail(const cv::Mat &bgr)
{
    cv::Mat out;
    cv::resize(bgr, out, cv::Size(120, 90), 0, 0, cv::INTER_AREA);
    return out;
}

} // namespace LookMeasures
