#include "SmoothField.h"

#include "GaussianBlur.h"
#include "PlaneImage.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vx {
namespace {

// Below this sigma a full-size blur is cheap and sharper than a reduced one.
constexpr float kReduceFrom = 2.0f;

int reductionFor(float sigma) { return std::max(2, int(sigma / 2.0f)); }

cv::Size reducedSize(int width, int height, int factor)
{
    return cv::Size(std::max(1, (width + factor / 2) / factor), std::max(1, (height + factor / 2) / factor));
}

bool reduces(float sigma) { return std::isinf(sigma) || sigma > kReduceFrom; }

} // namespace

SmoothField::SmoothField(const cv::Mat &image, float sigma) : m_width(image.cols), m_height(image.rows)
{
    if (!reduces(sigma)) {
        m_blurred = gaussianBlur(image, sigma);
        return;
    }
    if (std::isinf(sigma)) {
        m_blurred = cv::Mat(1, 1, image.type(), cv::mean(image));
    } else {
        const int factor = reductionFor(sigma);
        cv::Mat reduced;
        cv::resize(image, reduced, reducedSize(image.cols, image.rows, factor), 0, 0, cv::INTER_AREA);
        reduceAndBlur(reduced, sigma, double(factor));
    }
    m_reduced = true;
    prepareColumns();
}

SmoothField::SmoothField(const VXPImage &image, float sigma) : m_width(image.width), m_height(image.height)
{
    if (!reduces(sigma)) {
        m_blurred = gaussianBlur(toFloat(image), sigma);
        return;
    }
    const int factor = std::isinf(sigma) ? std::max(image.width, image.height) : reductionFor(sigma);
    const cv::Size size = reducedSize(image.width, image.height, factor);
    std::vector<cv::Mat> planes(3);
    const double scale = 1.0 / whiteOf(image);
    // The planes in parallel: a reduction alone keeps few cores busy.
    cv::parallel_for_(cv::Range(0, 3), [&](const cv::Range &r) {
        for (int p = r.start; p < r.end; ++p) {
            cv::Mat plane;
            // Reduce the integer plane first so that no full-size float copy is made.
            cv::resize(planeView(image, p), plane, size, 0, 0, cv::INTER_AREA);
            plane.convertTo(planes[size_t(p)], CV_32F, scale);
        }
    });
    cv::Mat reduced;
    cv::merge(planes, reduced);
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
    field.m_blurred = reduced;
    field.m_reduced = true;
    field.prepareColumns();
    return field;
}

void SmoothField::reduceAndBlur(const cv::Mat &reduced, float sigma, double factor)
{
    // Area reduction and bilinear enlargement each blur by about factor^2 / 12.
    const double rest = std::sqrt(std::max(double(sigma) * sigma - factor * factor / 6.0, 0.25 * factor * factor));
    const double smallSigma = rest * reduced.cols / double(m_width);
    m_blurred = gaussianBlur(reduced, float(smallSigma));
}

void SmoothField::prepareColumns()
{
    m_column.resize(size_t(m_width));
    m_columnWeight.resize(size_t(m_width));
    const float scale = float(m_blurred.cols) / float(m_width);
    for (int x = 0; x < m_width; ++x) {
        const float at = std::clamp((float(x) + 0.5f) * scale - 0.5f, 0.0f, float(m_blurred.cols - 1));
        const int left = std::min(int(at), std::max(m_blurred.cols - 2, 0));
        m_column[size_t(x)] = left;
        m_columnWeight[size_t(x)] = m_blurred.cols > 1 ? at - float(left) : 0.0f;
    }
}

namespace {

// Horizontal half of the bilinear read: the vertical half is done once per
// reduced column, so each full-size sample costs one lerp. CN as a template
// argument so that the common cases unroll.
template <int CN>
void enlargeRow(const float *mixed, const int *column, const float *weight, bool oneColumn, int width,
                int cnRuntime, float *target)
{
    const int cn = CN > 0 ? CN : cnRuntime;
    const int step = oneColumn ? 0 : cn;
    for (int x = 0; x < width; ++x) {
        const float *left = mixed + column[x] * cn;
        const float wx = weight[x];
        for (int c = 0; c < cn; ++c)
            target[x * cn + c] = left[c] + (left[step + c] - left[c]) * wx;
    }
}

} // namespace

void SmoothField::readRow(int y, float *target) const
{
    const int cn = m_blurred.channels();
    if (!m_reduced) {
        std::memcpy(target, m_blurred.ptr<float>(y), sizeof(float) * size_t(m_width) * cn);
        return;
    }
    const float at = std::clamp((float(y) + 0.5f) * float(m_blurred.rows) / float(m_height) - 0.5f, 0.0f,
                                float(m_blurred.rows - 1));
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
    case 1: enlargeRow<1>(mixed.data(), m_column.data(), m_columnWeight.data(), oneColumn, m_width, cn, target); break;
    case 3: enlargeRow<3>(mixed.data(), m_column.data(), m_columnWeight.data(), oneColumn, m_width, cn, target); break;
    default: enlargeRow<0>(mixed.data(), m_column.data(), m_columnWeight.data(), oneColumn, m_width, cn, target);
    }
}

} // namespace vx
