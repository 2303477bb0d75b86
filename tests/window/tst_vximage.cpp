// The preview canvas: coordinates, fit zoom and zoom limits, what each mouse
// mode sends, selection, gradient line, cursors and background colours.
#include "window/VxImage.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// Delivers one mouse event synchronously, without the event queue, so its whole effect on the
// canvas is in place when the call returns. The widget need not be shown. buttons is the state
// after the event: the left button is still held on a press or move and gone on a release.
void send(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // In Qt a move event has no button that caused it; the button held during a drag travels in
    // buttons instead.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void press(QWidget *w, const QPoint &pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, mods);
}

void drag(QWidget *w, const QPoint &pos)
{
    send(w, QEvent::MouseMove, pos, Qt::LeftButton);
}

void release(QWidget *w, const QPoint &pos)
{
    send(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// A canvas of the given widget size over a grey image of the given size.
struct Canvas {
    // setZoom(0) asks for the fit zoom, which depends on the widget size, so it has to come after
    // resize(). The widget stays hidden, and Qt holds back the resize event of a hidden widget
    // until it is shown, hence the explicit call.
    Canvas(QSize imageSize, QSize widgetSize)
        : image(imageSize, QImage::Format_ARGB32)
    {
        image.fill(Qt::gray);
        canvas = std::make_unique<VxImage>(&image, nullptr);
        canvas->resize(widgetSize);
        canvas->setZoom(0);
    }
    // Declared before canvas on purpose: members are destroyed in reverse order, so the canvas
    // goes first and its pointer to this image stays valid for its whole life.
    QImage image;
    std::unique_ptr<VxImage> canvas;
};

// A small picture of varied, partly transparent pixels.
QImage patterned(QSize size)
{
    // The factors differ for x and y so that neighbouring pixels differ and a shift by one pixel
    // shows up in a comparison. Pixel (3, 4), for instance, is (155, 227, 12) with alpha 128,
    // because 3 + 4 is divisible by 7.
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba((x * 37 + y * 11) & 255, (x * 5 + y * 53) & 255, (x * y) & 255,
                                         (x + y) % 7 == 0 ? 128 : 255));
    return picture;
}

// picture enlarged by whole pixels into image over rect, each pixel a block.
void enlargeInto(const QImage &picture, QImage *image, const QRect &rect)
{
    // The block size is taken from the widths alone, so rect must be the picture's size times one
    // whole number in both directions. A picture 100 wide in a rect 400 wide gives 4, and x = 7
    // then reads column 1. A rect narrower than the picture would give 0 and a division by zero.
    const int step = rect.width() / picture.width();
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x)
            image->setPixel(rect.x() + x, rect.y() + y, picture.pixel(x / step, y / step));
}

} // namespace

// Every test builds its own Canvas, so no state passes from one test to the next and their order
// does not matter. Qt Test finds the tests as private slots through the meta-object and runs a
// slot that has a _data partner once for each row of its table.
class TestVxImage : public QObject {
    Q_OBJECT
private slots:
    void fitZoom_data();
    void fitZoom();
    void smallImageIsCentredAndCannotShrink();
    void zoomLimits_data();
    void zoomLimits();
    void unchangedZoomEmitsNothing();
    void decimationFollowsZoom_data();
    void decimationFollowsZoom();
    void zoomKeepsTheCentre_data();
    void zoomKeepsTheCentre();
    void coordinatesRoundTrip_data();
    void coordinatesRoundTrip();
    void pressInsideAndOutside_data();
    void pressInsideAndOutside();
    void strokesAndTheirEnds_data();
    void strokesAndTheirEnds();
    void brushPickCycle();
    void smartBrushSpacing_data();
    void smartBrushSpacing();
    void tinySelectionBecomesNull();
    void selectionIsClippedToImage();
    void gradientLineIsClampedAndReported();
    void panMovesOriginAndEndsWithViewChanged();
    void viewModePressAndRelease();
    void navigatorOffsetScrolls();
    void cursorsAndHotSpots_data();
    void cursorsAndHotSpots();
    void backgroundCycle();
    void copyFromImageTakesViewState();
    void previewDrawnAsItIsShowsTheSamePixels_data();
    void previewDrawnAsItIsShowsTheSamePixels();
};

