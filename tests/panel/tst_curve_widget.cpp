// The graph frame, the curves panel and the curve widget that panels place:
// their geometry, their channel choices and what the widget reports.
#include "CurveFixture.h"

#include "panel/VXColorTransformWidget.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXGradientBarWidget.h"
#include "panel/VXGraphWidget.h"
#include "panel/VXHistogramWidget.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

VXHistogramWidget *surfaceOf(QWidget *widget)
{
    return widget->findChild<VXHistogramWidget *>();
}

QRadioButton *radio(QWidget *widget, const QString &text)
{
    for (QRadioButton *button : widget->findChildren<QRadioButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Whether a curve pixel (the tone curve's colour) lies within a pixel of the level's place on the diagonal.
bool diagonalDrawn(VXHistogramWidget *surface, int level)
{
    const QImage shot = surface->grab().toImage();
    const QPoint centre = CurveMouse(surface).at(level, level);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shot.pixelColor(centre + QPoint(dx, dy)) == VXHistogramWidget::toneCurveColour())
                return true;
    return false;
}

QPolygon identity()
{
    return QPolygon(QVector<QPoint>{{0, 0}, {255, 255}});
}

} // namespace

class CurveWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void graphGeometry_data();
    void graphGeometry();
    void channelByName_data();
    void channelByName();
    void controlsFollowChannel();
    void dragReportsOnceOnRelease();
    void resetReportsIdentity();
    void setControlPointsReportsNothing();
    void histogramOnlyWidget();
    void threeChannelWidgetReportsFirstChannel();
};

void CurveWidgetTest::graphGeometry_data()
{
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("side");
    QTest::newRow("curve widget") << 0.64f << 169;
    QTest::newRow("full scale") << 1.0f << 262;
}

void CurveWidgetTest::graphGeometry()
{
    QFETCH(float, scale);
    QFETCH(int, side);
    VXGraphWidget graph(scale);
    QCOMPARE(graph.minimumSize(), QSize(side + 16, side + 16));
    QCOMPARE(graph.sizeHint(), QSize(side + 16, side + 16));
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    // Whatever room the frame is given, the parts keep their sizes, centred.
    for (const QSize room : {QSize(side + 16, side + 16), QSize(side + 56, side + 36)}) {
        graph.resize(room);
        QTest::qWait(20);
        const QPoint offset((graph.width() - side - 16) / 2, (graph.height() - side - 16) / 2);
        QCOMPARE(surfaceOf(&graph)->geometry(), QRect(16, 0, side, side).translated(offset));
        const QList<VXGradientBarWidget *> bars = graph.findChildren<VXGradientBarWidget *>();
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars[0]->geometry(), QRect(0, 0, 16, side).translated(offset));
        QCOMPARE(bars[1]->geometry(), QRect(16, side - 1, side, 16).translated(offset));
    }
}

void CurveWidgetTest::channelByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channel");
    QTest::newRow("Red") << "Red" << int(VXRedChannel);
    QTest::newRow("Green") << "Green" << int(VXGreenChannel);
    QTest::newRow("Blue") << "Blue" << int(VXBlueChannel);
    QTest::newRow("Alpha") << "Alpha" << int(VXAlphaChannel);
    QTest::newRow("Value") << "Value" << int(VXValueChannel);
    QTest::newRow("empty") << "" << int(VXValueChannel);
    QTest::newRow("unknown") << "red" << int(VXValueChannel);
}

void CurveWidgetTest::channelByName()
{
    QFETCH(QString, name);
    QFETCH(int, channel);
    VXGraphWidget graph(0.64f);
    QSignalSpy curves(&graph, &VXGraphWidget::usingCurvesChecked);
    graph.setColorMode(name);
    QCOMPARE(int(surfaceOf(&graph)->currentChannel()), channel);
    for (VXGradientBarWidget *bar : graph.findChildren<VXGradientBarWidget *>())
        QCOMPARE(int(bar->channel()), channel);
    QCOMPARE(curves.count(), 1);
}

void CurveWidgetTest::controlsFollowChannel()
{
    VXColorTransformWidget panel(0.64f, nullptr, true, true, true, false, false);
    auto *combo = panel.findChild<QComboBox *>();
    QVERIFY(combo);
    QCOMPARE(combo->count(), 5);
    QCOMPARE(combo->currentText(), QStringLiteral("Value"));
    panel.setHasAlpha(false);
    QCOMPARE(combo->count(), 4);
    panel.setHasAlpha(true);

    VXHistogramWidget *surface = surfaceOf(&panel);
    combo->setCurrentText(QStringLiteral("Green"));
    QCOMPARE(surface->currentChannel(), VXGreenChannel);
    radio(&panel, QStringLiteral("Freehand"))->click();
    radio(&panel, QStringLiteral("Logarithmic"))->click();
    QVERIFY(!surface->usingCurves());
    QVERIFY(surface->logarithmicDisplay());
    QCOMPARE(surface->controlPoints(VXGreenChannel).size(), 256);

    // Each channel keeps its modes, and the buttons show those of the channel shown.
    combo->setCurrentText(QStringLiteral("Red"));
    QVERIFY(radio(&panel, QStringLiteral("Curved"))->isChecked());
    QVERIFY(radio(&panel, QStringLiteral("Linear"))->isChecked());
    QVERIFY(surface->usingCurves());
    combo->setCurrentText(QStringLiteral("Green"));
    QVERIFY(radio(&panel, QStringLiteral("Freehand"))->isChecked());
    QVERIFY(radio(&panel, QStringLiteral("Logarithmic"))->isChecked());

    // Rebuilding the controls keeps one working set of them.
    panel.setShowsLinearLogarithmic(false);
    QVERIFY(!radio(&panel, QStringLiteral("Logarithmic")));
    QCOMPARE(panel.findChildren<QComboBox *>().size(), 1);
}

