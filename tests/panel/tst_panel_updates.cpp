/*
 * Checks that a value reaching the panel from outside lands in the right parameter and widget, and
 * starts a filter run only when it should. Every test function builds its own PanelFixture from
 * kResetScript, so no state passes from one test or data row to the next. A test usually writes
 * the model through live() and the widgets directly, calls the module or panel, then reads the
 * model back through param() and the widgets through widget() or choice(). Runs are counted by a
 * QSignalSpy on filterProcessingDone, so the place where the spy is created or cleared decides
 * which runs count.
 */
#include "PanelFixture.h"

#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXFilterUICreator.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxSlider.h"

#include <QColorDialog>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

// Values the module pushes into the panel's widgets, picks made outside the
// panel, the two resets and the list of applied effects.
class TestPanelUpdates : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot ending in _data with the slot of the same name without the suffix and
    // calls the latter once per row. Renaming one of a pair without the other leaves the test
    // without its table.
    void specialValues_data();
    void specialValues();
    void checkboxUpdates_data();
    void checkboxUpdates();
    void listUpdates_data();
    void listUpdates();
    void sliderUpdateWithoutWidgetKeepsTheModel();
    void pickedColourOnTheEngineScale_data();
    void pickedColourOnTheEngineScale();
    void colourDialogOpensOnce();
    void resets_data();
    void resets();
    void groupResetOfCheckboxesRunsNothing();
    void historyRows();
};

namespace {

// Group A has one parameter of each resettable kind plus two checkboxes, and its list 'Kept' is
// marked noreset. 'Checks' has nothing but a checkbox whose default is 1, so a group reset finds
// nothing to do there. 'Pick' pairs a usage switch with a colour picker and the special parameter
// 'Tool', where a picked colour is stored. The defaults given here are the values the reset tests
// expect back, so changing one means changing those tests.
const char *const kResetScript = R"(
function setupFilter() {
    VX.addUICategory('1 Main', '');
    VX.addUIGroup('1 Main', 'A', '', true, true);
    VX.addParameter('A', 'Use A', 'usagecheckbox', '');
    VX.setParameter('A', 'Use A', 0, 1, 0, '%3.0f');
    VX.addParameter('A', 'Size', 'slider', '');
    VX.setParameter('A', 'Size', 0, 100, 10, '%3.0f');
    VX.addParameter('A', 'Flag', 'checkbox', '');
    VX.setParameter('A', 'Flag', 0, 1, 0, '%3.0f');
    VX.addParameter('A', 'Mode', 'list', '');
    VX.setParameter('A', 'Mode', ['Soft', 'Hard'], 'Soft', 'combobox');
    VX.addParameter('A', 'Kept', 'list', '');
    VX.setParameter('A', 'Kept', ['One', 'Two'], 'One', 'radio button');
    VX.setSpecial('A', 'Kept', 'noreset');
    VX.addParameter('A', 'Tint', 'colorbtn', '');
    VX.setParameter('A', 'Tint', 200, 100, 50, '');
    VX.addUIGroup('1 Main', 'Checks', '', true, true);
    VX.addParameter('Checks', 'Only', 'checkbox', '');
    VX.setParameter('Checks', 'Only', 0, 1, 1, '%3.0f');
    VX.addUIGroup('1 Main', 'Pick', '', true, true);
    VX.addParameter('Pick', 'Use Pick', 'usagecheckbox', '');
    VX.setParameter('Pick', 'Use Pick', 0, 1, 0, '%3.0f');
    VX.addParameter('Pick', 'Select', 'colorpicker', '');
    VX.addParameter('Pick', 'Tool', 'special', '');
}
function doFilter() {}
)";

} // namespace

// The lowest value kept is -2000000 itself; anything below it is stored as 0. A float near two
// million still resolves steps of 0.125, so -2000000.5 would survive the conversion and the
// expected 0 cannot come from rounding.
void TestPanelUpdates::specialValues_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("stored");
    QTest::newRow("plain") << 0.3 << 0.3f;
    QTest::newRow("at the limit") << -2000000.0 << -2000000.0f;
    QTest::newRow("below the limit") << -2000000.5 << 0.0f;
}