// The fit zoom is one over a whole number, rounded so that the image still fits. 4000 x 3000 in
// 1200 x 900 has a ratio of 0.3; a third would be 1333 pixels wide and too large, so it becomes
// 0.25. The tighter side decides, and an image smaller than the widget is not enlarged.
void TestVxImage::fitZoom_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<double>("fit");
    QTest::newRow("r=0.2 exactly") << QSize(4000, 3000) << QSize(800, 600) << 0.2;
    QTest::newRow("wider widget, height decides") << QSize(4000, 3000) << QSize(1000, 600) << 0.2;
    QTest::newRow("r=0.3 rounds to a quarter") << QSize(4000, 3000) << QSize(1200, 900) << 0.25;
    QTest::newRow("portrait") << QSize(3000, 4000) << QSize(1600, 1000) << 0.25;
    QTest::newRow("image smaller than widget") << QSize(300, 200) << QSize(800, 600) << 1.0;
}

void TestVxImage::fitZoom()
{
    QFETCH(QSize, imageSize);
    QFETCH(QSize, widgetSize);
    QFETCH(double, fit);
    Canvas c(imageSize, widgetSize);
    // Canvas has already asked for zoom 0, so getFitZoom() and the current zoom must agree here.
    QCOMPARE(c.canvas->getFitZoom(), fit);
    QCOMPARE(c.canvas->zoom(), fit);
    // The whole image is visible at the fit zoom.
    QCOMPARE(c.canvas->getViewImageRect(), QRect(QPoint(0, 0), QPoint(imageSize.width(), imageSize.height())));
}

void TestVxImage::smallImageIsCentredAndCannotShrink()
{
    Canvas c(QSize(300, 200), QSize(800, 600));
    // Half of the free space on each side: (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200.
    QCOMPARE(c.canvas->origin(), QPoint(250, 200));
    // The fit zoom is also the lower limit. It is 1.0 for this image, so asking for 0.5 is raised
    // back to 1.0.
    c.canvas->setZoom(0.5);
    QCOMPARE(c.canvas->zoom(), 1.0);
}

// The limits for 4000 x 3000 in 800 x 600: the fit zoom 0.2 at the bottom and 4.0 at the top.
// Values between them are taken as asked.
void TestVxImage::zoomLimits_data()
{
    QTest::addColumn<double>("asked");
    QTest::addColumn<double>("expected");
    QTest::newRow("zero is the fit zoom") << 0.0 << 0.2;
    QTest::newRow("below fit") << 0.1 << 0.2;
    QTest::newRow("above 400%") << 10.0 << 4.0;
    QTest::newRow("a step") << 2.0 << 2.0;
}

void TestVxImage::zoomLimits()
{
    QFETCH(double, asked);
    QFETCH(double, expected);
    Canvas c(QSize(4000, 3000), QSize(800, 600));
    // Canvas starts at the fit zoom, so without this step the rows expecting 0.2 would pass even
    // if setZoom() did nothing.
    c.canvas->setZoom(1.0);
    c.canvas->setZoom(asked);
    QCOMPARE(c.canvas->zoom(), expected);
}

void TestVxImage::unchangedZoomEmitsNothing()
{
    Canvas c(QSize(4000, 3000), QSize(800, 600));
    c.canvas->setZoom(1.0);
    // Created after the change to 1.0, so the signal of that change is not counted.
    QSignalSpy spy(c.canvas.get(), &VxImage::viewRectChanged);
    // A difference of 0.0005 counts as no change: nothing is emitted, and the stored zoom stays at
    // 1.0 instead of taking the new value.
    c.canvas->setZoom(1.0005);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(c.canvas->zoom(), 1.0);
}

// The decimation is how many image pixels go into one widget pixel: 1 / zoom as a whole number,
// and 1 from 100% upwards.
void TestVxImage::decimationFollowsZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("dec");
    QTest::newRow("400%") << 4.0 << 1;
    QTest::newRow("100%") << 1.0 << 1;
    QTest::newRow("50%") << 0.5 << 2;
    QTest::newRow("33%") << 1.0 / 3 << 3;
    QTest::newRow("17%") << 1.0 / 6 << 6;
}

void TestVxImage::decimationFollowsZoom()
{
    QFETCH(double, zoom);
    QFETCH(int, dec);
    // Sizes chosen so that the smallest zoom of the table is not raised by the lower limit: 900 /
    // 6000 is 0.15, which gives a fit zoom of 1/7, just below the 1/6 asked for in the last row.
    Canvas c(QSize(6000, 4000), QSize(900, 600));
    QSignalSpy spy(c.canvas.get(), &VxImage::viewRectChanged);
    c.canvas->setZoom(zoom);
    QCOMPARE(c.canvas->getViewImageDec(), dec);
    QVERIFY(!spy.isEmpty());
    // The second argument of viewRectChanged carries the decimation. The last emission is the one
    // that counts, because Canvas leaves open how many a zoom change produces.
    QCOMPARE(spy.last().at(1).toInt(), dec);
}

