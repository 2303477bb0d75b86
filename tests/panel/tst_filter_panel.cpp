/*
 * Builds parameter panels from small effect scripts and checks which widgets come out, how they
 * are ordered and laid out, and what a user's change does to stored values and runs. BuiltPanel
 * sets a script up in a module and lays its panel out in a frame; a test then fetches widgets by
 * panel key, moves them as a user would, and reads the stored parameter or counts the module's
 * signals. Slider changes pass through a throttle timer shared by the panel, so a test has to know
 * whether a change runs at once or is held. The later slider tests also step the run state by hand
 * to place a change during or just after a run.
 */
#include "ModuleFixture.h"

#include "engine/VXFEState.h"
#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VxFilterGroupButton.h"
#include "panel/VxSlider.h"
#include "plugin/interface/VXFilterStatus.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// The parameter panel built from declared parameters and driven through its
// widgets, over a module with a script and no plug-in.
class TestFilterPanel : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls a slot once for each row that the slot of the same name with _data adds, and
    // does not count the _data slots as tests. A renamed slot therefore needs its _data partner
    // renamed too, or its QFETCH finds no data.
    void widgetPerKind_data();
    void widgetPerKind();
    void builtInKeyOrder();
    void radioGrid_data();
    void radioGrid();
    void statusToBox_data();
    void statusToBox();
    void sliderThrottleKeepsTheLastValue();
    void heldSliderRunsAsSoonAsTheRunUnderWayEnds();
    void valueHeldWhileAResultShowsRunsOnceAfterIt();
    void sliderChangeTooSmallRunsNothing();
    void checkboxStoresExactValues();
    void headerTracking();
    void forceOpen();
    void linksThatMayOpen_data();
    void linksThatMayOpen();
    void curveEditIsRecordedAndRestored();
};

namespace {

// Declares one parameter p of the given kind and a plain slider behind it. Each kind gets the same
// list-style setParameter call, so just kind and format vary between rows. The '%5.2f' survives
// because arg() fills the lowest-numbered markers first and the two arguments go to %1 and %2; a
// third argument would be written over the %5.
QString oneParameterScript(const QString &kind, const QString &format)
{
    return QStringLiteral("function setupFilter() {\n"
                          "  VX.addUICategory('1 Main', '');\n"
                          "  VX.addUIGroup('1 Main', 'G', '', true, true);\n"
                          "  VX.addParameter('G', 'p', '%1', 'tip');\n"
                          "  VX.setParameter('G', 'p', ['One', 'Two'], 'Two', '%2');\n"
                          "  VX.addParameter('G', 'after', 'slider', '');\n"
                          "  VX.setParameter('G', 'after', 0, 1, 0.5, '%5.2f');\n"
                          "}\nfunction doFilter() {}\n")
        .arg(kind, format);
}

// Group A becomes key 1A with parameters 0Use A, 1size and 2flag; group B becomes 2B, where the
// numbers start at 10: 10Use B and 11Control Points. A widget's key joins both parts, as in
// 1A1size. Adding or moving a parameter here shifts these numbers, and with them the keys spelled
// out in the tests. Both usage switches start at 0, so a test can see a change switch its group
// on.
const char *const kRunScript = R"(
VX.allowtuning = true;
VX.url = "https://example.org/effect";
function setupFilter() {
    VX.addUICategory('1 Main', '');
    VX.addUIGroup('1 Main', 'A', '', true, true);
    VX.addParameter('A', 'Use A', 'usagecheckbox', '');
    VX.setParameter('A', 'Use A', 0, 1, 0, '%3.0f');
    VX.addParameter('A', 'size', 'slider', '');
    VX.setParameter('A', 'size', 0, 100, 10, '%3.0f');
    VX.addParameter('A', 'flag', 'checkbox', '');
    VX.setParameter('A', 'flag', 0, 1, 0, '%3.0f');
    VX.addUIGroup('1 Main', 'B', '', true, true);
    VX.addParameter('B', 'Use B', 'usagecheckbox', '');
    VX.setParameter('B', 'Use B', 0, 1, 0, '%3.0f');
    VX.addParameter('B', 'Control Points', 'curvetool', '');
}
function doFilter() {}
)";

