/*
 * Rearranges, merges and converts pixel buffers, keeping no state between calls. The merging
 * functions check their planes and then share one interleaver that copies raw bytes. The general
 * channel mixer splits all its matrices into planes, copies plane to plane by pair, and merges the
 * destinations again. Depth conversions map full scale to full scale, and channel-count changes go
 * through one helper that leaves added channels opaque.
 */
#include "image/CvUtils.h"

#include <QDebug>

#include <cstring>

namespace {

bool usable(const cv::Mat &m)
{
    return m.data && m.total() > 0;
}

// Interleaves planes whose values are elemSize bytes wide.
void interleave(const std::vector<cv::Mat> &planes, cv::Mat &dst, int depth, size_t valueSize)
{
    const int n = int(planes.size());
    const int rows = planes[0].rows;
    const int cols = planes[0].cols;
    // The new matrix is filled apart from dst, so dst may share pixels with one of the planes.
    cv::Mat result(rows, cols, CV_MAKETYPE(depth, n));
    for (int y = 0; y < rows; ++y) {
        uchar *out = result.ptr(y);
        for (int i = 0; i < n; ++i) {
            const uchar *in = planes[size_t(i)].ptr(y);
            // The step is the plane's whole element, so a plane with several channels gives only
            // its first one.
            const size_t inStep = planes[size_t(i)].elemSize();
            // With three 16-bit planes, pixel 2 of plane 1 lands at byte (2 * 3 + 1) * 2 = 14 of
            // the row.
            for (int x = 0; x < cols; ++x)
                std::memcpy(out + (size_t(x) * size_t(n) + size_t(i)) * valueSize, in + size_t(x) * inStep,
                            valueSize);
        }
    }
    dst = result;
}

bool sameSize(const std::vector<cv::Mat> &planes)
{
    // A matrix of more than two dimensions has rows and cols of -1, so it is refused before
    // interleave uses them. The caller must have ruled out an empty list if it goes on to read
    // plane 0.
    for (const cv::Mat &p : planes)
        if (!p.data || p.dims != 2 || p.size() != planes[0].size())
            return false;
    return true;
}

size_t depthSize(int depth)
{
    // Every other depth counts as 4 bytes, which fits CV_32F, so callers test knownDepth first.
    return depth == CV_8U ? 1 : depth == CV_16U ? 2 : 4;
}

// The full value of a fourth channel in the matrix's depth.
double opaque(int depth)
{
    return depth == CV_32F ? 1.0 : depth == CV_16U ? 65535.0 : 255.0;
}

bool knownDepth(int depth)
{
    return depth == CV_8U || depth == CV_16U || depth == CV_32F;
}

// Rebuilds a matrix from its channels, each copied from the given channel
// of the source, the rest set to the given value.
cv::Mat changeChannels(const cv::Mat &src, int srcChannels, int dstChannels, const int *sourceOf)
{
    const int depth = src.depth();
    if (!knownDepth(depth) || !src.data || src.channels() != srcChannels)
        return cv::Mat();
    // All channels start at the opaque value. Those marked -1 in sourceOf are never written again,
    // so an added alpha is 255, 65535 or 1.0 by depth.
    cv::Mat result(src.rows, src.cols, CV_MAKETYPE(depth, dstChannels), cv::Scalar::all(opaque(depth)));
    // The list holds source and destination in turn: going from three channels to four gives 0,0,
    // 1,1, 2,2, which is three pairs.
    std::vector<int> fromTo;
    for (int k = 0; k < dstChannels; ++k)
        if (sourceOf[k] >= 0) {
            fromTo.push_back(sourceOf[k]);
            fromTo.push_back(k);
        }
    cv::mixChannels(&src, 1, &result, 1, fromTo.data(), fromTo.size() / 2);
    return result;
}

} // namespace

void CvUtils::merge(const std::vector<cv::Mat> &planes, cv::Mat &dst)
{
    if (planes.empty() || !sameSize(planes))
        return;
    const int type = planes[0].type();
    for (const cv::Mat &p : planes)
        if (p.type() != type)
            return;
    // 8-bit and 16-bit planes must have exactly one channel here, while float planes are chosen by
    // depth alone. Other types leave dst as it was.
    if (type == CV_16UC1)
        interleave(planes, dst, CV_16U, 2);
    else if (type == CV_8UC1)
        interleave(planes, dst, CV_8U, 1);
    else if (planes[0].depth() == CV_32F)
        interleave(planes, dst, CV_32F, 4);
}

