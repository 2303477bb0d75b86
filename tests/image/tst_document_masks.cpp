/*
 * Drives a document's main mask through brush dots, masking lines, fills, gradients, mask files
 * and undo requests, then checks the mask bytes, the dirty area, the signals or the processed
 * picture. Tests of the mask alone build a MaskDocument, which has no module; tests that need
 * output build a SelectiveRun, whose start() must succeed before its document and masks exist. In
 * both, the document works on the image of mask slot 1, which the tests also read and fill
 * directly. A brush stroke is a first dot, further dots and an end, with the brush timer active in
 * between. Output is compared with a run made before painting, or with a second module given the
 * same mask bytes. One test covers parameter undo instead and has a setup of its own.
 */
#include "DocumentFixture.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "image/VxTrimapHist.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxMaskSlots.h"

#include <QtTest>

#include <cmath>
#include <cstring>

// The document's masks: brush strokes and their live re-run, fills,
// gradients, mask files through the mask library, and both undo histories.
class TestDocumentMasks : public QObject {
    Q_OBJECT
private slots:
    // QSignalSpy keeps signal arguments by their registered type. fills() reads a rectangle back
    // from updateView, so the reference spelling of QRect has to be registered before the first
    // spy is made.
    void initTestCase() { qRegisterMetaType<QRect>("QRect&"); }
    void strokeStaysWithinItsRadius_data();
    void strokeStaysWithinItsRadius();
    void dirtyArea_data();
    void dirtyArea();
    void fills_data();
    void fills();
    void gradient_data();
    void gradient();
    void maskingLines_data();
    void maskingLines();
    void floodFillFillsTheOutlinedArea();
    void initMaskFromFivePoints();
    void maskFileRoundTrip_data();
    void maskFileRoundTrip();
    void unreadableMaskFileChangesNothing();
    void maskHistoryKeepsTheNewestStates();
    void maskUndoRunsTheRestoredMask();
    void strokeChangesOutputOnlyWherePainted();
    void liveRerunCoversThePaintedArea();
    void liveRerunEqualsAFreshFullRun_data();
    void liveRerunEqualsAFreshFullRun();
    void maskCommandsWaitForARunUnderWay();
    void runBetweenTicksReadsThePhotograph_data();
    void runBetweenTicksReadsThePhotograph();
    void parameterUndoRedo();
};

namespace {

// The coordinates in the data rows are written for this size: (239, 159) is the last pixel, and
// the expected areas clip at x = 239. Changing either constant means working those rows out again.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// A document over a flat grey picture, its main mask slot 1, no module.
struct MaskDocument {
    // The planes, the view and the owner are declared before the document, so they are constructed
    // first and destroyed after it. The document takes the owner's address in its initializer and
    // the others' in setup().
    PhotoPlanes planes;
    QImage view{kWidth, kHeight, QImage::Format_ARGB32};
    RecordingOwner owner;
    MyImageData document{&owner};
    VxMaskSlots masks;

    // The order matters: slot 1 must be made before its image and record can be handed to
    // setMasks(). Decimation 1 keeps preview and mask coordinates the same. Full opacity and no
    // edge awareness make the painted shape depend on the geometry alone, not on the picture
    // underneath.
    explicit MaskDocument(const std::function<QRgb(int, int)> &colour = [](int, int) { return qRgb(128, 128, 128); })
    {
        planes.fill(kWidth, kHeight, colour);
        owner.view = &view;
        document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode, kWidth,
                       kHeight, &view);
        document.setRoi(document.imageRect());
        document.setInRectDec(document.imageRect(), 1);
        masks.createDefault(QSize(kWidth, kHeight));
        masks.make(1);
        document.setMasks(masks.image(1), masks.record(1), masks.records());
        document.setBrushOpacity(1.0f);
        document.setBrushHardness(0.5f);
        document.setBrushEdgeAware(0.0f);
    }
    // Gives the slot's own image, not a copy, so what a test writes here is what the document
    // paints over or stores next.
    QImage &mask() { return *masks.image(1); }

    // Dots along the line from a to b every step pixels, then the stroke's end.
    void stroke(QPoint a, QPoint b, int radius, int step)
    {
        // The number of steps is the length divided by the spacing, but at least 1, so that a
        // stroke with equal ends does not divide by zero. From (40, 80) to (200, 80) with step 40
        // the length is 160 and dots is 4, which places five dots at x = 40, 80, 120, 160 and 200.
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        const int dots = qMax(1, int(length / step));
        for (int i = 0; i <= dots; ++i) {
            // Scaling a QPoint by a double rounds to whole pixels, which is why a dot can sit
            // slightly off the ideal line. The fourth argument's neighbour, the phase, is 0 for
            // the first dot, 1 for those after it and 2 for the end.
            QPoint p = a + (b - a) * (double(i) / dots);
            document.onPaintCircle(p, radius, i == 0 ? 0 : 1, false);
        }
        QPoint end = b;
        document.onPaintCircle(end, radius, 2, false);
    }
};

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    // Projects p onto the segment and clamps the position t to 0..1, so a point beyond an end is
    // measured to that end. For a = (40, 80), b = (200, 80), p = (210, 80), t is 170 * 160 / 25600
    // = 1.0625, clamped to 1, and the distance is 10. Equal ends give len2 = 0, where t stays 0
    // and the distance is to a.
    const QPointF d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / len2, 1.0) : 0.0;
    const QPointF q = a + t * d - p;
    return std::hypot(q.x(), q.y());
}

