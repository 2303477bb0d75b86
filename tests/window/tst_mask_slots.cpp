/*
 * Checks VxMaskSlots on its own, without a window: slots are made for a picture size, painted,
 * cleared and released, and the records that describe them are compared with the images. A record
 * points straight at its image's pixels, so the two must stay in step through each of these calls.
 * createDefault() has to come first, since a slot cannot be made before the picture's size is
 * known. The preview and fill value checks use static functions and need no slots.
 */
#include "window/VxMaskSlots.h"

#include <QtTest>

#include <cstring>

// The seven mask slots: their records, the preview's size and content, fill
// values and the release of a slot's pixels.
class TestMaskSlots : public QObject {
    Q_OBJECT
private slots:
    void recordsDescribeTheirMasks();
    void previewSize_data();
    void previewSize();
    void previewShowsTheWholeMask();
    void fillValue_data();
    void fillValue();
    void releaseLeavesNoPointerToThePixels();
    void clearAllKeepsTheMasks();
};

void TestMaskSlots::recordsDescribeTheirMasks()
{
    VxMaskSlots slotSet;
    QVERIFY(!slotSet.make(1)); // no picture yet
    QVERIFY(slotSet.createDefault(QSize(40, 30)));
    QVERIFY(slotSet.make(VxMaskSlots::Burn));
    // Seven slots are numbered 0 to 6, so 7 is one past the end and is refused.
    QVERIFY(!slotSet.make(7));
    // createDefault() has made slot 0 and Burn is slot 2; the others must still have no record.
    for (int n = 0; n < VxMaskSlots::Count; ++n)
        QCOMPARE(slotSet.records()[n] != nullptr, n == 0 || n == 2);
    for (int n : {0, 2}) {
        const VXPImage *r = slotSet.record(n);
        const QImage *image = slotSet.image(n);
        QCOMPARE(int(r->format), 65);
        QCOMPARE(r->planeCount, 1);
        QCOMPARE(r->planes[0], image->constBits());
        QCOMPARE(r->rowBytes, image->bytesPerLine());
        QCOMPARE(QSize(r->width, r->height), QSize(40, 30));
        QCOMPARE(int(r->flags), 2);
        // The default slot has no source, while a slot made later names its own record as one.
        QCOMPARE(r->source, n == 0 ? nullptr : r);
        QCOMPARE(image->format(), QImage::Format_Indexed8);
        QCOMPARE(image->pixelIndex(39, 29), 0);
    }
    // A slot made before keeps its painting.
    slotSet.image(2)->fill(77);
    QVERIFY(slotSet.make(2));
    QCOMPARE(slotSet.image(2)->pixelIndex(5, 5), 77);
}

void TestMaskSlots::previewSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("preview");
    // The longer side becomes 180 and the other follows: 3000 × 180 / 4000 = 135. An empty size
    // passes through unchanged.
    QTest::newRow("landscape") << QSize(4000, 3000) << QSize(180, 135);
    QTest::newRow("portrait") << QSize(3000, 4000) << QSize(135, 180);
    QTest::newRow("square") << QSize(500, 500) << QSize(180, 180);
    QTest::newRow("empty") << QSize() << QSize();
}

void TestMaskSlots::previewSize()
{
    QFETCH(QSize, picture);
    QTEST(VxMaskSlots::previewSize(picture), "preview");
}

void TestMaskSlots::previewShowsTheWholeMask()
{
    QImage mask(400, 300, QImage::Format_Indexed8);
    mask.fill(0);
    // Paints columns 200 to 399. The preview is scaled by 180 / 400 = 0.45, so the edge falls at
    // column 90, well away from the columns 10 and 170 read below.
    for (int y = 0; y < 300; ++y)
        std::memset(mask.scanLine(y) + 200, 255, 200);
    const QImage small = VxMaskSlots::preview(mask);
    QCOMPARE(small.size(), QSize(180, 135));
    QCOMPARE(qGray(small.pixel(10, 60)), 0);
    QCOMPARE(qGray(small.pixel(170, 60)), 255);
    QCOMPARE(qGray(small.pixel(170, 134)), 255);
}

void TestMaskSlots::fillValue_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("filled");
    // Values are held between 0 and 254 and odd ones drop to the even number below: 300 gives 254
    // and 7 gives 6.
    QTest::newRow("full") << 255 << 254;
    QTest::newRow("below zero") << -3 << 0;
    QTest::newRow("above full") << 300 << 254;
    QTest::newRow("odd") << 7 << 6;
    QTest::newRow("even") << 128 << 128;
}

void TestMaskSlots::fillValue()
{
    QFETCH(int, requested);
    QTEST(VxMaskSlots::fillValue(requested), "filled");
}

void TestMaskSlots::releaseLeavesNoPointerToThePixels()
{
    VxMaskSlots slotSet;
    QVERIFY(slotSet.createDefault(QSize(20, 10)));
    QVERIFY(slotSet.make(2));
    QVERIFY(slotSet.releaseImage(2));
    QCOMPARE(slotSet.image(2), nullptr);
    // The record outlives the pixels, so its plane pointer has to be null or it would lead to
    // freed memory. A second release, or one of a slot never made, returns false.
    QVERIFY(slotSet.record(2));
    QCOMPARE(slotSet.record(2)->planes[0], nullptr);
    QVERIFY(!slotSet.releaseImage(2));
    QVERIFY(!slotSet.releaseImage(4));
}

void TestMaskSlots::clearAllKeepsTheMasks()
{
    VxMaskSlots slotSet;
    QVERIFY(slotSet.createDefault(QSize(20, 10)));
    QVERIFY(slotSet.make(1));
    QVERIFY(slotSet.make(4));
    const uchar *pixels = slotSet.image(4)->constBits();
    for (int n : {0, 1, 4})
        slotSet.image(n)->fill(90);
    slotSet.clearAll();
    for (int n : {0, 1, 4})
        QCOMPARE(slotSet.image(n)->pixelIndex(3, 3), 0);
    // The same address as before: clearing writes into the existing pixels, so pointers held in
    // the records stay valid.
    QCOMPARE(slotSet.image(4)->constBits(), pixels);
}

QTEST_GUILESS_MAIN(TestMaskSlots)
#include "tst_mask_slots.moc"