void CvUtils::merge2(const std::vector<cv::Mat> &planes, cv::Mat &dst)
{
    if (planes.empty() || !sameSize(planes))
        return;
    // Only the depth has to agree, so planes may differ in channel count; interleave then takes
    // the first channel of each.
    const int depth = planes[0].depth();
    for (const cv::Mat &p : planes)
        if (p.depth() != depth)
            return;
    if (knownDepth(depth))
        interleave(planes, dst, depth, depthSize(depth));
}

void CvUtils::split(const cv::Mat &src, std::vector<cv::Mat> &planes)
{
    const int c = src.channels();
    planes.resize(size_t(c));
    if (c == 1) {
        // The clone keeps later writes to the plane from reaching src; mixChannels relies on this
        // when it copies into destination planes.
        planes[0] = src.clone();
        return;
    }
    switch (src.type()) {
    case CV_8UC3:
    case CV_16UC3:
    case CV_32FC3:
    case CV_8UC4:
    case CV_16UC4:
        for (int k = 0; k < c; ++k) {
            // A bare depth value is also the one-channel type of that depth. The plane must be
            // allocated here because cv::mixChannels does not allocate its outputs.
            planes[size_t(k)] = cv::Mat(src.rows, src.cols, src.depth());
            const int fromTo[2] = {k, 0};
            cv::mixChannels(&src, 1, &planes[size_t(k)], 1, fromTo, 1);
        }
        break;
    // Other types, CV_32FC4 among them, get no planes: the entries stay empty in a fresh vector,
    // which mixChannels tests for.
    default:
        break;
    }
}

bool CvUtils::mergeChannels(const std::vector<cv::Mat> &planes, cv::Mat &dst, const int *order, int count)
{
    if (!order || count < 1 || planes.empty() || !usable(planes[0]))
        return false;
    // Each index is checked before it is used, but planes may be repeated or left out.
    for (int j = 0; j < count; ++j)
        if (order[j] < 0 || size_t(order[j]) >= planes.size())
            return false;
    const int depth = planes[0].depth();
    if (!knownDepth(depth))
        return true;
    // Every plane that is read must be one channel of plane 0's size and depth.
    for (int j = 0; j < count; ++j) {
        const cv::Mat &p = planes[size_t(order[j])];
        if (!p.data || p.size() != planes[0].size() || p.type() != CV_MAKETYPE(depth, 1))
            return false;
    }
    // These are matrix headers only, so no pixels move before interleave. An order of 2, 1, 0
    // reverses three planes.
    std::vector<cv::Mat> ordered;
    for (int j = 0; j < count; ++j)
        ordered.push_back(planes[size_t(order[j])]);
    interleave(ordered, dst, depth, depthSize(depth));
    return true;
}