// Returns the one value that fills the whole mask, or -1 when pixels differ; -1 cannot be mistaken
// for a mask value because those are bytes, 0 to 255. It reads one byte per pixel and needs a mask
// with at least one pixel.
int uniformValue(const QImage &mask)
{
    const int first = mask.constScanLine(0)[0];
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.constScanLine(y)[x] != first)
                return -1;
    return first;
}

// A processed run of the selective script over the photograph.
struct SelectiveRun {
    PhotoPlanes planes;
    QImage view;
    RecordingOwner owner;
    ModuleRig rig;
    // Both pointers stay null until start() has loaded the picture and set up the script. A test
    // has to check the result of start() before it touches them.
    std::unique_ptr<MyImageData> document;
    std::unique_ptr<VxMaskSlots> masks;

    // Builds everything in dependency order: planes, script, view and owner, document, module,
    // masks. Any failing step returns false and leaves the rest unbuilt.
    bool start()
    {
        if (!planes.load(QStringLiteral("fruits.jpg"), false, QSize(kWidth, kHeight)))
            return false;
        rig.useProductScript(QStringLiteral("Facetra"), QStringLiteral("Facetra.js"));
        if (rig.module()->setupFilter(rig.script()) != VXStatusSuccess)
            return false;
        // The strength has to be stored after setupFilter(), on the effect the module then holds.
        // liveRerunEqualsAFreshFullRun() overwrites it in mid-stroke, and its first row relies on
        // 0.8 being the value set here.
        rig.module()->effect()->storeSpecialValue(QStringLiteral("Dodge"), 0.8f);
        view = QImage(kWidth, kHeight, QImage::Format_ARGB32);
        owner.view = &view;
        owner.effect = rig.script();
        document = std::make_unique<MyImageData>(&owner);
        if (document->setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            kWidth, kHeight, &view)
            != 0)
            return false;
        document->setModule(rig.module());
        document->setRoi(document->imageRect());
        // With decimation 1 an output pixel and a mask pixel share their coordinates. The tests
        // depend on this when they hold output pixels against the geometry of a stroke.
        document->setInRectDec(document->imageRect(), 1);
        masks = std::make_unique<VxMaskSlots>();
        masks->createDefault(QSize(kWidth, kHeight));
        masks->make(1);
        document->setMasks(masks->image(1), masks->record(1), masks->records());
        document->setBrushOpacity(1.0f);
        document->setBrushEdgeAware(0.0f);
        return true;
    }
    // The mask of slot 1 painted as another run's.
    void paintLike(const QImage &painted)
    {
        // Copies the bytes row by row into the slot's existing image, which the document already
        // knows. Only the width is copied, so row padding does not matter; both masks must have
        // the same size, as they do when both come from start().
        QImage &mask = *masks->image(1);
        for (int y = 0; y < painted.height(); ++y)
            std::memcpy(mask.scanLine(y), painted.constScanLine(y), size_t(painted.width()));
    }
    // Resets the region of the input and output images first, so the run covers the whole preview
    // and not an area left from a stroke. The result is a deep copy that later runs cannot change;
    // a run that does not succeed gives a null image, which callers check for.
    QImage processed()
    {
        document->resetIOImageROI();
        return document->doFilter(rig.script()) == VXStatusSuccess ? document->processedImage()->copy() : QImage();
    }
};

} // namespace

void TestDocumentMasks::strokeStaysWithinItsRadius_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("step");
    // The second row is the one that needs filling in between dots: at radius 8 a dot covers about
    // 16 pixels, so dots 40 apart would leave gaps of about 24. The diagonal ends on the last
    // pixel, where much of the brush hangs over the picture's edge.
    QTest::newRow("across, dense dots") << QPoint(40, 80) << QPoint(200, 80) << 12 << 5;
    QTest::newRow("across, dots further apart than the brush") << QPoint(40, 80) << QPoint(200, 80) << 8 << 40;
    QTest::newRow("diagonal to the corner") << QPoint(30, 30) << QPoint(239, 159) << 10 << 35;
    QTest::newRow("a single dot") << QPoint(120, 80) << QPoint(120, 80) << 15 << 5;
}