void TestPanelUpdates::specialValues()
{
    QFETCH(double, value);
    QFETCH(float, stored);
    PanelFixture f(QString::fromLatin1(kResetScript));
    // The script declares neither this group nor this parameter, so the value has to be kept
    // without any widget to show it. The key is passed with its leading number, while special()
    // looks it up as plain "Dodge".
    f.fixture.panel().updateWidget(QStringLiteral("9Nowhere"), QStringLiteral("12Dodge"), VXParamKind::Special, value);
    QCOMPARE(f.special("Dodge"), stored);
}

// Only exactly 0 unticks a box. The rows 0.5 and -1 would fail if the value were cut to an integer
// or tested with "greater than zero".
void TestPanelUpdates::checkboxUpdates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("checked");
    QTest::newRow("off") << "Flag" << 0.0 << false;
    QTest::newRow("a half") << "Flag" << 0.5 << true;
    QTest::newRow("negative") << "Flag" << -1.0 << true;
    QTest::newRow("usage switch") << "Use A" << 1.0 << true;
}

void TestPanelUpdates::checkboxUpdates()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(bool, checked);
    PanelFixture f(QString::fromLatin1(kResetScript));
    auto *box = f.widget<VXFilterCheckbox>("A", name);
    // Starting from the opposite state makes the update do the work; a box that already had the
    // expected state would pass even if nothing happened.
    box->setChecked(!checked);
    // The module takes the group's key but the parameter's plain name, unlike updateWidget() on
    // the panel, which gets keys for both.
    f.fixture.module().updateParamValue(f.groupKey("A"), name, value);
    QCOMPARE(box->checkState() == Qt::Checked, checked);
}

// Each row states the result for both lists, so an update to one that also disturbs the other is
// caught. The list a row does not address must stay at its default, "Soft" or "One".
void TestPanelUpdates::listUpdates_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("comboText");
    QTest::addColumn<QString>("checkedButton");
    QTest::newRow("combo item") << "Mode" << "combobox" << "Hard" << "Hard" << "One";
    // Matching is case-sensitive: "hard" does not find "Hard", and the combo ends up with empty
    // text instead of keeping "Soft".
    QTest::newRow("combo without the item") << "Mode" << "combobox" << "hard" << "" << "One";
    // The list's buttons are registered by choice, not under the list's own key.
    QTest::newRow("radio by choice") << "Kept" << "radio button" << "Two" << "Soft" << "Two";
    // An unknown choice behaves differently for buttons than for a combo: the button checked
    // before stays checked.
    QTest::newRow("radio, unknown choice") << "Kept" << "radio button" << "Three" << "Soft" << "One";
}

void TestPanelUpdates::listUpdates()
{
    QFETCH(QString, param);
    QFETCH(QString, style);
    QFETCH(QString, choice);
    QFETCH(QString, comboText);
    QFETCH(QString, checkedButton);
    PanelFixture f(QString::fromLatin1(kResetScript));
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    f.fixture.panel().updateWidget(f.groupKey("A"), f.paramKey(param), VXParamKind::List, style, choice);
    QCOMPARE(f.widget<VxFilterGroupCombo>("A", "Mode")->getQComboBox()->currentText(), comboText);
    QVERIFY(f.choice<VXFilterPushButton>("A", checkedButton)->isChecked());
    // Showing a choice pushed in from outside must not be taken for a user's pick, which would
    // start a run.
    QCOMPARE(runs.count(), 0);
}

