/*
 * Checks what a filter script can declare and how the module reacts when a script is wrong,
 * unreadable or endless. A test typically wraps some JavaScript in setupFilter(), runs it through
 * ModuleFixture, and reads the outcome from three places: the returned status, the tree and
 * properties kept by the module and its effect, and the message boxes collected in boxes. The
 * returned status and the effect's own status differ on purpose: a wrong declaration leaves the
 * set-up successful but marks the effect. Several tests set up a second script on the same fixture
 * to show what is cleared and what survives.
 */
#include "ModuleFixture.h"
#include "engine/VXScriptTimeLimit.h"

#include "engine/VXFilterLoader.h"
#include "plugin/interface/VXFilterStatus.h"
#include "panel/VXFilterUI.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QtTest>

namespace {
// The name 'Tester' matters to the callers: mismatches() expects it as the title of the box. The
// body is put in once and not searched for markers, so a format such as '%.1f' inside it arrives
// unchanged.
QString setupScript(const QString &body)
{
    return QStringLiteral("VX.filtername = 'Tester';\nfunction setupFilter() {\n%1\n}\nfunction doFilter() {}\n")
        .arg(body);
}
} // namespace

// Declarations made by scripts through "VX", the sticky status, the mismatch
// box, translations, properties and the script files themselves.
class TestEffectScript : public QObject {
    Q_OBJECT
private slots:
    void declaresTheTree();
    void elevenGroupsKeepTextOrder();
    void addUIGroupForms();
    void mismatches_data();
    void mismatches();
    void mismatchBoxText();
    void mismatchNamesTheFunction();
    void specialTextOrder();
    void translations();
    void propertiesOutliveTheScript();
    void scriptErrorIsReported();
    void unreadableScriptKeepsTheCurrentEffect_data();
    void unreadableScriptKeepsTheCurrentEffect();
    void endlessScriptsAreStopped_data();
    void endlessScriptsAreStopped();
    void scriptTimeLimitComesFromSettings_data();
    void scriptTimeLimitComesFromSettings();
    void scrambleRoundTrip();
    void loaderRegistersScripts();
    void emptyFilterFolderWarns();
    void moduleInterface();
};

