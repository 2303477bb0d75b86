/*
 * Clicks radio buttons and picks list entries in panels built from scripts, and checks what a
 * choice does to the other controls of its group. In a grouped radio list one slider serves
 * several targets: a click loads the chosen target's value into the slider, and a later release
 * files the new value under that target's key among the effect's special values. List choices go
 * straight to filterComboParamSelected and move the grain sliders or the curve. A radio choice is
 * handled a second time shortly after the click and slider changes are throttled, so tests call
 * settle() before a step that depends on the previous one having finished.
 */
#include "PanelFixture.h"

#include "engine/VXValueText.h"
#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxSlider.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// Radio choices that re-target shared sliders to selective tools and edge
// sides, and list choices that apply grain and curve presets.
class TestPanelChoices : public QObject {
    Q_OBJECT
private slots:
    void toolChoiceLoadsItsTool_data();
    void toolChoiceLoadsItsTool();
    void eachTargetKeepsItsOwnValue_data();
    void eachTargetKeepsItsOwnValue();
    void heldStrengthStaysWithItsTool();
    void choiceWithSeveralWords_data();
    void choiceWithSeveralWords();
    void ungroupedGroupFilesNothing();
    void namesOfAnotherKindReachNoWidget();
    void grainPresets_data();
    void grainPresets();
    void curvePresets_data();
    void curvePresets();
    void usageSwitchesOfAGroup();
};

namespace {

// Both radio lists carry "grouped" in their special setting, which is what makes the sliders file
// values per target. One test cuts that word out by replacing the exact text "grouped horizontal",
// so the wording here must stay in step with it. Top Edge Size is declared as a parameter without
// a slider of its own, to receive the value of the side of that name.
const char *const kTargetsScript = R"(
function setupFilter() {
    VX.addUICategory('1 Tools', '');
    VX.addUIGroup('1 Tools', 'Sel', '', true, true);
    VX.addParameter('Sel', 'Tool', 'list', '');
    VX.setParameter('Sel', 'Tool', ['Dodge', 'Burn', 'Color', 'Detail', 'Smooth', 'Brush Out'], 'Dodge', 'radio button');
    VX.setSpecial('Sel', 'Tool', 'grouped horizontal');
    VX.addParameter('Sel', 'Overall Strength', 'slider', '');
    VX.setParameter('Sel', 'Overall Strength', 0, 1, 0.2, '%5.2f');
    VX.addParameter('Sel', 'Brush Size', 'slider', '');
    VX.setParameter('Sel', 'Brush Size', 1, 100, 30, '%3.0f');
    VX.addParameter('Sel', 'Mask Tools', 'brushtool', '');
    VX.addUIGroup('1 Tools', 'Edges', '', true, true);
    VX.addParameter('Edges', 'Side', 'list', '');
    VX.setParameter('Edges', 'Side', ['Left', 'Top', 'Bottom', 'Right'], 'Left', 'radio button');
    VX.setSpecial('Edges', 'Side', 'groupedvertical');
    VX.addParameter('Edges', 'Edge Size', 'slider', '');
    VX.setParameter('Edges', 'Edge Size', 0, 100, 10, '%3.0f');
    VX.addParameter('Edges', 'Edge Exposure', 'slider', '');
    VX.setParameter('Edges', 'Edge Exposure', -2, 2, 0, '%5.2f');
    VX.addParameter('Edges', 'Edge Transition', 'slider', '');
    VX.setParameter('Edges', 'Edge Transition', 0, 100, 50, '%3.0f');
    VX.addParameter('Edges', 'Top Edge Size', 'special', '');
}
function doFilter() {}
)";

// Waits out the 20 ms repeat of a tool choice and the slider throttle.
bool settle(VXFilterUI &panel)
{
    // The repeat of the choice can start the throttle anew, so the fixed wait has to come first.
    // Asked earlier, the throttle might look idle just before the repeat sets it going. The result
    // is false if it is still active after two seconds.
    QTest::qWait(40);
    return QTest::qWaitFor([&panel] { return !panel.throttle()->isActive(); }, 2000);
}

// A user's release of the slider at value.
void release(VxSlider *slider, double value)
{
    // Moving the slider and reporting the touch are two steps; the second one commits the value.
    slider->updateSlider(value);
    slider->forceDynTouched();
}

} // namespace