bool CvUtils::mixChannels(cv::Mat *src, int srcCount, cv::Mat *dst, int dstCount, const int *fromTo, size_t pairs)
{
    if (!src || !dst || srcCount < 1 || dstCount < 1 || !fromTo || pairs == 0)
        return false;
    const cv::Mat &first = src[0];
    int srcChannels = 0;
    int dstChannels = 0;
    // Every matrix must match source 0 in depth and size. The limit of four channels applies to
    // all but source 0 itself.
    auto fits = [&](const cv::Mat &m, bool limit) {
        return usable(m) && m.depth() == first.depth() && m.size() == first.size() && (!limit || m.channels() <= 4);
    };
    for (int i = 0; i < srcCount; ++i) {
        if (!fits(src[i], i > 0))
            return false;
        srcChannels += src[i].channels();
    }
    for (int i = 0; i < dstCount; ++i) {
        if (!fits(dst[i], true))
            return false;
        dstChannels += dst[i].channels();
    }
    // Channel numbers are checked against the totals over all matrices. With two three-channel
    // sources, 4 means channel 1 of the second and 6 is out of range.
    for (size_t k = 0; k < pairs; ++k)
        if (fromTo[2 * k] < 0 || fromTo[2 * k] >= srcChannels || fromTo[2 * k + 1] < 0
            || fromTo[2 * k + 1] >= dstChannels)
            return false;

    // Both sides are split into planes of their own before anything is written, so a destination
    // that shares pixels with a source does not spoil the values still to be read.
    std::vector<cv::Mat> from;
    std::vector<cv::Mat> to;
    for (int i = 0; i < srcCount; ++i) {
        std::vector<cv::Mat> planes;
        split(src[i], planes);
        from.insert(from.end(), planes.begin(), planes.end());
    }
    // The destinations' present contents are split as well, so channels that no pair names keep
    // their values after merging.
    for (int i = 0; i < dstCount; ++i) {
        std::vector<cv::Mat> planes;
        split(dst[i], planes);
        to.insert(to.end(), planes.begin(), planes.end());
    }
    // split fills nothing for types it does not take apart.
    if (int(from.size()) != srcChannels || int(to.size()) != dstChannels)
        return false;
    for (const cv::Mat &p : from)
        if (!p.data)
            return false;
    for (const cv::Mat &p : to)
        if (!p.data)
            return false;
    // Size and type already agree, so copyTo fills the existing plane. Pairs run in order, and the
    // last one to name a destination channel wins.
    for (size_t k = 0; k < pairs; ++k)
        from[size_t(fromTo[2 * k])].copyTo(to[size_t(fromTo[2 * k + 1])]);
    // The offset is the number of the first plane belonging to dst[i]: after a three-channel
    // destination, a four-channel one takes planes 3 to 6.
    int offset = 0;
    for (int i = 0; i < dstCount; ++i) {
        const int c = dst[i].channels();
        std::vector<int> order(static_cast<size_t>(c));
        for (int j = 0; j < c; ++j)
            order[size_t(j)] = offset + j;
        mergeChannels(to, dst[i], order.data(), c);
        offset += c;
    }
    return true;
}

bool CvUtils::mixChannels(const std::vector<cv::Mat> &src, std::vector<cv::Mat> &dst, const int *fromTo,
                          size_t pairs)
{
    if (src.empty() || dst.empty())
        return false;
    // Copies the headers, not the pixels, because the pointer form takes sources that are not
    // const.
    std::vector<cv::Mat> sources = src;
    return mixChannels(sources.data(), int(sources.size()), dst.data(), int(dst.size()), fromTo, pairs);
}

bool CvUtils::mixChannels(const cv::Mat &src, cv::Mat &dst, const int *fromTo, size_t pairs)
{
    cv::Mat source = src;
    return mixChannels(&source, 1, &dst, 1, fromTo, pairs);
}

namespace {

cv::Mat scaled(const cv::Mat &src, int depth, double scale)
{
    cv::Mat result;
    // convertTo rounds and saturates for integer depths, so float input outside 0 to 1 ends at the
    // limits instead of wrapping.
    src.convertTo(result, depth, scale);
    return result;
}

} // namespace

cv::Mat CvUtils::convertTo32F(cv::Mat src)
{
    switch (src.type()) {
    case CV_8UC1:
    case CV_8UC4:
        return scaled(src, CV_32F, 1.0 / 255.0);
    case CV_16UC1:
    case CV_16UC4:
        return scaled(src, CV_32F, 1.0 / 65535.0);
    // Other types, three-channel ones included, come back as a copy in their own depth; the two
    // conversions below do the same.
    default:
        return src.clone();
    }
}

cv::Mat CvUtils::convertTo8U(cv::Mat src)
{
    switch (src.type()) {
    case CV_16UC1:
    case CV_16UC4:
        // 65535 / 257 is exactly 255, so both ends of the range are met; 32896 becomes 128.
        return scaled(src, CV_8U, 1.0 / 257.0);
    case CV_32FC1:
    case CV_32FC4:
        return scaled(src, CV_8U, 255.0);
    default:
        return src.clone();
    }
}

cv::Mat CvUtils::convertTo16U(cv::Mat src)
{
    switch (src.type()) {
    case CV_8UC1:
    case CV_8UC4:
        // The inverse of the factor in convertTo8U: 128 becomes 32896, and converting back gives
        // 128 again.
        return scaled(src, CV_16U, 257.0);
    case CV_32FC1:
    case CV_32FC4:
        return scaled(src, CV_16U, 65535.0);
    default:
        return src.clone();
    }
}

