#include "EventCounter.h"
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxTrace.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"
#include "image/MyImageData.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterUI.h"
#include "panel/VxSlider.h"
#include "window/VxImage.h"
#include "window/VxMainWindow.h"

#include <QSettings>
#include <QSlider>
#include <QtTest>

#include <algorithm>
#include <memory>

// The product's main effect in the shown window: its panel's widgets change
// the parameters, re-run the effect, and what OK hands back.
class TestWindowPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sliderDragRunsAndHandsBackItsFinalValue();
    void drawnCurveReachesTheOutputAndSurvivesARestore();
    void aRunLeavesThePreviewItsSize();
    void aDragNeverRunsInsideTheLastRunsEnd();

private:
    std::unique_ptr<VxMainWindow> showProduct(HostPlanes &planes);
    VXFilterUI *panel(VxMainWindow &window)
    {
        return dynamic_cast<VXFilterUI *>(window.module()->panel());
    }
    QString key(VxMainWindow &window, const QString &group, const QString &param)
    {
        VXEffect *effect = window.module()->effect();
        return effect->getKeyForGroup(group) + effect->getKeyForParam(param);
    }
    VxSlider *brightness(VxMainWindow &window)
    {
        VXFilterUI *ui = panel(window);
        return ui ? qobject_cast<VxSlider *>(
                        ui->widgets().value(key(window, QStringLiteral("Adjust"), QStringLiteral("Brightness"))))
                  : nullptr;
    }
};

namespace {

double meanLevel(const QImage &image)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7, ++count)
            sum += qGray(image.pixel(x, y));
    return count ? sum / count : 0;
}

} // namespace

void TestWindowPanel::initTestCase()
{
    // Settings of this test only.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_window_panel"));
}

