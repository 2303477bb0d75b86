/*
 * Blurs an image and hands it back one full-size row at a time. A sigma above 2 has the image
 * averaged down by about half that sigma and blurred there; a smaller one is blurred at full size,
 * and positive infinity becomes a single mean pixel. The result sits in m_blurred, and m_reduced
 * tells readRow whether to enlarge it or just copy it. prepareColumns works out the horizontal
 * positions once, after m_blurred is set; readRow then mixes two reduced rows and spreads the mix
 * along those positions.
 */
#include "SmoothField.h"

#include "AreaReduce.h"
#include "GaussianBlur.h"
#include "LargeBuffer.h"
#include "PixelMath.h"
#include "PlaneImage.h"
#include "Progress.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vx {
namespace {

// Below this sigma a full-size blur is cheap and sharper than a reduced one.
constexpr float kReduceFrom = 2.0f;

// Past this the reduced field is one pixel for any picture anyway.
constexpr int kMostReduction = 1 << 20;

// Half of sigma, cut to a whole number but at least 2: sigma 7 gives 3, sigma 2.5 gives 2.
int reductionFor(float sigma)
{
    const float half = sigma / 2.0f;
    // Must come before the cast: a float too large for int has no defined conversion. Written as a
    // negation, the test catches NaN too.
    if (!(half < float(kMostReduction)))
        return kMostReduction;
    return std::max(2, int(half));
}

// Rounds each side to the nearest whole number of reduced pixels, and never to zero: 1000 by 2 at
// factor 6 gives 167 by 1.
cv::Size reducedSize(int width, int height, int factor)
{
    return cv::Size(std::max(1, (width + factor / 2) / factor), std::max(1, (height + factor / 2) / factor));
}

bool reduces(float sigma) { return std::isinf(sigma) || sigma > kReduceFrom; }

} // namespace

SmoothField::SmoothField(const cv::Mat &image, float sigma) : m_width(image.cols), m_height(image.rows)
{
    // m_reduced stays false here and the column tables stay empty, since readRow needs neither for
    // a plain copy.
    if (!reduces(sigma)) {
        m_blurred = gaussianBlur(image, sigma);
        return;
    }
    if (std::isinf(sigma)) {
        m_blurred = cv::Mat(1, 1, image.type(), cv::mean(image));
    } else {
        const int factor = reductionFor(sigma);
        reduceAndBlur(reduceByArea(image, reducedSize(image.cols, image.rows, factor)), sigma, double(factor));
    }
    m_reduced = true;
    prepareColumns();
}

SmoothField::SmoothField(cv::Size full, int type, const RowBands &fill, float sigma, Progress *progress,
                         double from, double to)
    : m_width(full.width), m_height(full.height)
{
    // Full-size blurs and the mean need the whole image.
    if (!reduces(sigma) || std::isinf(sigma)) {
        cv::Mat whole = largeMat(full.height, full.width, type);
        fill(0, full.height, whole);
        *this = SmoothField(whole, sigma);
        return;
    }
    const int factor = reductionFor(sigma);
    const cv::Mat reduced =
        reduceByArea(full, type, fill, reducedSize(full.width, full.height, factor), 1.0, progress, from, to);
    // Leaves m_blurred empty, so no row may be read from such a field.
    if (reduced.empty())
        return;
    reduceAndBlur(reduced, sigma, double(factor));
    m_reduced = true;
    prepareColumns();
}

SmoothField::SmoothField(const VXPImage &image, float sigma, Of what, Progress *progress, double from, double to)
    : m_width(image.width), m_height(image.height)
{
    const auto planeRead = [&](int plane) {
        return !progress || progress->report(from + (to - from) * (plane + 1) / 3.0);
    };
    const float weights[3] = {kLumaR, kLumaG, kLumaB};
    if (!reduces(sigma)) {
        cv::Mat values = toFloat(image);
        if (what == Of::Luminance)
            cv::transform(values, values, cv::Matx13f(weights[0], weights[1], weights[2]));
        m_blurred = gaussianBlur(values, sigma, progress, from, to);
        return;
    }
    // With the longer side as factor, both sides round to 1: 3000 by 2000 gives (3000 + 1500) /
    // 3000 and (2000 + 1500) / 3000, both 1.
    const int factor = std::isinf(sigma) ? std::max(image.width, image.height) : reductionFor(sigma);
    const cv::Size size = reducedSize(image.width, image.height, factor);
    // Straight from the integer planes: no full-size float copy is made.
    cv::Mat reduced;
    if (what == Of::Luminance) {
        reduced = largeMat(size.height, size.width, CV_32F);
        // The planes are added up below, so the sum has to start at zero.
        reduced = cv::Scalar(0);
        for (int p = 0; p < 3; ++p) {
            reduced += reduceByArea(planeView(image, p), size, weights[p] / whiteOf(image));
            if (!planeRead(p))
                return;
        }
    } else {
        std::vector<cv::Mat> planes(3);
        for (int p = 0; p < 3; ++p) {
            planes[size_t(p)] = reduceByArea(planeView(image, p), size, 1.0 / whiteOf(image));
            if (!planeRead(p))
                return;
        }
        reduced = largeMat(size.height, size.width, CV_32FC3);
        cv::merge(planes, reduced);
    }
    if (std::isinf(sigma))
        m_blurred = cv::Mat(1, 1, reduced.type(), cv::mean(reduced));
    else
        reduceAndBlur(reduced, sigma, double(factor));
    m_reduced = true;
    prepareColumns();
}

