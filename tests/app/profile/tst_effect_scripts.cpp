/*
 * Drives the module and the real plug-in with the installed effect script and checks it at three
 * depths: what the script declares, which plug-in effects it calls, and what comes out in the
 * pixels. Control runs one way: set up the effect, push a record into its parameter groups where
 * the test needs one, bind pictures and masks with setupImageIO, run doFilter, then compare
 * status, effect names and pictures. The set-up comes first because it declares the groups that a
 * push fills. VxWindowDelegate is shared between the tests, while module, pictures and parameter
 * values belong to a single test.
 */
#include "GoldenPicture.h"
#include "ProfileFixture.h"

#include "app/VxRecordField.h"
#include "app/VxWindowDelegate.h"
#include "engine/VXEffect.h"
#include "engine/VXFilterLoader.h"
#include "engine/VXFilterParamCategory.h"
#include "engine/VXFilterParamGroup.h"
#include "handover/piParam.h"

#include <QPainter>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <cstring>

// QTest carries table values in QVariant, so addColumn<piParam> and QFETCH(piParam) need this
// declaration. It has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(piParam)

namespace {

const QString kMain = QStringLiteral("Facetra");

// Takes the list by value, so the caller's copy keeps its order. Expected lists compared with the
// answer must be written in ascending order themselves, such as "f4adjust" before "f4facet".
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Runs the effect set up last over the picture into a picture of its size.
int run(ProfileModule &fixture, const QString &filterName, PlanePicture &in, PlanePicture &out)
{
    // The mask list is empty and the region spans the whole picture. The pointers lead to records
    // held inside in and out, so both pictures must stay alive until doFilter has returned.
    fixture.module().setupImageIO({in.record()}, {}, {out.record()}, VXROI{1, 0, 0, in.width(), in.height()});
    return fixture.module().doFilter(fixture.script(filterName));
}

// The main effect with the record pushed, run over the test photograph.
struct MainRun {
    // Members are built in this order: out takes its size from in and therefore has to stay below
    // it.
    ProfileModule fixture;
    PlanePicture in{testPhotograph()};
    PlanePicture out{in.width(), in.height()};
    // Stays 0 when the set-up fails, so a test that compares it with 1 notices a failed set-up as
    // well as a failed run.
    int status = 0;

    explicit MainRun(const piParam &record)
    {
        if (fixture.setup(kMain) != 1)
            return;
        // The push sits between set-up and run: it replaces the values the script declared, and
        // the run has to see the record's values instead.
        VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), record);
        status = run(fixture, kMain, in, out);
    }
    // The keys of plugins(), read after the run, serve as the names of the plug-in effects the
    // script called.
    QStringList effectsUsed() { return sorted(fixture.module().effect()->plugins().keys()); }
};

// Switches off the seven stages the record knows and keeps all other defaults, so a test can
// switch on one stage and leave the rest alone. Color temperature is missing here because its
// group is outside the record; a push puts that group back to its defaults.
piParam allStagesOff()
{
    piParam p = piParamDefaults();
    p.useFacetra = p.useAdjust = p.useEdges = p.useCurveTool = p.useVignette = p.useQuadTone = p.useTransparency = 0;
    return p;
}

} // namespace

// QtTest runs the private slots as tests in the order of their declaration, and a slot ending in
// _data fills the table for its namesake. Every test builds its own ProfileModule, directly or
// inside MainRun, so values pushed in one test do not reach the next.
class EffectScriptsTest : public QObject {
    Q_OBJECT

private slots:
    void everyScriptRegisters();
    void everyScriptSetsUp_data();
    void everyScriptSetsUp();
    void mainScriptGroups();
    void recordFieldsAreDeclared();
    void declaredDefaultsAreTheRecordDefaults();
    void selectiveToolsDeclareTheirTool();
    void everyScriptRunsOnPhotograph_data();
    void everyScriptRunsOnPhotograph();
    void defaultRecordGivesPainting();
    void stagesOffGiveInput_data();
    void stagesOffGiveInput();
    void eachStageWorksAlone_data();
    void eachStageWorksAlone();
    void selectiveToolsWorkWherePainted_data();
    void selectiveToolsWorkWherePainted();
    void temperatureStageFromItsGroup();
    void cleanUpRemovesSpecksAndKeepsThePhotograph();
    void storedRecordsGiveReferencePictures_data();
    void storedRecordsGiveReferencePictures();
    void edgesModeDrawsLines_data();
    void edgesModeDrawsLines();
};