void TestWindowPanel::init()
{
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowPanel::cleanup()
{
    QSettings().clear();
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
    VxMainWindow::setFolders(QString(), QString());
}

std::unique_ptr<VxMainWindow> TestWindowPanel::showProduct(HostPlanes &planes)
{
    const piParam params = piParamDefaults();
    auto window = std::make_unique<VxMainWindow>(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes,
                                                 planes.width, planes.height, planes.sampleMode, &params, false);
    window->show();
    if (!window->doPreProcessing(1))
        return nullptr;
    return window;
}

void TestWindowPanel::sliderDragRunsAndHandsBackItsFinalValue()
{
    // Every step of a drag is a change, so a fast drag meets the throttle.
    QSettings().setValue(QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), true);
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = showProduct(planes);
    QVERIFY(window);
    QCOMPARE(window->currentEffectName(), QStringLiteral("Facetra"));
    VXFilterUI *ui = panel(*window);
    QVERIFY(ui);
    // The product opens its main group by itself.
    QVERIFY(!ui->isBusy());
    const QString brightnessKey = key(*window, QStringLiteral("Adjust"), QStringLiteral("Brightness"));
    auto *slider = qobject_cast<VxSlider *>(ui->widgets().value(brightnessKey));
    QVERIFY(slider);
    window->module()->forceOpen(QStringLiteral("Adjust"), true);
    QVERIFY(slider->isVisible());
    const QImage before = window->getViewImagePtr()->copy();
    QSignalSpy runs(window->module(), &VXFiltersAndEffectsModule::filterProcessingDone);

    auto *bar = slider->findChild<QSlider *>();
    QVERIFY(bar);
    // The handle sits in the middle: brightness 0 of -1 to 1.
    QPoint at(bar->width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    for (int step = 1; step <= 8; ++step) {
        at += QPoint(6, 0);
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
    const double shown = slider->value();
    QVERIFY2(shown > 0.05, qPrintable(QString::number(shown)));

    auto stored = [&window] {
        return window->module()->uiGroups().value(window->module()->effect()->getKeyForGroup("Adjust"))
            ->params.value(window->module()->effect()->getKeyForParam("Brightness")).value;
    };
    QTRY_COMPARE_WITH_TIMEOUT(stored(), float(shown), 5000);
    QVERIFY(runs.count() >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(!ui->throttle()->isActive(), 2000);
    const QImage after = window->getViewImagePtr()->copy();
    QVERIFY2(meanLevel(after) > meanLevel(before) + 2, qPrintable(QStringLiteral("%1 -> %2")
                                                                      .arg(meanLevel(before))
                                                                      .arg(meanLevel(after))));

    window->okClicked();
    QCOMPARE(window->errorCode, 0);
    QCOMPARE(window->currentParams().brightness, double(float(shown)));
}

void TestWindowPanel::drawnCurveReachesTheOutputAndSurvivesARestore()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = showProduct(planes);
    QVERIFY(window);
    VXFilterUI *ui = panel(*window);
    auto *curve = ui->curveWidget();
    QVERIFY(curve);
    const QString curveKey = key(*window, QStringLiteral("Curve Tool"), QStringLiteral("Control Points"));
    QCOMPARE(ui->widgets().value(curveKey), curve);
    const double plain = meanLevel(*window->getViewImagePtr());

    // A negative curve, as a finished edit in the panel reports it.
    const QPolygon negative(QVector<QPoint>{QPoint(0, 255), QPoint(255, 0)});
    curve->setControlPoints(negative);
    curve->onUpdate(nullptr);
    const double inverted = meanLevel(*window->getViewImagePtr());
    QVERIFY2(std::abs(inverted - (255 - plain)) < 12, qPrintable(QStringLiteral("%1 / %2").arg(plain).arg(inverted)));
    const auto snapshot = window->module()->uiGroupsSnapshot();

    curve->setControlPoints(QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(255, 255)}));
    curve->onUpdate(nullptr);
    QVERIFY(std::abs(meanLevel(*window->getViewImagePtr()) - plain) < 3);

    // Undo brings the snapshot back, then runs.
    window->module()->setEnableGroup(false);
    window->module()->updateUIGroups(snapshot);
    window->module()->setEnableGroup(true);
    qDeleteAll(snapshot);
    QCOMPARE(curve->controlPoints(), negative);
    QCOMPARE(window->callDoFilter(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(meanLevel(*window->getViewImagePtr()) - inverted) < 3, 5000);
    QCOMPARE(window->module()->getControlPoints(), negative);
}

void TestWindowPanel::aRunLeavesThePreviewItsSize()
{
    // The progress bar comes and goes with every run: the preview beside it
    // must neither move nor be painted over whole for it.
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = showProduct(planes);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    VXFilterUI *ui = panel(*window);
    VxSlider *slider = brightness(*window);
    QVERIFY(slider);
    QWidget *preview = window->getImageViewPtr();
    QVERIFY(preview);
    const QSize size = preview->size();
    EventCounter resizes(preview, QEvent::Resize);
    QSignalSpy runs(window->imageData(), &MyImageData::filterDone);
    QTRY_VERIFY_WITH_TIMEOUT(!ui->throttle()->isActive(), 5000);
    slider->updateSlider(0.4);
    slider->forceDynTouched();
    QTRY_COMPARE_WITH_TIMEOUT(runs.count(), 1, 5000);
    // Whatever the run left to do on the window's thread is done too.
    QTRY_VERIFY_WITH_TIMEOUT(!ui->throttle()->isActive(), 5000);
    QCoreApplication::processEvents();
    QCOMPARE(resizes.count, 0);
    QCOMPARE(preview->size(), size);
}

void TestWindowPanel::aDragNeverRunsInsideTheLastRunsEnd()
{
    // The end of a run shows its picture and lets events through meanwhile; a
    // value the drag held during that run waits until it is over, or each run
    // would start the next inside itself as long as the drag goes on.
    QSettings().setValue(QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), true);
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = showProduct(planes);
    QVERIFY(window);
    VXFilterUI *ui = panel(*window);
    VxSlider *slider = brightness(*window);
    QVERIFY(slider);
    VXFiltersAndEffectsModule *module = window->module();
    MyImageData *document = window->imageData();
    // Ahead of the document's own taking of each panel run's picture.
    QVERIFY(QObject::disconnect(module, &VXFiltersAndEffectsModule::filterProcessingDone, document,
                                &MyImageData::handleFilterDone));
    int open = 0;
    int deepest = 0;
    int runs = 0;
    bool moved = false;
    connect(module, &VXFiltersAndEffectsModule::filterProcessingDone, this, [&] {
        ++runs;
        moved = false;
        deepest = std::max(deepest, ++open);
    });
    connect(module, &VXFiltersAndEffectsModule::filterProcessingDone, document, &MyImageData::handleFilterDone);
    connect(document, &MyImageData::filterDone, this, [&] { open = std::max(0, open - 1); });
    // The drag moves on during each run, which lasts longer than the throttle.
    connect(module, &VXFiltersAndEffectsModule::updateProgressBar, this, [&] {
        if (moved || runs >= 6)
            return;
        moved = true;
        slider->setValue(runs % 2 ? 20 : -20);
        static_cast<void>(QTest::qWaitFor([&] { return !ui->throttle()->isActive(); }, 5000));
    });
    slider->setValue(10);
    QTRY_VERIFY_WITH_TIMEOUT(runs >= 6, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!ui->throttle()->isActive() && open == 0, 10000);
    QCOMPARE(deepest, 1);
}

QTEST_MAIN(TestWindowPanel)
#include "tst_window_panel.moc"