void TestPanelUpdates::sliderUpdateWithoutWidgetKeepsTheModel()
{
    PanelFixture f(QString::fromLatin1(kResetScript));
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    f.live("A", "Size").value = 33;
    // Size belongs to group A, so pairing its key with the Checks group names no existing slider.
    // The 70 must then be dropped, leaving the 33 written just above.
    f.fixture.panel().updateWidget(f.groupKey("Checks"), f.paramKey("Size"), VXParamKind::Slider, 70);
    QCOMPARE(f.param("A", "Size").value, 33.0f);
    // Through the module: the model and the slider agree, and nothing runs for an equal value.
    f.fixture.module().updateParamValue(f.groupKey("A"), QStringLiteral("Size"), 64.0);
    QCOMPARE(f.widget<VxSlider>("A", "Size")->value(), 64.0);
    QCOMPARE(f.param("A", "Size").value, 64.0f);
    QCOMPARE(runs.count(), 0);
}

// Each 0 to 255 channel is multiplied by 128.49. For pink, 255 gives 32764.95, 0 stays 0 and 128
// gives 16446.72.
void TestPanelUpdates::pickedColourOnTheEngineScale_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QVector<float>>("stored");
    QTest::newRow("pink") << QColor(255, 0, 128) << QVector<float>{32764.95f, 0.0f, 16446.72f};
    QTest::newRow("grey") << QColor(1, 1, 1) << QVector<float>{128.49f, 128.49f, 128.49f};
}

void TestPanelUpdates::pickedColourOnTheEngineScale()
{
    QFETCH(QColor, colour);
    QFETCH(QVector<float>, stored);
    PanelFixture f(QString::fromLatin1(kResetScript));
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    f.fixture.module().setColorForPoint(QPoint(3, 4), colour.rgb());
    const VXFilterParamDetails tool = f.param("Pick", "Tool");
    // A special colour uses the three number fields as channels: red in min, green in max, blue in
    // value. The extra parentheses are needed because the preprocessor would otherwise split the
    // braced list at its commas into several macro arguments.
    QCOMPARE((QVector<float>{tool.min, tool.max, tool.value}), stored);
    // Picking a colour also turns on the group's usage switch, which the script starts at 0, and
    // both changes together cost one run.
    QCOMPARE(f.param("Pick", "Use Pick").value, 1.0f);
    QCOMPARE(runs.count(), 1);
}

void TestPanelUpdates::colourDialogOpensOnce()
{
    PanelFixture f(QString::fromLatin1(kResetScript));
    VXFilterUI &panel = f.fixture.panel();
    // Hidden dialogs are found as well, since topLevelWidgets() does not look at visibility. A
    // count of 0 therefore means the dialog object has been destroyed, not merely closed, and that
    // may take a turn of the event loop.
    auto dialogs = [] {
        QList<QColorDialog *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QColorDialog *>(widget))
                found << dialog;
        }
        return found;
    };
    panel.handleColorPickerBtn();
    panel.handleColorPickerBtn();
    QCOMPARE(dialogs().size(), 1);
    // Created after the dialog is open, so the single run counted below covers changing the colour
    // and accepting it together; previewing a colour must not add a run of its own.
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    dialogs().first()->setCurrentColor(QColor(10, 20, 30));
    dialogs().first()->accept();
    // The value field holds blue, so 30 becomes 30 * 128.49 = 3854.7.
    QCOMPARE(f.param("Pick", "Tool").value, float(30 * 128.49));
    QCOMPARE(runs.count(), 1);
    // The closed dialog goes; the next click opens a new one.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs().size(), 0, 2000);
    panel.handleColorPickerBtn();
    QCOMPARE(dialogs().size(), 1);
    dialogs().first()->reject();
}

// Flag and Use A default to 0 and are set to 1 before the reset, so an expected 0 means reset and
// 1 means left alone. The run column matters only for the global rows; the group button gets no
// such choice and runs once.
void TestPanelUpdates::resets_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<bool>("run");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<float>("flag");
    QTest::addColumn<float>("usage");
    QTest::addColumn<int>("runs");
    QTest::newRow("global without a run") << true << false << "Two" << 0.0f << 0.0f << 0;
    QTest::newRow("global with a run") << true << true << "Two" << 0.0f << 0.0f << 1;
    // The group's button resets a "noreset" list too, and leaves checkboxes alone.
    QTest::newRow("group button") << false << false << "One" << 1.0f << 1.0f << 1;
}

