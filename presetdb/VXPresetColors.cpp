/*
 * Reduces a rendered look to five weighted colours and two variances, and turns these into the
 * texts and numbers that a database record stores. One pass over the pixels fills two tables with
 * a row per pixel: plain RGB for the clustering, luma and two chroma values for the variances.
 * Palette and weights grow in the same loop, so equal positions belong together, and the text
 * forms keep that order.
 */
#include "presetdb/VXPresetColors.h"

#include "presetdb/VXDBModuleEffect.h"

#include <QStringList>

#include <opencv2/core.hpp>

#include <algorithm>
#include <numeric>

namespace {

// k-means starts from a fixed seed, so one look always gives one palette.
const uint64 kSeed = 0x5eed;

} // namespace

QString VXPresetColors::paletteText() const
{
    QStringList parts;
    for (const QColor &colour : palette)
        parts << QStringLiteral("%1,%2,%3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    return parts.join(QStringLiteral("  "));
}

QString VXPresetColors::weightsText() const
{
    QStringList parts;
    // Four decimals are kept, so a third is written as 0.3333 and the written weights may miss 1
    // by a little.
    for (float weight : weights)
        parts << QString::number(double(weight), 'f', 4);
    return parts.join(QLatin1Char(' '));
}

void VXPresetColors::applyTo(VXDBModuleEffect *record) const
{
    record->colorPalette = paletteText();
    record->colorWeights = weightsText();
    record->lumVariance = lumVariance;
    record->colorVariance = colorVariance;
    // A palette with fewer than two colours gives black for the missing ones.
    const QColor first = palette.value(0, QColor(0, 0, 0));
    const QColor second = palette.value(1, QColor(0, 0, 0));
    record->dominantColorR1 = first.red();
    record->dominantColorG1 = first.green();
    record->dominantColorB1 = first.blue();
    record->dominantColorR2 = second.red();
    record->dominantColorG2 = second.green();
    record->dominantColorB2 = second.blue();
}

bool VXPresetColors::fromImage(const QImage &image, VXPresetColors *out, QString *error)
{
    if (image.isNull() || image.width() * image.height() < PaletteSize) {
        *error = QStringLiteral("The look has too few pixels for a palette");
        return false;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int count = rgb.width() * rgb.height();
    cv::Mat samples(count, 3, CV_32F);
    cv::Mat yuv(count, 3, CV_32F);
    for (int y = 0, i = 0; y < rgb.height(); ++y) {
        const uchar *line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x, ++i) {
            const float r = line[3 * x], g = line[3 * x + 1], b = line[3 * x + 2];
            float *sample = samples.ptr<float>(i);
            sample[0] = r;
            sample[1] = g;
            sample[2] = b;
            float *figures = yuv.ptr<float>(i);
            // The luma factors add up to 1, so white reads 1. Those of each chroma row add up to
            // 0, so greys have no chroma and a grey look ends with a colour variance of
            // practically 0.
            figures[0] = (0.299f * r + 0.587f * g + 0.114f * b) / 255.0f;
            figures[1] = (-0.147f * r - 0.289f * g + 0.436f * b) / 255.0f;
            figures[2] = (0.615f * r - 0.515f * g - 0.100f * b) / 255.0f;
        }
    }
    cv::Mat labels, centres;
    // k-means draws its starting centres from this generator, so it has to be seeded right before
    // the call.
    cv::theRNG().state = kSeed;
    cv::kmeans(samples, PaletteSize, labels, cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 10, 1.0),
               1, cv::KMEANS_PP_CENTERS, centres);
    std::vector<int> members(PaletteSize, 0);
    for (int i = 0; i < count; ++i)
        ++members[size_t(labels.at<int>(i))];
    std::vector<int> order(PaletteSize);
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so clusters of equal size keep their k-means order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return members[size_t(a)] > members[size_t(b)]; });

    VXPresetColors colours;
    for (int k : order) {
        const float *centre = centres.ptr<float>(k);
        colours.palette << QColor(cv::saturate_cast<uchar>(centre[0]), cv::saturate_cast<uchar>(centre[1]),
                                  cv::saturate_cast<uchar>(centre[2]));
        colours.weights << float(members[size_t(k)]) / float(count);
    }
    cv::Scalar mean, deviation;
    // Three columns become one column of three channels, which gives a mean and a deviation per
    // figure instead of one over all of them.
    cv::meanStdDev(yuv.reshape(3), mean, deviation);
    colours.lumVariance = float(deviation[0] * deviation[0]);
    // Deviations of 0.1 and 0.3 give (0.01 + 0.09) / 2 = 0.05.
    colours.colorVariance = float((deviation[1] * deviation[1] + deviation[2] * deviation[2]) / 2.0);
    *out = colours;
    return true;
}