// A script set up and its panel built into a frame of our own.
struct BuiltPanel {
    explicit BuiltPanel(const QString &script)
    {
        // The switch goes in front of the script text, so a script that leaves allowtuning out
        // still has it set. Setup has to come before getFilterUI, which builds from the parameters
        // the script declared.
        fixture.setup(QStringLiteral("VX.allowtuning = true;\n") + script);
        layout = new QVBoxLayout(&frame);
        fixture.module().getFilterUI(&frame, layout, 240);
    }
    // A null result means either that nothing is registered under the key or that the widget there
    // is of another class.
    template <class W> W *widget(const QString &key) { return qobject_cast<W *>(fixture.panel().widgets().value(key)); }
    // Returns a copy, so a reading taken before a change does not follow it. The group must exist
    // under its numbered key, such as 1A, because the looked-up pointer is dereferenced at once; a
    // parameter key that is missing gives default details instead.
    VXFilterParamDetails param(const QString &group, const QString &key)
    {
        return fixture.module().uiGroups().value(group)->params.value(key);
    }

    // Members go in reverse order: the frame takes its layout and child widgets with it while the
    // fixture and its module are still alive.
    ModuleFixture fixture;
    QFrame frame;
    QVBoxLayout *layout;
};

// The run script's panel with its size slider and the runs it made.
struct SizeSliderPanel {
    // The spy is attached once the panel has been built, so signals sent during the build are not
    // in its count.
    SizeSliderPanel()
        : built(QString::fromLatin1(kRunScript))
        , slider(built.widget<VxSlider>(QStringLiteral("1A1size")))
        , runs(&built.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone)
    {
    }
    float value() { return built.param(QStringLiteral("1A"), QStringLiteral("1size")).value; }

    // Has to stay the first member: slider and runs are initialised from it, and members are
    // initialised in the order they are declared, whatever the order of the initialiser list.
    BuiltPanel built;
    VxSlider *slider;
    QSignalSpy runs;
};

} // namespace

// The expected key joins the group key 1G, the parameter's position 0 and its name p. An empty
// class name says that nothing may be registered under that key.
void TestFilterPanel::widgetPerKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("widgetClass");
    QTest::newRow("slider") << "slider" << "%5.2f" << "1G0p" << "VxSlider";
    QTest::newRow("checkbox") << "checkbox" << "" << "1G0p" << "VXFilterCheckbox";
    QTest::newRow("usage checkbox") << "usagecheckbox" << "" << "1G0p" << "VXFilterCheckbox";
    QTest::newRow("colour swatch") << "colorbtn" << "" << "1G0p" << "VXFilterColorPicker";
    QTest::newRow("curve tool") << "curvetool" << "" << "1G0p" << "VXFilterCurveWidget";
    QTest::newRow("masking tools") << "masktools" << "" << "1G0p" << "VxMaskingToolWidget";
    QTest::newRow("brush tool") << "brushtool" << "" << "1G0p" << "VxBrushToolWidget";
    QTest::newRow("smart brush") << "smartmasktool" << "" << "1G0p" << "VxSmartBrushWidget";
    QTest::newRow("centre") << "centerselect" << "" << "1G0p" << "QPushButton";
    QTest::newRow("colour from image") << "colorselectfromimage" << "" << "1G0p" << "QPushButton";
    QTest::newRow("dial") << "dial" << "" << "1G0p" << "QDial";
    QTest::newRow("combo box") << "list" << "combobox" << "1G0p" << "VxFilterGroupCombo";
    // A radio list registers one button per choice, under the group key and the choice text
    // without a position: 1G and Two give 1GTwo. The mask preview below goes by a bare key with no
    // group in it.
    QTest::newRow("radio choice") << "list" << "radio button" << "1GTwo" << "VXFilterPushButton";
    QTest::newRow("mask preview") << "maskpreview" << "" << "maskpreview" << "VXVisualFeedbackFrame";
    // Kinds that make an unregistered widget, or none at all.
    QTest::newRow("feedback frame") << "visualfeedback" << "" << "1G0p" << "";
    QTest::newRow("select colour") << "colorpicker" << "" << "1G0p" << "";
    QTest::newRow("saved mask") << "fileselect" << "" << "1G0p" << "";
    QTest::newRow("special") << "special" << "" << "1G0p" << "";
    // Kinds are matched with their letter case, so Slider is not taken for slider.
    QTest::newRow("other capitals") << "Slider" << "%5.2f" << "1G0p" << "";
    QTest::newRow("list of another style") << "list" << "spinner" << "1G0p" << "";
}