void TestVxImage::zoomKeepsTheCentre_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("1 to 2") << 1.0 << 2.0;
    QTest::newRow("2 to 4") << 2.0 << 4.0;
    QTest::newRow("4 to 1") << 4.0 << 1.0;
    QTest::newRow("1 to 0.5") << 1.0 << 0.5;
}

// Takes the image point in the middle of the view, changes the zoom and checks that the same image
// point is still shown at nearly the same widget position.
void TestVxImage::zoomKeepsTheCentre()
{
    QFETCH(double, from);
    QFETCH(double, to);
    Canvas c(QSize(4000, 3000), QSize(800, 600));
    c.canvas->setZoom(from);
    // Away from the edges, so the origin clamp does not interfere.
    c.canvas->updateOrigPositionWithOffset(QPoint(-300, -200));
    const QRect before = c.canvas->getViewImageRect();
    // Divided as floating point so that half a pixel is not lost here; toPoint() rounds once, and
    // both conversions use the same rounded point.
    const QPointF centre = QPointF(before.left() + before.right(), before.top() + before.bottom()) / 2;
    const QPoint shownBefore = c.canvas->transformFromImageToDeviceCoordinates(centre.toPoint());
    c.canvas->setZoom(to);
    const QPoint shownAfter = c.canvas->transformFromImageToDeviceCoordinates(centre.toPoint());
    // Rounding to whole image pixels is magnified by the zoom, so the tolerance grows with it: 8
    // widget pixels at 400%, 4 at 200%. ceil() keeps it at 2 for zooms below 1.
    QVERIFY2((shownAfter - shownBefore).manhattanLength() <= 2 * std::ceil(to),
             qPrintable(QStringLiteral("centre moved from %1,%2 to %3,%4")
                            .arg(shownBefore.x()).arg(shownBefore.y()).arg(shownAfter.x()).arg(shownAfter.y())));
}

void TestVxImage::coordinatesRoundTrip_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("imagePoint");
    QTest::newRow("100% scrolled") << 1.0 << QPoint(-300, -200) << QPoint(1234, 987);
    QTest::newRow("400%") << 4.0 << QPoint(-1000, -800) << QPoint(1100, 850);
    // At zoom 0.2 one widget pixel covers five image pixels, so only multiples of 5 can come back
    // exactly. Both this point and the rectangle corner derived from it, (2040, 1530), meet that;
    // a changed row has to keep to it.
    QTest::newRow("fit") << 0.0 << QPoint(0, 0) << QPoint(2000, 1500);
}

void TestVxImage::coordinatesRoundTrip()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, imagePoint);
    Canvas c(QSize(4000, 3000), QSize(800, 600));
    c.canvas->setZoom(zoom);
    c.canvas->updateOrigPositionWithOffset(offset);
    const QPoint device = c.canvas->transformFromImageToDeviceCoordinates(imagePoint);
    // Read back from the canvas because the fit row asks for 0.0 and really gets 0.2.
    const double z = c.canvas->zoom();
    // The mapping is the scaled image point, rounded, plus the origin. In the fit row (2000, 1500)
    // becomes (400, 300), with the origin at (0, 0).
    QCOMPARE(device, QPoint(int(std::lround(imagePoint.x() * z)), int(std::lround(imagePoint.y() * z))) +
                         c.canvas->origin());
    QCOMPARE(c.canvas->transformFromDeviceToImageCoordinates(device), imagePoint);
    // Corners on whole widget pixels at every zoom of the table.
    const QRect r(imagePoint, imagePoint + QPoint(40, 30));
    QCOMPARE(c.canvas->transformFromDeviceToImageCoordinates(c.canvas->transformFromImageToDeviceCoordinates(r)), r);
}