void EffectScriptsTest::everyScriptRegisters()
{
    ProfileModule fixture;
    // The map is keyed by effect name, so its key list is the list of registered scripts.
    const QMap<QString, int> priorities = fixture.module().getFilterPriorityMap();
    // Start-up selects the effect of priority 0 and the effect list stays
    // hidden: a second script would be out of every user's reach.
    QCOMPARE(priorities.keys(), QStringList({"Facetra"}));
    // QMap::value answers 0 for a missing key too, so this means something just because the key
    // list was compared first.
    QCOMPARE(priorities.value(kMain), 0);
    QVERIFY2(fixture.boxes.texts.isEmpty(), qPrintable(fixture.boxes.texts.join('\n')));

    // Installed scripts are stored scrambled and read back with the program's routine.
    QFile installed(fixture.script(kMain).absoluteFilePath());
    QVERIFY(installed.open(QIODevice::ReadOnly));
    const QString stored = QString::fromUtf8(installed.readAll());
    // An empty file would pass this check as well; the next one, on the decoded text, rules that
    // out.
    QVERIFY(!stored.contains(QLatin1String("setupFilter")));
    QVERIFY(VXFilterLoader::encryptDecrypt(stored).contains(QLatin1String("function setupFilter()")));
}

void EffectScriptsTest::everyScriptSetsUp_data()
{
    QTest::addColumn<QString>("name");
    // The same literal serves as row tag and as value: QtTest turns a const char * into a QString
    // when it is streamed into a QString column.
    for (const char *name : {"Facetra"})
        QTest::newRow(name) << name;
}

void EffectScriptsTest::everyScriptSetsUp()
{
    QFETCH(QString, name);
    ProfileModule fixture;
    QCOMPARE(fixture.setup(name), 1);
    // The status is held by the effect as well as returned by the set-up, and both have to say 1.
    QCOMPARE(fixture.module().effect()->status(), 1);
    QCOMPARE(fixture.module().filterInfo().name, name);
    QVERIFY2(fixture.boxes.texts.isEmpty(), qPrintable(fixture.boxes.texts.join('\n')));

    // Every group sits in a category (the panel shows and resets only those),
    // and every parameter name is declared once, so it reaches its group.
    const auto groups = fixture.module().uiGroups();
    // Without a group the loop further down would pass with nothing checked.
    QVERIFY(!groups.isEmpty());
    QStringList inCategories;
    for (const VXFilterParamCategory *category : fixture.module().uiCategories())
        inCategories << category->groups.keys();
    // Comparing lists instead of sets also catches a group placed in two categories: it would
    // appear twice on the left and once on the right.
    QCOMPARE(sorted(inCategories), sorted(groups.keys()));
    // Looks up each parameter again by group key and name. The answer has to be the kind of this
    // very declaration, so a name that leads to a parameter of another kind fails.
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group)
        for (const VXFilterParamDetails &param : group.value()->params)
            QVERIFY2(fixture.module().getParamType(group.key(), param.name) == param.kind.text(), qPrintable(param.name));
}

void EffectScriptsTest::mainScriptGroups()
{
    ProfileModule fixture;
    QCOMPARE(fixture.setup(kMain), 1);
    // Keys are ordered as text, not by their number: "10Selective Adjustments" comes before
    // "1Facetra Mode" because the character 0 sorts before F. A renumbered group changes both its
    // key and its place here.
    QCOMPARE(fixture.module().uiGroups().keys(),
             QStringList({"10Selective Adjustments", "1Facetra Mode", "2Facetra", "3Adjust", "4Edges", "5Curve Tool",
                          "6Color Temperature", "7Vignette", "8Quad Tone", "9Transparency"}));
    QCOMPARE(fixture.module().uiCategories().keys(), QStringList({"1   G L O B A L   A D J U S T M E N T S",
                                                                  "2   S E L E C T I V E   T O O L S"}));
    // VxRecordField holds this key on its own, apart from the script, so renumbering the group
    // means changing both.
    QCOMPARE(VxRecordField::toneGroupKey(), QStringLiteral("8Quad Tone"));
    // Every stage switch is "Use " and its group's name.
    const auto groups = fixture.module().uiGroups();
    // Gathers the names of the usage checkboxes in a group and compares the whole list, so a
    // second switch in a group fails just like a missing one.
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        QStringList usage;
        for (const VXFilterParamDetails &param : group.value()->params)
            if (param.kind == VXParamKind::UsageCheckbox)
                usage << param.name;
        if (group.key() == QLatin1String("10Selective Adjustments")) {
            // Its tools work wherever their masks are painted, and masks stay out of presets.
            QVERIFY(usage.isEmpty());
            // With savePreset off, setParamsFromParamsMap passes the group over when it fills a
            // record.
            QVERIFY(!group.value()->savePreset);
            continue;
        }
        // The exception to the rule: by the rule, a group named "Facetra Mode" would have "Use
        // Facetra Mode". An ordinary case is key "2Facetra" with the name "Facetra" and the switch
        // "Use Facetra".
        if (group.key() == QLatin1String("1Facetra Mode"))
            QCOMPARE(usage, QStringList({"Use Mode"}));
        else
            QCOMPARE(usage, QStringList({QStringLiteral("Use ") + group.value()->name}));
        // Needed for the way back to the host: a group without this flag would be left out when
        // the record is filled from the groups.
        QVERIFY(group.value()->savePreset);
    }
}