// One row per tool: the id and mask number the signal must carry, whether the strength slider
// shows, its background, and the value it takes when nothing has been filed for the tool. The mask
// numbers follow the order of the choices, but the ids do not: Color is third with mask 3 and has
// the lowest id, 23.
void TestPanelChoices::toolChoiceLoadsItsTool_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("mask");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("background");
    QTest::addColumn<double>("unsetShows");
    QTest::newRow("Dodge") << "Dodge" << 24 << 1.0 << true << "whitebg" << 0.2;
    QTest::newRow("Burn") << "Burn" << 25 << 2.0 << true << "blackbg" << 0.2;
    QTest::newRow("Color") << "Color" << 23 << 3.0 << false << "" << 0.0;
    // Detail starts from 0 although the script's default is 0.2, so this row tells a slider that
    // was loaded from one that was left alone.
    QTest::newRow("Detail") << "Detail" << 26 << 4.0 << true << "custombluebg" << 0.0;
    QTest::newRow("Smooth") << "Smooth" << 27 << 5.0 << true << "yellowbg" << 0.2;
    QTest::newRow("Brush Out") << "Brush Out" << 28 << 6.0 << false << "" << 0.0;
}

// Clicks one tool in a fresh panel and checks what happens within the click, then what the delayed
// second handling adds. The values are read before the event loop turns, so they belong to the
// first handling.
void TestPanelChoices::toolChoiceLoadsItsTool()
{
    QFETCH(QString, choice);
    QFETCH(int, id);
    QFETCH(double, mask);
    QFETCH(bool, shown);
    QFETCH(QString, background);
    QFETCH(double, unsetShows);
    PanelFixture f(QString::fromLatin1(kTargetsScript));
    auto *slider = f.widget<VxSlider>("Sel", "Overall Strength");
    auto *button = f.choice<VXFilterPushButton>("Sel", choice);
    QVERIFY(slider && button);
    QSignalSpy signaled(&f.fixture.module(), &VXFiltersAndEffectsModule::filterUISignaled);
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);

    button->click();
    QCOMPARE(f.param("Sel", "Tool").choice, choice);
    QVERIFY(!signaled.isEmpty());
    // The signal names the group by its numbered key but the parameter by its plain name, without
    // a position.
    QCOMPARE(signaled.first(), (QList<QVariant>{id, mask, f.groupKey("Sel"), QStringLiteral("Tool")}));
    QCOMPARE(slider->value(), unsetShows);
    // Color and Brush Out hide the strength slider; the other four tools show it.
    QCOMPARE(!slider->isHidden(), shown);
    QCOMPARE(slider->backgroundName(), background);
    // Noted before the repeat can come, so the later comparison proves that the second handling
    // starts a run of its own.
    const int runsAtOnce = runs.count();
    QVERIFY(runsAtOnce >= 1);
    // The choice is handled once more 20 ms later, and only once.
    QTRY_COMPARE_WITH_TIMEOUT(signaled.count(), 2, 2000);
    QVERIFY(runs.count() > runsAtOnce);
    QVERIFY(settle(f.fixture.panel()));
    // Still two after everything has come to rest, so the repeat does not set off another repeat.
    QCOMPARE(signaled.count(), 2);
}

// The values within a row all differ, so one filed under the wrong target cannot pass unnoticed.
void TestPanelChoices::eachTargetKeepsItsOwnValue_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("sliderName");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QList<double>>("values");
    // The key is the tool's name except for Detail, which is filed as Details.
    QTest::newRow("tools") << "Sel" << "Overall Strength" << QStringList{"Dodge", "Burn", "Smooth", "Detail"}
                           << QStringList{"Dodge", "Burn", "Smooth", "Details"}
                           << QList<double>{0.7, 0.35, 0.9, 0.15};
    // A side's key is the side and the slider's name joined by a blank: Left and Edge Size give
    // Left Edge Size. Each side can therefore keep a value for each of the edge sliders.
    QTest::newRow("sides") << "Edges" << "Edge Size" << QStringList{"Left", "Top", "Bottom", "Right"}
                           << QStringList{"Left Edge Size", "Top Edge Size", "Bottom Edge Size", "Right Edge Size"}
                           << QList<double>{12, 47, 80, 3};
    QTest::newRow("sides, another slider")
        << "Edges" << "Edge Transition" << QStringList{"Top", "Right", "Left"}
        << QStringList{"Top Edge Transition", "Right Edge Transition", "Left Edge Transition"}
        << QList<double>{5, 95, 61};
}

