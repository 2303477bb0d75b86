// The mask undo history: statuses and restored masks of command sequences,
// the ring's limit, snapshot row strides, refused masks, failed allocations
// and the changed rectangle.
#include "image/VxTrimapHist.h"

#include <QImage>
#include <QtTest>

#include <vector>

namespace {

// Builds an 8-bit mask with every pixel set to one value. Entry i of the colour table is grey i,
// so a pixel's index and its grey level are the same number.
QImage maskOf(int width, int height, int value)
{
    QImage mask(width, height, QImage::Format_Indexed8);
    QVector<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys << qRgb(i, i, i);
    mask.setColorTable(greys);
    mask.fill(uint(value));
    return mask;
}

// The one value every pixel holds, or -1 when they differ.
int uniformValue(const QImage &mask)
{
    // The first pixel is the reference for the rest, so the mask must have at least one pixel.
    const int first = mask.constScanLine(0)[0];
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.constScanLine(y)[x] != first)
                return -1;
    return first;
}

} // namespace

// The mask belongs to the test. add() copies its pixels into the history, and undo() and redo()
// write a snapshot back into it, so a test may overwrite the mask between calls.
class TestTrimapHist : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void sevenSnapshotsGiveFourUndos();
    void rowStride_data();
    void rowStride();
    void refusesMasksOfAnotherKind_data();
    void refusesMasksOfAnotherKind();
    void failedAllocationDisables_data();
    void failedAllocationDisables();
    void changeRect_data();
    void changeRect();
};

// A status of 1 means undo is possible, 2 redo, 3 both, 0 neither. The latest snapshot equals the
// current mask, which is why undo needs a second one.
void TestTrimapHist::commands_data()
{
    // a: fill the mask with the next value (1, 2, 3, ...) and add it; u: undo;
    // r: redo; c: clear all. results: T or F for undo and redo, - for the others.
    // masks: the mask's value after each command.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QList<int>>("masks");

    QTest::newRow("fresh") << "ur" << "FF" << QList<int>{0, 0} << QList<int>{0, 0};
    QTest::newRow("one add") << "au" << "-F" << QList<int>{0, 0} << QList<int>{1, 1};
    QTest::newRow("two adds, undo, redo") << "aaur" << "--TT" << QList<int>{0, 1, 2, 1} << QList<int>{1, 2, 1, 2};
    // The undo returns to 1, then value 3 is added in place of the undone 2. The redo is refused
    // and the mask stays 3.
    QTest::newRow("add after undo drops the redo") << "aauar" << "--T-F" << QList<int>{0, 1, 2, 1, 1}
                                                  << QList<int>{1, 2, 1, 3, 3};
    QTest::newRow("undo in the middle") << "aaau" << "---T" << QList<int>{0, 1, 1, 3} << QList<int>{1, 2, 3, 2};
    // Clearing does not touch the mask, which keeps 2, and the undo after it is refused. The
    // values go on with 3 and 4, and the last undo gives 3, so nothing from before the clear
    // returns.
    QTest::newRow("clear, then record again") << "aacuaau" << "---F--T" << QList<int>{0, 1, 0, 0, 0, 1, 2}
                                              << QList<int>{1, 2, 2, 2, 3, 4, 3};
}

void TestTrimapHist::commands()
{
    QFETCH(QString, script);
    QFETCH(QString, results);
    QFETCH(QList<int>, statuses);
    QFETCH(QList<int>, masks);

    // A width of 10 is no multiple of four, so padded rows are exercised by the plain commands
    // too.
    VxTrimapHist history(10, 7);
    QImage mask = maskOf(10, 7, 0);
    int nextValue = 1;
    for (int i = 0; i < script.size(); ++i) {
        QChar answer = QLatin1Char('-');
        switch (script.at(i).toLatin1()) {
        case 'a':
            // The mask is changed first and recorded afterwards: a snapshot holds the state after
            // an edit, not before it.
            mask.fill(uint(nextValue++));
            history.add(&mask);
            break;
        case 'u': answer = history.undo(&mask) ? QLatin1Char('T') : QLatin1Char('F'); break;
        case 'r': answer = history.redo(&mask) ? QLatin1Char('T') : QLatin1Char('F'); break;
        case 'c': history.clearAll(); break;
        }
        const QByteArray step = QByteArray::number(i);
        // The answer starts as -, so this comparison is exact for adds and clears as well.
        QVERIFY2(answer == results.at(i), step.constData());
        QVERIFY2(history.status() == statuses.at(i), step.constData());
        // Also checked after a refused undo or redo, which must leave the pixels as they were.
        QVERIFY2(uniformValue(mask) == masks.at(i), step.constData());
    }
}