// Walks the table of record fields and looks up each one in the script by group key and name. A
// parameter renamed or moved in the script without its table entry answers with a different kind
// and fails here.
void EffectScriptsTest::recordFieldsAreDeclared()
{
    ProfileModule fixture;
    QCOMPARE(fixture.setup(kMain), 1);
    // Level and Number share the slider because they differ in how the record stores them, not in
    // the control. Text has no entry, as its control depends on the field.
    const QMap<VxRecordField::Kind, QString> kinds = {
        {VxRecordField::Choice, "list"},          {VxRecordField::StageSwitch, "usagecheckbox"},
        {VxRecordField::Switch, "checkbox"},      {VxRecordField::Level, "slider"},
        {VxRecordField::Number, "slider"},        {VxRecordField::Center, "centerselect"},
        {VxRecordField::Color, "colorbtn"}};
    // Pins the size of the table, so a field that drops out of it cannot go unnoticed by the loop
    // below.
    QCOMPARE(VxRecordField::all().size(), 47);
    for (const VxRecordField &field : VxRecordField::all()) {
        const QString kind = fixture.module().getParamType(field.groupKey, field.name);
        // Of the text fields, "Curves" is picked from a list, while the others belong to the curve
        // tool.
        if (field.kind == VxRecordField::Text)
            QCOMPARE(kind, field.name == QLatin1String("Curves") ? QStringLiteral("list") : QStringLiteral("curvetool"));
        else
            QVERIFY2(kind == kinds.value(field.kind), qPrintable(field.name + QStringLiteral(": ") + kind));
        // The record stores a choice as its position in the list: Mode 1 is "Base" and Mode 2 is
        // "Edges". Script and table must therefore agree in the order of the entries as well as in
        // their words. The kind was checked before, so param() has a parameter to answer with.
        if (field.kind == VxRecordField::Choice)
            QCOMPARE(fixture.param(field.groupKey, field.name)->choices, field.choices);
    }
}

// A freshly set-up effect already stands where the default record puts it.
void EffectScriptsTest::declaredDefaultsAreTheRecordDefaults()
{
    ProfileModule fixture;
    QCOMPARE(fixture.setup(kMain), 1);
    piParam declared;
    // Zeroes all bytes first, so a field that the groups do not fill reads as zero or as empty
    // text instead of leftover memory.
    std::memset(&declared, 0, sizeof declared);
    // No record is pushed before this, so what is read here are the values the script itself
    // declares.
    VxWindowDelegate::Inst()->setParamsFromParamsMap(fixture.module().uiGroups(), &declared);
    const piParam defaults = piParamDefaults();
    for (const VxRecordField &field : VxRecordField::all()) {
        switch (field.kind) {
        case VxRecordField::Number:
            // The groups keep numbers as float. A default of 0.2 comes back as
            // 0.20000000298023224, so the expected value takes the same trip through float before
            // an exact comparison.
            QVERIFY2(field.number(declared) == double(float(field.number(defaults))), qPrintable(field.name));
            break;
        case VxRecordField::Text:
        case VxRecordField::Center:
        case VxRecordField::Color:
            // Compared in the form the record stores, so the spelling counts too: the parts 54, 27
            // and 9 of a colour have to read "RGB(54, 27, 9)".
            QCOMPARE(field.text(declared), field.text(defaults));
            break;
        default:
            // Choices, switches and levels are whole numbers and have to match exactly.
            QVERIFY2(field.integer(declared) == field.integer(defaults), qPrintable(field.name));
        }
    }
}

