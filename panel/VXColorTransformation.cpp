/*
 * Counts the tone levels of a picture into a histogram and maps single colours through a table of
 * levels per channel. Both image sources go through countPixels and storeCounts, which scales the
 * counts, keeps them and emits histogramChanged. histogramEntriesForSize then resamples the stored
 * histogram to the width and height of a drawing. The table is separate from the histogram: it
 * starts as the identity, is changed entry by entry and is read by transformColor.
 */
#include "panel/VXColorTransformation.h"

#include <QColor>
#include <QImage>
#include <QPixelFormat>

#include <opencv2/core.hpp>

#include <algorithm>

namespace {

// Byte offsets of the four channels inside one 4-byte pixel.
struct PixelLayout {
    int alpha;
    int red;
    int green;
    int blue;
    bool opaque; // the alpha byte is not read: every pixel counts as 255
};

// Per-level pixel counts of 4-byte pixels. Bands of rows are counted on all
// cores into their own tables, so a 12-megapixel picture takes milliseconds.
QVector<VXHistogramEntry> countPixels(const uchar *pixels, int width, int height, qsizetype bytesPerRow,
                                      const PixelLayout &layout)
{
    QVector<VXHistogramEntry> counts = VXColorTransformation::initializedHistogramVector(kToneLevels, 0.0);
    if (!pixels || width <= 0 || height <= 0)
        return counts;
    // Neighbouring pixels often share levels; counting even and odd pixels
    // into separate tables keeps increments of one cell from queueing up.
    using Table = std::array<quint32, 8 * kToneLevels>;
    // About one band per 64 rows, from 1 to 32: 50 rows give 1 band, 640 give 10 and 3000 give 32.
    const int bands = std::clamp(height / 64, 1, 32);
    std::vector<Table> tables(size_t(bands), Table{});
    cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range &range) {
        for (int band = range.start; band < range.end; ++band) {
            // A table holds two halves of four runs each, in the order red, green, blue, alpha.
            // The runs are indexed by a pixel byte, so kToneLevels must be at least 256.
            quint32 *even = tables[size_t(band)].data();
            quint32 *odd = even + 4 * kToneLevels;
            // A band ends where the next begins, so no row is missed or counted twice: 200 rows in
            // 3 bands split at 66 and 133. The product is taken in 64 bits so that it cannot
            // overflow.
            const int first = int(qint64(height) * band / bands);
            const int last = int(qint64(height) * (band + 1) / bands);
            auto count = [&layout](quint32 *table, const uchar *p) {
                ++table[p[layout.red]];
                ++table[kToneLevels + p[layout.green]];
                ++table[2 * kToneLevels + p[layout.blue]];
                if (!layout.opaque)
                    ++table[3 * kToneLevels + p[layout.alpha]];
            };
            for (int y = first; y < last; ++y) {
                const uchar *p = pixels + y * bytesPerRow;
                int x = 0;
                for (; x + 1 < width; x += 2, p += 8) {
                    count(even, p);
                    count(odd, p + 4);
                }
                // An odd width leaves one last pixel outside the pairs.
                if (x < width)
                    count(even, p);
                // Stands in for the skipped alpha bytes: the whole row counts at level 255 in one
                // addition.
                if (layout.opaque)
                    even[3 * kToneLevels + 255] += quint32(width);
            }
        }
    });
    // Runs after the parallel loop has returned, so the tables are complete and the sums need no
    // lock.
    for (const Table &table : tables) {
        for (int level = 0; level < kToneLevels; ++level) {
            VXHistogramEntry &entry = counts[level];
            for (int half = 0; half < 2; ++half) {
                const quint32 *cells = table.data() + half * 4 * kToneLevels;
                entry.red += cells[level];
                entry.green += cells[kToneLevels + level];
                entry.blue += cells[2 * kToneLevels + level];
                entry.alpha += cells[3 * kToneLevels + level];
            }
        }
    }
    return counts;
}

