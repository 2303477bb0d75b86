#include "engine/VXFilterParamGroup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "tests/window/CanvasToolRig.h"
#include "window/VxImage.h"

#include <QtTest>

// The tools at the canvas: a focal-plane pick by click. Strokes and the
// other picks are tested in the real window.
class TestCanvasTools : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<QRect>("QRect&"); }
    void centrePickByClick();
};

namespace {

const QSize kSize(320, 220);

} // namespace

// A click in the centre-pick mode writes the relative position.
void TestCanvasTools::centrePickByClick()
{
    CanvasToolRig rig;
    QVERIFY(rig.start(QStringLiteral(FACETRA_WINDOW_SCRIPTS "/DepthFocus.js"), QStringLiteral("Depth Map"), QStringLiteral("Masking Tools"),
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