SmoothField::SmoothField(cv::Size full) : m_width(full.width), m_height(full.height) {}

SmoothField SmoothField::enlarging(const cv::Mat &reduced, cv::Size full)
{
    SmoothField field(full);
    // Shares the caller's pixels rather than copying them: later writes to that image would show
    // in the field.
    field.m_blurred = reduced;
    field.m_reduced = true;
    field.prepareColumns();
    return field;
}

// Variances of successive blurs add up, so the two blurs of resizing are taken off sigma squared.
// Sigma 12 at factor 6 leaves sqrt(144 - 6), about 11.75.
void SmoothField::reduceAndBlur(const cv::Mat &reduced, float sigma, double factor)
{
    // Area reduction and bilinear enlargement each blur by about factor^2 / 12.
    const double rest = std::sqrt(std::max(double(sigma) * sigma - factor * factor / 6.0, 0.25 * factor * factor));
    // Uses the real width ratio, as rounding makes it differ from factor. From 600 columns to 100,
    // 11.75 becomes about 1.96 reduced pixels.
    const double smallSigma = rest * reduced.cols / double(m_width);
    m_blurred = gaussianBlur(reduced, float(smallSigma));
}

void SmoothField::prepareColumns()
{
    m_columnWeight.resize(size_t(m_width));
    // Full-size columns between the same two reduced columns form one run;
    // runs[j] is the first column of the run that starts at reduced column j.
    const int runs = std::max(m_blurred.cols - 1, 1);
    // The extra last entry stays at m_width and closes the last run.
    m_runStart.assign(size_t(runs) + 1, m_width);
    const float scale = float(m_blurred.cols) / float(m_width);
    // Goes from right to left so that the last write to each run's start is its leftmost column.
    for (int x = m_width - 1; x >= 0; --x) {
        // Maps pixel centres to pixel centres and holds the edge values beyond the outer ones.
        // From 2 columns to 8, x = 3 lands at 3.5 * 0.25 - 0.5 = 0.375, and x = 7 is clamped from
        // 1.375 to 1.
        const float at = std::clamp((float(x) + 0.5f) * scale - 0.5f, 0.0f, float(m_blurred.cols - 1));
        // The last reduced column starts no run: it is reached as the right end of the run before,
        // with weight 1.
        const int left = std::min(int(at), runs - 1);
        m_runStart[size_t(left)] = x;
        m_columnWeight[size_t(x)] = m_blurred.cols > 1 ? at - float(left) : 0.0f;
    }
    // A run that no column fell into takes the start of the next one, which makes it empty.
    for (int j = runs - 1; j >= 0; --j)
        m_runStart[size_t(j)] = std::min(m_runStart[size_t(j)], m_runStart[size_t(j) + 1]);
}

namespace {

// Horizontal half of the bilinear read: the vertical half is done once per
// reduced column, so each full-size sample costs one lerp; run by run, the
// two reduced values stay put and the inner loop vectorises. CN as a
// template argument so that the common cases unroll.
template <int CN>
void enlargeRow(const float *mixed, const std::vector<int> &runStart, const float *weight, bool oneColumn,
                int cnRuntime, float *target)
{
    const int cn = CN > 0 ? CN : cnRuntime;
    for (size_t j = 0; j + 1 < runStart.size(); ++j) {
        const float *left = mixed + j * size_t(cn);
        const float *right = oneColumn ? left : left + cn;
        for (int x = runStart[j]; x < runStart[j + 1]; ++x)
            for (int c = 0; c < cn; ++c)
                target[x * cn + c] = left[c] + (right[c] - left[c]) * weight[x];
    }
}

} // namespace

// y must lie in 0 to m_height - 1. The mixed row is local, so a call changes nothing in the field.
void SmoothField::readRow(int y, float *target) const
{
    const int cn = m_blurred.channels();
    if (!m_reduced) {
        std::memcpy(target, m_blurred.ptr<float>(y), sizeof(float) * size_t(m_width) * cn);
        return;
    }
    const float at = std::clamp((float(y) + 0.5f) * float(m_blurred.rows) / float(m_height) - 0.5f, 0.0f,
                                float(m_blurred.rows - 1));
    // Stops at the last row but one, so the bottom edge is read as the lower row with weight 1; a
    // single row serves as both upper and lower.
    const int top = std::min(int(at), std::max(m_blurred.rows - 2, 0));
    const float wy = m_blurred.rows > 1 ? at - float(top) : 0.0f;
    const float *upper = m_blurred.ptr<float>(top);
    const float *lower = m_blurred.ptr<float>(std::min(top + 1, m_blurred.rows - 1));
    const size_t reducedWidth = size_t(m_blurred.cols) * size_t(cn);
    std::vector<float> mixed(reducedWidth);
    for (size_t i = 0; i < reducedWidth; ++i)
        mixed[i] = upper[i] + (lower[i] - upper[i]) * wy;
    const bool oneColumn = m_blurred.cols == 1;
    switch (cn) {
    case 1: enlargeRow<1>(mixed.data(), m_runStart, m_columnWeight.data(), oneColumn, cn, target); break;
    case 3: enlargeRow<3>(mixed.data(), m_runStart, m_columnWeight.data(), oneColumn, cn, target); break;
    default: enlargeRow<0>(mixed.data(), m_runStart, m_columnWeight.data(), oneColumn, cn, target);
    }
}

} // namespace vx
