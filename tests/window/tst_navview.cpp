// The navigator: thumbnail size and scale, the rectangles it draws from the
// canvas's reports, dragging to pan, its tabs and the histogram and loupe.
#include "window/NavView.h"

#include "panel/VXFilterCurveWidget.h"
#include "window/VxImage.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

namespace {

// Delivers a left-button mouse event directly, so its effects are there to check when this
// returns. A move names no button of its own, as Qt expects; what is held down goes in buttons.
void send(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestNavView : public QObject {
    Q_OBJECT
private slots:
    void thumbnailFitsTheTab_data();
    void thumbnailFitsTheTab();
    void reportedRectanglesAreScaled();
    void dragPansTheCanvas();
    void pressAndReleaseOnlyCompletes();
    void tabsAndLoupe();
    void histogramIgnoresEmptyImage();
    void emptyPanelDrawsNothing();
};

void TestNavView::thumbnailFitsTheTab_data()
{
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("thumbSize");
    // The side that decides sets the scale: 240 / 4000 = 0.06 for the width, 209 / 4000 = 0.05225
    // for the height. The other side is cut to whole pixels plus one: 3000 × 0.06 = 180 gives 181,
    // and 3000 × 0.05225 = 156.75 gives 157.
    QTest::newRow("landscape, width decides") << QSize(4000, 3000) << 0.06 << QSize(240, 181);
    QTest::newRow("portrait, height decides") << QSize(3000, 4000) << 0.05225 << QSize(157, 209);
    QTest::newRow("wide panorama") << QSize(6000, 1000) << 0.04 << QSize(240, 41);
}

void TestNavView::thumbnailFitsTheTab()
{
    QFETCH(QSize, imageSize);
    QFETCH(double, scale);
    QFETCH(QSize, thumbSize);
    QImage image(imageSize, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    NavView nav(&image, nullptr);
    QVERIFY(qAbs(nav.scale() - scale) < 1e-9);
    QCOMPARE(nav.thumbnail()->size(), thumbSize);
    // Before a canvas reports anything, the view rectangle spans the whole thumbnail, one pixel
    // less each way so that its outline still fits inside.
    QCOMPARE(nav.viewRect(), QRect(0, 0, thumbSize.width() - 1, thumbSize.height() - 1));
    QCOMPARE(nav.navigatorLabel()->pixmap(Qt::ReturnByValue).size(), thumbSize);
}

void TestNavView::reportedRectanglesAreScaled()
{
    QImage image(4000, 3000, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    NavView nav(&image, nullptr);
    // At scale 0.06 the left edge 1000 becomes 60 and the top 500 becomes 30. The width 1010 gives
    // 60.6 and is cut to 60, not rounded up.
    nav.displayImageRect(QRect(1000, 500, 1010, 1000), 1, 0);
    QCOMPARE(nav.viewRect(), QRect(60, 30, 60, 60));
    nav.setRoi(QRect(0, 0, -1, -1));
    QVERIFY(nav.selectionRect().isEmpty());

    // The steel-blue frame is drawn just inside the view rectangle.
    const QImage shown = nav.navigatorLabel()->pixmap(Qt::ReturnByValue).toImage();
    // The view rectangle starts at (60, 30) and is 60 wide, so (90, 31) lies halfway along its top
    // edge, one pixel inside.
    QCOMPARE(shown.pixelColor(90, 31), QColor(70, 130, 180));
}

void TestNavView::dragPansTheCanvas()
{
    QImage image(4800, 3600, QImage::Format_ARGB32); // scale 0.05
    image.fill(Qt::gray);
    NavView nav(&image, nullptr);
    VxImage canvas(&image, nullptr);
    canvas.resize(800, 600);
    canvas.setZoom(1.0);
    // The two are wired in a circle: a drag in the navigator moves the canvas, and the canvas
    // reports its new view back. The navigator's rectangle follows that report, so both
    // connections are needed for the checks below.
    connect(&canvas, &VxImage::viewRectChanged, &nav, &NavView::displayImageRect);
    connect(&nav, &NavView::moveOrig, &canvas, &VxImage::updateOrigPositionWithOffset);
    // Moves the view into the picture first, which leaves room for the pan to the left. The
    // starting rectangles are read after this.
    canvas.updateOrigPositionWithOffset(QPoint(-2000, -1500));
    const QRect before = canvas.getViewImageRect();
    const QRect navBefore = nav.viewRect();

    QSignalSpy moves(&nav, &NavView::moveOrig);
    QSignalSpy done(&nav, &NavView::panningCompleted);
    send(&nav, QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    send(&nav, QEvent::MouseMove, QPoint(90, 100), Qt::LeftButton);
    QCOMPARE(moves.count(), 1);
    // 10 thumbnail pixels at scale 0.05 are 10 / 0.05 = 200 image pixels. The sign turns round:
    // the mouse went left, and the picture's origin moves right by 200.
    QCOMPARE(moves.at(0).at(0).toPoint(), QPoint(200, 0));
    // Dragging left by 10 thumbnail pixels shows 200 image pixels further left,
    // and the navigator's rectangle follows.
    QCOMPARE(canvas.getViewImageRect().left(), before.left() - 200);
    QCOMPARE(nav.viewRect().left(), navBefore.left() - 10);
    // The end of panning is reported on release and not on each move, so a listener can put off
    // costly work until then.
    QCOMPARE(done.count(), 0);
    send(&nav, QEvent::MouseButtonRelease, QPoint(90, 100), Qt::NoButton);
    QCOMPARE(done.count(), 1);
}

void TestNavView::pressAndReleaseOnlyCompletes()
{
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    NavView nav(&image, nullptr);
    QSignalSpy moves(&nav, &NavView::moveOrig);
    QSignalSpy done(&nav, &NavView::panningCompleted);
    send(&nav, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    send(&nav, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton);
    // A press at the same spot as the release moves nothing, yet the end is still reported, so a
    // listener must cope with a completion that had no move before it.
    QCOMPARE(moves.count(), 0);
    QCOMPARE(done.count(), 1);
}

void TestNavView::tabsAndLoupe()
{
    // A navigator without an image is allowed; its tabs and loupe have to work all the same.
    NavView nav(nullptr, nullptr);
    QCOMPARE(nav.tabWidget()->count(), 3);
    QCOMPARE(nav.tabWidget()->tabText(0), QStringLiteral("   NAVIGATE   "));
    QCOMPARE(nav.tabWidget()->tabText(1), QStringLiteral("     LOUPE      "));
    QCOMPARE(nav.tabWidget()->tabText(2), QStringLiteral("   HISTOGRAM   "));
    QSignalSpy tabs(&nav, &NavView::tabSelectionChanged);
    nav.tabWidget()->setCurrentIndex(NavView::LoupeTab);
    QCOMPARE(tabs.count(), 1);
    QCOMPARE(tabs.at(0).at(0).toInt(), 1);
    QVERIFY(nav.isLoupeVisible());

    QPixmap loupe(240, 180);
    loupe.fill(Qt::red);
    nav.setLoupeImage(&loupe);
    QCOMPARE(nav.loupeLabel()->pixmap(Qt::ReturnByValue).size(), QSize(240, 180));
    // Resetting leaves the loupe tab, so the loupe no longer counts as visible even though it was
    // given a picture.
    nav.reset();
    QVERIFY(!nav.isLoupeVisible());
}

void TestNavView::histogramIgnoresEmptyImage()
{
    NavView nav(nullptr, nullptr);
    const QPolygon points(QVector<QPoint>{QPoint(0, 0), QPoint(255, 255)});
    QImage empty;
    // The empty image comes with other points than the real one after it, so the final check can
    // tell which call the control points came from.
    nav.setHistogramImage(&empty, QPolygon(QVector<QPoint>{QPoint(0, 255), QPoint(255, 0)}));
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    nav.setHistogramImage(&image, points);
    QCOMPARE(nav.histogramWidget()->controlPoints(), points);
}

void TestNavView::emptyPanelDrawsNothing()
{
    NavView nav(nullptr, nullptr);
    // A canvas may report its view before there is a picture. With no thumbnail to draw on, the
    // label must stay without a pixmap.
    nav.displayImageRect(QRect(0, 0, 100, 100), 1, 0);
    QVERIFY(!nav.thumbnail());
    QVERIFY(nav.navigatorLabel()->pixmap(Qt::ReturnByValue).isNull());
}

QTEST_MAIN(TestNavView)
#include "tst_navview.moc"