void TestEffectScript::declaresTheTree()
{
    ModuleFixture f;
    QCOMPARE(f.setup(setupScript(QStringLiteral(R"(
        VX.addUICategory('Tone', 'tone tip');
        VX.addUICategory('Base', 'base tip');
        VX.addUIGroup('Base', 'Shape', 'shape tip');
        VX.addUIGroup('Tone', 'Colour', 'colour tip', false, false);
        VX.addParameter('Shape', 'size', 'slider', 'size tip');
        VX.setParameter('Shape', 'size', 1, 50, 12.5, '%.1f');
        VX.addParameter('Shape', 'edges', 'list', 'edges tip');
        VX.setParameter('Shape', 'edges', ['Soft', 'Hard'], 'Hard', 'combobox');
        VX.addParameter('Colour', 'warmth', 'slider', '');
    )"))),
             int(VXStatusSuccess));
    QCOMPARE(f.effect().status(), int(VXStatusSuccess));
    QVERIFY(f.boxes.texts.isEmpty());

    const auto categories = f.module().uiCategories();
    // The categories come back sorted by name, not in the order of the calls: 'Tone' was declared
    // first but 'Base' leads.
    QCOMPARE(QStringList(categories.keys()), (QStringList{"Base", "Tone"}));
    QCOMPARE(QStringList(categories.value("Base")->groups.keys()), QStringList{"1Shape"});
    QCOMPARE(categories.value("Tone")->tooltip, QStringLiteral("tone tip"));

    const auto groups = f.module().uiGroups();
    // A group's key is its place in the order of declaration, counted from 1 across categories,
    // followed by its name. 'Shape' is the first addUIGroup() call and becomes "1Shape", 'Colour'
    // the second and becomes "2Colour".
    QCOMPARE(QStringList(groups.keys()), (QStringList{"1Shape", "2Colour"}));
    // The category and the flat group list must lead to the same group object, so that a parameter
    // added through one is seen through the other.
    QCOMPARE(categories.value("Tone")->groups.value("2Colour"), groups.value("2Colour"));
    QCOMPARE(groups.value("2Colour")->savePreset, false);
    // Parameter numbers start at 0 in the first group, giving "0size" and "1edges", while the
    // first parameter of the second group gets 10. The prefix therefore depends on the group as
    // well as on the place within it.
    QCOMPARE(QStringList(groups.value("1Shape")->params.keys()), (QStringList{"0size", "1edges"}));
    QCOMPARE(QStringList(groups.value("2Colour")->params.keys()), QStringList{"10warmth"});

    const VXFilterParamDetails size = groups.value("1Shape")->params.value("0size");
    QCOMPARE(size.kind.text(), QStringLiteral("slider"));
    QCOMPARE(size.kind.type(), VXParamKind::Slider);
    QCOMPARE(size.tooltip, QStringLiteral("size tip"));
    QCOMPARE(size.min, 1.0f);
    QCOMPARE(size.max, 50.0f);
    // The one start value given to setParameter(), 12.5, must fill both the current value and the
    // default that a reset would need. The list form below does the same with 'Hard'.
    QCOMPARE(size.value, 12.5f);
    QCOMPARE(size.defaultValue, 12.5f);
    QCOMPARE(size.format, QStringLiteral("%.1f"));
    const VXFilterParamDetails edges = groups.value("1Shape")->params.value("1edges");
    QCOMPARE(edges.choices, (QStringList{"Soft", "Hard"}));
    QCOMPARE(edges.choice, QStringLiteral("Hard"));
    QCOMPARE(edges.defaultChoice, QStringLiteral("Hard"));
    QCOMPARE(edges.format, QStringLiteral("combobox"));
    // Scripts use bare names while the maps use numbered keys; these two look-ups translate from
    // the first to the second.
    QCOMPARE(f.effect().getKeyForGroup(QStringLiteral("Colour")), QStringLiteral("2Colour"));
    QCOMPARE(f.effect().getKeyForParam(QStringLiteral("warmth")), QStringLiteral("10warmth"));
}

void TestEffectScript::elevenGroupsKeepTextOrder()
{
    ModuleFixture f;
    QCOMPARE(f.setup(setupScript(QStringLiteral(
                 "var names = 'ABCDEFGHIJK'; for (var i = 0; i < names.length; ++i) VX.addUIGroup(names[i], '');"))),
             int(VXStatusSuccess));
    // The keys sort as text, so the tenth and eleventh groups come before the first: "10J" and
    // "11K" differ from "1A" at the second character, where a digit sorts ahead of a letter.
    // Anything that walks the groups in key order sees this sequence.
    QCOMPARE(QStringList(f.module().uiGroups().keys()),
             (QStringList{"10J", "11K", "1A", "2B", "3C", "4D", "5E", "6F", "7G", "8H", "9I"}));
    // A new set-up starts counting again.
    QCOMPARE(f.setup(setupScript(QStringLiteral("VX.addUIGroup('Z', '');"))), int(VXStatusSuccess));
    QCOMPARE(QStringList(f.module().uiGroups().keys()), QStringList{"1Z"});
}

void TestEffectScript::addUIGroupForms()
{
    // addUIGroup() tells its forms apart by the arguments: a third string means the first one is a
    // category, while a boolean in third place belongs to the form without a category. The flags
    // that follow are savePreset and then needsUndo.
    ModuleFixture f;
    QCOMPARE(f.setup(setupScript(QStringLiteral(R"(
        VX.addUICategory('Look', '');
        VX.addUIGroup('Two', 'tip');
        VX.addUIGroup('TwoAndFlag', 'tip', false);
        VX.addUIGroup('Look', 'Three', 'tip');
        VX.addUIGroup('Look', 'ThreeAndFlag', 'tip', false);
        VX.addUIGroup('Look', 'ThreeAndFlags', 'tip', true, false);
        VX.addUIGroup('Look', '', 'an empty name is accepted here');
    )"))),
             int(VXStatusSuccess));
    const auto groups = f.module().uiGroups();
    struct Expected {
        const char *key;
        bool savePreset;
        bool needsUndo;
        bool inCategory;
    };
    // Flags left out count as true. 'ThreeAndFlags' passes true, false and so keeps presets but
    // needs no undo. The last group has an empty name, which leaves its number alone as the key,
    // "6".
    const Expected expected[] = {{"1Two", true, true, false},        {"2TwoAndFlag", false, true, false},
                                 {"3Three", true, true, true},       {"4ThreeAndFlag", false, true, true},
                                 {"5ThreeAndFlags", true, false, true}, {"6", true, true, true}};
    const auto inCategory = f.module().uiCategories().value("Look")->groups;
    for (const Expected &e : expected) {
        const QString key = QLatin1String(e.key);
        QVERIFY2(groups.contains(key), e.key);
        QCOMPARE(groups.value(key)->savePreset, e.savePreset);
        QCOMPARE(groups.value(key)->needsUndo, e.needsUndo);
        QCOMPARE(inCategory.contains(key), e.inCategory);
    }
    QCOMPARE(groups.size(), 6);
}

// Each row gives a faulty body, the status it leaves, the last line of the box, and how many
// groups exist afterwards. The group count shows whether declarations after the first fault still
// took effect.
void TestEffectScript::mismatches_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("groupsLeft");
    // The first fault decides: 'H' would be a valid group but is not added, and 'Nowhere2' is not
    // reported, so the box names 'Nowhere' and no group is left.
    QTest::newRow("group into unknown category")
        << "VX.addUIGroup('Nowhere', 'G', 'tip'); VX.addUIGroup('H', ''); VX.addUIGroup('Nowhere2', 'G', 'tip');"
        << int(VXStatusMismatch) << "Nowhere not found !" << 0;
    // The refused name is put in front of " not found !" even when it is empty, hence the leading
    // blank in the expected line.
    QTest::newRow("empty category name") << "VX.addUICategory('', '');" << int(VXStatusMismatch) << " not found !"
                                         << 0;
    QTest::newRow("empty group name") << "VX.addUIGroup('', 'tip');" << int(VXStatusMismatch) << " not found !" << 0;
    QTest::newRow("parameter before its group")
        << "VX.addParameter('Later', 'x', 'slider', ''); VX.addUIGroup('Later', '');" << int(VXStatusMismatch)
        << "Later not found !" << 0;
    // After 'amount' is declared in 'Tone' as well, it can no longer be set through 'Base',
    // although it was declared there first. Both groups were made before the fault, so two remain.
    QTest::newRow("name declared again in another group")
        << "VX.addUIGroup('Base', ''); VX.addUIGroup('Tone', ''); VX.addParameter('Base', 'amount', 'slider', '');"
           "VX.addParameter('Tone', 'amount', 'slider', ''); VX.setParameter('Base', 'amount', 0, 1, 0.5, '');"
        << int(VXStatusMismatch) << "amount not found !" << 2;
    QTest::newRow("setSpecial on unknown parameter")
        << "VX.addUIGroup('Base', ''); VX.setSpecial('Base', 'ghost', 'x');" << int(VXStatusMismatch)
        << "ghost not found !" << 1;
    QTest::newRow("list setParameter on unknown group")
        << "VX.setParameter('Ghost', 'mode', ['a'], 'a', 'combobox');" << int(VXStatusMismatch)
        << "Ghost not found !" << 0;
    // Three names against two translations are refused as a whole, with a status of their own. The
    // group after the call is not made either.
    QTest::newRow("unequal translation lists")
        << "VX.setName('G', ['a', 'b', 'c'], ['x', 'y']); VX.addUIGroup('Base', '');"
        << int(VXStatusUnequalTranslations) << "Unequal translation list in script not found !" << 0;
}

void TestEffectScript::mismatches()
{
    QFETCH(QString, body);
    QFETCH(int, status);
    QFETCH(QString, lastLine);
    QFETCH(int, groupsLeft);
    ModuleFixture f;
    // The set-up itself succeeds: a mismatch is no script error.
    QCOMPARE(f.setup(setupScript(body)), int(VXStatusSuccess));
    QCOMPARE(f.effect().status(), status);
    // Exactly one box may open, however many calls in the body are wrong; the first row has two
    // faulty ones.
    QCOMPARE(f.boxes.texts.size(), 1);
    QCOMPARE(f.boxes.titles.first(), QStringLiteral("Tester"));
    QCOMPARE(f.boxes.texts.first().section(QLatin1Char('\n'), -1), lastLine);
    QCOMPARE(f.module().uiGroups().size(), groupsLeft);
}

void TestEffectScript::mismatchBoxText()
{
    ModuleFixture f;
    f.setup(setupScript(QStringLiteral("VX.addUIGroup('Nowhere', 'G', 'tip');")));
    // The text after "For Effect:" is empty because no effect has been prepared during a set-up.
    // In a run, the name of the effect prepared last stands there.
    QCOMPARE(f.boxes.texts, QStringList{"Filter Parameter Mismatch For Effect: \n"
                                        "In filter function:setupFilter() Last call: addUIGroup\n"
                                        "Nowhere not found !"});
    // A new set-up clears the status.
    f.boxes.reset();
    QCOMPARE(f.setup(setupScript(QStringLiteral("VX.addUIGroup('Fine', '');"))), int(VXStatusSuccess));
    QCOMPARE(f.effect().status(), int(VXStatusSuccess));
    QVERIFY(f.boxes.texts.isEmpty());
}

void TestEffectScript::mismatchNamesTheFunction()
{
    ModuleFixture f;
    // The box derives the function's name from the calls recorded so far: once prepareEffect has
    // been seen, the script is taken to be in doFilter(). The failing addUIGroup() changes the
    // last call but not that function name.
    f.effect().recordLastCall(QStringLiteral("prepareEffect"));
    f.effect().addUIGroup(QStringLiteral("Nowhere"), QStringLiteral("G"), QStringLiteral("tip"));
    QCOMPARE(f.boxes.texts.size(), 1);
    QVERIFY(f.boxes.texts.first().contains(QStringLiteral("In filter function:doFilter() Last call: addUIGroup")));
}

void TestEffectScript::specialTextOrder()
{
    // The two parameters get the same calls in opposite order. setParameter() wipes a special text
    // set before it, so 'first' ends without one, while 'second' has its text set last and keeps
    // it.
    ModuleFixture f;
    f.setup(setupScript(QStringLiteral(R"(
        VX.addUIGroup('Base', '');
        VX.addParameter('Base', 'first', 'slider', '');
        VX.addParameter('Base', 'second', 'slider', '');
        VX.setSpecial('Base', 'first', 'noreset');
        VX.setParameter('Base', 'first', 0, 1, 0, '');
        VX.setParameter('Base', 'second', 0, 1, 0, '');
        VX.setSpecial('Base', 'second', 'noreset');
    )")));
    const auto params = f.module().uiGroups().value("1Base")->params;
    QVERIFY(params.value("0first").special.isEmpty());
    QCOMPARE(params.value("1second").special, QStringLiteral("noreset"));
}

void TestEffectScript::translations()
{
    ModuleFixture f;
    f.setup(setupScript(QStringLiteral(R"(
        VX.setName('Size', 'Taille');
        VX.setName('Look', 'Same', 'Same');
        VX.setName('G', ['Edge', 'Tone', 'Edge'], ['Bord', 'Ton', 'Arete']);
    )")));
    QCOMPARE(f.effect().getTranslationFor(QStringLiteral("Size")), QStringLiteral("Taille"));
    // 'Edge' occurs twice in the list, and the later pair wins: 'Arete' replaces 'Bord'.
    QCOMPARE(f.effect().getTranslationFor(QStringLiteral("Edge")), QStringLiteral("Arete"));
    QCOMPARE(f.effect().getTranslationFor(QStringLiteral("Same")), QStringLiteral("Same"));
    QCOMPARE(f.effect().getTranslationFor(QStringLiteral("Unknown")), QStringLiteral("Unknown"));

    // Entries outlive the script, but a failed script goes to the application's translations.
    f.setup(setupScript(QStringLiteral("VX.addUIGroup('Nowhere', 'G', '');")));
    QCOMPARE(f.effect().status(), int(VXStatusMismatch));
    QCOMPARE(f.effect().getTranslationFor(QStringLiteral("Size")), QStringLiteral("Size"));
    // This script declares no names at all. It only clears the mismatch status, and that alone
    // brings the stored 'Taille' back, so the failed script hid the entries without deleting them.
    f.setup(setupScript(QString()));
    QCOMPARE(f.effect().getTranslationFor(QStringLiteral("Size")), QStringLiteral("Taille"));
}

void TestEffectScript::propertiesOutliveTheScript()
{
    ModuleFixture f;
    f.setup(QStringLiteral(R"(
        VX.filtername = 'First'; VX.provider = 'P'; VX.about = 'A'; VX.formatsupport = 3;
        VX.effectsused = ['f4facet', 'f4adjust']; VX.genres = ['Paint']; VX.allowtuning = true;
        VX.url = 'u'; VX.email = 'e'; VX.needsInputMask = true; VX.zoomsupport = 2; VX.priority = 7;
        function setupFilter() {}
    )"));
    VXFilterInfo info = f.module().filterInfo();
    QCOMPARE(info.name, QStringLiteral("First"));
    QCOMPARE(info.provider, QStringLiteral("P"));
    QCOMPARE(info.about, QStringLiteral("A"));
    QCOMPARE(info.formatSupport, 3);
    QCOMPARE(info.effectsUsed, (QStringList{"f4facet", "f4adjust"}));
    QCOMPARE(info.genres, QStringList{"Paint"});
    QCOMPARE(info.allowTuning, true);
    QCOMPARE(info.url, QStringLiteral("u"));
    QCOMPARE(info.email, QStringLiteral("e"));
    QCOMPARE(info.needsInputMask, true);
    QCOMPARE(info.zoomSupport, 2);
    QCOMPARE(info.priority, 7);

    // Only the name is assigned here. The priority of 7 is left from the first script, so a
    // property that a script does not set keeps the value given by the script before it.
    f.setup(QStringLiteral("VX.filtername = 'Second'; function setupFilter() {}"));
    info = f.module().filterInfo();
    QCOMPARE(info.name, QStringLiteral("Second"));
    QCOMPARE(info.priority, 7);
    QCOMPARE(f.module().priority(), 7);
}

void TestEffectScript::scriptErrorIsReported()
{
    ModuleFixture f;
    const QString path = f.writeScript(QStringLiteral("broken.js"), QStringLiteral("var a = ;\nfunction setupFilter() {}"));
    // A script that cannot be parsed answers with the mismatch status from setupFilter() itself,
    // unlike a wrong declaration, which returns success. The box starts with the script's full
    // path and the line number, here 1.
    QCOMPARE(f.module().setupFilter(QFileInfo(path)), int(VXStatusMismatch));
    QCOMPARE(f.boxes.titles, QStringList{"QtScript"});
    QVERIFY2(f.boxes.texts.first().startsWith(QFileInfo(path).absoluteFilePath() + QLatin1String(":1: ")),
             qPrintable(f.boxes.texts.first()));
    // A script error leaves no filter set up, so the module does not count as ready until a later
    // script succeeds.
    QCOMPARE(f.module().feState(), int(VXFEStateNoFilter));

    // An error inside setupFilter() is reported the same way.
    f.boxes.reset();
    QCOMPARE(f.setup(QStringLiteral("function setupFilter() {\n  undefinedCall();\n}")), int(VXStatusMismatch));
    QCOMPARE(f.boxes.titles, QStringList{"QtScript"});
    QVERIFY2(f.boxes.texts.first().contains(QLatin1String(":2: ")), qPrintable(f.boxes.texts.first()));
    QCOMPARE(f.module().feState(), int(VXFEStateNoFilter));

    QCOMPARE(f.setup(QStringLiteral("function setupFilter() {}")), int(VXStatusSuccess));
    QCOMPARE(f.module().feState(), int(VXFEStateReady));
}

void TestEffectScript::unreadableScriptKeepsTheCurrentEffect_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a file that does not exist") << QStringLiteral("Missing.js");
    // The folder carries a script's name and does exist, so a check for existence alone would let
    // it through to the reading step.
    QTest::newRow("a folder") << QStringLiteral("Folder.js");
}

// Setting up a script that cannot be read says so and leaves the effect set
// up before in place, its declarations and its run: it never reports success
// over the functions of the script read last.
void TestEffectScript::unreadableScriptKeepsTheCurrentEffect()
{
    QFETCH(QString, name);
    ModuleFixture f;
    QCOMPARE(f.setup(QStringLiteral(R"(
        VX.filtername = 'Kept';
        function setupFilter() { VX.addUICategory('1 Cat', ''); VX.addUIGroup('1 Cat', 'Shape', '', true, true); }
    )")), int(VXStatusSuccess));
    // Remembered before the failing call, to prove afterwards that the module still points at this
    // script.
    const QFileInfo kept = f.module().currentFilter();
    const QString folder = kept.absolutePath();
    QDir(folder).mkpath(QStringLiteral("Folder.js"));
    const QFileInfo unreadable(folder + QLatin1Char('/') + name);

    QCOMPARE(f.module().setupFilter(unreadable), int(VXStatusMismatch));
    QCOMPARE(f.boxes.titles, QStringList{"QtScript"});
    QVERIFY2(f.boxes.texts.first().startsWith(unreadable.absoluteFilePath() + QLatin1Char(':')),
             qPrintable(f.boxes.texts.first()));
    QVERIFY2(f.boxes.texts.first().contains(QLatin1String("cannot be read")), qPrintable(f.boxes.texts.first()));
    QCOMPARE(f.module().currentFilter(), kept);
    QCOMPARE(f.module().filterInfo().name, QStringLiteral("Kept"));
    // The key is looked up through the declarations of 'Kept', so finding one shows that the
    // refused script did not clear them.
    QVERIFY(!f.effect().getKeyForGroup(QStringLiteral("Shape")).isEmpty());
    // The state stays as the successful set-up left it. This differs from a script that is read
    // but contains an error, which drops the module to having no filter.
    QCOMPARE(f.module().feState(), 1);
}

// The loop sits in each place where script code gets to run: while the file is evaluated, in
// setupFilter(), and in doFilter(). The last one passes its set-up and hangs only in the run,
// which inRun tells the test.
void TestEffectScript::endlessScriptsAreStopped_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("inRun");
    QTest::newRow("top level") << QStringLiteral("for (;;) {}\nfunction setupFilter() {}") << false;
    QTest::newRow("setupFilter") << QStringLiteral("function setupFilter() { while (true) {} }") << false;
    QTest::newRow("doFilter") << QStringLiteral("function setupFilter() {}\nfunction doFilter() { var i = 0; for (;;) ++i; }")
                              << true;
}

void TestEffectScript::endlessScriptsAreStopped()
{
    QFETCH(QString, script);
    QFETCH(bool, inRun);
    ModuleFixture f;
    // The limit must be set before the set-up, since two of the scripts already hang there. 300 ms
    // keeps the test short and appears in the box as "0.3 s".
    f.module().scriptTimeLimit()->setLimit(300);
    QElapsedTimer clock;
    clock.start();
    const int setup = f.setup(script);
    if (inRun) {
        QCOMPARE(setup, int(VXStatusSuccess));
        // The file given here is empty; what runs is the doFilter() of the script set up just
        // before.
        QCOMPARE(f.module().doFilterForThumb(QFileInfo()), int(VXStatusMismatch));
    } else {
        QCOMPARE(setup, int(VXStatusMismatch));
    }
    // The bound is loose enough for a slow machine, yet below the default limit of 30 s, so a
    // limit of 300 ms that was ignored would still fail here.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(f.boxes.titles, QStringList{"QtScript"});
    QVERIFY2(f.boxes.texts.first().contains(QLatin1String("ran longer than 0.3 s")), qPrintable(f.boxes.texts.first()));
    QVERIFY(!f.module().isRunning());

    // The engine is usable again afterwards.
    f.boxes.reset();
    QCOMPARE(f.setup(QStringLiteral("function setupFilter() {}")), int(VXStatusSuccess));
    QVERIFY(f.boxes.titles.isEmpty());
}

void TestEffectScript::scriptTimeLimitComesFromSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("limitMs");
    // A null text stands for a setting that is absent, and the test removes the entry instead of
    // storing one.
    QTest::newRow("unset") << QString() << 30000;
    QTest::newRow("45 s") << QStringLiteral("45") << 45000;
    QTest::newRow("zero") << QStringLiteral("0") << 30000;
    QTest::newRow("negative") << QStringLiteral("-5") << 30000;
    QTest::newRow("not a number") << QStringLiteral("long") << 30000;
    // 3000000 s would be 3,000,000,000 ms, more than the 2,147,483,647 an int holds. The result
    // must be capped at 86,400,000 ms, which is 24 hours, and must not wrap to a negative limit.
    // The next row is too large for an int even in seconds.
    QTest::newRow("past an int in ms") << QStringLiteral("3000000") << 86400000;
    QTest::newRow("past an int in s") << QStringLiteral("99999999999") << 86400000;
}

void TestEffectScript::scriptTimeLimitComesFromSettings()
{
    QFETCH(QString, setting);
    QFETCH(int, limitMs);
    QSettings settings;
    if (setting.isNull())
        settings.remove(QStringLiteral("ScriptTimeLimit"));
    else
        settings.setValue(QStringLiteral("ScriptTimeLimit"), setting);
    // The setting has to be stored before this line, because the module takes its limit while it
    // is built. Removing the entry straight afterwards does not change the limit, and it keeps a
    // failed comparison from leaving the value to other tests.
    ModuleFixture f;
    settings.remove(QStringLiteral("ScriptTimeLimit"));
    QCOMPARE(f.module().scriptTimeLimit()->limit(), limitMs);
}

void TestEffectScript::scrambleRoundTrip()
{
    const QString script = QStringLiteral("function doFilter() {\n\tVX.applyEffect(); // 'a', \"b\" ~`\r\n}");
    // One function both scrambles and restores, so using it twice must give the script back, with
    // its tab, quotes and line ends intact.
    const QString stored = VXFilterLoader::encryptDecrypt(script);
    QVERIFY(stored != script);
    QVERIFY(!stored.contains(QChar(0)));
    QCOMPARE(VXFilterLoader::encryptDecrypt(stored), script);
    // Not everything survives the round trip: a character such as U+263A comes back as the
    // replacement character U+FFFD.
    QCOMPARE(VXFilterLoader::encryptDecrypt(QString(QChar(0x263A))), QString(QChar(0xFFFD)));
}

void TestEffectScript::loaderRegistersScripts()
{
    QTemporaryDir dir;
    const QString filters = dir.filePath(QStringLiteral("Filters"));
    QDir().mkpath(filters + QLatin1String("/a/b/c"));
    // The files are written scrambled because the loader restores them when it reads. The QVERIFY
    // inside leaves only the lambda, so a file that fails to open does not end the test at that
    // point.
    const auto write = [](const QString &path, const QString &text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(VXFilterLoader::encryptDecrypt(text).toUtf8());
    };
    write(filters + QLatin1String("/a/b/c/deep.js"), QStringLiteral("VX.filtername = 'Deep'; VX.priority = 4;"));
    // Its extension is in capitals, and the script is missing from the map below: the extension is
    // compared with regard to case. The folder named folder.js is left out as well.
    write(filters + QLatin1String("/upper.JS"), QStringLiteral("VX.filtername = 'Upper';"));
    write(filters + QLatin1String("/broken.js"), QStringLiteral("VX.filtername = 'Broken'; var = ;"));
    QDir().mkpath(filters + QLatin1String("/folder.js"));

    // Has to exist before the module does: the constructor already evaluates the scripts, and
    // broken.js opens a box while it runs.
    ModalBoxCloser boxes;
    VXFiltersAndEffectsModule module(nullptr, filters, dir.path(), dir.path(), dir.path(), nullptr);
    QCOMPARE(boxes.titles, QStringList{"QtScript"});
    const auto map = module.getFilterMap();
    QCOMPARE(QStringList(map.keys()), QStringList{"Deep"});
    QCOMPARE(map.value("Deep").fileName(), QStringLiteral("deep.js"));
    QCOMPARE(module.getFilterPriorityMap().value("Deep"), 4);
    // Still one box after both maps were read: with a valid filter present, neither of them adds a
    // warning.
    QCOMPARE(boxes.titles.size(), 1);
}

void TestEffectScript::emptyFilterFolderWarns()
{
    ModuleFixture f;
    QVERIFY(f.module().getFilterMap().isEmpty());
    QVERIFY(f.module().getFilterPriorityMap().isEmpty());
    // Two boxes, because each of the two map queries above warns on its own when it finds nothing.
    QCOMPARE(f.boxes.titles, (QStringList{"Filter Engine", "Filter Engine"}));
    QCOMPARE(f.boxes.texts.first(), QStringLiteral("No valid filters were found !"));
}

void TestEffectScript::moduleInterface()
{
    ModuleFixture f;
    VXFiltersAndEffectsModule &module = f.module();
    // The cast by name must give the address of the interface part, which need not be the address
    // of the module object. Returning the plain object pointer here would make calls through the
    // interface go wrong.
    QCOMPARE(module.qt_metacast("VXFilterModuleInterace"), static_cast<void *>(static_cast<VXFilterModuleInterace *>(&module)));
    QCOMPARE(qobject_cast<VXFilterModuleInterace *>(&module), static_cast<VXFilterModuleInterace *>(&module));
    QCOMPARE(module.qt_metacast("VXFiltersAndEffectsModule"), static_cast<void *>(&module));

    QSignalSpy colour(&module, &VXFiltersAndEffectsModule::selectColor);
    module.emitSelectColor();
    QCOMPARE(colour.size(), 1);
    QCOMPARE(colour.first(), (QList<QVariant>{QString(), QString()}));

    QCOMPARE(module.roi().decimation, 1);
    module.setROI({2, 1, 2, 3, 4});
    // Without a fourth argument the region set before stays in force, so the width is still 3. The
    // call below passes a region, and that one replaces it.
    module.setupImageIO({}, {}, {});
    QCOMPARE(module.roi().width, 3);
    module.setupImageIO({}, {}, {}, {1, 0, 0, 10, 20});
    QCOMPARE(module.roi().height, 20);

    QImage histogram(400, 50, QImage::Format_RGB32);
    module.setHistogramQImage(&histogram);
    QCOMPARE(f.panel().histogramImage()->width(), 100);
    QCOMPARE(module.getControlPoints(), QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(255, 255)}));
    // The module counts as busy although nothing runs, since no filter has been set up yet.
    QVERIFY(module.isBusy());
    QCOMPARE(module.feState(), int(VXFEStateNoFilter));
}

QTEST_MAIN(TestEffectScript)
#include "tst_effect_script.moc"