// Every pixel the stroke changes lies within the radius of its path, and its
// centre line has no gaps, however far apart the dots arrive.
void TestDocumentMasks::strokeStaysWithinItsRadius()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, radius);
    QFETCH(int, step);
    MaskDocument d;
    // The spy must exist before the stroke starts. The completion is then waited for with the
    // event loop running, since it need not arrive inside the last onPaintCircle() call.
    QSignalSpy completed(&d.document, &MyImageData::paintCirclesCompleted);
    d.stroke(from, to, radius, step);
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 2000);
    QVERIFY(!d.document.brushTimerActive());

    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (d.mask().pixelIndex(x, y) != 0)
                // Dots land on whole pixels, up to half a pixel off the path each way.
                QVERIFY2(distanceToSegment(QPointF(x, y), from, to) <= radius + 1.5,
                         qPrintable(QStringLiteral("painted at %1, %2").arg(x).arg(y)));
    // Samples the path about once per pixel: the diagonal is some 245.6 pixels long and gets 245
    // steps. The minimum of 1 keeps the single dot from dividing by zero, and its two samples both
    // fall on the dot.
    const int samples = qMax(1, int(std::hypot(to.x() - from.x(), to.y() - from.y())));
    for (int i = 0; i <= samples; ++i) {
        const QPointF p = QPointF(from) + (QPointF(to) - QPointF(from)) * (double(i) / samples);
        QVERIFY2(d.mask().pixelIndex(qRound(p.x()), qRound(p.y())) > 0,
                 qPrintable(QStringLiteral("gap at %1, %2").arg(p.x()).arg(p.y())));
    }
}

void TestDocumentMasks::dirtyArea_data()
{
    QTest::addColumn<QRect>("roi");
    QTest::addColumn<QPoint>("dot");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QRect>("dirty");
    QTest::addColumn<bool>("timer");
    // The expected area reaches 10 pixels beyond the radius and is then clipped. For a dot at (5,
    // 80) with radius 20 the reach is 30: x runs from -25, clipped to 0, to 35, and y from 50 to
    // 110. At (230, 80) the right side would be 260 and is clipped to 239. In the last row the
    // reach starts at x = 120, past the region's last column 99, so no area is left and no timer
    // starts.
    QTest::newRow("near the left edge") << QRect() << QPoint(5, 80) << 20 << QRect(QPoint(0, 50), QPoint(35, 110))
                                        << true;
    QTest::newRow("near the right edge") << QRect() << QPoint(230, 80) << 20
                                         << QRect(QPoint(200, 50), QPoint(kWidth - 1, 110)) << true;
    QTest::newRow("clipped to the region of interest")
        << QRect(0, 0, 100, 100) << QPoint(90, 80) << 20 << QRect(QPoint(60, 50), QPoint(99, 99)) << true;
    QTest::newRow("outside the region of interest") << QRect(0, 0, 100, 100) << QPoint(150, 80) << 20 << QRect()
                                                    << false;
}

void TestDocumentMasks::dirtyArea()
{
    QFETCH(QRect, roi);
    QFETCH(QPoint, dot);
    QFETCH(int, radius);
    QFETCH(QRect, dirty);
    QFETCH(bool, timer);
    MaskDocument d;
    // A null rectangle in a row means that the region stays the whole picture, as MaskDocument set
    // it.
    if (!roi.isNull())
        d.document.setRoi(roi);
    // Sends the first dot without an end, so the area and the timer are read while the stroke is
    // still open.
    d.document.onPaintCircle(dot, radius, 0, false);
    QCOMPARE(d.document.dirtyRect(), dirty);
    QCOMPARE(d.document.brushTimerActive(), timer);
    if (!timer)
        QCOMPARE(uniformValue(d.mask()), 0);
}

void TestDocumentMasks::fills_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    // The values differ by kind, and no kind writes 0: a cut fill writes 1, while the cut brush in
    // maskingLines() writes 0. That lets the undo check tell every fill from the empty mask.
    QTest::newRow("keep") << 1 << 255;
    QTest::newRow("compute") << 2 << 126;
    QTest::newRow("cut") << 0 << 1;
    QTest::newRow("unknown kind cuts") << 7 << 1;
}

void TestDocumentMasks::fills()
{
    QFETCH(int, kind);
    QFETCH(int, value);
    MaskDocument d;
    QSignalSpy status(&d.document, &MyImageData::trimapHistoryStatusChange);
    QSignalSpy redraws(&d.document, &MyImageData::updateView);
    // Stores the empty mask first, because undo needs an earlier state to return to. The fill
    // stores its own result, so the test makes no second request before it undoes with request 2.
    d.document.trimapHistoryRequest(1);
    d.document.setAlpha(kind);
    QCOMPARE(uniformValue(d.mask()), value);
    QCOMPARE(redraws.count(), 1);
    QCOMPARE(redraws.first().at(0).toRect(), d.document.imageRect());
    // The empty mask before, the fill now: one step to undo.
    QCOMPARE(status.last().at(0).toInt(), 1);
    d.document.trimapHistoryRequest(2);
    QCOMPARE(uniformValue(d.mask()), 0);
}

void TestDocumentMasks::gradient_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("changes");
    QTest::newRow("across the picture") << QPoint(20, 80) << QPoint(220, 80) << 30 << true;
    QTest::newRow("upwards") << QPoint(120, 150) << QPoint(120, 10) << 20 << true;
    // This box ends at (-200, -250), so even widened by 10 it stays far from the picture and the
    // mask must remain 0.
    QTest::newRow("entirely outside the picture") << QPoint(-300, -300) << QPoint(-200, -250) << 10 << false;
}