// 0xAARRGGBB words as QImage keeps them in memory.
PixelLayout wordLayout(bool opaque)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // In little-endian memory the word's lowest byte comes first: blue, green, red, alpha.
    return {3, 2, 1, 0, opaque};
#else
    return {0, 1, 2, 3, opaque};
#endif
}

} // namespace

double &VXHistogramEntry::operator[](int channel)
{
    switch (channel) {
    case VXRedChannel:
        return red;
    case VXGreenChannel:
        return green;
    case VXBlueChannel:
        return blue;
    case VXAlphaChannel:
        return alpha;
    // Any index other than the four colour and alpha channels gives the value field.
    default:
        return value;
    }
}

double VXHistogramEntry::operator[](int channel) const
{
    // Dropping const is harmless here, as the other overload just picks a field and this one
    // returns a copy.
    return const_cast<VXHistogramEntry &>(*this)[channel];
}

void addFractionalHistogramValues(VXHistogramEntry &target, const VXHistogramEntry &source, double fraction)
{
    target.red += fraction * source.red;
    target.green += fraction * source.green;
    target.blue += fraction * source.blue;
    target.alpha += fraction * source.alpha;
    target.value += fraction * source.value;
}

VXColorTransformation::VXColorTransformation(QObject *parent) : QObject(parent)
{
    resetColorModEntries();
}

void VXColorTransformation::resetColorModEntries()
{
    for (int channel = 0; channel < kChannelCount; ++channel)
        resetColorModEntry(VXChannelIndex(channel));
}

void VXColorTransformation::resetColorModEntry(VXChannelIndex channel)
{
    // A colour channel maps a level to itself, while the value channel holds a factor, so its
    // neutral entry is 1.0 and not the level.
    for (int row = 0; row < kToneLevels; ++row)
        m_table[size_t(row)][size_t(channel)] = channel == VXValueChannel ? 1.0 : double(row);
}

// row indexes the table directly and must lie between 0 and kToneLevels - 1.
void VXColorTransformation::setColorModify(VXChannelIndex channel, int row, double value)
{
    m_table[size_t(row)][size_t(channel)] = value;
}

void VXColorTransformation::createHistogramFromImage(const QImage *image)
{
    // A missing picture still stores a zero histogram and emits the signal, so the counts of the
    // previous one do not linger.
    if (!image || image->isNull()) {
        storeCounts(initializedHistogramVector(kToneLevels, 0.0));
        return;
    }
    // The words are counted as the image's own pixel() would return them:
    // premultiplied formats keep their premultiplied values.
    QImage words;
    // Points at the caller's image when its words can be read directly, otherwise at the converted
    // copy, which therefore has to live until the counting is done.
    const QImage *source = image;
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        words = image->convertToFormat(image->pixelFormat().premultiplied() == QPixelFormat::Premultiplied
                                           ? QImage::Format_ARGB32_Premultiplied
                                           : QImage::Format_ARGB32);
        source = &words;
        break;
    }
    storeCounts(countPixels(source->constBits(), source->width(), source->height(), source->bytesPerLine(),
                            wordLayout(source->format() == QImage::Format_RGB32)));
}

void VXColorTransformation::createHistogramFrom32ARGB(const uchar *pixels, int width, int height, int bytesPerRow)
{
    if (bytesPerRow < 4 * width)
        pixels = nullptr; // rows that overlap are not a picture
    // The bytes lie in memory as alpha, red, green, blue whatever the machine's byte order, so
    // wordLayout does not apply.
    storeCounts(countPixels(pixels, width, height, bytesPerRow, PixelLayout{0, 1, 2, 3, false}));
}

void VXColorTransformation::storeCounts(const QVector<VXHistogramEntry> &counts)
{
    m_histogram = scaleHistogramValuesWithMax(counts, 256.0);
    emit histogramChanged();
}

