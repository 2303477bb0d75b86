// The curves editor's model: histograms built from pictures and raw buffers,
// resampled to display widths, and the tone table applied to a colour.
#include "panel/VXColorTransformation.h"

#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

// Tests the model against slow references written out plainly: referenceCounts counts pixel by
// pixel, and overlapResample shares out bins by the length of their overlap. compareEntries then
// checks the model's bins against such a result, channel by channel. The random pictures come from
// fixed seeds, so each run sees the same pixels and a failure can be repeated. The declaration
// makes the image format usable as a column of test data.
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// A small picture with every level present and translucent pixels.
QImage randomPicture(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // One 32-bit number fills a whole pixel, so alpha varies along with the colours.
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate());
    return image;
}

// Counts as the documented rule says: each pixel as its image's pixel() returns it.
QVector<VXHistogramEntry> referenceCounts(const QImage &image)
{
    QVector<VXHistogramEntry> counts(256);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // pixel() hides the storage format, so one loop serves all of them; a format without
            // alpha reads as opaque and counts in alpha bin 255.
            const QRgb pixel = image.pixel(x, y);
            counts[qRed(pixel)].red += 1;
            counts[qGreen(pixel)].green += 1;
            counts[qBlue(pixel)].blue += 1;
            counts[qAlpha(pixel)].alpha += 1;
        }
    }
    return counts;
}

// The tolerance is relative to the expected value but never scaled below 1: at 1e-9 an expected
// 256 may be off by 2.56e-7, an expected 0 by 1e-9. A tolerance of 0 asks for equality.
void compareEntries(const QVector<VXHistogramEntry> &actual, const QVector<VXHistogramEntry> &expected,
                    double tolerance = 1e-9)
{
    // A difference in size returns here, before the loop could index past the shorter vector. Such
    // a return leaves only this helper: the test is marked as failed, but its remaining lines
    // still run.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < actual.size(); ++i) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            if (std::abs(actual[i][channel] - expected[i][channel]) > tolerance * std::max(1.0, std::abs(expected[i][channel])))
                QFAIL(qPrintable(QStringLiteral("bin %1 channel %2: %3, expected %4")
                                     .arg(i)
                                     .arg(channel)
                                     .arg(actual[i][channel])
                                     .arg(expected[i][channel])));
        }
    }
}