// The ramp rises from the start value at the start to the end value at the
// end; a box outside the picture changes nothing.
void TestDocumentMasks::gradient()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, width);
    QFETCH(bool, changes);
    MaskDocument d;
    // An earlier gradient's line must not blend into this one.
    QPoint a(10, 10), b(230, 150);
    // Leaves a full-strength line across the picture, then clears the mask but not whatever the
    // document remembers of that line. The last check of the test looks at (12, 12), close to the
    // old line and far from both new gradients, where any trace of it would show.
    d.document.computeGradient(a, b, 5, 255, 255);
    d.document.resetMaskTo(0);
    d.document.computeGradient(from, to, width, 0, 255);
    if (!changes) {
        QCOMPARE(uniformValue(d.mask()), 0);
        return;
    }
    // Compares points at a fifth and four fifths of the way, (60, 80) and (180, 80) in the first
    // row. An even ramp from 0 to 255 has about 204 at the later point, so the limit of 150 leaves
    // room for a different shape of ramp.
    const QPoint early = from + (to - from) * 0.2;
    const QPoint late = from + (to - from) * 0.8;
    QVERIFY(d.mask().pixelIndex(early) < d.mask().pixelIndex(late));
    QVERIFY(d.mask().pixelIndex(late) > 150);
    QCOMPARE(d.mask().pixelIndex(a + QPoint(2, 2)), 0);
}

void TestDocumentMasks::maskingLines_data()
{
    QTest::addColumn<int>("tmValue");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("roi");
    // The mask starts at a value the stroke does not write: 0 for keep and compute, 255 for cut.
    // Otherwise a stroke that painted nothing would pass. The last row's region ends at x = 119,
    // which cuts through the second segment.
    QTest::newRow("keep") << 1 << 0 << 255 << QRect();
    QTest::newRow("compute") << 2 << 0 << 126 << QRect();
    QTest::newRow("cut") << 0 << 255 << 0 << QRect();
    QTest::newRow("keep within the region of interest") << 1 << 0 << 255 << QRect(0, 0, 120, 160);
}

// A masking brush's stroke paints its trimap value within its width of the
// segments and nowhere else (nor beyond the region of interest); its end
// stops the live re-run and reports the stroke done.
void TestDocumentMasks::maskingLines()
{
    QFETCH(int, tmValue);
    QFETCH(int, before);
    QFETCH(int, value);
    QFETCH(QRect, roi);
    MaskDocument d;
    d.mask().fill(uint(before));
    if (!roi.isNull())
        d.document.setRoi(roi);
    QSignalSpy completed(&d.document, &MyImageData::paintCirclesCompleted);
    const QPoint a(40, 40), b(110, 60), c(200, 130);
    const int width = 6;
    // A segment with equal ends starts the stroke, and the timer must be active from then on.
    d.document.drawAlphaLine(a, a, width, tmValue, 1);
    QVERIFY(d.document.brushTimerActive());
    d.document.drawAlphaLine(a, b, width, tmValue, 1);
    d.document.drawAlphaLine(b, c, width, tmValue, 1);
    // Only the first segment's box is checked, since it fits into the region of every row; the
    // second runs to x = 200 and is clipped in the last one.
    QVERIFY(d.document.dirtyRect().contains(QRect(a, b)));
    // A width of -1 marks the end of the stroke rather than something to paint.
    d.document.drawAlphaLine(c, c, -1, tmValue, 1);
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 2000);
    QVERIFY(!d.document.brushTimerActive());
    const QRect allowed = roi.isNull() ? d.document.imageRect() : roi;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double distance = qMin(distanceToSegment(QPointF(x, y), a, b), distanceToSegment(QPointF(x, y), b, c));
            const int got = d.mask().pixelIndex(x, y);
            // For width 6, pixels up to 5 from the line must hold the new value and pixels beyond
            // 9 must hold the old one. Those between may be either, because that is where the
            // raster's rounding falls. Outside the region the old value is required at any
            // distance.
            if (distance <= width - 1 && allowed.contains(x, y))
                QVERIFY2(got == value, qPrintable(QStringLiteral("%1 at %2, %3").arg(got).arg(x).arg(y)));
            // A thick line's raster reaches a little beyond its width at the ends of its segments.
            else if (distance > width + 3 || !allowed.contains(x, y))
                QVERIFY2(got == before, qPrintable(QStringLiteral("%1 at %2, %3").arg(got).arg(x).arg(y)));
        }
}

// An outline drawn with the keep brush, then the fill inside it: the inside
// and the outline keep, the outside stays as it was.
void TestDocumentMasks::floodFillFillsTheOutlinedArea()
{
    MaskDocument d;
    QSignalSpy completed(&d.document, &MyImageData::paintCirclesCompleted);
    // The first corner is repeated at the end to close the outline; with a side open, the fill
    // could run out into the rest of the picture.
    const QVector<QPoint> corners = {{60, 40}, {180, 40}, {180, 120}, {60, 120}, {60, 40}};
    for (int i = 1; i < corners.size(); ++i)
        d.document.drawAlphaLine(corners[i - 1], corners[i], 2, 1, 1);
    d.document.drawAlphaLine(corners.last(), corners.last(), -1, 1, 1);
    QPoint inside(120, 80);
    d.document.drawAlphaFlood(inside, 1);
    // Two completions are expected, one for the end of the outline and one for the fill, which is
    // a whole operation in itself.
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 2, 2000);
    // The outline's own band, 2 pixels either side of it, may have round corners.
    const QRect within(QPoint(61, 41), QPoint(179, 119));
    // The band spans x 57 to 183 and y 37 to 123. The outline's 2 pixels reach to 58 and 182, so
    // one spare pixel is left on each side, and everything further out must still be 0.
    const QRect band = within.adjusted(-4, -4, 4, 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (within.contains(x, y))
                QCOMPARE(d.mask().pixelIndex(x, y), 255);
            else if (!band.contains(x, y))
                QCOMPARE(d.mask().pixelIndex(x, y), 0);
        }
}