void TestVxImage::pressInsideAndOutside_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<int>("count");
    const QPoint inside(400, 300);
    const QPoint outside(30, 300); // left of the centred image
    // SIGNAL() turns the signature into text, so each row can name the signal to watch and
    // QSignalSpy looks it up by that name. The text must match the declaration in VxImage, or the
    // spy is invalid and counts nothing.
    QTest::newRow("fill inside") << int(VxImage::MM_FILL) << inside << QByteArray(SIGNAL(drawAlphaFlood(QPoint, int))) << 1;
    QTest::newRow("fill outside") << int(VxImage::MM_FILL) << outside << QByteArray(SIGNAL(drawAlphaFlood(QPoint, int))) << 0;
    QTest::newRow("colour pick inside") << int(VxImage::MM_PICK_COLOR) << inside << QByteArray(SIGNAL(positionSelected(QPoint))) << 1;
    QTest::newRow("colour pick outside") << int(VxImage::MM_PICK_COLOR) << outside << QByteArray(SIGNAL(positionSelected(QPoint))) << 0;
    QTest::newRow("position inside") << int(VxImage::MM_PICK_POSITION) << inside << QByteArray(SIGNAL(positionSelected(QPoint))) << 1;
    QTest::newRow("position outside") << int(VxImage::MM_PICK_POSITION) << outside << QByteArray(SIGNAL(positionSelected(QPoint))) << 0;
    // A mode number the canvas does not handle must be ignored, even for a press on the image.
    QTest::newRow("mode out of range") << 14 << inside << QByteArray(SIGNAL(positionSelected(QPoint))) << 0;
}

void TestVxImage::pressInsideAndOutside()
{
    QFETCH(int, mode);
    QFETCH(QPoint, pos);
    QFETCH(QByteArray, signal);
    QFETCH(int, count);
    // 400 x 300 image centred in 800 x 600 at 100%: origin (200, 150).
    Canvas c(QSize(400, 300), QSize(800, 600));
    c.canvas->m_mouseMode = mode;
    QSignalSpy spy(c.canvas.get(), signal.constData());
    press(c.canvas.get(), pos);
    // The release is sent as well, so a count of 1 also proves that letting go does not emit a
    // second time.
    release(c.canvas.get(), pos);
    QCOMPARE(spy.count(), count);
    // Rows that expect no signal have no first call to look at. For the others the reported point
    // is in image coordinates: (400, 300) minus the origin (200, 150) gives (200, 150).
    if (count)
        QCOMPARE(spy.first().at(0).toPoint(), pos - QPoint(200, 150));
}

// firstFrom is where the first segment of the stroke begins. endWidth is the negative number that
// replaces the line width in the last call and marks the end of the stroke: -1 normally, -2 when
// m_autoCompute is set.
void TestVxImage::strokesAndTheirEnds_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("autoCompute");
    QTest::addColumn<QPoint>("firstFrom");
    QTest::addColumn<int>("endWidth");
    QTest::newRow("brush dot") << int(VxImage::MM_BRUSH) << false << 0 << QPoint(100, 100) << -1;
    // With Shift held the press joins on to the point where the previous stroke ended, so the
    // first segment runs from (10, 20) to (100, 100) instead of being a dot.
    QTest::newRow("shift continues previous stroke") << int(VxImage::MM_BRUSH) << true << 0 << QPoint(10, 20) << -1;
    QTest::newRow("auto compute marker") << int(VxImage::MM_BRUSH) << false << 1 << QPoint(100, 100) << -2;
    QTest::newRow("edge brush") << int(VxImage::MM_EDGE_BRUSH) << false << 0 << QPoint(100, 100) << -1;
}

void TestVxImage::strokesAndTheirEnds()
{
    QFETCH(int, mode);
    QFETCH(bool, shift);
    QFETCH(int, autoCompute);
    QFETCH(QPoint, firstFrom);
    QFETCH(int, endWidth);
    Canvas c(QSize(400, 300), QSize(400, 300)); // origin (0, 0) at 100%
    c.canvas->m_mouseMode = mode;
    c.canvas->m_lineWidth = 7;
    c.canvas->m_tmValue = 2;
    c.canvas->m_autoCompute = autoCompute;
    // An earlier stroke ending at (10, 20).
    press(c.canvas.get(), QPoint(10, 20));
    release(c.canvas.get(), QPoint(10, 20));

    // Created only after the earlier stroke, so that its calls do not shift the indexes used
    // below.
    QSignalSpy spy(c.canvas.get(), &VxImage::drawAlphaLine);
    press(c.canvas.get(), QPoint(100, 100), shift ? Qt::ShiftModifier : Qt::NoModifier);
    drag(c.canvas.get(), QPoint(120, 110));
    release(c.canvas.get(), QPoint(120, 110));
    // One call each for the press, the move and the release.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).toPoint(), firstFrom);
    QCOMPARE(spy.at(0).at(1).toPoint(), QPoint(100, 100));
    QCOMPARE(spy.at(0).at(2).toInt(), 7);
    // Segments are chained: each starts where the one before it ended, which leaves no gap in the
    // stroke.
    QCOMPARE(spy.at(1).at(0).toPoint(), QPoint(100, 100));
    QCOMPARE(spy.at(1).at(1).toPoint(), QPoint(120, 110));
    // The width argument of the last call is the end marker and not the 7 set above, so a receiver
    // has to test it before drawing with it.
    QCOMPARE(spy.at(2).at(2).toInt(), endWidth);
    // The trimap value and the mouse mode go with every call, the end marker included.
    for (const QList<QVariant> &call : spy) {
        QCOMPARE(call.at(3).toInt(), 2);
        QCOMPARE(call.at(4).toInt(), mode);
    }
}