// Builds the panel for one kind and compares the class name of what the key leads to. A missing
// widget counts as an empty name, so the same comparison covers kinds that register nothing, and a
// failure prints the class that was found.
void TestFilterPanel::widgetPerKind()
{
    QFETCH(QString, kind);
    QFETCH(QString, format);
    QFETCH(QString, key);
    QFETCH(QString, widgetClass);
    BuiltPanel built(oneParameterScript(kind, format));
    QWidget *widget = built.fixture.panel().widgets().value(key);
    QCOMPARE(widget ? QString::fromLatin1(widget->metaObject()->className()) : QString(), widgetClass);
    if (widget) {
        QVERIFY(built.fixture.panel().ownedWidgets().contains(widget));
        // isHidden() reads the widget's own flag. isVisible() would also depend on the frame being
        // on screen, so it could not tell a closed widget from an open one here.
        QVERIFY(widget->isHidden());
    }
    // The parameter after it is built whatever this one gave.
    QVERIFY(built.widget<VxSlider>(QStringLiteral("1G1after")));
    // Only the category header shows before anything is opened.
    auto *category = built.widget<VxFilterGroupButton>(QStringLiteral("1 Main"));
    QVERIFY(category && !category->isHidden());
    for (QWidget *owned : built.fixture.panel().ownedWidgets())
        QVERIFY(owned == category || owned->isHidden());
}

// Reads the build order back from ownedWidgets(). Categories and groups come out in the text order
// of their keys, whereas parameters within a group keep the order of their declaration.
void TestFilterPanel::builtInKeyOrder()
{
    QString script = QStringLiteral("function setupFilter() {\n"
                                     "  VX.addUICategory('2 Second', '');\n"
                                     "  VX.addUICategory('10 Tenth', '');\n"
                                     "  VX.addUICategory('1 First', '');\n");
    // Eleven groups are needed to reach two-digit numbers, the point where text order and number
    // order part.
    const QString names = QStringLiteral("ABCDEFGHIJK");
    for (const QChar name : names)
        script += QStringLiteral("  VX.addUIGroup('1 First', '%1', '', true, false);\n").arg(name);
    script += QStringLiteral("  VX.addParameter('A', 'b', 'slider', '');\n  VX.addParameter('A', 'a', 'slider', '');\n}\n");
    BuiltPanel built(script + QStringLiteral("function doFilter() {}\n"));

    QStringList categories;
    QStringList groups;
    QStringList params;
    for (QWidget *widget : built.fixture.panel().ownedWidgets()) {
        if (auto *header = qobject_cast<VxFilterGroupButton *>(widget))
            (header->isTopLevel() ? categories : groups) << header->getName();
        else if (auto *slider = qobject_cast<VxSlider *>(widget))
            params << slider->name();
    }
    // A blank sorts before a digit, so "1 First" comes before "10 Tenth", and both come before "2
    // Second".
    QCOMPARE(categories, QStringList({"1 First", "10 Tenth", "2 Second"}));
    // Text order of the keys: the tenth group comes before the first.
    QCOMPARE(groups.mid(0, 4), QStringList({"10J", "11K", "1A", "2B"}));
    // The names alone would sort as a, b. Declared in the order b, a, they are numbered 0 and 1
    // and stay that way round.
    QCOMPARE(params, QStringList({"b", "a"}));
    // Digits leave the caption; the blank after them stays.
    QCOMPARE(built.widget<VxFilterGroupButton>(QStringLiteral("10 Tenth"))->text(), QStringLiteral(" Tenth"));
}