// The top corners keep (255), the bottom ones cut (0), the middle is between.
void TestDocumentMasks::initMaskFromFivePoints()
{
    MaskDocument d;
    QSignalSpy computed(&d.document, &MyImageData::computeCompleted);
    d.document.initMask();
    // The signal is counted directly after the call with no waiting, so initMask() has to finish
    // its work before it returns.
    QCOMPARE(computed.count(), 1);
    // The probes are (24, 16) near the top left, (24, 144) near the bottom left and the centre
    // (120, 80). The limits are wide because the test fixes the direction of the blend between the
    // corners, not its exact formula.
    QVERIFY(d.mask().pixelIndex(kWidth / 10, kHeight / 10) > 200);
    QVERIFY(d.mask().pixelIndex(kWidth / 10, kHeight - kHeight / 10) < 55);
    const int middle = d.mask().pixelIndex(kWidth / 2, kHeight / 2);
    QVERIFY2(middle > 60 && middle < 196, qPrintable(QString::number(middle)));
}

void TestDocumentMasks::maskFileRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain name") << "mask.tiff";
    // This name has a space and characters that a conversion to Latin-1 would lose, so the path
    // must survive intact down to the file library, for writing as well as reading.
    QTest::newRow("name beyond Latin-1") << QString::fromUtf8("Maske \xe2\x82\xac \xd1\x8f.tif");
}

// The file swaps 0 and 1; reading it back gives the same mask.
void TestDocumentMasks::maskFileRoundTrip()
{
    QFETCH(QString, name);
    MaskDocument d;
    // The pattern is made of cells 7 wide and 5 high that cycle through the four values: (14, 5)
    // gives 2 + 1 = 3 and so 255. Both 0 and 1 occur, without which the swap in the file could not
    // be seen.
    const int values[] = {0, 1, 126, 255};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            d.mask().scanLine(y)[x] = uchar(values[(x / 7 + y / 5) % 4]);
    // A deep copy, needed to show that saving swaps the values in the file alone and leaves the
    // live mask as it was.
    const QImage before = d.mask().copy();
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(d.document.saveAlpha(path));
    QCOMPARE(d.mask(), before);

    // Reads the file with Qt, independently of loadAlpha(). A swap missing from both saving and
    // loading would otherwise cancel out and pass. Every third pixel is enough, as the cells are
    // larger than that.
    QImage file(path);
    QVERIFY(!file.isNull());
    const int expected[] = {1, 0, 126, 255};
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3)
            QCOMPARE(qGray(file.pixel(x, y)), expected[(x / 7 + y / 5) % 4]);

    // 200 is not among the pattern's values, so a pixel that loadAlpha() fails to write cannot
    // pass as loaded.
    d.mask().fill(200);
    QSignalSpy status(&d.document, &MyImageData::trimapHistoryStatusChange);
    QVERIFY(d.document.loadAlpha(path));
    // Compares just the pixel bytes of each row; a comparison of whole images would also involve
    // their format and colour table.
    for (int y = 0; y < kHeight; ++y)
        QVERIFY2(std::memcmp(d.mask().constScanLine(y), before.constScanLine(y), kWidth) == 0,
                 qPrintable(QStringLiteral("row %1").arg(y)));
    QCOMPARE(status.count(), 1);
}