// The first pass gives each target a value of its own; the second goes back through them and
// checks slider, parameter and the filed values after each switch.
void TestPanelChoices::eachTargetKeepsItsOwnValue()
{
    QFETCH(QString, group);
    QFETCH(QString, sliderName);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, keys);
    QFETCH(QList<double>, values);
    PanelFixture f(QString::fromLatin1(kTargetsScript));
    auto *slider = f.widget<VxSlider>(group, sliderName);
    QVERIFY(slider);
    for (int i = 0; i < choices.size(); ++i) {
        f.choice<VXFilterPushButton>(group, choices.at(i))->click();
        // Waiting between click and release keeps the delayed second handling from loading the old
        // value over the new one, and lets the release meet an idle throttle.
        QVERIFY(settle(f.fixture.panel()));
        release(slider, values.at(i));
        QVERIFY(settle(f.fixture.panel()));
        // Values are stored as float, so the double is converted before comparing: 0.35 is not the
        // same number in both types.
        QCOMPARE(f.special(keys.at(i)), float(values.at(i)));
    }
    // Back to each target in turn: the slider shows its own value, and no
    // switch has filed one target's value under another.
    for (int i = choices.size() - 1; i >= 0; --i) {
        f.choice<VXFilterPushButton>(group, choices.at(i))->click();
        QVERIFY(settle(f.fixture.panel()));
        QCOMPARE(float(slider->value()), float(values.at(i)));
        QCOMPARE(f.param(group, sliderName).value, float(values.at(i)));
        // Checks the whole set after each switch, since a wrong filing would hit a target other
        // than the one just clicked.
        for (int k = 0; k < keys.size(); ++k)
            QCOMPARE(f.special(keys.at(k)), float(values.at(k)));
    }
    // A side value also lands in a parameter of the group named like its key.
    if (keys.contains(QLatin1String("Top Edge Size")))
        QCOMPARE(f.param("Edges", "Top Edge Size").value, float(values.at(keys.indexOf("Top Edge Size"))));
}

// Changing tools while a strength is still held by the throttle must file it under the tool it was
// set for, and not under the one just picked.
void TestPanelChoices::heldStrengthStaysWithItsTool()
{
    PanelFixture f(QString::fromLatin1(kTargetsScript));
    auto *slider = f.widget<VxSlider>("Sel", "Overall Strength");
    auto *brushSize = f.widget<VxSlider>("Sel", "Brush Size");
    f.choice<VXFilterPushButton>("Sel", "Dodge")->click();
    QVERIFY(settle(f.fixture.panel()));
    // The last steps of a drag fall within the throttle; the user picks Burn at once.
    release(slider, 0.5);
    release(slider, 0.65);
    QVERIFY(f.fixture.panel().throttle()->isActive());
    f.choice<VXFilterPushButton>("Sel", "Burn")->click();
    // Read right after the click, with no wait: the held 0.65 is filed for Dodge before the slider
    // is loaded for Burn.
    QCOMPARE(f.special("Dodge"), 0.65f);
    QVERIFY(settle(f.fixture.panel()));
    // The repeat of the choice and the end of the throttle must not write Burn's 0.2 over it.
    QCOMPARE(f.special("Dodge"), 0.65f);
    QCOMPARE(float(slider->value()), 0.2f);
    // Another slider of the group never speaks for the tool.
    release(brushSize, 77);
    QVERIFY(settle(f.fixture.panel()));
    QCOMPARE(f.param("Sel", "Brush Size").value, 77.0f);
    // Burn keeps the 0.2 that its slider showed; the 77 belongs to Brush Size and stays out of the
    // tool's value.
    QCOMPARE(f.special("Burn"), 0.2f);
}

// When a choice holds several known words, a fixed order decides and not their place in the text:
// Detail Color counts as Color although Detail is written first. Words are matched with their
// letter case, so dodge is no tool and files nothing.
void TestPanelChoices::choiceWithSeveralWords_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("toolEvents");
    QTest::addColumn<QString>("filedUnder");
    QTest::newRow("tool before side") << "Left Dodge" << 1 << "Dodge";
    QTest::newRow("Color before Detail") << "Detail Color" << 1 << "Color";
    QTest::newRow("Left before Top") << "Top Left" << 0 << "Left Edge Size";
    // The side that was loaded is the side that is written.
    QTest::newRow("Bottom and Right") << "Right Bottom" << 0 << "Bottom Edge Size";
    QTest::newRow("other letter case") << "dodge" << 0 << "";
}