void CurveWidgetTest::dragReportsOnceOnRelease()
{
    VXFilterCurveWidget widget(nullptr, VXFilterCurveSingle);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    VXHistogramWidget *surface = surfaceOf(&widget);
    CurveMouse mouse(surface);
    QSignalSpy updated(&widget, &VXFilterCurveWidget::updated);
    mouse.press(128, 200);
    mouse.move(150, 100);
    mouse.move(160, 90);
    QCOMPARE(updated.count(), 0);
    mouse.release(160, 90);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.first().at(0).value<VXFilterCurveWidget *>(), &widget);

    const QPolygon points = widget.controlPoints();
    QCOMPARE(points.size(), 3);
    QVERIFY(qAbs(points[1].x() - 160) <= 2 && qAbs(points[1].y() - 90) <= 2);
    const QPolygon curve = widget.curvePoints();
    QCOMPARE(curve, surface->getCurvePoints(VXRedChannel).toPolygon());
    QCOMPARE(curve.size(), 250);
    QCOMPARE(curve.first(), QPoint(0, 0));
    QCOMPARE(curve.last(), QPoint(255, 255));
    const QPolygonF levels = VXHistogramWidget::incrementalPolygon(QPolygonF(curve));
    QVERIFY(qAbs(levels[points[1].x()].y() - points[1].y()) <= 1.5);
}

void CurveWidgetTest::resetReportsIdentity()
{
    VXFilterCurveWidget widget(nullptr, VXFilterCurveSingle);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    CurveMouse mouse(surfaceOf(&widget));
    mouse.press(100, 180);
    mouse.release(100, 180);
    QSignalSpy updated(&widget, &VXFilterCurveWidget::updated);
    QPushButton *reset = widget.findChild<QPushButton *>();
    QVERIFY(reset && reset->isVisible());
    QCOMPARE(reset->text(), QStringLiteral("Reset"));
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(widget.controlPoints(), identity());
    QCOMPARE(widget.curvePoints(), identity());
    QCOMPARE(surfaceOf(&widget)->colorTransformation()->colorModify(VXRedChannel, 100), 100.0);
}

void CurveWidgetTest::setControlPointsReportsNothing()
{
    VXFilterCurveWidget widget(nullptr, VXFilterCurveSingle);
    QSignalSpy updated(&widget, &VXFilterCurveWidget::updated);
    const QPolygon points(QVector<QPoint>{{0, 0}, {64, 96}, {192, 160}, {255, 255}});
    widget.setControlPoints(points);
    QCOMPARE(widget.controlPoints(), points);
    const QPolygonF levels = VXHistogramWidget::incrementalPolygon(QPolygonF(widget.curvePoints()));
    for (const QPoint &point : points)
        QVERIFY(qAbs(levels[point.x()].y() - point.y()) <= 1.5);
    QCOMPARE(updated.count(), 0);
    // Shown, not applied: the tone table is untouched.
    QCOMPARE(surfaceOf(&widget)->colorTransformation()->colorModify(VXRedChannel, 64), 64.0);
}

void CurveWidgetTest::histogramOnlyWidget()
{
    VXFilterCurveWidget widget(nullptr, VXFilterCurveHistogramOnly);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QPushButton *reset = widget.findChild<QPushButton *>();
    QVERIFY(!reset || !reset->isVisible());
    VXHistogramWidget *surface = surfaceOf(&widget);
    QVERIFY(!diagonalDrawn(surface, 90));

    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    widget.setImage(&picture);
    QCOMPARE(surface->colorTransformation()->histogram()[255].red, 256.0);
    picture.fill(qRgb(0, 0, 255));
    widget.setImage(&picture);
    QCOMPARE(surface->colorTransformation()->histogram()[255].red, 0.0);
    QCOMPARE(surface->colorTransformation()->histogram()[255].blue, 256.0);

    VXFilterCurveWidget single(nullptr, VXFilterCurveSingle);
    single.show();
    QVERIFY(QTest::qWaitForWindowExposed(&single));
    QVERIFY(diagonalDrawn(surfaceOf(&single), 90));
}

void CurveWidgetTest::threeChannelWidgetReportsFirstChannel()
{
    VXFilterCurveWidget widget(nullptr, VXFilterCurveThreeChannels);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    VXHistogramWidget *surface = surfaceOf(&widget);
    QRadioButton *green = radio(&widget, QStringLiteral("Green"));
    QVERIFY(green && radio(&widget, QStringLiteral("Red"))->isChecked());
    QTest::mouseClick(green, Qt::LeftButton);
    QCOMPARE(surface->currentChannel(), VXGreenChannel);

    QSignalSpy updated(&widget, &VXFilterCurveWidget::updated);
    CurveMouse mouse(surface);
    mouse.press(128, 60);
    mouse.release(128, 60);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(surface->controlPoints(VXGreenChannel).size(), 3);
    QCOMPARE(widget.controlPoints(), identity());
}

QTEST_MAIN(CurveWidgetTest)
#include "tst_curve_widget.moc"