QVector<VXHistogramEntry> VXColorTransformation::initializedHistogramVector(int count, double v)
{
    VXHistogramEntry entry;
    entry.red = entry.green = entry.blue = entry.alpha = entry.value = v;
    return QVector<VXHistogramEntry>(std::max(count, 0), entry);
}

QVector<VXHistogramEntry> VXColorTransformation::scaleHistogramValuesWithMax(const QVector<VXHistogramEntry> &in,
                                                                             double max)
{
    QVector<VXHistogramEntry> out = initializedHistogramVector(in.size(), 0.0);
    double tallest = 0.0;
    for (int i = 0; i < in.size(); ++i) {
        // The largest of the three colours sets the scale. Alpha is left out; otherwise an opaque
        // picture, with its whole pixel count at level 255, would flatten the colour curves.
        out[i].value = std::max({0.0, in[i].red, in[i].green, in[i].blue});
        tallest = std::max(tallest, out[i].value);
    }
    // No colour was counted; this also keeps the division below from dividing by zero.
    if (tallest == 0.0)
        return out;
    // With a tallest count of 50 and a max of 256 the factor is 5.12, so a red count of 25 becomes
    // 128.
    const double factor = max / tallest;
    for (int i = 0; i < in.size(); ++i) {
        out[i].red = in[i].red * factor;
        out[i].green = in[i].green * factor;
        out[i].blue = in[i].blue * factor;
        out[i].alpha = in[i].alpha * factor;
    }
    return out;
}

QVector<VXHistogramEntry> VXColorTransformation::histogramEntriesForSize(const QSize &size) const
{
    const int width = std::max(size.width(), 0);
    const int n = m_histogram.size();
    if (n == 0)
        return initializedHistogramVector(width, 0.0);
    if (width == 0)
        return {};
    // At its own size the stored histogram, already scaled, is returned without resampling.
    if (width == kToneLevels && size.height() == kToneLevels)
        return m_histogram;

    QVector<VXHistogramEntry> out = initializedHistogramVector(width, 0.0);
    // Each output bin takes every source bin weighted by the length of their
    // overlap on the source axis.
    const double step = double(256.0f / float(width));
    double start = 0.0;
    for (int i = 0; i < width; ++i, start += step) {
        const int j = int(start);
        if (j >= n)
            break;
        const double end = start + step;
        // The output bin lies within one source bin, so a single share covers it.
        if (j + 1 >= end) {
            addFractionalHistogramValues(out[i], m_histogram[j], end - start);
            continue;
        }
        // The rest of the first source bin; whole bins and a part of the last one follow.
        addFractionalHistogramValues(out[i], m_histogram[j], j + 1 - start);
        if (j + 1 >= n)
            break;
        int k = j + 1;
        for (; k + 1 < end && k < n; ++k)
            addFractionalHistogramValues(out[i], m_histogram[k], 1.0);
        if (k < end && k < n)
            addFractionalHistogramValues(out[i], m_histogram[k], end - k);
    }
    // Summing changes the heights, so they are scaled anew to make the tallest colour fill the
    // requested height.
    return scaleHistogramValuesWithMax(out, size.height());
}

unsigned int VXColorTransformation::transformColor(unsigned int argb) const
{
    const QColor colour = QColor::fromRgb(QRgb(argb));
    // QColor's value is the largest of red, green and blue, so one brightness factor applies to
    // the three channels.
    const double factor = m_table[size_t(colour.value())][VXValueChannel];
    auto mapped = [&](int level, VXChannelIndex channel) {
        // The table entry is cut to a whole level before the factor applies: 100.9 with a factor
        // of 1.25 gives 100 * 1.25 = 125. A product of 300 is clamped to 255.
        const int out = int(double(int(m_table[size_t(level)][size_t(channel)])) * factor);
        return std::clamp(out, 0, 255);
    };
    // The result is opaque whatever alpha came in.
    return qRgba(mapped(qRed(argb), VXRedChannel), mapped(qGreen(argb), VXGreenChannel),
                 mapped(qBlue(argb), VXBlueChannel), 255);
}