// A cell is written as (row, column), so the x of the QPoint holds the row. The width follows from
// how many buttons the setting puts in a row: 3 of 68, 2 of 102 and 4 of 51 each make 204.
void TestFilterPanel::radioGrid_data()
{
    QTest::addColumn<QString>("special");
    QTest::addColumn<int>("choices");
    // Row and column of each button; an empty list when the buttons stand one under another.
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<int>("width");
    QTest::newRow("three a row") << "horizontal" << 5
                                 << QList<QPoint>{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}} << 68;
    // Too few buttons for a full row start in row 0, while the other grids start in row 1. The
    // width stays at 68 although two buttons leave the third column empty.
    QTest::newRow("fewer than a row") << "horizontal" << 2 << QList<QPoint>{{0, 0}, {0, 1}} << 68;
    // The first four buttons fill rows 1 and 2 in pairs; the remaining six, c4 to c9, share row 3
    // in columns 0 to 5.
    QTest::newRow("two a row, rest in the third")
        << "horizontal2" << 10
        << QList<QPoint>{{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}} << 102;
    QTest::newRow("four a row") << "horizontal4" << 4 << QList<QPoint>{{1, 0}, {1, 1}, {1, 2}, {1, 3}} << 51;
    QTest::newRow("grouped") << "groupedvertical" << 3 << QList<QPoint>{{1, 0}, {1, 1}, {1, 2}} << 68;
    QTest::newRow("no grid") << "" << 3 << QList<QPoint>() << 68;
}

// Builds a radio list of the wanted length with the layout setting under test, then compares each
// button's check mark, width and grid cell with the row. Without a grid the cell check is skipped,
// but mark and width still have to match.
void TestFilterPanel::radioGrid()
{
    QFETCH(QString, special);
    QFETCH(int, choices);
    QFETCH(QList<QPoint>, cells);
    QFETCH(int, width);
    QStringList names;
    // The quotes are part of the text, because the names are pasted into the script as the items
    // of an array.
    for (int i = 0; i < choices; ++i)
        names << QStringLiteral("'c%1'").arg(i);
    BuiltPanel built(QStringLiteral("function setupFilter() {\n"
                                    "  VX.addUICategory('1 Main', '');\n"
                                    "  VX.addUIGroup('1 Main', 'G', '', true, false);\n"
                                    "  VX.addParameter('G', 'p', 'list', '');\n"
                                    "  VX.setParameter('G', 'p', [%1], 'c1', 'radio button');\n"
                                    "  VX.setSpecial('G', 'p', '%2');\n"
                                    "}\nfunction doFilter() {}\n")
                         .arg(names.join(QLatin1Char(',')), special));
    // A layout added to another becomes its child object, so the search from the outer layout
    // finds a grid nested in it. Null means that the buttons were stacked without one.
    QGridLayout *grid = built.layout->findChild<QGridLayout *>();
    QCOMPARE(grid != nullptr, !cells.isEmpty());
    for (int i = 0; i < choices; ++i) {
        auto *button = built.widget<VXFilterPushButton>(QStringLiteral("1Gc%1").arg(i));
        QVERIFY(button);
        // The script names c1 as the default, so the second button and no other starts checked.
        QCOMPARE(button->isChecked(), i == 1);
        QCOMPARE(button->width(), width);
        if (!grid)
            continue;
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
        QCOMPARE(QPoint(row, column), cells.at(i));
    }
}