// Output bin i covers [i step, (i + 1) step) of the source axis and takes
// each source bin by the length of their overlap.
QVector<VXHistogramEntry> overlapResample(const QVector<VXHistogramEntry> &source, int width)
{
    // The quotient is taken in float and then widened, so for width 100 the step is slightly below
    // 2.56 and the bin edges carry that rounding.
    const double step = double(256.0f / float(width));
    QVector<VXHistogramEntry> out(width);
    for (int i = 0; i < width; ++i) {
        const double start = i * step;
        const double end = start + step;
        for (int k = 0; k < source.size(); ++k) {
            // Negative or zero means that the two do not touch. At width 3 the step is 85.33:
            // output bin 0 takes source bins 0 to 84 whole and 0.33 of bin 85, and output bin 1
            // takes the other 0.67 of it.
            const double overlap = std::min(end, k + 1.0) - std::max(start, double(k));
            if (overlap > 0)
                addFractionalHistogramValues(out[i], source[k], overlap);
        }
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test, apart from those ending in _data, which supply the
// rows for the test of the same name. Each test makes its own model, so their order does not
// matter.
class ColorTransformationTest : public QObject {
    Q_OBJECT
private slots:
    void greyPictureFillsOneBin();
    void emptyPictureGivesZeroBinsAndSignals();
    void everyFormatCountsAsItsPixelsRead_data();
    void everyFormatCountsAsItsPixelsRead();
    void rawBufferReadsAlphaRedGreenBlue();
    void resamplingWeighsOverlaps_data();
    void resamplingWeighsOverlaps();
    void resamplingKnownCases();
    void resettingOneColumn();
    void transformColorAppliesTable();
};

// All 100 pixels fall into bin 128 and the colours are scaled so that the tallest bin is 256, a
// factor of 2.56. The picture has no alpha of its own and reads as opaque, so alpha fills bin 255
// alone.
void ColorTransformationTest::greyPictureFillsOneBin()
{
    QImage grey(10, 10, QImage::Format_RGB32);
    grey.fill(qRgb(128, 128, 128));
    VXColorTransformation model;
    model.createHistogramFromImage(&grey);
    QVector<VXHistogramEntry> expected(256);
    expected[128].red = expected[128].green = expected[128].blue = 256.0;
    expected[128].value = 100.0; // the raw pixel count, not scaled
    expected[255].alpha = 256.0;
    compareEntries(model.histogram(), expected);
}

// A null image and a null pointer are both accepted: each leaves 256 zero bins and still sends the
// signal once, so that listeners hear of the cleared histogram.
void ColorTransformationTest::emptyPictureGivesZeroBinsAndSignals()
{
    VXColorTransformation model;
    QSignalSpy changed(&model, &VXColorTransformation::histogramChanged);
    const QImage empty;
    model.createHistogramFromImage(&empty);
    QCOMPARE(changed.count(), 1);
    compareEntries(model.histogram(), QVector<VXHistogramEntry>(256));
    model.createHistogramFromImage(nullptr);
    QCOMPARE(changed.count(), 2);
    compareEntries(model.histogram(), QVector<VXHistogramEntry>(256));
}

void ColorTransformationTest::everyFormatCountsAsItsPixelsRead_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("argb32") << QImage::Format_ARGB32 << QSize(37, 23);
    QTest::newRow("argb32 premultiplied") << QImage::Format_ARGB32_Premultiplied << QSize(37, 23);
    QTest::newRow("rgb32") << QImage::Format_RGB32 << QSize(37, 23);
    QTest::newRow("rgb888") << QImage::Format_RGB888 << QSize(37, 23);
    QTest::newRow("rgba8888") << QImage::Format_RGBA8888 << QSize(37, 23);
    QTest::newRow("rgba8888 premultiplied") << QImage::Format_RGBA8888_Premultiplied << QSize(37, 23);
    QTest::newRow("rgb16") << QImage::Format_RGB16 << QSize(37, 23);
    QTest::newRow("grayscale8") << QImage::Format_Grayscale8 << QSize(37, 23);
    QTest::newRow("indexed8") << QImage::Format_Indexed8 << QSize(37, 23);
    QTest::newRow("many bands") << QImage::Format_ARGB32 << QSize(300, 700);
    QTest::newRow("one pixel") << QImage::Format_ARGB32 << QSize(1, 1);
}

void ColorTransformationTest::everyFormatCountsAsItsPixelsRead()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    // The reference and the model both read the converted picture, so levels lost in the
    // conversion, as with rgb16 or grayscale8, do not disturb the comparison.
    const QImage image = randomPicture(size.width(), size.height(), 7).convertToFormat(format);
    VXColorTransformation model;
    model.createHistogramFromImage(&image);
    // The reference counts go through the model's own scaling, so this test is about the counting;
    // the scale itself is pinned by the grey picture's fixed numbers.
    compareEntries(model.histogram(), VXColorTransformation::scaleHistogramValuesWithMax(referenceCounts(image), 256.0));
}