void EffectScriptsTest::selectiveToolsDeclareTheirTool()
{
    ProfileModule fixture;
    QCOMPARE(fixture.setup(kMain), 1);
    // Finds the key from the plain group name, so this test does not depend on the number in front
    // of it.
    const QString group = fixture.module().effect()->getKeyForGroup(QStringLiteral("Selective Adjustments"));
    const VXFilterParamDetails *tool = fixture.param(group, QStringLiteral("Selective Tool"));
    // Stops the test before the pointer is used if the parameter is not declared.
    QVERIFY(tool);
    QCOMPARE(tool->format, QStringLiteral("radio button"));
    QVERIFY(tool->special.contains(QLatin1String("grouped")));
    // A reset keeps the chosen tool, as the window keeps painting its mask.
    QVERIFY(tool->special.contains(QLatin1String("noreset")));
    // The order matters beyond the panel: the mask slots used in selectiveToolsWorkWherePainted
    // follow it, from 1 for "Dodge" to 6 for "Brush Out", with slot 0 for the default mask.
    QCOMPARE(tool->choices, QStringList({"Dodge", "Burn", "Color", "Detail", "Smooth", "Brush Out"}));
    QCOMPARE(fixture.module().getParamType(group, QStringLiteral("Overall Strength")), QStringLiteral("slider"));
    QCOMPARE(fixture.module().getParamType(group, QStringLiteral("Mask Tools")), QStringLiteral("brushtool"));
    QCOMPARE(fixture.module().getParamType(group, QStringLiteral("Smart Brush")), QStringLiteral("smartmasktool"));
    QCOMPARE(fixture.module().getParamType(group, QStringLiteral("Masking Tools")), QStringLiteral("masktools"));
    QCOMPARE(fixture.module().getParamType(group, QStringLiteral("Mask Preview")), QStringLiteral("maskpreview"));
}

// The column "changes" picks the check: true asks for a visible difference, false for an untouched
// picture.
void EffectScriptsTest::everyScriptRunsOnPhotograph_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("changes");
    QTest::newRow("Facetra") << "Facetra" << true;
}

// Runs the script on its own declared values, with no record pushed. defaultRecordGivesPainting
// covers the same ground by way of a record.
void EffectScriptsTest::everyScriptRunsOnPhotograph()
{
    QFETCH(QString, name);
    QFETCH(bool, changes);
    ProfileModule fixture;
    QCOMPARE(fixture.setup(name), 1);
    PlanePicture in(testPhotograph());
    PlanePicture out(in.width(), in.height());
    QCOMPARE(run(fixture, name, in, out), 1);
    QVERIFY2(fixture.boxes.texts.isEmpty(), qPrintable(fixture.boxes.texts.join('\n')));
    const double difference = out.meanDifference(in);
    // The difference is a mean per sample on a scale of 0 to 255, so 1.0 stands for one brightness
    // level on average.
    if (changes)
        QVERIFY2(difference > 1.0, qPrintable(QString::number(difference)));
    else
        QCOMPARE(difference, 0.0);
}

// The default record paints: flat regions, dark edges, clearly not the photograph.
void EffectScriptsTest::defaultRecordGivesPainting()
{
    MainRun main(piParamDefaults());
    QCOMPARE(main.status, 1);
    QVERIFY2(main.fixture.boxes.texts.isEmpty(), qPrintable(main.fixture.boxes.texts.join('\n')));
    // Three stages are on in the default record: regions, adjust and edges. Regions and edges both
    // call f4facet, as the rows of eachStageWorksAlone show, so two names remain.
    QCOMPARE(main.effectsUsed(), QStringList({"f4adjust", "f4facet"}));
    const double difference = main.out.meanDifference(main.in);
    QVERIFY2(difference > 8.0, qPrintable(QString::number(difference)));
    // Measured against the photograph rather than a fixed level: if 10 percent of its pixels equal
    // their right neighbour, the painting needs more than 40 percent.
    QVERIFY2(main.out.flatShare() > main.in.flatShare() + 0.3,
             qPrintable(QStringLiteral("%1 %2").arg(main.out.flatShare()).arg(main.in.flatShare())));
    // Dark edges have to add more than one percentage point of samples below level 40 to what the
    // photograph already has.
    QVERIFY2(main.out.shareDarkerThan(40) > main.in.shareDarkerThan(40) + 0.01,
             qPrintable(QStringLiteral("%1 %2").arg(main.out.shareDarkerThan(40)).arg(main.in.shareDarkerThan(40))));
}

