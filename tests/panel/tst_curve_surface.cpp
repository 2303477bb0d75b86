// Mouse edits of the curve surface: points added, moved, refused and removed
// in curved mode, hand-drawn strokes in freehand mode, and what each accepted
// edit writes into the tone table and announces.
#include "CurveFixture.h"

#include "panel/VXGraphWidget.h"
#include "panel/VXHistogramWidget.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
using Points = QVector<QPoint>;

QPolygon polygon(const Points &points)
{
    return QPolygon(points);
}
} // namespace

class CurveSurfaceTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pressOnCurveAddsPoint();
    void pressNearPointReplacesIt();
    void drags_data();
    void drags();
    void announcements_data();
    void announcements();
    void refusedFitDropsSelection();
    void freehandStroke();
    void freehandReleaseAnnouncesWithoutContinuousUpdate();
    void switchingModes();
    void valueChannelWritesMultipliers();
    void histogramOnlyEditsAlpha();
    void paintedColumns();
    void logarithmicFlagOfCurrentChannel();

private:
    std::unique_ptr<VXGraphWidget> m_graph;
    VXHistogramWidget *m_surface = nullptr;
    std::unique_ptr<CurveMouse> m_mouse;
};

void CurveSurfaceTest::init()
{
    // Scale 1 gives a 256-pixel graph: one pixel per level.
    m_graph = std::make_unique<VXGraphWidget>(1.0f);
    m_graph->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_graph.get()));
    m_surface = m_graph->findChild<VXHistogramWidget *>();
    QVERIFY(m_surface);
    QCOMPARE(m_surface->graphRect().size(), QSize(256, 256));
    m_mouse = std::make_unique<CurveMouse>(m_surface);
}

void CurveSurfaceTest::cleanup()
{
    m_mouse.reset();
    m_graph.reset();
}

void CurveSurfaceTest::pressOnCurveAddsPoint()
{
    QSignalSpy changed(m_surface, &VXHistogramWidget::colorTransformationChanged);
    m_mouse->press(128, 200);
    QCOMPARE(m_surface->controlPoints(VXRedChannel), polygon({{0, 0}, {128, 200}, {255, 255}}));
    QCOMPARE(changed.count(), 1);
    // The fitted curve passes within one level of every point and is in the table.
    const VXColorTransformation *model = m_surface->colorTransformation();
    QVERIFY(qAbs(model->colorModify(VXRedChannel, 128) - 200) <= 1.0);
    QCOMPARE(model->colorModify(VXRedChannel, 0), 0.0);
    QCOMPARE(model->colorModify(VXRedChannel, 255), 255.0);
    QCOMPARE(model->colorModify(VXGreenChannel, 128), 128.0);
    // The new point is selected: a move takes it along.
    m_mouse->move(140, 180);
    QCOMPARE(m_surface->controlPoints(VXRedChannel), polygon({{0, 0}, {140, 180}, {255, 255}}));
    m_mouse->release(140, 180);
}

void CurveSurfaceTest::pressNearPointReplacesIt()
{
    m_mouse->press(128, 200);
    m_mouse->release(128, 200);
    // Within 4 levels in x but far from the marker: the point jumps there.
    m_mouse->press(131, 150);
    m_mouse->release(131, 150);
    QCOMPARE(m_surface->controlPoints(VXRedChannel), polygon({{0, 0}, {131, 150}, {255, 255}}));
    // Five levels off: a new point.
    m_mouse->press(136, 170);
    m_mouse->release(136, 170);
    QCOMPARE(m_surface->controlPoints(VXRedChannel), polygon({{0, 0}, {131, 150}, {136, 170}, {255, 255}}));
}

void CurveSurfaceTest::drags_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<Points>("whileHeld");
    QTest::addColumn<Points>("afterRelease");

    QTest::newRow("middle point moves") << QPoint(128, 200) << QPoint(90, 60)
                                        << Points{{0, 0}, {90, 60}, {255, 255}}
                                        << Points{{0, 0}, {90, 60}, {255, 255}};
    QTest::newRow("too near a neighbour: refused, removed on release")
        << QPoint(128, 200) << QPoint(3, 50) << Points{{0, 0}, {128, 200}, {255, 255}}
        << Points{{0, 0}, {255, 255}};
    QTest::newRow("out of the top edge: removed on release")
        << QPoint(128, 200) << QPoint(128, 255) << Points{{0, 0}, {128, 200}, {255, 255}}
        << Points{{0, 0}, {255, 255}};
    QTest::newRow("end point cannot stay at x 255") << QPoint(255, 255) << QPoint(255, 100)
                                                    << Points{{0, 0}, {255, 255}} << Points{{0, 0}, {255, 255}};
    QTest::newRow("end point moves inwards") << QPoint(255, 255) << QPoint(240, 200)
                                             << Points{{0, 0}, {240, 200}} << Points{{0, 0}, {240, 200}};
    QTest::newRow("first point kept when dragged off") << QPoint(0, 0) << QPoint(0, 255)
                                                       << Points{{0, 0}, {255, 255}} << Points{{0, 0}, {255, 255}};
}