cv::Mat CvUtils::convertC4ToC3(cv::Mat src)
{
    const int sourceOf[3] = {0, 1, 2};
    return changeChannels(src, 4, 3, sourceOf);
}

cv::Mat CvUtils::convertC3ToC4(cv::Mat src)
{
    const int sourceOf[4] = {0, 1, 2, -1};
    return changeChannels(src, 3, 4, sourceOf);
}

cv::Mat CvUtils::convertC1ToC4(cv::Mat src)
{
    const int sourceOf[4] = {0, 0, 0, -1};
    return changeChannels(src, 1, 4, sourceOf);
}

cv::Mat CvUtils::compactMat(const cv::Mat &src)
{
    // A 10-column view into a 100-column CV_8UC4 matrix has 40 bytes of pixels per row but a step
    // of 400, so it is cloned into packed rows.
    if (src.elemSize() * size_t(src.cols) == src.step[0])
        return src;
    return src.clone();
}

QImage CvUtils::matToQImage(const cv::Mat &src)
{
    if (src.rows <= 0 || src.cols <= 0)
        return QImage();
    switch (src.type()) {
    case CV_8UC3: {
        QImage image(src.cols, src.rows, QImage::Format_ARGB32);
        for (int y = 0; y < src.rows; ++y) {
            const uchar *in = src.ptr(y);
            uchar *out = image.scanLine(y);
            for (int x = 0; x < src.cols; ++x) {
                // Bytes keep their places, so a blue, green, red matrix shows right.
                std::memcpy(out + 4 * x, in + 3 * x, 3);
                // The copy above left the fourth byte unset. On little-endian machines this sets
                // just that byte, making the pixel opaque.
                reinterpret_cast<QRgb *>(out)[x] |= 0xff000000u;
            }
        }
        return image;
    }
    // Channel 0 is taken as red here, unlike in the three-channel case above.
    case CV_8UC4:
    case CV_16UC4: {
        QImage image(src.cols, src.rows, QImage::Format_ARGB32);
        const bool wide = src.depth() == CV_16U;
        for (int y = 0; y < src.rows; ++y) {
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < src.cols; ++x) {
                int c[4];
                // 16-bit values keep their high byte, so 65535 gives 255 and 32896 gives 128.
                for (int k = 0; k < 4; ++k)
                    c[k] = wide ? src.ptr<cv::Vec4w>(y)[x][k] >> 8 : src.ptr<cv::Vec4b>(y)[x][k];
                out[x] = qRgba(c[0], c[1], c[2], c[3]);
            }
        }
        return image;
    }
    case CV_8UC1: {
        // Grey levels through an identity grey colour table.
        QImage image(src.cols, src.rows, QImage::Format_Indexed8);
        QVector<QRgb> table(256);
        for (int i = 0; i < 256; ++i)
            table[i] = qRgb(i, i, i);
        image.setColorTable(table);
        // Rows are copied singly because QImage pads each scan line to a multiple of four bytes:
        // 10 pixels take 12 bytes.
        for (int y = 0; y < src.rows; ++y)
            std::memcpy(image.scanLine(y), src.ptr(y), size_t(src.cols));
        return image;
    }
    default:
        return QImage();
    }
}

cv::Mat CvUtils::qImageToMat(const QImage &image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return cv::Mat();
    // The accepted formats all use four bytes per pixel, as the loop below assumes. Premultiplied
    // colours are copied as stored.
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        break;
    default:
        qDebug() << "qImageToMat: unsupported image format" << int(image.format());
        return cv::Mat();
    }
    cv::Mat result(image.height(), image.width(), CV_8UC4);
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = image.constScanLine(y);
        uchar *out = result.ptr(y);
        for (int x = 0; x < image.width(); ++x) {
            // ARGB32 lies in memory as blue, green, red, alpha on little-endian machines, so
            // swapping bytes 0 and 2 puts red in channel 0, where matToQImage expects it for four
            // channels.
            out[4 * x + 0] = in[4 * x + 2];
            out[4 * x + 1] = in[4 * x + 1];
            out[4 * x + 2] = in[4 * x + 0];
            out[4 * x + 3] = in[4 * x + 3];
        }
    }
    return result;
}
