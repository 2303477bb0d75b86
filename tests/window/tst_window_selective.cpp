/*
 * Drives one shown main window through four selective tools and checks that the slider they share
 * holds a separate strength for each. The first pass clicks each tool, pages the slider up by that
 * tool's own number of steps and compares the slider with the value the effect holds under the
 * tool's key. The second pass only clicks, so the slider must come back from what was kept. Slider
 * changes pass through the panel's throttle, so values are read only once it is idle.
 */
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxTrace.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXFilterUI.h"
#include "panel/VxSlider.h"
#include "window/VxMainWindow.h"

#include <QSettings>
#include <QSlider>
#include <QtTest>

#include <memory>

// The main effect's selective tools in the shown window: its tools share one
// strength slider, and each tool keeps its own strength.
class TestWindowSelective : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void cleanup();
    void eachToolKeepsItsStrength();
};

void TestWindowSelective::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_window_selective"));
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
}

void TestWindowSelective::cleanupTestCase()
{
    VxMainWindow::setFolders(QString(), QString());
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
}

void TestWindowSelective::init()
{
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowSelective::cleanup()
{
    // A QSettings made without arguments uses the organization and application names set in
    // initTestCase, so this empties the test's own store.
    QSettings().clear();
}

void TestWindowSelective::eachToolKeepsItsStrength()
{
    // A box would stop the test until closed: it is closed and reported.
    ModalBoxCloser boxes;
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    // The planes and these parameters are declared before the window and so destroyed after it;
    // what its constructor is given stays alive as long as the window does.
    const piParam params = piParamDefaults();
    auto window = std::make_unique<VxMainWindow>(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes,
                                                 planes.width, planes.height, planes.sampleMode, &params, false);
    QVERIFY(startAsTheProgram(window.get()));
    // The main effect holds the selective tools; start-up selects it.
    QCOMPARE(window->currentEffectName(), QStringLiteral("Facetra"));
    VXFiltersAndEffectsModule *module = window->module();
    auto *ui = dynamic_cast<VXFilterUI *>(module->panel());
    QVERIFY(ui);
    VXEffect *effect = module->effect();
    const QString group = effect->getKeyForGroup(QStringLiteral("Selective Adjustments"));
    module->forceOpen(QStringLiteral("Selective Adjustments"), true);
    // The panel files its widgets under the group key followed by the parameter key. This one
    // slider serves every tool below, so it is looked up once.
    auto *strength = qobject_cast<VxSlider *>(ui->widgets().value(group + effect->getKeyForParam("Overall Strength")));
    QVERIFY(strength);
    auto *bar = strength->findChild<QSlider *>();
    QVERIFY(bar);
    QSignalSpy toolEvents(module, &VXFiltersAndEffectsModule::filterUISignaled);

    const struct {
        const char *tool;
        // The effect's key for the strength, which can differ from the button's name: "Detail" is
        // clicked, but "Details" is read.
        const char *key;
        int id;
        int steps; // page steps to the right of where the tool starts
    } tools[] = {{"Dodge", "Dodge", 24, 3}, {"Burn", "Burn", 25, 5}, {"Detail", "Details", 26, 2}, {"Smooth", "Smooth", 27, 4}};
    QMap<QString, double> chosen;
    for (const auto &tool : tools) {
        auto *button = qobject_cast<VXFilterPushButton *>(ui->widgets().value(group + tool.tool));
        QVERIFY2(button, tool.tool);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        // The spy gathers events across the whole loop, so the newest one belongs to this tool.
        QCOMPARE(toolEvents.last().at(0).toInt(), tool.id);
        QVERIFY(strength->isVisible());
        // The user pages the strength up with the keyboard.
        bar->setFocus();
        for (int i = 0; i < tool.steps; ++i)
            QTest::keyClick(bar, Qt::Key_PageUp);
        // The 60 ms pause runs the event loop, so a throttle started again by work still queued is
        // caught by the second wait.
        QTRY_VERIFY_WITH_TIMEOUT(!ui->throttle()->isActive(), 3000);
        QTest::qWait(60);
        QTRY_VERIFY_WITH_TIMEOUT(!ui->throttle()->isActive(), 3000);
        chosen.insert(QLatin1String(tool.key), strength->value());
        QCOMPARE(effect->specialValue(QLatin1String(tool.key)), float(strength->value()));
    }
    // Four different strengths are needed: with equal ones, a slider that never changed between
    // tools would pass the second pass.
    QCOMPARE(QSet<double>(chosen.begin(), chosen.end()).size(), 4);

    // Back through the tools: each shows its own strength.
    for (const auto &tool : tools) {
        auto *button = qobject_cast<VXFilterPushButton *>(ui->widgets().value(group + tool.tool));
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!ui->throttle()->isActive(), 3000);
        QCOMPARE(float(strength->value()), float(chosen.value(QLatin1String(tool.key))));
    }
    // Showing the strengths again must not have written one tool's value over another's.
    for (auto entry = chosen.constBegin(); entry != chosen.constEnd(); ++entry)
        QCOMPARE(effect->specialValue(entry.key()), float(entry.value()));

    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
}

QTEST_MAIN(TestWindowSelective)
#include "tst_window_selective.moc"