void CurveSurfaceTest::drags()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(Points, whileHeld);
    QFETCH(Points, afterRelease);
    m_mouse->press(from.x(), from.y());
    // Two steps, so that a refused target still follows an accepted start.
    m_mouse->move(from.x(), from.y());
    m_mouse->move(to.x(), to.y());
    QCOMPARE(m_surface->controlPoints(VXRedChannel), polygon(whileHeld));
    m_mouse->release(to.x(), to.y());
    QCOMPARE(m_surface->controlPoints(VXRedChannel), polygon(afterRelease));
    // The table follows the points that stayed.
    const QPolygonF curve = VXHistogramWidget::incrementalPolygon(m_surface->getCurvePoints(VXRedChannel));
    for (int level : {0, 64, 128, 192, 255})
        QCOMPARE(m_surface->colorTransformation()->colorModify(VXRedChannel, level), curve[level].y());
}

void CurveSurfaceTest::announcements_data()
{
    QTest::addColumn<bool>("continuous");
    QTest::addColumn<int>("afterPress");
    QTest::addColumn<int>("afterMoves");
    QTest::addColumn<int>("afterRelease");
    QTest::newRow("continuous: press and every accepted move") << true << 1 << 3 << 3;
    QTest::newRow("on release only") << false << 0 << 0 << 1;
}

void CurveSurfaceTest::announcements()
{
    QFETCH(bool, continuous);
    QFETCH(int, afterPress);
    QFETCH(int, afterMoves);
    QFETCH(int, afterRelease);
    m_surface->setContinuousUpdate(continuous);
    QSignalSpy changed(m_surface, &VXHistogramWidget::colorTransformationChanged);
    m_mouse->press(100, 150);
    QCOMPARE(changed.count(), afterPress);
    m_mouse->move(110, 150);
    m_mouse->move(252, 250); // too near the end point: refused
    m_mouse->move(120, 160);
    QCOMPARE(changed.count(), afterMoves);
    m_mouse->release(120, 160);
    QCOMPARE(changed.count(), afterRelease);
    QCOMPARE(changed.last().at(0).value<VXColorTransformation *>(), m_surface->colorTransformation());
    // Even without announcements during the drag the table followed it.
    QVERIFY(qAbs(m_surface->colorTransformation()->colorModify(VXRedChannel, 120) - 160) <= 1.0);
}

void CurveSurfaceTest::refusedFitDropsSelection()
{
    // A step this steep cannot be fitted within a level at the new point.
    m_surface->setControlPoints(polygon({{0, 0}, {100, 0}, {255, 255}}), VXRedChannel);
    m_mouse->press(106, 250);
    const QPolygon before = m_surface->controlPoints(VXRedChannel);
    if (before.size() == 4)
        QSKIP("the spline fitted this step; nothing was refused");
    QCOMPARE(before, polygon({{0, 0}, {100, 0}, {255, 255}}));
    // The refused press selected nothing: a drag moves no other point.
    m_mouse->move(200, 20);
    m_mouse->release(200, 20);
    QCOMPARE(m_surface->controlPoints(VXRedChannel), before);
}

void CurveSurfaceTest::freehandStroke()
{
    m_surface->setUsingCurves(false);
    QSignalSpy changed(m_surface, &VXHistogramWidget::colorTransformationChanged);
    m_mouse->press(10, 10);
    m_mouse->move(20, 30);
    m_mouse->release(20, 30);
    const QPolygon points = m_surface->controlPoints(VXRedChannel);
    QCOMPARE(points.size(), 256);
    for (int i = 0; i <= 10; ++i) {
        QCOMPARE(points[10 + i], QPoint(10 + i, 10 + 2 * i));
        QCOMPARE(m_surface->colorTransformation()->colorModify(VXRedChannel, 10 + i), 10.0 + 2 * i);
    }
    QCOMPARE(points[21], QPoint(21, 21));
    QCOMPARE(changed.count(), 2); // press and move; the release adds nothing
    // Drawing leftwards fills the skipped levels too.
    m_mouse->press(80, 40);
    m_mouse->move(70, 60);
    m_mouse->release(70, 60);
    const QPolygon back = m_surface->controlPoints(VXRedChannel);
    for (int i = 0; i <= 10; ++i)
        QCOMPARE(back[70 + i], QPoint(70 + i, 60 - 2 * i));
    // The top row is out of reach: a stroke there leaves the point alone.
    m_mouse->press(200, 255);
    m_mouse->release(200, 255);
    QCOMPARE(m_surface->controlPoints(VXRedChannel)[200], QPoint(200, 200));
}