void TestPanelUpdates::resets()
{
    QFETCH(bool, global);
    QFETCH(bool, run);
    QFETCH(QString, kept);
    QFETCH(float, flag);
    QFETCH(float, usage);
    QFETCH(int, runs);
    PanelFixture f(QString::fromLatin1(kResetScript));
    VXFilterUI &panel = f.fixture.panel();
    // Everything away from its default, in the model and in the widgets.
    f.live("A", "Size").value = 70;
    f.widget<VxSlider>("A", "Size")->updateSlider(70);
    f.live("A", "Flag").value = 1;
    f.widget<VXFilterCheckbox>("A", "Flag")->setChecked(true);
    f.live("A", "Use A").value = 1;
    f.widget<VXFilterCheckbox>("A", "Use A")->setChecked(true);
    f.live("A", "Mode").choice = QStringLiteral("Hard");
    f.live("A", "Kept").choice = QStringLiteral("Two");
    f.choice<VXFilterPushButton>("A", "Two")->setChecked(true);
    f.widget<VXFilterColorPicker>("A", "Tint")->setColor(QColor(1, 2, 3));
    // The middle point (100, 160) bends the curve; a global reset must leave just the two end
    // points.
    panel.setControlPoints(QPolygon(QVector<QPoint>{{0, 0}, {100, 160}, {255, 255}}));
    // Created after all the preparation, so runs started by setting up the widgets are not
    // counted.
    QSignalSpy runSpy(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);

    if (global) {
        f.fixture.module().globalUndo(run);
    } else {
        // The handler learns which group to reset from the button it is given, so a button with
        // only its group set is enough and no click is needed.
        VXFilterPushButton reset;
        reset.setGroup(f.groupKey("A"));
        panel.handleUndoButton(&reset);
    }
    QTest::qWait(80); // a held slider event would run now
    QCOMPARE(runSpy.count(), runs);
    QCOMPARE(f.param("A", "Size").value, 10.0f);
    QCOMPARE(f.widget<VxSlider>("A", "Size")->value(), 10.0);
    QCOMPARE(f.param("A", "Mode").choice, QStringLiteral("Soft"));
    QCOMPARE(f.widget<VxFilterGroupCombo>("A", "Mode")->getQComboBox()->currentText(), QStringLiteral("Soft"));
    QCOMPARE(f.param("A", "Kept").choice, kept);
    QVERIFY(f.choice<VXFilterPushButton>("A", kept)->isChecked());
    QCOMPARE(f.param("A", "Flag").value, flag);
    QCOMPARE(f.param("A", "Use A").value, usage);
    QCOMPARE(f.widget<VXFilterCheckbox>("A", "Use A")->checkState() == Qt::Checked, usage != 0.0f);
    // A colour button keeps its channels in min, max and value too, but unscaled: the script's
    // 200, 100, 50 are the same numbers the swatch shows, without the 128.49 factor used for Tool.
    const VXFilterParamDetails tint = f.param("A", "Tint");
    QCOMPARE((QVector<float>{tint.min, tint.max, tint.value}), (QVector<float>{200, 100, 50}));
    QCOMPARE(f.widget<VXFilterColorPicker>("A", "Tint")->color(), QColor(200, 100, 50));
    if (global)
        QCOMPARE(panel.controlPoints(), QPolygon(QVector<QPoint>{{0, 0}, {255, 255}}));
}

// A group reset skips checkboxes, so in this group nothing changes and no run may follow: Only
// stays at 0 although its default is 1. A key that matches no group must be ignored in the same
// way.
void TestPanelUpdates::groupResetOfCheckboxesRunsNothing()
{
    PanelFixture f(QString::fromLatin1(kResetScript));
    f.live("Checks", "Only").value = 0;
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    VXFilterPushButton reset;
    reset.setGroup(f.groupKey("Checks"));
    f.fixture.panel().handleUndoButton(&reset);
    reset.setGroup(QStringLiteral("99Missing"));
    f.fixture.panel().handleUndoButton(&reset);
    QCOMPARE(runs.count(), 0);
    QCOMPARE(f.param("Checks", "Only").value, 0.0f);
}