// Clicks a choice made of several words, moves the slider that belongs to the expected target and
// looks up where the value was filed.
void TestPanelChoices::choiceWithSeveralWords()
{
    QFETCH(QString, choice);
    QFETCH(int, toolEvents);
    QFETCH(QString, filedUnder);
    // Other is the default, so the click on the tested choice is a real change of selection.
    PanelFixture f(QStringLiteral(R"(
function setupFilter() {
    VX.addUICategory('1 Tools', '');
    VX.addUIGroup('1 Tools', 'G', '', true, true);
    VX.addParameter('G', 'Target', 'list', '');
    VX.setParameter('G', 'Target', ['%1', 'Other'], 'Other', 'radio button');
    VX.setSpecial('G', 'Target', 'grouped');
    VX.addParameter('G', 'Overall Strength', 'slider', '');
    VX.setParameter('G', 'Overall Strength', 0, 1, 0.2, '%5.2f');
    VX.addParameter('G', 'Edge Size', 'slider', '');
    VX.setParameter('G', 'Edge Size', 0, 100, 10, '%5.2f');
}
function doFilter() {}
)").arg(choice));
    // Both sides get a value in advance. If the panel loaded one side and wrote the other, the 60
    // stored for Right would not survive.
    f.fixture.effect().storeSpecialValue(QStringLiteral("Bottom Edge Size"), 40);
    f.fixture.effect().storeSpecialValue(QStringLiteral("Right Edge Size"), 60);
    QSignalSpy signaled(&f.fixture.module(), &VXFiltersAndEffectsModule::filterUISignaled);
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    f.choice<VXFilterPushButton>("G", choice)->click();
    // Counted before the 20 ms repeat, so a tool gives one signal here and not two. A side gives
    // none.
    QCOMPARE(signaled.count(), toolEvents);
    QVERIFY(runs.count() >= 1);
    QVERIFY(settle(f.fixture.panel()));
    const QString moved = filedUnder.contains(QLatin1String("Edge")) ? "Edge Size" : "Overall Strength";
    // 0.3 lies within the range of both sliders, so one value does for tools and sides.
    release(f.widget<VxSlider>("G", moved), 0.3);
    QVERIFY(settle(f.fixture.panel()));
    if (!filedUnder.isEmpty())
        QCOMPARE(f.special(filedUnder), 0.3f);
    // The other side keeps its value.
    QCOMPARE(f.special("Right Edge Size"), 60.0f);
}

// Without "grouped" in the special setting the same tool names are plain choices: the strength
// goes into its parameter as usual, and the tool's own value stays at 0.
void TestPanelChoices::ungroupedGroupFilesNothing()
{
    PanelFixture f(QString::fromLatin1(kTargetsScript).replace("grouped horizontal", "horizontal"));
    f.choice<VXFilterPushButton>("Sel", "Burn")->click();
    QVERIFY(settle(f.fixture.panel()));
    release(f.widget<VxSlider>("Sel", "Overall Strength"), 0.8);
    QVERIFY(settle(f.fixture.panel()));
    QCOMPARE(f.param("Sel", "Overall Strength").value, 0.8f);
    QCOMPARE(f.special("Burn"), 0.0f);
}

// The names that tools and sides look for are given here to controls of another kind: a checkbox
// called Overall Strength, a slider called Mask Tools and a brush tool called Edge Size. The
// choices must leave these alone and still be stored and run.
void TestPanelChoices::namesOfAnotherKindReachNoWidget()
{
    PanelFixture f(QStringLiteral(R"(
function setupFilter() {
    VX.addUICategory('1 Tools', '');
    VX.addUIGroup('1 Tools', 'Sel', '', true, true);
    VX.addParameter('Sel', 'Tool', 'list', '');
    VX.setParameter('Sel', 'Tool', ['Dodge', 'Left'], 'Left', 'radio button');
    VX.setSpecial('Sel', 'Tool', 'grouped');
    VX.addParameter('Sel', 'Overall Strength', 'checkbox', '');
    VX.setParameter('Sel', 'Overall Strength', 0, 1, 0, '%3.0f');
    VX.addParameter('Sel', 'Mask Tools', 'slider', '');
    VX.setParameter('Sel', 'Mask Tools', 0, 100, 40, '%3.0f');
    VX.addParameter('Sel', 'Edge Size', 'brushtool', '');
}
function doFilter() {}
)"));
    auto *box = f.widget<VXFilterCheckbox>("Sel", "Overall Strength");
    auto *slider = f.widget<VxSlider>("Sel", "Mask Tools");
    QVERIFY(box && slider);
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    f.choice<VXFilterPushButton>("Sel", "Dodge")->click();
    f.choice<VXFilterPushButton>("Sel", "Left")->click();
    QVERIFY(settle(f.fixture.panel()));
    QCOMPARE(box->checkState(), Qt::Unchecked);
    // Dodge shows the strength slider when there is one. A checkbox of that name must not be
    // opened in its place.
    QVERIFY(box->isHidden());
    // Still the script's default, so the name Mask Tools alone did not cause a value to be loaded.
    QCOMPARE(slider->value(), 40.0);
    QCOMPARE(f.param("Sel", "Tool").choice, QStringLiteral("Left"));
    QVERIFY(runs.count() >= 2);
}

void TestPanelChoices::grainPresets_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("film");
    QTest::addColumn<double>("contrast");
    QTest::addColumn<double>("size");
    QTest::newRow("speed 3200") << "Grain" << "Ilford Delta 3200" << 1.75 << 45.0;
    QTest::newRow("speed 25") << "Grain" << "Rollei Pan 25" << 1.0 << 22.0;
    QTest::newRow("speed 50") << "Grain" << "Efke KB 50" << 1.0 << 28.0;
    QTest::newRow("speed 125") << "Grain" << "Ilford FP4 Plus 125" << 1.25 << 32.5;
    QTest::newRow("speed 400") << "Grain" << "Kodak TriX 400" << 1.5 << 40.0;
    QTest::newRow("other letter case") << "Grain" << "ilford delta 3200" << 1.5 << 40.0;
    // A list called Grain Film is not the Grain list, so the sliders keep the 0.5 and 5 that the
    // script gave them.
    QTest::newRow("another list") << "Grain Film" << "Ilford Delta 3200" << 0.5 << 5.0;
}

void TestPanelChoices::grainPresets()
{
    QFETCH(QString, listName);
    QFETCH(QString, film);
    QFETCH(double, contrast);
    QFETCH(double, size);
    // arg() fills %1 and %2 in one go and leaves the '%5.2f' formats alone, since no argument is
    // left for a marker numbered 5.
    PanelFixture f(QStringLiteral(R"(
function setupFilter() {
    VX.addUICategory('1 Film', '');
    VX.addUIGroup('1 Film', 'Film', '', true, true);
    VX.addParameter('Film', '%1', 'list', '');
    VX.setParameter('Film', '%1', ['Kodak TriX 400', '%2'], 'Kodak TriX 400', 'combobox');
    VX.addParameter('Film', 'Grain Contrast', 'slider', '');
    VX.setParameter('Film', 'Grain Contrast', 0, 3, 0.5, '%5.2f');
    VX.addParameter('Film', 'Grain Size', 'slider', '');
    VX.setParameter('Film', 'Grain Size', 0, 100, 5, '%5.2f');
}
function doFilter() {}
)").arg(listName, film));
    auto *combo = f.widget<VxFilterGroupCombo>("Film", listName);
    QVERIFY(combo);
    QSignalSpy runs(&f.fixture.module(), &VXFiltersAndEffectsModule::filterProcessingDone);
    // Calls the panel directly instead of changing the combo box. The 400 row depends on this: its
    // film is already the default, and the preset still has to be applied.
    f.fixture.panel().filterComboParamSelected(film, combo);
    QCOMPARE(f.widget<VxSlider>("Film", "Grain Contrast")->value(), contrast);
    QCOMPARE(f.widget<VxSlider>("Film", "Grain Size")->value(), size);
    // The slider and the stored parameter are checked separately, because moving the slider alone
    // would leave the old value in the parameter.
    QCOMPARE(f.param("Film", "Grain Contrast").value, float(contrast));
    QCOMPARE(f.param("Film", "Grain Size").value, float(size));
    QCOMPARE(f.param("Film", listName).choice, film);
    QVERIFY(runs.count() >= 1);
}

// A name the panel does not know gives the straight line from (0,0) to (255,255), while an empty
// polygon in a row means that the curve must stay as it was drawn.
void TestPanelChoices::curvePresets_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QPolygon>("points");
    const QPolygon identity(QVector<QPoint>{{0, 0}, {255, 255}});
    QTest::newRow("Negative") << "Curves" << "Negative" << QPolygon(QVector<QPoint>{{0, 254}, {254, 0}});
    QTest::newRow("Lighter") << "Curves" << "Lighter" << QPolygon(QVector<QPoint>{{0, 0}, {110, 137}, {255, 255}});
    QTest::newRow("six points") << "Tone Curve" << "Medium Contrast II"
                                << QPolygon(QVector<QPoint>{{0, 0}, {46, 31}, {83, 71}, {171, 179}, {209, 225}, {255, 255}});
    QTest::newRow("unknown name") << "Curves" << "Whatever" << identity;
    // Only a list whose name holds the word with its capital applies a curve.
    QTest::newRow("lower-case list name") << "curves" << "Negative" << QPolygon();
}

// Starts from a curve drawn by hand, picks a list entry and expects the same curve in the panel,
// in the widget and in the stored text.
void TestPanelChoices::curvePresets()
{
    QFETCH(QString, listName);
    QFETCH(QString, choice);
    QFETCH(QPolygon, points);
    PanelFixture f(QStringLiteral(R"(
function setupFilter() {
    VX.addUICategory('1 Tone', '');
    VX.addUIGroup('1 Tone', 'Tone', '', true, true);
    VX.addParameter('Tone', '%1', 'list', '');
    VX.setParameter('Tone', '%1', ['Lighter', '%2'], 'Lighter', 'combobox');
    VX.addParameter('Tone', 'Control Points', 'curvetool', '');
}
function doFilter() {}
)").arg(listName, choice));
    // Differs from each curve in the rows, so a preset that was not applied cannot be mistaken for
    // one that was.
    const QPolygon drawn(QVector<QPoint>{{0, 0}, {60, 90}, {255, 255}});
    f.fixture.panel().setControlPoints(drawn);
    // The stored text is set by hand to match the drawing. Otherwise the row that expects no
    // change would compare the drawn curve with whatever text the parameter held before.
    f.live("Tone", "Control Points").choice = QStringLiteral("CURVE((0,0),(60,90),(255,255))");
    f.fixture.panel().filterComboParamSelected(choice, f.widget<VxFilterGroupCombo>("Tone", listName));
    const QPolygon expected = points.isEmpty() ? drawn : points;
    QCOMPARE(f.fixture.panel().controlPoints(), expected);
    QCOMPARE(f.widget<VXFilterCurveWidget>("Tone", "Control Points")->controlPoints(), expected);
    // What snapshots and presets store is the curve shown.
    QCOMPARE(VXValueText::readCurve(f.param("Tone", "Control Points").choice), expected);
    QCOMPARE(f.param("Tone", listName).choice, choice);
}

// A choice from a list also switches its group on, and where the group has two usage switches both
// have to follow.
void TestPanelChoices::usageSwitchesOfAGroup()
{
    PanelFixture f(QStringLiteral(R"(
function setupFilter() {
    VX.addUICategory('1 Main', '');
    VX.addUIGroup('1 Main', 'G', '', true, true);
    VX.addParameter('G', 'Use', 'usagecheckbox', '');
    VX.setParameter('G', 'Use', 0, 1, 0, '%3.0f');
    VX.addParameter('G', 'Use Too', 'usagecheckbox', '');
    VX.setParameter('G', 'Use Too', 0, 1, 0, '%3.0f');
    VX.addParameter('G', 'Mode', 'list', '');
    VX.setParameter('G', 'Mode', ['Soft', 'Hard'], 'Soft', 'combobox');
}
function doFilter() {}
)"));
    f.fixture.panel().filterComboParamSelected(QStringLiteral("Hard"), f.widget<VxFilterGroupCombo>("G", "Mode"));
    for (const char *name : {"Use", "Use Too"}) {
        // The stored value and the box on screen are checked separately, so neither can change
        // without the other.
        QCOMPARE(f.param("G", name).value, 1.0f);
        QCOMPARE(f.widget<VXFilterCheckbox>("G", name)->checkState(), Qt::Checked);
    }
}

QTEST_MAIN(TestPanelChoices)
#include "tst_panel_choices.moc"