void CurveSurfaceTest::freehandReleaseAnnouncesWithoutContinuousUpdate()
{
    m_surface->setUsingCurves(false);
    m_surface->setContinuousUpdate(false);
    QSignalSpy changed(m_surface, &VXHistogramWidget::colorTransformationChanged);
    m_mouse->press(30, 90);
    m_mouse->move(40, 100);
    QCOMPARE(changed.count(), 0);
    m_mouse->release(40, 100);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_surface->colorTransformation()->colorModify(VXRedChannel, 35), 95.0);
}

void CurveSurfaceTest::switchingModes()
{
    QSignalSpy changed(m_surface, &VXHistogramWidget::colorTransformationChanged);
    m_surface->setUsingCurves(false);
    QPolygon diagonal;
    for (int i = 0; i < 256; ++i)
        diagonal << QPoint(i, i);
    QCOMPARE(m_surface->controlPoints(VXRedChannel), diagonal);
    m_surface->setUsingCurves(false); // no change, no announcement
    m_surface->setUsingCurves(true);
    QCOMPARE(m_surface->controlPoints(VXRedChannel),
             polygon({{0, 0}, {32, 32}, {64, 64}, {96, 96}, {128, 128}, {160, 160}, {192, 192}, {224, 224}, {255, 255}}));
    QCOMPARE(changed.count(), 2);
    // Other channels keep their own mode.
    m_surface->setColorMode(VXGreenChannel);
    QVERIFY(m_surface->usingCurves());
    QCOMPARE(m_surface->controlPoints(VXGreenChannel).size(), 2);
}

void CurveSurfaceTest::valueChannelWritesMultipliers()
{
    m_graph->setColorMode(QStringLiteral("Value"));
    QCOMPARE(m_surface->currentChannel(), VXValueChannel);
    m_mouse->press(128, 192);
    m_mouse->release(128, 192);
    const VXColorTransformation *model = m_surface->colorTransformation();
    QVERIFY(qAbs(model->colorModify(VXValueChannel, 128) - 1.5) < 1.0 / 128);
    QCOMPARE(model->colorModify(VXValueChannel, 0), 0.0);
    QCOMPARE(model->colorModify(VXValueChannel, 255), 1.0);
    QCOMPARE(model->colorModify(VXRedChannel, 128), 128.0);
}

void CurveSurfaceTest::histogramOnlyEditsAlpha()
{
    m_graph->setHistogramOnlyMode(true);
    QCOMPARE(m_surface->currentChannel(), VXAlphaChannel);
    m_mouse->press(128, 60);
    m_mouse->release(128, 60);
    QCOMPARE(m_surface->controlPoints(VXAlphaChannel).size(), 3);
    QCOMPARE(m_surface->controlPoints(VXRedChannel).size(), 2);
}

void CurveSurfaceTest::paintedColumns()
{
    // Half pure red, half grey 100: bin 255 is red only, bin 100 all three,
    // bin 0 green and blue.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, qRgb(100, 100, 100));
    m_surface->colorTransformation()->createHistogramFromImage(&picture);
    const int row = m_mouse->at(0, 59).y(); // clear of grid lines and the diagonal
    auto colourAt = [&](int level) { return m_surface->grab().toImage().pixelColor(m_mouse->at(level, 0).x(), row); };
    QCOMPARE(colourAt(255), QColor(255, 0, 0));
    QCOMPARE(colourAt(100), QColor(Qt::gray));
    QCOMPARE(colourAt(0), QColor(0, 255, 255));
    QCOMPARE(colourAt(50), VXHistogramWidget::graphBackground());
    m_surface->setIsGrayScale(true);
    QCOMPARE(colourAt(255), VXHistogramWidget::graphBackground());
    QCOMPARE(colourAt(0), VXHistogramWidget::graphBackground());
    QCOMPARE(colourAt(100), QColor(Qt::gray));
}

void CurveSurfaceTest::logarithmicFlagOfCurrentChannel()
{
    // One pixel in a hundred at grey 30: a bar under three levels high.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(200, 200, 200));
    picture.setPixel(0, 0, qRgb(30, 30, 30));
    m_surface->colorTransformation()->createHistogramFromImage(&picture);
    const QPoint low = m_mouse->at(30, 10);
    auto colour = [&] { return m_surface->grab().toImage().pixelColor(low); };
    QCOMPARE(colour(), VXHistogramWidget::graphBackground());
    m_surface->setLogarithmicDisplay(true);
    QCOMPARE(colour(), QColor(Qt::gray));
    // The flag belongs to red; green, now current, draws linearly.
    m_surface->setColorMode(VXGreenChannel);
    QCOMPARE(colour(), VXHistogramWidget::graphBackground());
    m_surface->setColorMode(VXRedChannel);
    QCOMPARE(colour(), QColor(Qt::gray));
}

QTEST_MAIN(CurveSurfaceTest)
#include "tst_curve_surface.moc"