void TestTrimapHist::sevenSnapshotsGiveFourUndos()
{
    VxTrimapHist history(33, 9);
    QImage mask = maskOf(33, 9, 0);
    for (int value = 1; value <= 7; ++value) {
        mask.fill(uint(value));
        history.add(&mask);
    }
    // Of the seven values 1 and 2 have been overwritten. The newest, 7, is the current mask, and
    // the four undos give 6, 5, 4 and 3.
    for (int expected = 6; expected >= 3; --expected) {
        QVERIFY(history.undo(&mask));
        QCOMPARE(uniformValue(mask), expected);
    }
    // The fifth undo is refused: the mask stays at 3 and redo is the one direction left.
    QVERIFY(!history.undo(&mask));
    QCOMPARE(uniformValue(mask), 3);
    QCOMPARE(history.status(), 2);
    // The newest snapshot is still there at the far end.
    for (int i = 0; i < 4; ++i)
        QVERIFY(history.redo(&mask));
    QCOMPARE(uniformValue(mask), 7);
    QVERIFY(!history.redo(&mask));
}

void TestTrimapHist::rowStride_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("stride");

    // Snapshot rows are rounded up to a multiple of four bytes: 10 becomes 12, 13 becomes 16, and
    // 12 stays as it is.
    QTest::newRow("10 wide") << 10 << 12;
    QTest::newRow("12 wide") << 12 << 12;
    QTest::newRow("1 wide") << 1 << 4;
    QTest::newRow("13 wide") << 13 << 16;
}

void TestTrimapHist::rowStride()
{
    QFETCH(int, width);
    QFETCH(int, stride);

    VxTrimapHist history(width, 3);
    QCOMPARE(history.stride(), stride);
    // The mask's own padding is not copied into, or out of, the snapshot's.
    QImage mask = maskOf(width, 3, 0);
    // Each pixel gets a value of its own, so a shifted row or column would show. The widest case
    // ends at 1 + 2 * 13 + 12 = 39, which fits a byte and stays clear of the 200 used below.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < width; ++x)
            mask.scanLine(y)[x] = uchar(1 + y * width + x);
    const QImage first = mask.copy();
    history.add(&mask);
    mask.fill(200);
    history.add(&mask);
    QVERIFY(history.undo(&mask));
    QCOMPARE(mask, first);
}

void TestTrimapHist::refusesMasksOfAnotherKind_data()
{
    QTest::addColumn<QImage>("other");

    QTest::newRow("wider") << maskOf(11, 7, 9);
    QTest::newRow("taller") << maskOf(10, 8, 9);
    QTest::newRow("smaller") << maskOf(4, 4, 9);
    // The size matches the history here, so the pixel format alone must cause the refusal.
    QImage colour(10, 7, QImage::Format_ARGB32);
    colour.fill(Qt::white);
    QTest::newRow("four bytes a pixel") << colour;
}

void TestTrimapHist::refusesMasksOfAnotherKind()
{
    QFETCH(QImage, other);

    VxTrimapHist history(10, 7);
    QImage mask = maskOf(10, 7, 1);
    history.add(&mask);
    mask.fill(2);
    history.add(&mask);
    // Leaves a snapshot waiting for redo, so the refusals below happen while there is something to
    // restore and to lose.
    QVERIFY(history.undo(&mask));

    // A separate copy, to prove that a refused call writes nothing into the foreign mask.
    const QImage before = other.copy();
    QVERIFY(!history.redo(&other));
    QVERIFY(!history.undo(&other));
    QCOMPARE(other, before);
    // An accepted add would discard the redo. The status of 2 and the redo to value 2 show that
    // neither this call nor copyIn() changed anything.
    history.add(&other);
    history.copyIn(&other);
    QCOMPARE(history.status(), 2);
    QVERIFY(history.redo(&mask));
    QCOMPARE(uniformValue(mask), 2);
    QCOMPARE(history.changeRect(&other, QPoint(2, 2)), QRect());
}