// Three clicks go once round the cycle. The first draws and moves on to picking the foreground,
// the second picks it and moves on to the background, the third picks that and returns to drawing.
void TestVxImage::brushPickCycle()
{
    Canvas c(QSize(400, 300), QSize(400, 300));
    c.canvas->m_mouseMode = VxImage::MM_BRUSH_PICK_BOTH;
    QSignalSpy modes(c.canvas.get(), &VxImage::brushModeChanged);
    QSignalSpy fg(c.canvas.get(), &VxImage::pickFgColorAt);
    QSignalSpy bg(c.canvas.get(), &VxImage::pickBgColorAt);
    QSignalSpy lines(c.canvas.get(), &VxImage::drawAlphaLine);
    for (int i = 0; i < 3; ++i) {
        press(c.canvas.get(), QPoint(50, 50));
        release(c.canvas.get(), QPoint(50, 50));
    }
    QCOMPARE(lines.count(), 2); // the dot and the stroke end
    QCOMPARE(fg.count(), 1);
    QCOMPARE(bg.count(), 1);
    QCOMPARE(modes.count(), 3);
    QCOMPARE(modes.at(0).at(0).toInt(), int(VxImage::BM_PICK_FG));
    QCOMPARE(modes.at(1).at(0).toInt(), int(VxImage::BM_PICK_BG));
    QCOMPARE(modes.at(2).at(0).toInt(), int(VxImage::BM_DRAW));
}

// The circles divide the move into equal parts, the last one lying at the mouse position. With
// line width 10 a move of 12 gives two circles 6 apart, a move of 8 gives a single one at its end,
// and 4 is too short for any.
void TestVxImage::smartBrushSpacing_data()
{
    QTest::addColumn<int>("moveBy");
    QTest::addColumn<QList<int>>("circleXs");
    QTest::newRow("12 pixels: two circles") << 12 << QList<int>{106, 112};
    QTest::newRow("4 pixels: none") << 4 << QList<int>{};
}

void TestVxImage::smartBrushSpacing()
{
    QFETCH(int, moveBy);
    QFETCH(QList<int>, circleXs);
    Canvas c(QSize(400, 300), QSize(400, 300));
    c.canvas->m_mouseMode = VxImage::MM_SMART_BRUSH;
    c.canvas->m_lineWidth = 10;
    QSignalSpy spy(c.canvas.get(), &VxImage::paintCircle);
    press(c.canvas.get(), QPoint(100, 100));
    drag(c.canvas.get(), QPoint(100 + moveBy, 100));
    // The extra call is the circle painted by the press itself.
    QCOMPARE(spy.count(), 1 + circleXs.size());
    // The third argument tells the phase of the stroke: 0 for the press, 1 while moving, 2 for the
    // release.
    QCOMPARE(spy.at(0).at(2).toInt(), 0);
    for (int i = 0; i < circleXs.size(); ++i) {
        QCOMPARE(spy.at(1 + i).at(0).toPoint(), QPoint(circleXs.at(i), 100));
        QCOMPARE(spy.at(1 + i).at(2).toInt(), 1);
    }
    // A short move keeps the previous point: 4 more pixels are 8 from it, one circle.
    if (circleXs.isEmpty()) {
        drag(c.canvas.get(), QPoint(108, 100));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toPoint(), QPoint(108, 100));
    }
    release(c.canvas.get(), QPoint(100 + moveBy, 100));
    // Only the phase and the flag of the final call are compared, not its position: in the short
    // row the release lands at 104 although the last move went to 108.
    QCOMPARE(spy.last().at(2).toInt(), 2);
    QCOMPARE(spy.last().at(3).toBool(), false);
}

void TestVxImage::tinySelectionBecomesNull()
{
    Canvas c(QSize(400, 300), QSize(400, 300));
    c.canvas->m_mouseMode = VxImage::MM_SELECT;
    QSignalSpy spy(c.canvas.get(), &VxImage::setRoi);
    press(c.canvas.get(), QPoint(50, 50));
    drag(c.canvas.get(), QPoint(150, 120));
    QCOMPARE(c.canvas->selection(), QRect(QPoint(50, 50), QPoint(150, 120)));
    // Only 2 pixels wide but 70 high: one side that is too small is enough to drop the selection.
    // The valid selection made just before must be replaced, not kept.
    drag(c.canvas.get(), QPoint(52, 120));
    QCOMPARE(c.canvas->selection(), QRect(0, 0, -1, -1));
    // The receiver of setRoi learns of the dropped selection through the same rectangle of size -1
    // x -1, so that value means no selection.
    QCOMPARE(spy.last().at(0).toRect(), QRect(0, 0, -1, -1));
}

