/*
 * Compares pictures from VxLargeImage with plain QImage objects of the same size and format. Each
 * row picks make or makeZeroed, then the test checks the row length, the zero fill where promised,
 * and that copies detach on writing. Sizes range from a few bytes to 48 million, so both small and
 * large allocations are met.
 */
#include "image/VxLargeImage.h"

#include <QtTest>

#include <algorithm>

// Pictures on huge-page or lazily zeroed memory must be laid out and behave as the toolkit's own.
class TestLargeImage : public QObject {
    Q_OBJECT
private slots:
    void layoutMatchesTheToolkit_data();
    void layoutMatchesTheToolkit();
    void emptySizeGivesNullPicture();
};

// QImage rows are aligned to four bytes: 2001 RGB888 pixels take 6003 bytes, padded to 6004, and
// 3001 grey pixels take 3004.
void TestLargeImage::layoutMatchesTheToolkit_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("zeroed");
    QTest::newRow("small, below a huge page") << 64 << 48 << QImage::Format_ARGB32 << false;
    QTest::newRow("12 megapixels") << 4000 << 3000 << QImage::Format_ARGB32 << false;
    // Three bytes a pixel and an odd width: rows are padded.
    QTest::newRow("padded rows") << 2001 << 1501 << QImage::Format_RGB888 << false;
    QTest::newRow("8-bit mask") << 3001 << 2000 << QImage::Format_Grayscale8 << false;
    QTest::newRow("zeroed, small") << 5 << 3 << QImage::Format_Grayscale8 << true;
    QTest::newRow("zeroed, 12 megapixels") << 4000 << 3000 << QImage::Format_ARGB32 << true;
    QTest::newRow("zeroed, padded rows") << 2001 << 1501 << QImage::Format_RGB888 << true;
}

void TestLargeImage::layoutMatchesTheToolkit()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QImage::Format, format);
    QFETCH(bool, zeroed);
    QImage image = zeroed ? VxLargeImage::makeZeroed(width, height, format) : VxLargeImage::make(width, height, format);
    // Its pixels are never set, so only its size and row length may be read.
    const QImage reference(width, height, format);
    QCOMPARE(image.size(), reference.size());
    QCOMPARE(image.format(), format);
    QCOMPARE(image.bytesPerLine(), reference.bytesPerLine());
    if (zeroed) {
        // constBits reads without detaching, so the bytes tested are the ones makeZeroed returned.
        // The range includes the row padding.
        const uchar *bytes = image.constBits();
        QVERIFY(std::all_of(bytes, bytes + image.sizeInBytes(), [](uchar b) { return b == 0; }));
    }

    // Memory from make has no promised content, so it is filled before pixels are compared.
    image.fill(Qt::black);
    const QColor mark(200, 100, 50);
    // The last pixel lies at the far end of the buffer, so a block that is too short would show
    // here.
    image.setPixelColor(width - 1, height - 1, mark);
    const QImage before = image;
    // A change to a copy leaves the picture as it was.
    QImage other = image;
    other.setPixelColor(width - 1, height - 1, Qt::white);
    QCOMPARE(image, before);
    // Read after the copy was painted white, so a write into shared memory would give 255 and not
    // 200. In grey the mark is (200 * 11 + 100 * 16 + 50 * 5) / 32, which is 126.
    QCOMPARE(image.pixelColor(width - 1, height - 1).red(), format == QImage::Format_Grayscale8
                                                                ? qGray(mark.rgb())
                                                                : mark.red());
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
}

// Zero or negative sizes give a null picture, as QImage itself does, so callers can test isNull.
void TestLargeImage::emptySizeGivesNullPicture()
{
    QVERIFY(VxLargeImage::make(0, 10, QImage::Format_ARGB32).isNull());
    QVERIFY(VxLargeImage::make(10, -1, QImage::Format_ARGB32).isNull());
    QVERIFY(VxLargeImage::makeZeroed(0, 10, QImage::Format_Indexed8).isNull());
    QVERIFY(VxLargeImage::makeZeroed(10, -1, QImage::Format_Indexed8).isNull());
}

QTEST_MAIN(TestLargeImage)
#include "tst_large_image.moc"