void TestTrimapHist::failedAllocationDisables_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("failingCall");
    QTest::addColumn<qint64>("expectedBytes");

    // Rows of 100 bytes need no padding, so each request is 100 * 50 = 5000 bytes; two succeed
    // before the third fails.
    QTest::newRow("third buffer fails") << 100 << 50 << 3 << qint64(100) * 50;
    // The padded row counts: 12 * 10 = 120 bytes, not 100.
    QTest::newRow("first buffer fails") << 10 << 10 << 1 << qint64(12) * 10;
    // Over four gigabytes a snapshot: the count must not wrap in 32 bits.
    QTest::newRow("70000 x 70000") << 70000 << 70000 << 1 << qint64(70000) * 70000;
    // Rounding this width up to a multiple of four gives 2147483648, one more than a 32-bit int
    // holds, so the size is refused before any memory is requested.
    QTest::newRow("widest row") << 2147483647 << 1 << 1 << qint64(-1);
    QTest::newRow("empty mask") << 0 << 10 << 1 << qint64(-1);
}

void TestTrimapHist::failedAllocationDisables()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, failingCall);
    QFETCH(qint64, expectedBytes);

    // Gives real buffers until the failing call; -1 in expectedBytes: no call at all.
    int calls = 0;
    std::vector<size_t> asked;
    // Records each requested size and returns null at the chosen call, so the failure can be
    // placed at any buffer without using up memory.
    auto allocator = [&](size_t bytes) -> uchar * {
        asked.push_back(bytes);
        return ++calls == failingCall ? nullptr : VxTrimapHist::allocate(bytes);
    };
    // Must precede the constructor, which gives the warning. Qt Test also fails the test if no
    // message containing "mask" arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("mask")));
    VxTrimapHist history(width, height, allocator);
    QVERIFY(!history.isEnabled());
    QVERIFY(!history.errorText().isEmpty());
    if (expectedBytes < 0) {
        QVERIFY(asked.empty());
    } else {
        // The count shows that the history stops asking after the first failure.
        QCOMPARE(int(asked.size()), failingCall);
        QCOMPARE(qint64(asked.back()), expectedBytes);
    }

    // Disabled, the history takes nothing and answers like an empty one.
    QImage mask = maskOf(100, 50, 4);
    history.add(&mask);
    // Two adds would make undo possible in a working history.
    history.add(&mask);
    QVERIFY(!history.undo(&mask));
    QVERIFY(!history.redo(&mask));
    QCOMPARE(history.status(), 0);
    QCOMPARE(uniformValue(mask), 4);
}

void TestTrimapHist::changeRect_data()
{
    QTest::addColumn<QList<QPoint>>("changed");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("nothing changed") << QList<QPoint>{} << QPoint(5, 5) << QRect();
    QTest::newRow("only the point") << QList<QPoint>{{5, 5}} << QPoint(5, 5) << QRect(5, 5, 1, 1);
    // The changed pixels span columns 3 to 5 and rows 4 to 6, which gives a rectangle at (3, 4) of
    // 3 by 3.
    QTest::newRow("a short line through the point")
        << QList<QPoint>{{3, 4}, {4, 5}, {5, 5}, {5, 6}} << QPoint(5, 5) << QRect(3, 4, 3, 3);
    // In a mask of 20 by 10 the point (40, 40) is moved to the last pixel, (19, 9), which has
    // changed.
    QTest::newRow("point outside the mask is clamped") << QList<QPoint>{{19, 9}} << QPoint(40, 40)
                                                       << QRect(19, 9, 1, 1);
    // The search depends on the point: a change at (1, 1) is not reported from (15, 8).
    QTest::newRow("change away from the point") << QList<QPoint>{{1, 1}} << QPoint(15, 8) << QRect();
}

void TestTrimapHist::changeRect()
{
    QFETCH(QList<QPoint>, changed);
    QFETCH(QPoint, point);
    QFETCH(QRect, rect);

    VxTrimapHist history(20, 10);
    QImage mask = maskOf(20, 10, 1);
    history.add(&mask);
    // These edits come after add() and are not recorded, so the mask differs from the snapshot in
    // exactly the listed pixels.
    for (const QPoint &p : changed)
        mask.scanLine(p.y())[p.x()] = 255;
    QCOMPARE(history.changeRect(&mask, point), rect);
}

QTEST_GUILESS_MAIN(TestTrimapHist)
#include "tst_trimap_hist.moc"