// An empty text means that the status must bring up no message box. That holds for success, for
// two ordinary ways a run can end, and for numbers the panel does not know.
void TestFilterPanel::statusToBox_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("success") << 1 << "";
    QTest::newRow("no plug-in") << 3 << "Effect Plugin not found";
    QTest::newRow("no engine") << 4 << "Unable to load Image Proc DLL";
    QTest::newRow("no function") << 5 << "Unable to resolve Image Proc function";
    QTest::newRow("engine error") << 6 << "Error occurred in Image Proc function";
    QTest::newRow("no memory") << 7 << "Image Proc DLL - No Memory";
    QTest::newRow("not ready") << 13 << "";
    QTest::newRow("stopped") << 14 << "";
    QTest::newRow("mismatch") << 17 << "Error detected while processing filter";
    QTest::newRow("unknown") << 99 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestFilterPanel::statusToBox()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    BuiltPanel built(QString::fromLatin1(kRunScript));
    // A request that arrives while a run is under way turns the state to cancelling. Each row
    // needs that state, because the last check asks whether the status brought it back to ready.
    built.fixture.module().updateFEState(VXFEEventRunStarted);
    built.fixture.module().updateFEState(VXFEEventRunRequested); // asked to stop
    // Cleared right before the call, so the texts compared below come from handlePluginError
    // alone. The comparison is with a one-item list, so a second box would fail it as well.
    built.fixture.boxes.reset();
    built.fixture.panel().handlePluginError(status);
    QCOMPARE(built.fixture.boxes.texts, text.isEmpty() ? QStringList() : QStringList(text));
    if (!text.isEmpty())
        QCOMPARE(built.fixture.boxes.titles, QStringList(built.fixture.module().filterName()));
    // Only a stopped run acknowledges the stop.
    QCOMPARE(built.fixture.module().feState(), int(status == VXStatusNoResult ? VXFEStateReady : VXFEStateCancelling));
}

// Four committed changes arrive without the event loop turning in between. The first runs at once
// and starts the throttle; 30, 40 and 57 are held, each replacing the one before, and 57 runs when
// the timer ends.
void TestFilterPanel::sliderThrottleKeepsTheLastValue()
{
    BuiltPanel built(QString::fromLatin1(kRunScript));
    auto *slider = built.widget<VxSlider>(QStringLiteral("1A1size"));
    QVERIFY(slider);
    QSignalSpy undoEntries(&built.fixture.module(), &VXFiltersAndEffectsModule::filterUIUpdated);
    QSignalSpy runs(&built.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);

    // A drag that ends within the throttle's time: each step is a committed change.
    for (const double value : {20.0, 30.0, 40.0, 57.0}) {
        slider->updateSlider(value);
        slider->forceDynTouched();
    }
    // Read before any event is handled: the first step, 20, is stored and the three later ones are
    // still waiting.
    QCOMPARE(built.param(QStringLiteral("1A"), QStringLiteral("1size")).value, 20.0f);
    QTRY_COMPARE_WITH_TIMEOUT(built.param(QStringLiteral("1A"), QStringLiteral("1size")).value, 57.0f, 2000);
    QCOMPARE(slider->value(), 57.0);
    // Two runs for four changes, one for 20 and one for 57. The undo signal keeps the same count,
    // so the skipped values 30 and 40 leave no entry behind.
    QCOMPARE(runs.count(), 2);
    QCOMPARE(undoEntries.count(), 2);
    // Working with a group's slider switches its stage on.
    QCOMPARE(built.param(QStringLiteral("1A"), QStringLiteral("0Use A")).value, 1.0f);
    QCOMPARE(built.widget<VXFilterCheckbox>(QStringLiteral("1A0Use A"))->checkState(), Qt::Checked);
}