void EffectScriptsTest::stagesOffGiveInput_data()
{
    QTest::addColumn<piParam>("record");
    QTest::addColumn<QStringList>("used");
    // With no stage at work the script still calls one effect, f4merge, and the picture has to
    // come through it unaltered.
    QTest::newRow("every stage off") << allStagesOff() << QStringList({"f4merge"});
    // Nothing has altered the picture before it is mixed with the photograph, so a share of 0.6
    // must not show.
    piParam transparent = allStagesOff();
    transparent.useTransparency = 1;
    transparent.overallTransparency = 0.6;
    QTest::newRow("only transparency") << transparent << QStringList({"f4merge"});
    // Here the stages do run, as the list of effects proves, but at 1.0 the photograph has to
    // cover their result completely.
    piParam seeThrough = piParamDefaults();
    seeThrough.useTransparency = 1;
    seeThrough.overallTransparency = 1.0;
    QTest::newRow("fully transparent painting") << seeThrough << QStringList({"f4adjust", "f4facet", "f4merge"});
    // Edges stay on in this record, as in the default one, yet mode 1 leaves them out. With
    // regions and adjust off as well, nothing is left to do.
    piParam noStage = piParamDefaults();
    noStage.useFacetra = 0;
    noStage.useAdjust = 0;
    noStage.mode = 1; // regions only, and regions are off
    QTest::newRow("base mode without its stage") << noStage << QStringList({"f4merge"});
}

void EffectScriptsTest::stagesOffGiveInput()
{
    QFETCH(piParam, record);
    MainRun main(record);
    QCOMPARE(main.status, 1);
    // QTEST compares with the column "used" of the current row, so it needs no QFETCH.
    QTEST(main.effectsUsed(), "used");
    // QCOMPARE allows doubles a relative error, which against 0.0 amounts to none: a single sample
    // off by one level fails.
    QCOMPARE(main.out.meanDifference(main.in), 0.0);
}

void EffectScriptsTest::eachStageWorksAlone_data()
{
    QTest::addColumn<piParam>("record");
    QTest::addColumn<QString>("effect");
    // The record goes back to allStagesOff() before every row, so switches from one row do not
    // pile up in the next.
    piParam p = allStagesOff();
    p.useAdjust = 1;
    p.contrast = 1.6;
    QTest::newRow("adjust") << p << "f4adjust";
    p = allStagesOff();
    p.useFacetra = 1;
    QTest::newRow("regions") << p << "f4facet";
    p = allStagesOff();
    p.useEdges = 1;
    QTest::newRow("edges") << p << "f4facet";
    p = allStagesOff();
    p.useVignette = 1;
    p.vignetteStrength = -0.8;
    QTest::newRow("vignette") << p << "f4vignette";
    p = allStagesOff();
    p.useQuadTone = 1;
    QTest::newRow("quad tone") << p << "f4tone";
    // Transparency needs something to mix with: alone it gives back the input, as a row of
    // stagesOffGiveInput shows. Regions are therefore on as well.
    p = allStagesOff();
    p.useTransparency = 1;
    p.useFacetra = 1;
    p.overallTransparency = 0.5;
    QTest::newRow("half transparent") << p << "f4merge";
}

void EffectScriptsTest::eachStageWorksAlone()
{
    QFETCH(piParam, record);
    QFETCH(QString, effect);
    MainRun main(record);
    QCOMPARE(main.status, 1);
    // Asks whether the effect is among those called, not whether it is alone, because the half
    // transparent row also paints its regions.
    QVERIFY(main.effectsUsed().contains(effect));
    const double difference = main.out.meanDifference(main.in);
    QVERIFY2(difference > 2.0, qPrintable(QString::number(difference)));
}

// "slot" is the place of the tool's mask in the mask list and "tool" the name its value is stored
// under. "direction" is 1 for brighter, -1 for darker and 0 for a change of either sign; "used"
// lists what the tool adds to the effects of the main painting.
void EffectScriptsTest::selectiveToolsWorkWherePainted_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("used");
    QTest::newRow("dodge") << 1 << "Dodge" << 1 << QStringList({"f4seldodge", "f4seldodgeadj"});
    QTest::newRow("burn") << 2 << "Burn" << -1 << QStringList({"f4selburn", "f4selburnadj"});
    QTest::newRow("colour of the photograph") << 3 << "Color" << 0
                                              << QStringList({"f4gray2rgb", "f4rgb2gray", "f4selcolor"});
    QTest::newRow("detail") << 4 << "Details" << 0 << QStringList({"f4seldetail", "f4seldetailadj"});
    QTest::newRow("smooth") << 5 << "Smooth" << 0 << QStringList({"f4selsmooth", "f4selsmoothadj"});
    QTest::newRow("colour brushed out") << 6 << "Brush Out" << 0
                                        << QStringList({"f4brushout", "f4gray2rgb", "f4rgb2gray"});
}

