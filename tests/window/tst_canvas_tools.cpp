#include "engine/VXFilterParamGroup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "tests/window/CanvasToolRig.h"
#include "window/VxImage.h"

#include <QtTest>

#include <cmath>

// The tools at the canvas: opening the brush group, strokes drawn with the
// mouse, their mask preview and their effect on the result, and a centre
// pick by click.
class TestCanvasTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<QRect>("QRect&"); }
    void strokeChangesTheResultOnlyWherePainted_data();
    void strokeChangesTheResultOnlyWherePainted();
    void centrePickByClick();
};

namespace {

const QSize kSize(320, 220);

double distanceToPath(const QPointF &p, const QVector<QPoint> &path)
{
    double best = 1e9;
    for (int i = 1; i < path.size(); ++i) {
        const QPointF a = path[i - 1], b = path[i], d = b - a;
        const double len2 = QPointF::dotProduct(d, d);
        const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / len2, 1.0) : 0.0;
        const QPointF q = a + t * d - p;
        best = qMin(best, std::hypot(q.x(), q.y()));
    }
    return best;
}

} // namespace

void TestCanvasTools::strokeChangesTheResultOnlyWherePainted_data()
{
    QTest::addColumn<int>("toolId");
    QTest::addColumn<int>("slot");
    QTest::newRow("Dodge, as the group opens") << -1 << 1;
    QTest::newRow("Burn") << 25 << 2;
}

// Opening the brush group gives a circle cursor; a stroke with the mouse
// paints the slot's mask, shows in the mask preview and changes the result
// only near the stroke.
void TestCanvasTools::strokeChangesTheResultOnlyWherePainted()
{
    QFETCH(int, toolId);
    QFETCH(int, slot);
    CanvasToolRig rig;
    QVERIFY(rig.start(QStringLiteral("SelectiveAdjustments.js"), QStringLiteral("Selective Tools"),
                      QStringLiteral("Mask Tools"), QStringLiteral("brushtool"), kSize));
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig));
    const QImage unpainted = rig.processed();
    rig.rig().module()->emitFilterGroupClicked(rig.groupKey(), true);
    if (toolId > 0)
        rig.rig().module()->filterWidgetsSignaled(toolId, slot, rig.groupKey(), QStringLiteral("Mask Tools"));
    QCOMPARE(rig.tools().selectedMask(), slot);
    QCOMPARE(rig.canvas().m_mouseMode, int(VxImage::MM_SMART_BRUSH));
    QCOMPARE(rig.canvas().cursor().shape(), Qt::BitmapCursor);
    rig.rig().module()->filterWidgetsSignaled(8, 31, rig.groupKey(), QStringLiteral("Mask Tools"));
    rig.rig().module()->filterWidgetsSignaled(15, 1.0, rig.groupKey(), QStringLiteral("Mask Tools"));
    QCOMPARE(rig.canvas().m_lineWidth, 15);

    QSignalSpy completed(&rig.document(), &MyImageData::paintCirclesCompleted);
    const QVector<QPoint> path = {{60, 60}, {120, 80}, {180, 100}, {240, 150}};
    rig.drag(path);
    QTRY_COMPARE_WITH_TIMEOUT(completed.count(), 1, 5000);
    QCOMPARE(rig.tools().maskHistoryStatus() & 1, 1);

    const QImage *preview = rig.tools().maskPreview();
    QVERIFY(preview);
    QCOMPARE(preview->size(), QSize(180, 123));
    int litPreview = 0;
    for (int y = 0; y < preview->height(); ++y)
        for (int x = 0; x < preview->width(); ++x)
            litPreview += qGray(preview->pixel(x, y)) > 0;
    QVERIFY(litPreview > 50);

    const QImage painted = *rig.document().processedImage();
    QCOMPARE(painted.size(), unpainted.size());
    int changedNear = 0;
    for (int y = 0; y < kSize.height(); ++y)
        for (int x = 0; x < kSize.width(); ++x) {
            const double d = distanceToPath(QPointF(x, y), path);
            // The canvas places its dots on whole pixels along its own steps: a few pixels of slack.
            if (d > 15 + 3)
                QVERIFY2(painted.pixel(x, y) == unpainted.pixel(x, y),
                         qPrintable(QStringLiteral("changed at %1, %2").arg(x).arg(y)));
            else if (d < 7 && painted.pixel(x, y) != unpainted.pixel(x, y))
                ++changedNear;
        }
    QVERIFY2(changedNear > 200, qPrintable(QString::number(changedNear)));
}

// A click in the centre-pick mode writes the relative position.
void TestCanvasTools::centrePickByClick()
{
    CanvasToolRig rig;
    QVERIFY(rig.start(QStringLiteral("DepthFocus.js"), QStringLiteral("Depth Map"), QStringLiteral("Masking Tools"),
                      QStringLiteral("masktools"), kSize));
    rig.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig));
    rig.document().maskImage()->setPixel(80, 55, 255);
    rig.rig().module()->emitSelectCenter(rig.groupKey(), QStringLiteral("Select Focal Plane"));
    QCOMPARE(rig.canvas().m_mouseMode, int(VxImage::MM_PICK_POSITION));
    QTest::mouseClick(&rig.canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(80, 55));
    QCOMPARE(rig.canvas().m_mouseMode, int(VxImage::MM_VIEW));
    VXFilterParamGroup *group = rig.rig().module()->uiGroups().value(rig.groupKey());
    QVERIFY(group);
    bool found = false;
    for (const VXFilterParamDetails &param : group->params)
        if (param.name == QLatin1String("Focal Plane Position")) {
            QCOMPARE(param.value, 255.0f);
            found = true;
        }
    QVERIFY(found);
}

QTEST_MAIN(TestCanvasTools)
#include "tst_canvas_tools.moc"