// Plays a long run by setting the state by hand. The throttle runs out during that run, so the
// held value can no longer count on the timer and has to be picked up from the end of the run.
void TestFilterPanel::heldSliderRunsAsSoonAsTheRunUnderWayEnds()
{
    // A drag over a run longer than the throttle: the value held meanwhile
    // follows the run at once, not up to a whole throttle period later.
    SizeSliderPanel rig;
    QVERIFY(rig.slider);
    VXFiltersAndEffectsModule &module = rig.built.fixture.module();
    rig.slider->updateSlider(20.0);
    rig.slider->forceDynTouched();
    QCOMPARE(rig.runs.count(), 1);

    module.updateFEState(VXFEEventRunStarted);
    rig.slider->updateSlider(57.0);
    rig.slider->forceDynTouched();
    // The timer cannot fire before the event loop turns, so a spy attached here still catches the
    // timeout of the throttle that the first change started.
    QSignalSpy elapsed(rig.built.fixture.panel().throttle(), &QTimer::timeout);
    QVERIFY(elapsed.wait(5000));
    // The throttle is over but a run is still under way, so 57 must go on waiting.
    QCOMPARE(rig.runs.count(), 1);
    // The state changes before the signal goes out, so whoever handles runFinished finds the run
    // already over and may start the next one.
    module.updateFEState(VXFEEventRunFinished);
    emit module.runFinished();
    // One pass of pending events has to be enough. Waiting with a timeout here would also accept a
    // run that came a whole throttle period late.
    QCoreApplication::processEvents();
    QCOMPARE(rig.runs.count(), 2);
    QCOMPARE(rig.value(), 57.0f);
}