// Over the main effect's painting, a tool changes the picture only where its
// own mask is painted.
void EffectScriptsTest::selectiveToolsWorkWherePainted()
{
    // Runs the same module twice, first with the default mask alone and then with the tool's mask
    // added. The first result, not the photograph, is the yardstick for the second.
    QFETCH(int, slot);
    QFETCH(QString, tool);
    QFETCH(int, direction);
    ProfileModule fixture;
    QCOMPARE(fixture.setup(kMain), 1);
    // Stored on the effect itself, so it has to follow the set-up that provides this effect.
    fixture.module().effect()->storeSpecialValue(tool, 0.6f);
    PlanePicture in(testPhotograph());
    PlanePicture unpainted(in.width(), in.height());
    PlanePicture out(in.width(), in.height());
    // Rounded down for an odd width: 641 gives 320, and column 320 counts as right half. All
    // checks below split at this same column.
    const int half = in.width() / 2;
    // Slot 0 is the default mask; a slot gets a mask once its tool is chosen.
    PaintedMask defaultMask(in.width(), in.height());
    PaintedMask painted(in.width(), in.height());
    // Covers the left half. The check of the right half starts at x = half, so the paint has to
    // end before that column.
    painted.paint(0, 0, half, in.height(), 255);
    // One place for the default mask and one for each of the six tools; a null entry stands for a
    // tool without a mask.
    QVector<VXPImage *> records(7, nullptr);
    records[0] = defaultMask.record();
    fixture.module().setupImageIO({in.record()}, records, {unpainted.record()}, VXROI{1, 0, 0, in.width(), in.height()});
    QCOMPARE(fixture.module().doFilter(fixture.script(kMain)), 1);
    // Without a tool's mask no tool effect may be called, even though a value was stored for the
    // tool above.
    QCOMPARE(sorted(fixture.module().effect()->plugins().keys()), QStringList({"f4adjust", "f4facet"}));

    records[slot] = painted.record();
    // The mask list has changed since the first run, so everything is bound again, this time with
    // out as the target.
    fixture.module().setupImageIO({in.record()}, records, {out.record()}, VXROI{1, 0, 0, in.width(), in.height()});
    QCOMPARE(fixture.module().doFilter(fixture.script(kMain)), 1);
    QVERIFY2(fixture.boxes.texts.isEmpty(), qPrintable(fixture.boxes.texts.join('\n')));
    QStringList used;
    // Takes the two effects of the main painting off the list, which leaves those the tool brought
    // in.
    for (const QString &effect : fixture.module().effect()->plugins().keys())
        if (effect != QLatin1String("f4adjust") && effect != QLatin1String("f4facet"))
            used << effect;
    QTEST(sorted(used), "used");

    const double before = unpainted.meanIn(0, 0, half, in.height());
    const double after = out.meanIn(0, 0, half, in.height());
    // Dodge and burn must shift the mean of the painted half by more than 5 levels in their
    // direction. Rows with direction 0 skip this.
    if (direction > 0)
        QVERIFY2(after > before + 5, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
    else if (direction < 0)
        QVERIFY2(after < before - 5, qPrintable(QStringLiteral("%1 %2").arg(before).arg(after)));
    // Sums absolute differences, so gains and losses cannot cancel out as they might in a mean.
    // For the tools with direction 0 this is the one check that the pixels changed.
    double changed = 0;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < half; ++x)
                changed += std::abs(int(out.at(p, x, y)) - int(unpainted.at(p, x, y)));
    QVERIFY2(changed / (3.0 * half * in.height()) > 0.5, qPrintable(QString::number(changed / (3.0 * half * in.height()))));
    // The other half is the painting as it was.
    int differing = 0;
    // Each comparison adds 0 or 1, so the sum is the number of differing samples, and not one is
    // allowed.
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < in.height(); ++y)
            for (int x = half; x < in.width(); ++x)
                differing += out.at(p, x, y) != unpainted.at(p, x, y);
    QCOMPARE(differing, 0);
}