void TestPanelUpdates::historyRows()
{
    PanelFixture f(QString::fromLatin1(kResetScript));
    VXFiltersAndEffectsModule &module = f.fixture.module();
    VXFilterUICreator creator(&f.fixture.panel());
    creator.addHistoryWidgets();
    auto *list = f.frame.findChild<QListWidget *>();
    QVERIFY(list);
    QSignalSpy runs(&module, &VXFiltersAndEffectsModule::filterProcessingDone);
    QSignalSpy selected(&module, &VXFiltersAndEffectsModule::selectFilterItem);
    const QStringList names{"Warm", "Cool", "Frame"};
    for (const QString &name : names) {
        const QString script = f.fixture.writeScript(name + QStringLiteral(".js"),
                                                     QStringLiteral("VX.filtername = '%1';\n"
                                                                    "function setupFilter() {}\n"
                                                                    "function doFilter() { return 1; }\n")
                                                         .arg(name));
        // The script has to be set up before doFilter() is called on it, and historyClicked()
        // comes last because it records the effect just applied.
        QCOMPARE(module.setupFilter(QFileInfo(script)), 1);
        module.doFilter(QFileInfo(script));
        f.fixture.panel().historyClicked();
        f.fixture.panel().historyClicked(); // once per effect
    }
    QCOMPARE(list->count(), names.size());
    for (int row = 0; row < list->count(); ++row) {
        QCOMPARE(list->item(row)->text(), names.at(row));
        // As Qt item flags, 53 is 1 + 4 + 16 + 32: selectable, draggable, checkable and enabled.
        // Editing and dropping onto a row are left out.
        QCOMPARE(int(list->item(row)->flags()), 53);
        QCOMPARE(list->item(row)->checkState(), Qt::Checked);
    }
    QVERIFY(!list->isHidden());
    QCOMPARE(module.applied().files().size(), 3);

    // Unticking leaves the filter out of the replay and runs; a plain click selects it.
    runs.clear();
    list->item(1)->setCheckState(Qt::Unchecked);
    f.fixture.panel().handleHistListUpdated(list->item(1));
    QVERIFY(!module.applied().isEnabled(QStringLiteral("Cool")));
    QCOMPARE(runs.count(), 1);
    // The same call means two things. The first found the tick changed and ran the replay; now the
    // tick is as already recorded, so the item counts as clicked and its name is sent out for
    // selection.
    f.fixture.panel().handleHistListUpdated(list->item(1));
    QCOMPARE(runs.count(), 1);
    QCOMPARE(selected.last().first().toString(), QStringLiteral("Cool"));

    // A reordered list is the new replay order.
    list->insertItem(0, list->takeItem(2));
    // The rows now read Frame, Warm, Cool. takeItem() hands the item over to the caller and
    // insertItem() gives it back to the list, so it is neither copied nor leaked.
    f.fixture.panel().handleHistListUpdated(list->item(0));
    QCOMPARE(module.applied().nameOf(module.applied().files().first()), QStringLiteral("Frame"));

    // The number of passes is fixed beforehand, so a removal that does nothing ends in a failed
    // check and not in an endless loop.
    for (int left = list->count(); left > 0; --left) {
        list->setCurrentRow(0);
        // Copied before the removal, because the item is gone from the list afterwards. The
        // handler works on the current row, hence the setCurrentRow(0) on each pass.
        const QString name = list->item(0)->text();
        f.fixture.panel().handleRemoveFromHistory();
        QCOMPARE(selected.last().first().toString(), name);
    }
    QCOMPARE(list->count(), 0);
    QVERIFY(module.applied().files().isEmpty());
    QVERIFY(module.applied().names().isEmpty());
}

// QTEST_MAIN supplies a main() with the application object that widgets need. The .moc include
// after it brings in the meta-object code for a Q_OBJECT class defined in a .cpp; without it the
// program does not link.
QTEST_MAIN(TestPanelUpdates)
#include "tst_panel_updates.moc"