void TestDocumentMasks::unreadableMaskFileChangesNothing()
{
    MaskDocument d;
    d.mask().fill(42);
    QTemporaryDir dir;
    QFile notAPicture(dir.filePath(QStringLiteral("mask.tif")));
    QVERIFY(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    // Closing flushes the text to disk, so that loadAlpha() meets a file that exists and has
    // content but no picture. The missing file covers the other way to fail.
    notAPicture.close();
    QSignalSpy status(&d.document, &MyImageData::trimapHistoryStatusChange);
    for (const QString &path : {dir.filePath(QStringLiteral("missing.tif")), notAPicture.fileName()}) {
        QVERIFY(!d.document.loadAlpha(path));
        QCOMPARE(uniformValue(d.mask()), 42);
    }
    // A failed load must not add a history state either, or the next undo would appear to do
    // nothing.
    QCOMPARE(status.count(), 0);
    QVERIFY(!d.document.saveAlpha(dir.filePath(QStringLiteral("no/such/folder/mask.tif"))));
}

// Seven states in: the four undos reach back to the fourth newest, never
// further; redo walks forward again.
void TestDocumentMasks::maskHistoryKeepsTheNewestStates()
{
    MaskDocument d;
    QSignalSpy status(&d.document, &MyImageData::trimapHistoryStatusChange);
    // Request 1 stores the current mask, 2 undoes, 3 redoes and 0 clears the history. The reported
    // status is 1 when undo is possible, 2 when redo is, 3 for both and 0 for neither.
    for (int state = 1; state <= 7; ++state) {
        d.mask().fill(uint(state * 10));
        d.document.trimapHistoryRequest(1);
    }
    QCOMPARE(status.last().at(0).toInt(), 1);
    QList<int> restored;
    // Six undos are asked for where four are possible. From 70 they give 60, 50, 40 and 30, then
    // the mask stays at 30: the states 10 and 20 have been dropped. The status is then 2, and one
    // redo brings back 40 with steps open in both directions.
    for (int i = 0; i < 6; ++i) {
        d.document.trimapHistoryRequest(2);
        restored << uniformValue(d.mask());
    }
    QCOMPARE(restored, (QList<int>{60, 50, 40, 30, 30, 30}));
    QCOMPARE(status.last().at(0).toInt(), 2);
    d.document.trimapHistoryRequest(3);
    QCOMPARE(uniformValue(d.mask()), 40);
    QCOMPARE(status.last().at(0).toInt(), 3);
    d.document.trimapHistoryRequest(0);
    QCOMPARE(status.last().at(0).toInt(), 0);
}

void TestDocumentMasks::maskUndoRunsTheRestoredMask()
{
    SelectiveRun run;
    QVERIFY(run.start());
    const QImage unpainted = run.processed();
    QVERIFY(!unpainted.isNull());
    run.document->trimapHistoryRequest(1);
    run.masks->image(1)->fill(255);
    run.document->trimapHistoryRequest(1);
    const QImage painted = run.processed();
    // Makes sure that the filled mask changes the output visibly; if it did not, the comparisons
    // after undo and redo would prove nothing.
    QVERIFY(meanDifference(painted, unpainted) > 2);

    QSignalSpy done(run.document.get(), &MyImageData::filterDone);
    run.document->trimapHistoryRequest(2);
    QCOMPARE(uniformValue(*run.masks->image(1)), 0);
    // The undo both restores the mask and runs the filter before it returns, which is why the
    // count and the picture can be checked at once.
    QCOMPARE(done.count(), 1);
    QCOMPARE(*run.document->processedImage(), unpainted);
    run.document->trimapHistoryRequest(3);
    QCOMPARE(done.count(), 2);
    QCOMPARE(*run.document->processedImage(), painted);
}

// Pixels away from the stroke stay exactly the unpainted run's.
void TestDocumentMasks::strokeChangesOutputOnlyWherePainted()
{
    SelectiveRun run;
    QVERIFY(run.start());
    const QImage unpainted = run.processed();
    QVERIFY(!unpainted.isNull());
    QSignalSpy completed(run.document.get(), &MyImageData::paintCirclesCompleted);
    const QPoint from(40, 60), to(180, 100);
    const int radius = 15;
    // The dots lie (14, 4) apart, about 14.6 pixels, which is less than the radius, so the brush
    // marks overlap along the path.
    for (int i = 0; i <= 10; ++i) {
        QPoint p = from + (to - from) * (i / 10.0);
        run.document->onPaintCircle(p, radius, i == 0 ? 0 : 1, false);
    }
    QPoint end = to;
    run.document->onPaintCircle(end, radius, 2, false);
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 5000);
    const QImage painted = *run.document->processedImage();
    QCOMPARE(painted.size(), unpainted.size());
    int changedInside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double distance = distanceToSegment(QPointF(x, y), from, to);
            // Beyond 16 pixels the output must be identical. The inner limit is an integer
            // division, 15 / 2 = 7, and the ring between 7 and 16 is left unchecked because the
            // brush fades there. The inner band is about 14 by 146 pixels, so more than 100
            // changed pixels is a low demand.
            if (distance > radius + 1)
                QVERIFY2(painted.pixel(x, y) == unpainted.pixel(x, y),
                         qPrintable(QStringLiteral("changed at %1, %2").arg(x).arg(y)));
            else if (distance < radius / 2 && painted.pixel(x, y) != unpainted.pixel(x, y))
                ++changedInside;
        }
    QVERIFY2(changedInside > 100, qPrintable(QString::number(changedInside)));
}