void ColorTransformationTest::rawBufferReadsAlphaRedGreenBlue()
{
    const QImage image = randomPicture(19, 11, 3);
    const int bytesPerRow = 19 * 4 + 12; // padded rows
    // Rows are 88 bytes long, of which 76 are pixels. The filler byte 0x5a is level 90, so padding
    // read as pixels would show up as extra counts in bin 90.
    QByteArray buffer(bytesPerRow * 11, char(0x5a));
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 19; ++x) {
            const QRgb pixel = image.pixel(x, y);
            char *p = buffer.data() + y * bytesPerRow + 4 * x;
            // The order is fixed byte by byte in memory, alpha first, so it does not depend on the
            // byte order of the machine as a QRgb value would.
            p[0] = char(qAlpha(pixel));
            p[1] = char(qRed(pixel));
            p[2] = char(qGreen(pixel));
            p[3] = char(qBlue(pixel));
        }
    }
    VXColorTransformation fromBuffer, fromImage;
    QSignalSpy changed(&fromBuffer, &VXColorTransformation::histogramChanged);
    fromBuffer.createHistogramFrom32ARGB(reinterpret_cast<const uchar *>(buffer.constData()), 19, 11, bytesPerRow);
    fromImage.createHistogramFromImage(&image);
    QCOMPARE(changed.count(), 1);
    compareEntries(fromBuffer.histogram(), fromImage.histogram());

    // Rows shorter than their pixels are no picture.
    fromBuffer.createHistogramFrom32ARGB(reinterpret_cast<const uchar *>(buffer.constData()), 19, 11, 8);
    // Until this call the model held the counts of the good buffer, so the zeros also prove that
    // refused input clears the old histogram instead of keeping it.
    compareEntries(fromBuffer.histogram(), QVector<VXHistogramEntry>(256));
}