// At the smallest "Facetra Size" without edges nothing is painted: "Remove
// Small" takes out specks up to its size and leaves the photograph as it was.
void EffectScriptsTest::cleanUpRemovesSpecksAndKeepsThePhotograph()
{
    // Mode 1 leaves the edges out, and the regions stage is on because the clean-up belongs to it.
    // The strengths of the two removal settings are what the run is about.
    piParam dust = allStagesOff();
    dust.mode = 1;
    dust.useFacetra = 1;
    dust.facetraSize = -1;
    dust.detailsStrength = 1;
    dust.removeSmall = 0.36;
    dust.removeWeak = 0.6;
    const QImage photo = testPhotograph().convertToFormat(QImage::Format_RGB32);
    // The copy shares its pixels with photo until the painter first writes to it; then it gets its
    // own, and photo stays the clean reference.
    QImage specked = photo;
    QVector<QPoint> specks;
    {
        // The inner block ends the painter before specked is read again, since an image should not
        // be used while a painter is active on it.
        QPainter painter(&specked);
        // On smooth ground only: beside an edge a speck is no longer isolated.
        const auto smooth = [&](int x0, int y0) {
            // Starts from the opposite ends of the range, so the first pixel sets both. The window
            // is 17 by 17 pixels around the spot.
            int low = 255, high = 0;
            for (int y = y0 - 8; y <= y0 + 8; ++y)
                for (int x = x0 - 8; x <= x0 + 8; ++x) {
                    low = std::min(low, qGray(photo.pixel(x, y)));
                    high = std::max(high, qGray(photo.pixel(x, y)));
                }
            // A spot with greys from 100 to 139 passes with a range of 39; from 100 to 140 it is
            // turned down.
            return high - low < 40;
        };
        // The margin of 20 keeps the window, which reaches 8 pixels out, inside the picture. Steps
        // of 23 and 29 keep the 3 by 3 specks well apart.
        for (int y = 20; y < photo.height() - 20; y += 23)
            for (int x = 20; x < photo.width() - 20; x += 29) {
                if (!smooth(x, y))
                    continue;
                // Remembers the middle pixel of the speck, which lies one right of and one below
                // its corner.
                specks.append(QPoint(x + 1, y + 1));
                // Picks the far end of the scale, for strong contrast: a grey of 129 gets 20,
                // which is 109 away, and a grey of 128 gets 240, which is 112 away.
                painter.fillRect(x, y, 3, 3, qGray(photo.pixel(x, y)) > 128 ? QColor(20, 20, 20) : QColor(240, 240, 240));
            }
    }
    ProfileModule fixture;
    QCOMPARE(fixture.setup(kMain), 1);
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), dust);
    PlanePicture in(specked), out(in.width(), in.height());
    QCOMPARE(run(fixture, kMain, in, out), 1);
    // No f4facet in the list: the regions stage is on, but nothing is painted.
    QCOMPARE(sorted(fixture.module().effect()->plugins().keys()), QStringList({"f4cleanup"}));
    const PlanePicture original(photo);
    // A photograph with too little smooth ground would leave the loop below with hardly anything
    // to check.
    QVERIFY(specks.size() >= 20);
    int left = 0;
    for (const QPoint &at : specks) {
        int difference = 0;
        for (int p = 0; p < 3; ++p)
            difference += std::abs(int(out.at(p, at.x(), at.y())) - int(original.at(p, at.x(), at.y())));
        // Compares with the photograph before the specks. The three planes together may differ by
        // up to 60, or 20 on average; a speck beyond that counts as left over.
        left += difference > 3 * 20;
    }
    QCOMPARE(left, 0);
    // The second run keeps the record pushed above but takes the photograph without specks, where
    // the clean-up should find almost nothing to change.
    PlanePicture clean(photo), cleaned(in.width(), in.height());
    QCOMPARE(run(fixture, kMain, clean, cleaned), 1);
    QVERIFY2(cleaned.meanDifference(clean) < 1.0, qPrintable(QString::number(cleaned.meanDifference(clean))));
}

void EffectScriptsTest::storedRecordsGiveReferencePictures_data()
{
    QTest::addColumn<piParam>("record");
    QTest::addColumn<QString>("reference");
    QTest::newRow("default record") << piParamDefaults() << "profile-facetra-default.png";
    piParam lines = piParamDefaults();
    // Mode 2 draws edges alone, and edge type 2 is "Color Line - Normal".
    lines.mode = 2;
    lines.inverseColor = 1;
    lines.edgeType = 2;
    QTest::newRow("inverted colour lines") << lines << "profile-facetra-lines.png";
    // Starts from the default record, where regions, adjust and edges are already on, and adds
    // vignette, quad tone and a quarter of the photograph on top.
    piParam all = piParamDefaults();
    all.colorspace = 1;
    all.facetraSize = 0.5;
    all.detailsStrength = 0.5;
    all.edgeType = 5;
    all.useVignette = 1;
    all.vignetteStrength = -0.5;
    all.useQuadTone = 1;
    all.toneStrength = 0.5;
    all.useTransparency = 1;
    all.overallTransparency = 0.25;
    QTest::newRow("every stage") << all << "profile-facetra-every-stage.png";
    struct Medium {
        const char *what;
        int mode;
        const char *reference;
    };
    for (const Medium &m : {Medium{"pencil", 3, "profile-facetra-pencil.png"},
                            Medium{"pastel", 4, "profile-facetra-pastel.png"},
                            Medium{"oil", 5, "profile-facetra-oil.png"},
                            Medium{"watercolour", 6, "profile-facetra-watercolour.png"}}) {
        piParam medium = piParamDefaults();
        medium.mode = m.mode;
        medium.edgeType = 6;
        // The default record has edges on, so they are switched off explicitly for the other three
        // media; pencil, mode 3, keeps them.
        medium.useEdges = m.mode == 3 ? 1 : 0;
        medium.detailsStrength = 0.8;
        medium.detailsSize = 0.3;
        QTest::newRow(m.what) << medium << m.reference;
    }
}