// The first release runs within the call and shows its result through filterProcessingDone. The
// handler connected below stays inside that signal until the throttle is idle and then moves the
// slider to 57, when neither the timer nor a later end of run is there to fetch the value.
void TestFilterPanel::valueHeldWhileAResultShowsRunsOnceAfterIt()
{
    // Showing a run's result lets events through: the end of the run arrives
    // there first, and a value the drag moves to afterwards, with the throttle
    // already over, must still follow that run, once.
    SizeSliderPanel rig;
    QVERIFY(rig.slider);
    VXFiltersAndEffectsModule &module = rig.built.fixture.module();
    const QTimer *throttle = rig.built.fixture.panel().throttle();
    QSignalSpy ends(&module, &VXFiltersAndEffectsModule::runFinished);
    bool moved = false;
    connect(&module, &VXFiltersAndEffectsModule::filterProcessingDone, this, [&] {
        if (moved)
            return;
        // Set before the wait, because waiting handles events and the second run sends this signal
        // again. Without the guard the handler would move the slider once more for each run it
        // caused.
        moved = true;
        // A failed QVERIFY leaves the lambda and not the test. The failure is recorded, but the
        // checks further down still run.
        QVERIFY(QTest::qWaitFor([&] { return !throttle->isActive(); }, 5000));
        rig.slider->updateSlider(57.0);
        rig.slider->forceDynTouched();
    });
    rig.slider->updateSlider(20.0);
    rig.slider->forceDynTouched();
    // When the release returns, the first run has been shown and has ended, with a single
    // runFinished.
    QCOMPARE(ends.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(rig.runs.count(), 2, 5000);
    QCOMPARE(rig.value(), 57.0f);
    // Waits out the throttle of the second run and then handles what is left, so a third run for
    // the same 57 would show up in the count.
    QTRY_VERIFY_WITH_TIMEOUT(!throttle->isActive(), 5000);
    QCoreApplication::processEvents();
    QCOMPARE(rig.runs.count(), 2);
}

// A change too small to matter must not start a run, and must not block the next real one either.
void TestFilterPanel::sliderChangeTooSmallRunsNothing()
{
    BuiltPanel built(QString::fromLatin1(kRunScript));
    auto *slider = built.widget<VxSlider>(QStringLiteral("1A1size"));
    QSignalSpy runs(&built.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    auto *groups = built.fixture.module().uiGroups().value(QStringLiteral("1A"));
    // Written straight into the stored parameter, so the slider is not told. As a float, 0.000001
    // still differs from 0, so a plain test for equality would take it for a change.
    groups->params[QStringLiteral("1size")].value = 0.0f;
    slider->updateSlider(0.000001);
    QVERIFY(!built.fixture.panel().filterSliderMovedOrChanged(slider));
    // The next change has to meet an idle throttle; otherwise it would be held and the count right
    // after it would still be 0.
    QTRY_VERIFY_WITH_TIMEOUT(!built.fixture.panel().throttle()->isActive(), 1000);
    slider->updateSlider(1.0);
    slider->forceDynTouched();
    QCOMPARE(runs.count(), 1);
}

// Sets the box to each state and reports the click by hand. The stored value is exactly 1 for
// checked and 0 for the other two, so a partly checked box counts as off.
void TestFilterPanel::checkboxStoresExactValues()
{
    BuiltPanel built(QString::fromLatin1(kRunScript));
    auto *box = built.widget<VXFilterCheckbox>(QStringLiteral("1A2flag"));
    QVERIFY(box);
    QSignalSpy runs(&built.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    const struct {
        Qt::CheckState state;
        float stored;
    } cases[] = {{Qt::Checked, 1.0f}, {Qt::Unchecked, 0.0f}, {Qt::PartiallyChecked, 0.0f}};
    for (const auto &c : cases) {
        box->checkBox()->setCheckState(c.state);
        box->onClick();
        QCOMPARE(built.param(QStringLiteral("1A"), QStringLiteral("2flag")).value, c.stored);
    }
    // One run for each of the three clicks, though they come without a pause: a checkbox is not
    // held back as a slider is. Setting the state alone starts no run, or there would be more.
    QCOMPARE(runs.count(), 3);
}

// Follows which group header the panel regards as open. Opening one header closes the one before
// it, and the close is reported first.
void TestFilterPanel::headerTracking()
{
    BuiltPanel built(QString::fromLatin1(kRunScript));
    // Group headers are registered under the declared name, A, while the reports carry the
    // numbered key, 1A.
    auto *a = built.widget<VxFilterGroupButton>(QStringLiteral("A"));
    auto *b = built.widget<VxFilterGroupButton>(QStringLiteral("B"));
    QSignalSpy reports(&built.fixture.module(), &VXFiltersAndEffectsModule::filterGroupClicked);
    // Turns the collected reports into short texts, 1A+ for opened and 2B- for closed, and empties
    // the spy, so each comparison sees just what the last click caused.
    auto take = [&reports] {
        QStringList seen;
        for (const QList<QVariant> &report : qAsConst(reports))
            seen << report.at(0).toString() + (report.at(1).toBool() ? "+" : "-");
        reports.clear();
        return seen;
    };
    a->forceDynClick(true);
    QCOMPARE(take(), QStringList({"1A+"}));
    b->forceDynClick(true);
    QCOMPARE(take(), QStringList({"1A-", "2B+"}));
    b->forceDynClick(false);
    QCOMPARE(take(), QStringList({"2B-"}));
    a->forceDynClick(true);
    // B was closed by its own click and is reported closed again here: the panel still holds it as
    // the last header used until another one opens.
    QCOMPARE(take(), QStringList({"2B-", "1A+"}));
    // The group's widgets show with its header.
    QVERIFY(!built.widget<VxSlider>(QStringLiteral("1A1size"))->isHidden());
}

// Opens by name from outside the panel. In these steps isBusy() goes with no category being open:
// it is true after a name that matches nothing, false once the category opens, and true again
// after the collapse.
void TestFilterPanel::forceOpen()
{
    BuiltPanel built(QString::fromLatin1(kRunScript));
    VXFilterUI &panel = built.fixture.panel();
    auto *usage = built.widget<VXFilterCheckbox>(QStringLiteral("1A0Use A"));
    auto *slider = built.widget<VxSlider>(QStringLiteral("1A1size"));
    built.fixture.module().forceOpen(QStringLiteral("nothing of that name"), true);
    QVERIFY(panel.isBusy());
    built.fixture.module().forceOpen(QStringLiteral("1 Main"), true);
    QVERIFY(!panel.isBusy());
    // Opening the category shows its usage switches; the group's sliders wait for the group.
    QVERIFY(!usage->isHidden());
    QVERIFY(slider->isHidden());
    // A group is addressed by its declared name, not by the key 1A.
    built.fixture.module().forceOpen(QStringLiteral("A"), true);
    QVERIFY(!slider->isHidden());
    panel.forceCollapseCategories();
    QVERIFY(panel.isBusy());
    QVERIFY(usage->isHidden());
}

// Web and mail addresses pass and other schemes do not. QUrl puts the scheme in lower case when it
// parses, so HTTPS counts as https; a plain path and an empty address have no scheme at all and
// are refused.
void TestFilterPanel::linksThatMayOpen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://www.orvaneworks.com" << true;
    QTest::newRow("http") << "http://example.org/a?b=c" << true;
    QTest::newRow("mail") << "mailto:support@orvaneworks.com" << true;
    QTest::newRow("capital scheme") << "HTTPS://example.org" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("plain path") << "/usr/bin/xterm" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("other scheme") << "ftp://example.org" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFilterPanel::linksThatMayOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(VXFilterUI::isOpenableLink(QUrl(address, QUrl::TolerantMode)), opens);
}

// Takes a curve through its whole round: an edit is stored as text and starts a run, a snapshot
// keeps it, a second edit replaces it, and restoring the snapshot brings back both the stored text
// and the drawn points.
void TestFilterPanel::curveEditIsRecordedAndRestored()
{
    BuiltPanel built(QString::fromLatin1(kRunScript));
    auto *curve = built.widget<VXFilterCurveWidget>(QStringLiteral("2B11Control Points"));
    // On failure the message lists the keys that do exist, which helps when the numbering has
    // moved.
    QVERIFY2(curve, qPrintable(QStringList(built.fixture.panel().widgets().keys()).join('|')));
    QCOMPARE(built.fixture.panel().curveWidget(), curve);
    QSignalSpy runs(&built.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    const QPolygon three(QVector<QPoint>{QPoint(0, 0), QPoint(128, 140), QPoint(255, 255)});
    // Setting the points changes the drawing; the onUpdate call after it is what gets them stored
    // and run.
    curve->setControlPoints(three);
    curve->onUpdate(nullptr); // what a finished edit reports
    QCOMPARE(runs.count(), 1);
    QCOMPARE(built.param(QStringLiteral("2B"), QStringLiteral("11Control Points")).choice,
             QStringLiteral("CURVE((0,0),(128,140),(255,255))"));
    // Editing the curve switches its group's usage box on, as moving a slider does for group A.
    QCOMPARE(built.param(QStringLiteral("2B"), QStringLiteral("10Use B")).value, 1.0f);
    // The snapshot holds its own copies of the groups, so the second edit below does not reach it.
    // The caller owns those copies and has to delete them.
    const auto snapshot = built.fixture.module().uiGroupsSnapshot();

    curve->setControlPoints(QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(255, 255)}));
    curve->onUpdate(nullptr);
    QCOMPARE(built.param(QStringLiteral("2B"), QStringLiteral("11Control Points")).choice,
             QStringLiteral("CURVE((0,0),(255,255))"));

    // Restoring copies the values over. The snapshot is deleted right after, and the stored text
    // is still read back correctly.
    built.fixture.module().updateUIGroups(snapshot);
    qDeleteAll(snapshot);
    QCOMPARE(curve->controlPoints(), three);
    QCOMPARE(built.param(QStringLiteral("2B"), QStringLiteral("11Control Points")).choice,
             QStringLiteral("CURVE((0,0),(128,140),(255,255))"));
    // The next histogram refresh keeps the restored curve.
    QImage preview(1600, 1200, QImage::Format_RGB32);
    preview.fill(Qt::gray);
    built.fixture.module().setHistogramQImage(&preview);
    // The preview is scaled down with its proportions kept: 1600 by 1200 divided by 16 gives 100
    // by 75.
    QCOMPARE(built.fixture.panel().histogramImage()->size(), QSize(100, 75));
    QCOMPARE(curve->controlPoints(), three);
    QCOMPARE(built.fixture.module().getControlPoints(), three);
}

// The class with Q_OBJECT is declared in a source file and not in a header, so its generated moc
// code has to be included below, after the class.
QTEST_MAIN(TestFilterPanel)
#include "tst_filter_panel.moc"