void TestVxImage::selectionIsClippedToImage()
{
    Canvas c(QSize(400, 300), QSize(800, 600)); // origin (200, 150)
    c.canvas->m_mouseMode = VxImage::MM_SELECT;
    // Starts outside the image and drags up and to the left, which tests the ordering of the
    // corners along with the clipping. In image coordinates the press is (500, 350), cut to the
    // last pixel (399, 299), and the other end is (300, 150).
    press(c.canvas.get(), QPoint(700, 500));
    drag(c.canvas.get(), QPoint(500, 300));
    QCOMPARE(c.canvas->selection(), QRect(QPoint(300, 150), QPoint(399, 299)));
}

void TestVxImage::gradientLineIsClampedAndReported()
{
    Canvas c(QSize(400, 300), QSize(800, 600)); // origin (200, 150)
    c.canvas->m_mouseMode = VxImage::MM_GRADIENT;
    c.canvas->m_lineWidth = 5;
    QSignalSpy spy(c.canvas.get(), &VxImage::drawGradientLine);
    press(c.canvas.get(), QPoint(100, 100));
    QVERIFY(c.canvas->gradientActive());
    // The press is at (-100, -50) in image coordinates and is moved to the nearest corner.
    QCOMPARE(c.canvas->gradientStart(), QPoint(0, 0));
    drag(c.canvas.get(), QPoint(790, 590));
    // (590, 440) in image coordinates is limited to the image size itself, one beyond the last
    // pixel. This differs from a selection, which stops at (399, 299).
    QCOMPARE(c.canvas->gradientEnd(), QPoint(400, 300));
    release(c.canvas.get(), QPoint(790, 590));
    QVERIFY(!c.canvas->gradientActive());
    // Press, move and release together report the line once, with both clamped ends.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toPoint(), QPoint(0, 0));
    QCOMPARE(spy.at(0).at(1).toPoint(), QPoint(400, 300));
    QCOMPARE(spy.at(0).at(2).toInt(), 5);
}

void TestVxImage::panMovesOriginAndEndsWithViewChanged()
{
    Canvas c(QSize(4000, 3000), QSize(800, 600));
    // At 100% the image is far larger than the widget, so the origin has room to move; at the fit
    // zoom it would be held in place.
    c.canvas->setZoom(1.0);
    c.canvas->m_mouseMode = VxImage::MM_PAN;
    const QPoint before = c.canvas->origin();
    QSignalSpy changed(c.canvas.get(), &VxImage::viewChanged);
    QSignalSpy rects(c.canvas.get(), &VxImage::viewRectChanged);
    press(c.canvas.get(), QPoint(400, 300));
    drag(c.canvas.get(), QPoint(300, 250));
    // The origin follows the mouse one to one in widget pixels: from (400, 300) to (300, 250) is
    // (-100, -50).
    QCOMPARE(c.canvas->origin(), before + QPoint(-100, -50));
    QVERIFY(!rects.isEmpty());
    // While dragging only viewRectChanged is sent; viewChanged waits for the release, so work tied
    // to it happens once per pan.
    QCOMPARE(changed.count(), 0);
    // Far beyond the image's edge: the origin stops where the image ends.
    drag(c.canvas.get(), QPoint(-5000, -5000));
    QCOMPARE(c.canvas->origin(), QPoint(800 - 4000, 600 - 3000));
    release(c.canvas.get(), QPoint(-5000, -5000));
    QCOMPARE(changed.count(), 1);
}

// In view mode a click reports both halves through mousePressedOnImage, true for the press and
// false for the release. Letting go at the point of the press also counts as a small movement.
void TestVxImage::viewModePressAndRelease()
{
    Canvas c(QSize(400, 300), QSize(400, 300));
    c.canvas->m_mouseMode = VxImage::MM_VIEW;
    QSignalSpy pressed(c.canvas.get(), &VxImage::mousePressedOnImage);
    QSignalSpy small(c.canvas.get(), &VxImage::smallMouseMovement);
    press(c.canvas.get(), QPoint(10, 10));
    release(c.canvas.get(), QPoint(10, 10));
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(pressed.at(0).at(0).toBool(), true);
    QCOMPARE(pressed.at(1).at(0).toBool(), false);
    QCOMPARE(small.count(), 1);
}