// A stored record gives the picture it gave before, so a change in the
// scripts, the profile, the module or the plug-in shows. Rewrite the
// references on purpose by running with FACETRA_REGENERATE_GOLDEN=1.
void EffectScriptsTest::storedRecordsGiveReferencePictures()
{
    QFETCH(piParam, record);
    QFETCH(QString, reference);
    MainRun main(record);
    QCOMPARE(main.status, 1);
    const QImage result = main.out.toImage();
    // Gives three bytes per pixel in the order red, green, blue, which is the layout the matrix
    // below expects.
    QImage rgb = result.convertToFormat(QImage::Format_RGB888);
    cv::Mat bgr;
    // The matrix borrows the pixels of rgb without a copy, and the conversion writes into memory
    // of its own. The row length must be passed because QImage pads rows to multiples of four
    // bytes: 101 pixels take 303 bytes in a row of 304, and without it every row would slip.
    cv::cvtColor(cv::Mat(rgb.height(), rgb.width(), CV_8UC3, rgb.bits(), size_t(rgb.bytesPerLine())), bgr,
                 cv::COLOR_RGB2BGR);
    const GoldenComparison golden = compareWithGolden(bgr, reference.toStdString());
    // A run that has just rewritten the reference has compared nothing, so it is reported as
    // skipped instead of passed.
    if (golden.regenerated)
        QSKIP(golden.detail.c_str());
    QVERIFY2(golden.matches, golden.detail.c_str());
}

// The sixth group is outside the record; the panel switches it on.
void EffectScriptsTest::temperatureStageFromItsGroup()
{
    ProfileModule fixture;
    QCOMPARE(fixture.setup(kMain), 1);
    // Has to come before the two updates below: a push puts this group back to its defaults and
    // would undo them.
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), allStagesOff());
    const QString group = QStringLiteral("6Color Temperature");
    fixture.module().updateParamValue(group, QStringLiteral("Use Color Temperature"), 1.0);
    fixture.module().updateParamValue(group, QStringLiteral("Temperature"), 0.8);
    PlanePicture in(testPhotograph());
    PlanePicture out(in.width(), in.height());
    QCOMPARE(run(fixture, kMain, in, out), 1);
    // The stage runs alone; f4merge, which is called when every stage is off, does not appear.
    QCOMPARE(sorted(fixture.module().effect()->plugins().keys()), QStringList({"f4temperature"}));
    QVERIFY(out.meanDifference(in) > 2.0);
}

void EffectScriptsTest::edgesModeDrawsLines_data()
{
    QTest::addColumn<int>("inverse");
    QTest::newRow("dark lines on white") << 0;
    QTest::newRow("light lines on black") << 1;
}

void EffectScriptsTest::edgesModeDrawsLines()
{
    QFETCH(int, inverse);
    // Regions and adjust stay switched on as in the default record; mode 2 by itself has to reduce
    // the picture to lines.
    piParam record = piParamDefaults();
    record.mode = 2;
    record.inverseColor = inverse;
    record.edgeType = 6; // mono lines
    MainRun main(record);
    QCOMPARE(main.status, 1);
    // Mostly paper, with some lines on it.
    const double paper = inverse ? main.out.shareDarkerThan(30) : main.out.shareLighterThan(225);
    // Ink is whatever lies beyond the middle, 128. Tones between ink and paper count as neither,
    // so the two shares need not add up to 1.
    const double ink = inverse ? main.out.shareLighterThan(128) : main.out.shareDarkerThan(128);
    QVERIFY2(paper > 0.6, qPrintable(QString::number(paper)));
    // A blank sheet passes the paper check and fails here at the lower bound.
    QVERIFY2(ink > 0.01 && ink < 0.4, qPrintable(QString::number(ink)));
}

// Provides main() with the application object and runs the slots. The .moc include below is needed
// because a class with Q_OBJECT is declared in a .cpp file; without it the class has no
// meta-object code to link.
QTEST_MAIN(EffectScriptsTest)
#include "tst_effect_scripts.moc"