void ColorTransformationTest::resamplingWeighsOverlaps_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // The widths lie below, at and above the 256 stored bins: 1 gathers everything in one bin, 256
    // has a step of 1, 512 one of 0.5, and 3, 100, 163, 255 and 300 cut through source bins.
    for (const QSize size : {QSize(1, 50), QSize(3, 80), QSize(100, 75), QSize(128, 128), QSize(163, 163),
                             QSize(255, 90), QSize(256, 200), QSize(300, 300), QSize(512, 40)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size.width() << size.height();
}

void ColorTransformationTest::resamplingWeighsOverlaps()
{
    QFETCH(int, width);
    QFETCH(int, height);
    VXColorTransformation model;
    const QImage image = randomPicture(64, 48, 11);
    model.createHistogramFromImage(&image);
    const QVector<VXHistogramEntry> resampled = model.histogramEntriesForSize(QSize(width, height));
    // The expectation starts from the model's stored histogram, so an error in counting cannot
    // show here, only one in resampling or scaling.
    const QVector<VXHistogramEntry> expected =
        VXColorTransformation::scaleHistogramValuesWithMax(overlapResample(model.histogram(), width), height);
    compareEntries(resampled, expected, 1e-6);
    // The tallest of red, green and blue has to reach the asked height exactly; alpha is left out
    // of this check.
    double tallest = 0;
    for (const VXHistogramEntry &entry : resampled)
        tallest = std::max({tallest, entry.red, entry.green, entry.blue});
    QCOMPARE(tallest, double(height));
}

void ColorTransformationTest::resamplingKnownCases()
{
    VXColorTransformation model;
    // Nothing built yet: zeros of the asked width.
    compareEntries(model.histogramEntriesForSize(QSize(40, 30)), QVector<VXHistogramEntry>(40));
    // A negative width is treated as no width and gives an empty result.
    QCOMPARE(model.histogramEntriesForSize(QSize(-5, 30)).size(), 0);

    const QImage image = randomPicture(40, 30, 5);
    model.createHistogramFromImage(&image);
    // Width 0 must give an empty result with a histogram present as well, although the step 256 /
    // width has no value there.
    QVERIFY(model.histogramEntriesForSize(QSize(0, 30)).isEmpty());
    // 256 x 256 is the stored histogram itself.
    compareEntries(model.histogramEntriesForSize(QSize(256, 256)), model.histogram(), 0);

    // Width 100: bin 1 is 0.44 of bin 2, bins 3 and 4 whole and 0.12 of bin 5.
    const QVector<VXHistogramEntry> stored = model.histogram();
    const QVector<VXHistogramEntry> hundred = model.histogramEntriesForSize(QSize(100, 1000));
    // Scaling divides by the tallest unscaled bin of the whole result, so that has to be found
    // before the expected height of bin 1 can be worked out.
    double tallest = 0;
    for (const VXHistogramEntry &entry : overlapResample(stored, 100))
        tallest = std::max({tallest, entry.red, entry.green, entry.blue});
    const double bin1 = 0.44 * stored[2].red + stored[3].red + stored[4].red + 0.12 * stored[5].red;
    QVERIFY(std::abs(hundred[1].red - bin1 * 1000 / tallest) < 1e-3);

    // A black picture shows a full-height first column at width 128.
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    model.createHistogramFromImage(&black);
    // At width 128 the step is 2: column 0 adds source bins 0 and 1, 256 + 0, and is scaled to 90,
    // while column 1 covers bins 2 and 3, which are empty.
    const QVector<VXHistogramEntry> halves = model.histogramEntriesForSize(QSize(128, 90));
    QCOMPARE(halves[0].red, 90.0);
    QCOMPARE(halves[1].red, 0.0);
    // Width 512 splits each source bin into two halves.
    const QVector<VXHistogramEntry> doubled = model.histogramEntriesForSize(QSize(512, 90));
    QCOMPARE(doubled[0].green, 90.0);
    QCOMPARE(doubled[1].green, 90.0);
    QCOMPARE(doubled[2].green, 0.0);
}

// The columns are first filled with -3, which no reset produces, so an untouched column can be
// told from a reset one. The neutral entry is 1 in the value column, which holds multipliers, and
// the row number in the others, which map a level to itself.
void ColorTransformationTest::resettingOneColumn()
{
    VXColorTransformation model;
    for (int channel = 0; channel < kChannelCount; ++channel)
        for (int row = 0; row < 256; ++row)
            model.setColorModify(VXChannelIndex(channel), row, -3.0);
    model.resetColorModEntry(VXValueChannel);
    model.resetColorModEntry(VXRedChannel);
    for (int row = 0; row < 256; ++row) {
        QCOMPARE(model.colorModify(VXValueChannel, row), 1.0);
        QCOMPARE(model.colorModify(VXRedChannel, row), double(row));
        QCOMPARE(model.colorModify(VXGreenChannel, row), -3.0);
        QCOMPARE(model.colorModify(VXAlphaChannel, row), -3.0);
    }
    model.resetColorModEntries();
    for (int row = 0; row < 256; ++row) {
        QCOMPARE(model.colorModify(VXBlueChannel, row), double(row));
        QCOMPARE(model.colorModify(VXValueChannel, row), 1.0);
    }
}

void ColorTransformationTest::transformColorAppliesTable()
{
    VXColorTransformation model;
    // The identity keeps the colour and makes it opaque.
    QCOMPARE(model.transformColor(0x80102030u), 0xff102030u);
    // The brightest channel (48) picks the multiplier of all three.
    model.setColorModify(VXRedChannel, 16, 100.7);
    model.setColorModify(VXValueChannel, 48, 2.0);
    // The brightness is taken from the colour as given, not from the 100 that red becomes. The
    // table's 100.7 loses its fraction before the multiplication: 100 * 2 = 200, where 100.7 * 2
    // would give 201. Green and blue are 32 * 2 = 64 and 48 * 2 = 96.
    QCOMPARE(model.transformColor(0xff102030u), qRgb(200, 64, 96));
    model.setColorModify(VXValueChannel, 48, 10.0);
    // The products 1000, 320 and 480 are all above the range and are held at 255 instead of
    // wrapping round.
    QCOMPARE(model.transformColor(0xff102030u), qRgb(255, 255, 255));
}

// The model and QImage work without a window system, so a core application is enough and the test
// also runs where there is no display.
QTEST_GUILESS_MAIN(ColorTransformationTest)
#include "tst_color_transformation.moc"