// While the stroke lasts, each tick re-runs the preview with the blend
// limited to the area painted so far: the rest stays as it was.
void TestDocumentMasks::liveRerunCoversThePaintedArea()
{
    SelectiveRun run;
    QVERIFY(run.start());
    const QImage unpainted = run.processed();
    QPoint first(60, 60);
    run.document->onPaintCircle(first, 10, 0, false);
    QPoint dot(70, 62);
    run.document->onPaintCircle(dot, 10, 1, false);
    const QRect area = run.document->dirtyRect();
    // With radius 10 the area reaches 20 pixels around the dots: from 60 - 20 = 40 in both
    // directions to 70 + 20 = 90 and 62 + 20 = 82. It joins both dots, not just the latest.
    QCOMPARE(area, QRect(QPoint(40, 40), QPoint(90, 82)));
    run.owner.repaints.clear();
    // Calls the tick directly instead of waiting for the timer, so that the repaint count belongs
    // to exactly one re-run. The recorded repaints are cleared just before for the same reason.
    run.document->onBrushTimerExpiry();
    QVERIFY(run.document->brushTimerActive());
    QCOMPARE(run.owner.repaints.size(), 1);
    const QImage live = *run.document->processedImage();
    QCOMPARE(live.size(), unpainted.size());
    QVERIFY(meanDifference(live.copy(area), unpainted.copy(area)) > 0.5);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!area.contains(x, y))
                QVERIFY2(live.pixel(x, y) == unpainted.pixel(x, y),
                         qPrintable(QStringLiteral("changed at %1, %2").arg(x).arg(y)));
    QPoint end = dot;
    run.document->onPaintCircle(end, 10, 2, false);
    QVERIFY(!run.document->brushTimerActive());
}

void TestDocumentMasks::liveRerunEqualsAFreshFullRun_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("param");
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("strength");
    // An empty group means that no parameter changes, and value is then unused. A strength of 0.8
    // repeats what start() stored, so this row changes nothing in mid-stroke.
    QTest::newRow("a stroke alone") << QString() << QString() << 0.0 << 0.8f;
    QTest::newRow("tone of the painting changed during the stroke")
        << QStringLiteral("Adjust") << QStringLiteral("Brightness") << 0.6 << 0.8f;
    QTest::newRow("size of the regions changed during the stroke")
        << QStringLiteral("Facetra") << QStringLiteral("Facetra Size") << 0.9 << 0.8f;
    QTest::newRow("the tool's strength changed during the stroke") << QString() << QString() << 0.0 << 0.3f;
}

// A tick of a stroke re-runs only what the stroke changes, yet shows what a
// fresh module shows with the same values and masks, also when a value
// changed between two ticks.
void TestDocumentMasks::liveRerunEqualsAFreshFullRun()
{
    QFETCH(QString, group);
    QFETCH(QString, param);
    QFETCH(double, value);
    QFETCH(float, strength);
    SelectiveRun run;
    QVERIFY(run.start());
    QVERIFY(!run.processed().isNull());
    QPoint dot(60, 60);
    run.document->onPaintCircle(dot, 12, 0, false);
    // Moves the dot and ticks three times, so that results from earlier ticks exist and could be
    // reused before the values change. A reused result that the change should have made stale
    // would then show in the final comparison.
    for (int i = 0; i < 3; ++i) {
        dot += QPoint(12, 4);
        run.document->onPaintCircle(dot, 12, 1, false);
        run.document->onBrushTimerExpiry();
    }
    if (!group.isEmpty())
        run.rig.module()->updateParamValue(run.rig.groupKey(group), param, value);
    run.rig.module()->effect()->storeSpecialValue(QStringLiteral("Dodge"), strength);
    for (int i = 0; i < 3; ++i) {
        dot += QPoint(12, 4);
        run.document->onPaintCircle(dot, 12, 1, false);
        run.document->onBrushTimerExpiry();
    }
    // The stroke is deliberately not ended: the picture compared is the last tick's, not that of a
    // closing run, and dirtyRect() still describes the painted area further down.
    const QImage live = run.document->processedImage()->copy();

    SelectiveRun fresh;
    QVERIFY(fresh.start());
    if (!group.isEmpty())
        fresh.rig.module()->updateParamValue(fresh.rig.groupKey(group), param, value);
    fresh.rig.module()->effect()->storeSpecialValue(QStringLiteral("Dodge"), strength);
    const QImage unpainted = fresh.processed();
    // The mask is copied byte for byte rather than painted again, so a difference in the output
    // can come only from the way it was run.
    fresh.paintLike(*run.masks->image(1));
    const QImage full = fresh.processed();
    QCOMPARE(live.size(), full.size());
    const QRect area = run.document->dirtyRect();
    // Guards against an empty comparison: the stroke must have changed the painted area before
    // equality with the full run means anything.
    QVERIFY(meanDifference(full.copy(area), unpainted.copy(area)) > 0.5);
    // Checks the whole picture, not just the dirty area, because a changed value also affects
    // pixels that no tick's area covers.
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            QVERIFY2(live.pixel(x, y) == full.pixel(x, y),
                     qPrintable(QStringLiteral("differs at %1, %2").arg(x).arg(y)));
}

// A mask command or a stroke's end that arrives while a run is under way
// waits for it: the mask and records do not change under a running step.
void TestDocumentMasks::maskCommandsWaitForARunUnderWay()
{
    SelectiveRun run;
    QVERIFY(run.start());
    run.document->trimapHistoryRequest(1);
    run.masks->image(1)->fill(255);
    run.document->trimapHistoryRequest(1);
    // -2 is neither a mask value nor the -1 of uniformValue() for mixed pixels, so it shows that
    // the callback was not reached.
    int maskDuringRun = -2;
    bool asked = false;
    run.owner.onProgress = [&] {
        if (asked)
            return;
        // Set before the request, so that further progress calls, including those of the run that
        // follows the undo, return at once and do not undo again.
        asked = true;
        run.document->trimapHistoryRequest(2);
        // Reads the mask right after the request, still inside the run. It must be 255 here; the
        // change to 0 comes later, while the last check keeps the event loop going.
        maskDuringRun = uniformValue(*run.masks->image(1));
    };
    QCOMPARE(run.document->doFilter(run.rig.script()), int(VXStatusSuccess));
    QVERIFY(asked);
    QCOMPARE(maskDuringRun, 255);
    QTRY_COMPARE_WITH_TIMEOUT(uniformValue(*run.masks->image(1)), 0, 5000);
}