void TestVxImage::navigatorOffsetScrolls()
{
    Canvas c(QSize(4000, 3000), QSize(800, 600));
    c.canvas->setZoom(0.5);
    const QPoint before = c.canvas->origin();
    c.canvas->updateOrigPositionWithOffset(QPoint(-200, 0));
    // The offset is in image pixels and is scaled by the zoom: -200 at 0.5 moves the origin by
    // -100. The minimum with 0 states the clamp, since an image wider than the widget must not
    // leave a gap at its left edge.
    QCOMPARE(c.canvas->origin(), QPoint(std::min(0, before.x() - 100), before.y()));
}

// The hot spot and size are compared for bitmap cursors only; rows with a standard shape leave
// them empty.
void TestVxImage::cursorsAndHotSpots_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("brushMode");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::addColumn<QSize>("size");
    // Line width 10 at 100%: 21 pixels across, a 25-pixel pixmap, hot spot in the centre.
    QTest::newRow("brush") << int(VxImage::MM_BRUSH) << 0 << int(Qt::BitmapCursor) << QPoint(12, 12) << QSize(25, 25);
    QTest::newRow("fill") << int(VxImage::MM_FILL) << 0 << int(Qt::BitmapCursor) << QPoint(9, 19) << QSize(20, 20);
    QTest::newRow("select") << int(VxImage::MM_SELECT) << 0 << int(Qt::CrossCursor) << QPoint() << QSize();
    QTest::newRow("pan") << int(VxImage::MM_PAN) << 0 << int(Qt::OpenHandCursor) << QPoint() << QSize();
    QTest::newRow("colour picker") << int(VxImage::MM_PICK_COLOR) << 0 << int(Qt::BitmapCursor) << QPoint(2, 19) << QSize(24, 24);
    QTest::newRow("background picker") << int(VxImage::MM_BRUSH_PICK_BOTH) << 2 << int(Qt::BitmapCursor) << QPoint(2, 19) << QSize(24, 24);
    QTest::newRow("position") << int(VxImage::MM_PICK_POSITION) << 0 << int(Qt::CrossCursor) << QPoint() << QSize();
    QTest::newRow("gradient") << int(VxImage::MM_GRADIENT) << 0 << int(Qt::CrossCursor) << QPoint() << QSize();
    QTest::newRow("view: default") << int(VxImage::MM_VIEW) << 0 << int(Qt::ArrowCursor) << QPoint() << QSize();
}

void TestVxImage::cursorsAndHotSpots()
{
    QFETCH(int, mode);
    QFETCH(int, brushMode);
    QFETCH(int, shape);
    QFETCH(QPoint, hotSpot);
    QFETCH(QSize, size);
    Canvas c(QSize(400, 300), QSize(400, 300));
    c.canvas->m_lineWidth = 10;
    c.canvas->m_mouseMode = mode;
    c.canvas->m_brushMode = brushMode;
    // Called after the fields are set, because the size of the brush pixmap comes from the line
    // width.
    c.canvas->setMyCursor(mode, 0);
    const QCursor cursor = c.canvas->cursor();
    QCOMPARE(int(cursor.shape()), shape);
    if (shape == Qt::BitmapCursor) {
        QCOMPARE(cursor.pixmap().size(), size);
        const QPoint hot = cursor.hotSpot();
        // A hot spot of (-1, -1) is Qt's word for the centre.
        QCOMPARE(hot == QPoint(-1, -1) ? QPoint(size.width() / 2, size.height() / 2) : hot, hotSpot);
        // The brush and fill cursors show the trimap colour.
        if (mode == VxImage::MM_BRUSH || mode == VxImage::MM_FILL)
            QVERIFY(!cursor.pixmap().toImage().allGray());
    }
}

void TestVxImage::backgroundCycle()
{
    Canvas c(QSize(400, 300), QSize(400, 300));
    // The style sheet is kept as well as the names, so the test shows that the fifth step restores
    // the actual look and not just the name Default.
    const QString initial = c.canvas->styleSheet();
    QStringList names;
    for (int i = 0; i < 5; ++i) {
        c.canvas->changeBGColor();
        names << c.canvas->bgColor();
    }
    QCOMPARE(names, (QStringList{"Dark", "Mid", "Light", "White", "Default"}));
    QCOMPARE(c.canvas->styleSheet(), initial);
}

void TestVxImage::copyFromImageTakesViewState()
{
    Canvas a(QSize(4000, 3000), QSize(800, 600));
    a.canvas->setZoom(2.0);
    // Moves the view off centre, so that an origin merely worked out again from the zoom would not
    // match.
    a.canvas->updateOrigPositionWithOffset(QPoint(500, 400));
    a.canvas->m_mouseMode = VxImage::MM_PICK_POSITION;
    VxImage b(&a.image, nullptr);
    // The same widget size as the source, because the limits on the origin depend on it.
    b.resize(800, 600);
    b.copyFromImage(*a.canvas, 1);
    QCOMPARE(b.zoom(), 2.0);
    QCOMPARE(b.origin(), a.canvas->origin());
    QCOMPARE(b.m_mouseMode, int(VxImage::MM_PICK_POSITION));
    // The second argument of copyFromImage becomes the id of the copy, independent of the source.
    QCOMPARE(b.m_viewId, 1);
}

void TestVxImage::previewDrawnAsItIsShowsTheSamePixels_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QSize>("widgetSize");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("zoom"); // 0: the fit zoom
    // The fit zooms of a few sizes, blocks of 1 to 4 pixels; a preview that
    // leaves a strip of the image; zooms at which the preview cannot be drawn as it is.
    QTest::newRow("fit, blocks of 4") << QSize(400, 300) << QSize(110, 80) << QRect(0, 0, 400, 300) << 0.0;
    // 120 / 302 is about 0.4, so the fit zoom is 1/3. 300 x 198 divides evenly by 3 and leaves two
    // columns and two rows of the image outside the preview.
    QTest::newRow("fit, blocks of 3, strip left over") << QSize(302, 200) << QSize(120, 90) << QRect(0, 0, 300, 198)
                                                       << 0.0;
    QTest::newRow("fit, blocks of 2") << QSize(200, 150) << QSize(130, 100) << QRect(0, 0, 200, 150) << 0.0;
    QTest::newRow("fit, blocks of 1") << QSize(60, 40) << QSize(100, 80) << QRect(0, 0, 60, 40) << 0.0;
    // A partial rect has to cover the image point under the widget's centre, here about (100, 75),
    // because the test samples that pixel.
    QTest::newRow("part of the image, blocks of 2") << QSize(200, 150) << QSize(130, 100) << QRect(40, 20, 100, 60)
                                                    << 0.0;
    QTest::newRow("100 %, blocks of 4") << QSize(400, 300) << QSize(110, 80) << QRect(0, 0, 400, 300) << 1.0;
    QTest::newRow("200 %, blocks of 2") << QSize(200, 150) << QSize(130, 100) << QRect(0, 0, 200, 150) << 2.0;
}

void TestVxImage::previewDrawnAsItIsShowsTheSamePixels()
{
    QFETCH(QSize, imageSize);
    QFETCH(QSize, widgetSize);
    QFETCH(QRect, rect);
    QFETCH(double, zoom);
    Canvas rig(imageSize, widgetSize);
    rig.canvas->setZoom(zoom);
    // Taken from the fit zoom even in the rows with another zoom, since the preview is made at the
    // fit size. qRound keeps 1 / (1/3) from being cut to 2 if it lands just under 3.
    const int step = qRound(1.0 / rig.canvas->getFitZoom());
    const QImage small = patterned(QSize(rect.width() / step, rect.height() / step));
    enlargeInto(small, &rig.image, rect);
    // Grabbed before showPreview(), so this is the view image drawn the usual way. Its blocks hold
    // the same colours as the preview, so both ways must give equal pixels.
    const QImage smoothed = rig.canvas->grab().toImage();
    rig.canvas->showPreview(small, rect);
    const QImage direct = rig.canvas->grab().toImage();
    QCOMPARE(direct, smoothed);
    // Whether the preview itself was drawn shows once the view image holds something else.
    const QPoint centre(widgetSize.width() / 2, widgetSize.height() / 2);
    const QRgb green = QColor(Qt::darkGreen).rgb();
    rig.image.fill(Qt::darkGreen);
    // At the fit zoom the preview still covers the green. At the other zooms the canvas goes back
    // to the view image and the green must show.
    QCOMPARE(rig.canvas->grab().toImage().pixel(centre) != green, zoom == 0.0);
    // Forgotten, the canvas draws the view image again.
    rig.canvas->showPreview(QImage(), QRect());
    QCOMPARE(rig.canvas->grab().toImage().pixel(centre), green);
}

// Supplies the main function with the QApplication that widgets need. The moc output is included
// below because the class is declared in this source file.
QTEST_MAIN(TestVxImage)
#include "tst_vximage.moc"