void TestDocumentMasks::runBetweenTicksReadsThePhotograph_data()
{
    QTest::addColumn<bool>("undo");
    QTest::newRow("a run of the panel") << false;
    QTest::newRow("a mask undo") << true;
}

// The panel's runs start from timers, as the stroke's ticks do: a run that
// comes between two ticks of a stroke shows the whole preview as a fresh
// module shows it with the same mask, not the tick's area run over again.
void TestDocumentMasks::runBetweenTicksReadsThePhotograph()
{
    QFETCH(bool, undo);
    SelectiveRun run;
    QVERIFY(run.start());
    QVERIFY(!run.processed().isNull());
    run.masks->image(1)->fill(0);
    run.document->trimapHistoryRequest(1);
    // The mask becomes 90 everywhere without a run, so the shown output still belongs to the empty
    // mask. The tick that follows updates its own area, and the rest is out of date until a full
    // run.
    run.masks->image(1)->fill(90);
    run.document->trimapHistoryRequest(1);
    QPoint dot(60, 60);
    run.document->onPaintCircle(dot, 12, 0, false);
    dot += QPoint(12, 4);
    run.document->onPaintCircle(dot, 12, 1, false);
    run.document->onBrushTimerExpiry();
    QVERIFY(!run.document->processedImage()->isNull());
    if (undo)
        run.document->trimapHistoryRequest(2);
    else
        QCOMPARE(run.document->doFilter(run.rig.script()), int(VXStatusSuccess));
    const QImage between = run.document->processedImage()->copy();

    SelectiveRun fresh;
    QVERIFY(fresh.start());
    // Takes the mask as it stands after the run or the undo, so the comparison holds for whichever
    // state the undo has restored.
    fresh.paintLike(*run.masks->image(1));
    const QImage full = fresh.processed();
    QCOMPARE(between.size(), full.size());
    for (int y = 0; y < full.height(); ++y)
        for (int x = 0; x < full.width(); ++x)
            QVERIFY2(between.pixel(x, y) == full.pixel(x, y),
                     qPrintable(QStringLiteral("differs at %1, %2").arg(x).arg(y)));
    QPoint end = dot;
    run.document->onPaintCircle(end, 12, 2, false);
}

// Undo and redo through the document load the stored values into the module
// and report what can be undone (bit 1) and redone (bit 2).
void TestDocumentMasks::parameterUndoRedo()
{
    ModuleRig rig;
    rig.useScript(greyScript());
    QCOMPARE(rig.module()->setupFilter(rig.script()), int(VXStatusSuccess));
    PhotoPlanes planes;
    planes.fill(16, 12, [](int x, int y) { return qRgb(x * 10, y * 10, 90); });
    QImage view(16, 12, QImage::Format_ARGB32);
    RecordingOwner owner;
    owner.view = &view;
    owner.effect = rig.script();
    MyImageData document(&owner);
    QCOMPARE(document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            16, 12, &view),
             0);
    document.setModule(rig.module());
    document.setInRectDec(document.imageRect(), 1);
    const QString tone = rig.groupKey(QStringLiteral("Tone"));
    const QString liftKey = rig.module()->effect()->getKeyForParam(QStringLiteral("Lift"));
    // Looks the value up again on each call, so it shows what undo and redo have loaded into the
    // module.
    auto lift = [&] { return rig.module()->uiGroups().value(tone)->params.value(liftKey).value; };
    QSignalSpy status(&document, &MyImageData::paramHistoryStatusChange);
    QSignalSpy done(&document, &MyImageData::filterDone);

    // The script's starting value is 0.4. The first stored state gives nothing to undo, hence 0;
    // storing 0.1 as the second gives 1. Undo returns to 0.4 with status 2, and redo to 0.1 with
    // status 1. Each of the two also runs the filter once, which the count of filterDone follows.
    document.paramHistoryRequest(1);
    QCOMPARE(status.last().at(0).toInt(), 0);
    rig.module()->updateParamValue(tone, liftKey, 0.1);
    document.paramHistoryRequest(1);
    QCOMPARE(status.last().at(0).toInt(), 1);
    document.paramHistoryRequest(2);
    QCOMPARE(status.last().at(0).toInt(), 2);
    QCOMPARE(lift(), 0.4f);
    QCOMPARE(done.count(), 1);
    document.paramHistoryRequest(3);
    QCOMPARE(status.last().at(0).toInt(), 1);
    QCOMPARE(lift(), 0.1f);
    QCOMPARE(done.count(), 2);
}

// Supplies main(), so this source builds into a test program of its own. The moc output is
// included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestDocumentMasks)
#include "tst_document_masks.moc"
