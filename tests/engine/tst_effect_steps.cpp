/*
 * Runs scripts whose doFilter() applies effect steps, with FakeEffectPlugin in place of real image
 * processing. StepFixture sets up a script, starts it through executeFilter(), and the tests then
 * compare what the plug-in recorded with what the script asked for: which image records went in
 * and out, with which values, and how many buffers were made and returned. Further tests cover the
 * reuse of unchanged steps between runs, the state machine that guards a run, cancelling, and the
 * replay of filters applied earlier. Records are compared by address throughout, as the fake never
 * computes a picture.
 */
#include "FakeEffectPlugin.h"
#include "ModuleFixture.h"

#include "plugin/interface/VXFilterStatus.h"
#include "panel/VXFilterUI.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {
// doFilter() runs the given steps and leaves what they returned in "about".
QString runScript(const QString &steps, const QString &effectsUsed = QStringLiteral("[]"))
{
    // Both markers are filled by one arg() call, so text that comes in with the steps is not
    // searched for the second marker. The answers are joined with '|', which lets a test compare a
    // whole run as one text such as "1|2|0".
    return QStringLiteral(R"(
VX.filtername = 'Runner';
VX.effectsused = %2;
function setupFilter() {}
function doFilter() {
    var r = [];
    %1
    VX.about = r.join('|');
}
)")
        .arg(steps, effectsUsed);
}

// A module with the fake plug-in, one input of 400 by 300, two masks and one output. The records
// are members because the module is handed their addresses and uses them in later runs.
struct StepFixture : ModuleFixture {
    StepFixture() : ModuleFixture(QStringLiteral(FAKE_PLUGIN_DIR))
    {
        // The cast holds only because the plug-in folder given above contains the fake. A plug-in
        // that is not found gives null, which the checks on the pointer in this fixture allow for.
        plugin = static_cast<FakeEffectPlugin *>(module().getPluginForEffect(QStringLiteral("f4test")));
        if (plugin)
            plugin->reset();
        input.fullWidth = 400;
        input.fullHeight = 300;
        module().setupImageIO({&input}, {&mask1, &mask2}, {&output});
    }
    // This body runs before the ModuleFixture part is destroyed, so the module is still alive
    // while its plug-in is called.
    ~StepFixture()
    {
        // Final steps wrote into this output record, which the test owns.
        if (plugin)
            plugin->deAlloc(&output);
    }
    // A failed set-up gives -1, which keeps it apart from the status of the run itself. A mismatch
    // in a declaration does not count as failed here, since setup() still returns success.
    int run(const QString &steps, const QString &effectsUsed = QStringLiteral("[]"))
    {
        if (setup(runScript(steps, effectsUsed)) != VXStatusSuccess)
            return -1;
        return module().executeFilter();
    }
    // doFilter() assigns this text in its last line. A script that breaks off earlier therefore
    // leaves the text of the run before.
    QString results() { return effect().getAboutFilt(); }
    FakeEffectPlugin *plugin = nullptr;
    VXPImage input{};
    VXPImage mask1{};
    VXPImage mask2{};
    VXPImage output{};
};
} // namespace

// Effect steps run through a plug-in, the step caches, and the runs of the module.
class TestEffectSteps : public QObject {
    Q_OBJECT
private slots:
    void pluginIsFound();
    void loaderSkipsOtherFiles();
    void stepsAreNumberedAcrossEffects();
    void stepInputs_data();
    void stepInputs();
    void refusedStepIds_data();
    void refusedStepIds();
    void failedStepStopsTheScript();
    void stoppedRunAnswersNoMismatch_data();
    void stoppedRunAnswersNoMismatch();
    void unknownEffect();
    void parameterValues();
    void progressPortions_data();
    void progressPortions();
    void finalModeReleasesMasks_data();
    void finalModeReleasesMasks();
    void freeingAndReusingRecords();
    void nextRunReusesUnchangedSteps_data();
    void nextRunReusesUnchangedSteps();
    void buffersAreGivenBack();
    void imageQueries();
    void finalSetupMarksTheNewInput();
    void maskFileGoesOnce();
    void runsAndEvents();
    void runStateMachine_data();
    void runStateMachine();
    void cancelThroughProgress();
    void appliedFilterReplay();
};

void TestEffectSteps::pluginIsFound()
{
    StepFixture f;
    QVERIFY(f.plugin);
    // Effect names are found regardless of case.
    QCOMPARE(f.module().getPluginForEffect(QStringLiteral("F4TEST")), static_cast<VXEffectInterface *>(f.plugin));
    QVERIFY(!f.module().getPluginForEffect(QStringLiteral("f4nothing")));
}

void TestEffectSteps::loaderSkipsOtherFiles()
{
    // The folder gets a library with "PLUGIN" in capitals, a text file with "plugin" in its name
    // that is no library, and a library whose name lacks the word. The effect must be found, and
    // the others must not cause a message box.
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(FAKE_PLUGIN_DIR "/libFakeEffectPlugin.so"),
                        dir.filePath(QStringLiteral("libFakePLUGIN.so"))));
    QFile text(dir.filePath(QStringLiteral("readme-plugin.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    text.close();
    QVERIFY(QFile::copy(QStringLiteral(FAKE_PLUGIN_DIR "/libFakeEffectPlugin.so"),
                        dir.filePath(QStringLiteral("libFakeEffect.so"))));
    ModuleFixture f(dir.path());
    QVERIFY(f.module().getPluginForEffect(QStringLiteral("f4test")));
    QVERIFY(f.boxes.texts.isEmpty());

    // A missing plug-in folder is no error by itself. The set-up succeeds too, since it applies
    // nothing, and only the run finds out that the effect has no plug-in.
    ModuleFixture none(dir.filePath(QStringLiteral("missing")));
    QVERIFY(!none.module().getPluginForEffect(QStringLiteral("f4test")));
    QCOMPARE(none.setup(runScript(QStringLiteral("VX.prepareEffect('f4test'); r.push(VX.applyEffect());"))),
             int(VXStatusSuccess));
    QCOMPARE(none.module().executeFilter(), int(VXStatusPluginNotFound));
}

void TestEffectSteps::stepsAreNumberedAcrossEffects()
{
    StepFixture f;
    const QString steps = QStringLiteral("VX.prepareEffect('f4test'); r.push(VX.applyEffect());"
                                         "VX.prepareEffect('F4Other'); r.push(VX.applyEffect());"
                                         "VX.prepareEffect('f4test'); r.push(VX.applyFinalEffect());");
    QCOMPARE(f.run(steps), int(VXStatusSuccess));
    // applyEffect() answers the number of its step, and the count goes on when another effect is
    // prepared. The final step answers 0, because it writes into the module's own output and
    // cannot be picked by number.
    QCOMPARE(f.results(), QStringLiteral("1|2|0"));
    QCOMPARE(f.plugin->steps.size(), 3);
    QCOMPARE(f.plugin->steps.at(1).effect, QStringLiteral("f4other"));
    QCOMPARE(f.plugin->steps.at(2).outputs, QVector<VXPImage *>{&f.output});
    QCOMPARE(f.plugin->paths.first(), f.plugin->paths.last());

    // The next run numbers from 1 again.
    f.plugin->steps.clear();
    QCOMPARE(f.module().executeFilter(), int(VXStatusSuccess));
    QCOMPARE(f.results(), QStringLiteral("1|2|0"));
    // The script wrote 'F4Other', but the key is in lower case. 'f4test' was prepared twice and is
    // listed once.
    QCOMPARE(f.effect().plugins().keys(), (QStringList{"f4other", "f4test"}));
}

void TestEffectSteps::stepInputs_data()
{
    // Only the inputs and masks of the last applyEffect() are compared; the calls before it just
    // create the situation.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QList<int>>("lastInputs");
    QTest::addColumn<QList<int>>("lastMasks");
    // Image numbers: 0 the module's input, k the output of step k, -1 the module's masks.
    QTest::newRow("module inputs") << "VX.prepareEffect('f4test'); VX.applyEffect();" << QList<int>{0}
                                   << QList<int>{-1};
    QTest::newRow("output of step 1") << "VX.prepareEffect('f4test'); VX.applyEffect(); VX.useOutputOf(1);"
                                         "VX.applyEffect();"
                                      << QList<int>{1} << QList<int>{-1};
    // Step number 0 means the module's own inputs, so this call undoes the choice of step 1.
    QTest::newRow("back to the inputs") << "VX.prepareEffect('f4test'); VX.applyEffect(); VX.useOutputOf(1);"
                                           "VX.useOutputOf(0); VX.applyEffect();"
                                        << QList<int>{0} << QList<int>{-1};
    // The choice of step 1 is made for 'f4test' and must not carry over: preparing an effect
    // starts again from the module's inputs.
    QTest::newRow("prepare resets the input") << "VX.prepareEffect('f4test'); VX.applyEffect(); VX.useOutputOf(1);"
                                                 "VX.prepareEffect('f4other'); VX.applyEffect();"
                                              << QList<int>{0} << QList<int>{-1};
    QTest::newRow("use steps") << "VX.prepareEffect('f4test'); VX.applyEffect(); VX.applyEffect();"
                                  "VX.useSteps([0, 2]); VX.applyEffect();"
                               << QList<int>{0, 2} << QList<int>{-1};
    // Choosing a mask leaves the input alone: the step reads the module's input together with the
    // output of step 1 as its mask.
    QTest::newRow("mask from a step") << "VX.prepareEffect('f4test'); VX.applyEffect(); VX.useMaskOutputOf(1);"
                                         "VX.applyEffect();"
                                      << QList<int>{0} << QList<int>{1};
}

void TestEffectSteps::stepInputs()
{
    QFETCH(QString, steps);
    QFETCH(QList<int>, lastInputs);
    QFETCH(QList<int>, lastMasks);
    StepFixture f;
    QCOMPARE(f.run(steps), int(VXStatusSuccess));
    // Looking up step k at index k - 1 works because this is the first run of a new fixture, in
    // which each applyEffect() reaches the plug-in. In a later run, reused steps would be missing
    // from the list.
    const auto image = [&f](int number) -> QVector<VXPImage *> {
        if (number == 0)
            return {&f.input};
        if (number < 0)
            return {&f.mask1, &f.mask2};
        return {f.plugin->steps.at(number - 1).outputs.first()};
    };
    QVector<VXPImage *> inputs;
    for (int number : lastInputs)
        inputs += image(number);
    QVector<VXPImage *> masks;
    for (int number : lastMasks)
        masks += image(number);
    QCOMPARE(f.plugin->steps.last().inputs, inputs);
    QCOMPARE(f.plugin->steps.last().masks, masks);
}

void TestEffectSteps::refusedStepIds_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("lastLine");
    // One step has been applied, so 0 and 1 are valid numbers and 2 is the first that is not.
    QTest::newRow("beyond the steps applied") << "VX.prepareEffect('f4test'); VX.applyEffect(); VX.useOutputOf(1);"
                                                 "VX.useOutputOf(2);"
                                              << "2 not found !";
    QTest::newRow("before any step") << "VX.useOutputOf(1);" << "1 not found !";
    QTest::newRow("negative") << "VX.useOutputOf(-1);" << "-1 not found !";
    // One bad number refuses the whole list, even though 0 and 1 are valid, and the message does
    // not say which number was wrong.
    QTest::newRow("use steps beyond") << "VX.prepareEffect('f4test'); VX.applyEffect(); VX.useSteps([0, 1, 2]);"
                                      << "Invalid input steps not found !";
    QTest::newRow("unknown effect value") << "VX.prepareEffect('f4test'); VX.setValue('radius2', 3);"
                                          << "radius2 not found !";
    // Values are checked against the map of a prepared effect. Before the first prepareEffect()
    // there is none, so even a name that the plug-in knows is refused.
    QTest::newRow("value before prepare") << "VX.setValue('amount', 3);" << "amount not found !";
}

void TestEffectSteps::refusedStepIds()
{
    QFETCH(QString, steps);
    StepFixture f;
    QCOMPARE(f.run(steps), int(VXStatusMismatch));
    // The mismatch box opens first and a second box follows, so the refused number has to be
    // looked for in the first one.
    QCOMPARE(f.boxes.texts.size(), 2);
    QTEST(f.boxes.texts.first().section(QLatin1Char('\n'), -1), "lastLine");
}

void TestEffectSteps::failedStepStopsTheScript()
{
    StepFixture f;
    f.plugin->result = VXStatusEngineError;
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('f4test'); r.push(VX.applyEffect()); r.push(VX.applyEffect());"
                                  "r.push(VX.applyFinalEffect());")),
             int(VXStatusEngineError));
    // The script itself runs to its end, but after the failure its calls no longer reach the
    // plug-in. The failed step still answers its number 1, the next call answers 1 again without
    // counting on, and the final step answers 0.
    QCOMPARE(f.results(), QStringLiteral("1|1|0"));
    QCOMPARE(f.plugin->steps.size(), 1);
    QCOMPARE(f.boxes.texts, QStringList{"Error occurred in Image Proc function"});
    // A failed step keeps no output but its record is still given back.
    f.effect().clearCashedImages();
    // The fake makes a buffer only when its result is 1, so both counts are 0 here. A release
    // without a matching buffer would show as a difference.
    QCOMPARE(f.plugin->released, f.plugin->allocated);
}

void TestEffectSteps::stoppedRunAnswersNoMismatch_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("boxes");
    // A cancelled step is the user's wish and opens no box, while an engine error opens one.
    QTest::newRow("cancelled") << int(VXStatusNoResult) << QStringList();
    QTest::newRow("engine error") << int(VXStatusEngineError) << QStringList{"Error occurred in Image Proc function"};
}

void TestEffectSteps::stoppedRunAnswersNoMismatch()
{
    // The steps chosen after a step that stopped or failed are not the script's fault.
    QFETCH(int, result);
    StepFixture f;
    f.plugin->result = result;
    // The first step gave no output, so step 1 cannot be used by useSteps(). The run must still
    // end with the status of the plug-in and not with a mismatch.
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('f4test'); VX.applyEffect(); VX.useSteps([0, 1]); VX.applyEffect();")),
             result);
    QTEST(f.boxes.texts, "boxes");
}

void TestEffectSteps::unknownEffect()
{
    StepFixture f;
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('f4test'); VX.prepareEffect('f4missing'); r.push(VX.applyEffect());")),
             int(VXStatusPluginNotFound));
    // The heading names 'f4test', the effect prepared before, while the last line names the one
    // that could not be found.
    QCOMPARE(f.boxes.texts.first(), QStringLiteral("Filter Parameter Mismatch For Effect: f4test\n"
                                                   "In filter function:doFilter() Last call: prepareEffect\n"
                                                   "f4missing not found !"));
    QCOMPARE(f.boxes.texts.last(), QStringLiteral("Effect Plugin not found"));
    // After the failed prepareEffect(), applyEffect() must not fall back to 'f4test', which was
    // prepared successfully before it.
    QVERIFY(f.plugin->steps.isEmpty());
}

void TestEffectSteps::parameterValues()
{
    StepFixture f;
    // The plug-in keeps one map, so a value of an effect prepared earlier is accepted too.
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('f4other'); VX.prepareEffect('f4test');"
                                  "VX.setValue('amount', 5); VX.applyEffect();"
                                  "VX.prepareEffect('f4test'); VX.applyEffect();"
                                  "VX.setValue('radius', 7); VX.applyEffect();")),
             int(VXStatusSuccess));
    QCOMPARE(f.plugin->steps.at(0).params.value("amount"), 5.0f);
    // Preparing 'f4test' again asks the plug-in for its map, which puts 'amount' back to 1. The 5
    // set for the step before does not carry over.
    QCOMPARE(f.plugin->steps.at(1).params.value("amount"), 1.0f);
    QCOMPARE(f.plugin->steps.at(2).params.value("radius"), 7.0f);
}

void TestEffectSteps::progressPortions_data()
{
    QTest::addColumn<QString>("effectsUsed");
    QTest::addColumn<bool>("interactive");
    QTest::addColumn<QList<int>>("portions");
    // The full range of 100000 is divided by the number of effects listed, in whole numbers:
    // 100000 / 3 gives 33333. Each step adds one share, so the third ends at 99999 and not at
    // 100000.
    QTest::newRow("three effects") << "['a', 'b', 'c']" << false << QList<int>{33333, 66666, 99999};
    // The script applies three steps but lists two effects, so the third goes past the total: 3 *
    // 50000 = 150000. The portion is not capped.
    QTest::newRow("two effects") << "['a', 'b']" << false << QList<int>{50000, 100000, 150000};
    // With one effect listed the share is the whole range, and it does not grow from step to step.
    // An empty list behaves the same way.
    QTest::newRow("one effect") << "['a']" << true << QList<int>{100000, 100000, 100000};
    QTest::newRow("none") << "[]" << false << QList<int>{100000, 100000, 100000};
}

void TestEffectSteps::progressPortions()
{
    QFETCH(QString, effectsUsed);
    QFETCH(bool, interactive);
    QFETCH(QList<int>, portions);
    StepFixture f;
    f.module().setInteractiveMode(interactive);
    f.module().setROI({2, 10, 20, 30, 40});
    // The script sets 3 afterwards, and that later value must reach each of its steps.
    f.effect().setSpecialCase(5);
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('f4test'); VX.setSpecialCase(3); VX.applyEffect(); "
                                  "VX.applyEffect(); VX.applyEffect();"),
                   effectsUsed),
             int(VXStatusSuccess));
    for (int i = 0; i < portions.size(); ++i) {
        const FakeEffectPlugin::Step &step = f.plugin->steps.at(i);
        QCOMPARE(step.progress.portion, portions.at(i));
        QCOMPARE(step.progress.total, 100000);
        QCOMPARE(step.progress.reserved, 0);
        QCOMPARE(step.progress.context, static_cast<void *>(&f.module()));
        // An interactive run passes no callback, so the plug-in cannot report progress from it.
        // The context is set in either case.
        QCOMPARE(step.progress.callback == nullptr, interactive);
        QCOMPARE(step.roi.decimation, 2);
        QCOMPARE(step.roi.height, 40);
        QCOMPARE(step.specialCase, 3);
    }
}

void TestEffectSteps::finalModeReleasesMasks_data()
{
    QTest::addColumn<QString>("effect");
    QTest::addColumn<bool>("finalMode");
    QTest::addColumn<QList<int>>("freed");
    // The blend lets go of the masks with the numbers 0 and 2 in final mode. The adjustment
    // effect, whose name starts the same way, must not release any.
    QTest::newRow("selective burn") << "f4selburn" << true << QList<int>{0, 2};
    QTest::newRow("its adjustment") << "f4selburnadj" << true << QList<int>{};
    QTest::newRow("interactive") << "f4selburn" << false << QList<int>{};
    QTest::newRow("other effect") << "f4test" << true << QList<int>{};
}

void TestEffectSteps::finalModeReleasesMasks()
{
    QFETCH(QString, effect);
    QFETCH(bool, finalMode);
    StepFixture f;
    if (finalMode)
        f.module().setFinal();
    QSignalSpy freed(&f.module(), &VXFiltersAndEffectsModule::freeMask);
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('%1'); VX.applyEffect(); VX.applyFinalEffect();").arg(effect)),
             int(VXStatusSuccess));
    QList<int> ids;
    for (const QList<QVariant> &signal : qAsConst(freed))
        ids << signal.first().toInt();
    QTEST(ids, "freed");
    QCOMPARE(f.plugin->events.contains(VXQPluginFinalRun), finalMode);
    // The final run gave its step buffer back; the module's output stays the module's.
    QCOMPARE(f.plugin->allocated, 2);
    // Two buffers were made, one for the step and one for the module's output. Outside final mode
    // the step's buffer is kept for the next run, so nothing is released.
    QCOMPARE(f.plugin->released, finalMode ? 1 : 0);
}

void TestEffectSteps::freeingAndReusingRecords()
{
    StepFixture f;
    // Freeing 0 must have no effect, since that number stands for the module's own input. Only
    // step 1 loses its buffer, which gives one release against three buffers made.
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('f4test'); VX.applyEffect(); VX.applyEffect(); "
                                  "VX.freeOutputOf(0); VX.freeOutputOf(1); VX.applyFinalEffect();")),
             int(VXStatusSuccess));
    QCOMPARE(f.plugin->allocated, 3);
    QCOMPARE(f.plugin->released, 1);
    VXPImage *firstRecord = f.plugin->steps.at(0).outputs.first();
    QVERIFY(!firstRecord->planes[0]);
    // The next run numbers from 1 again and gets the same record for step 1.
    QCOMPARE(f.module().executeFilter(), int(VXStatusSuccess));
    // The first run made three calls, at the indexes 0 to 2, so index 3 is step 1 of the second
    // run.
    QCOMPARE(f.plugin->steps.at(3).outputs.first(), firstRecord);
    // Only the freed step needed a new buffer.
    QCOMPARE(f.plugin->allocated, 4);
    // Step 1 got a new buffer in the second run and the script freed it again. The buffers of step
    // 2 and of the output stayed, which is why the counts rise by one each.
    QCOMPARE(f.plugin->released, 2);
}

void TestEffectSteps::nextRunReusesUnchangedSteps_data()
{
    QTest::addColumn<QString>("between");
    // The five steps of the script in the order in which they are applied. A row that expects this
    // list means that nothing may be reused.
    const QStringList all{"f4test", "f4test", "f4selburn", "f4selburnadj", "f4test"};
    QTest::addColumn<QStringList>("rerun");
    // A painted mask may have changed: its blend and every step after it run again.
    QTest::newRow("nothing but the masks") << QString() << QStringList{"f4selburn", "f4selburnadj", "f4test"};
    QTest::newRow("a value update") << QStringLiteral("value") << all;
    QTest::newRow("input marked as changed") << QStringLiteral("mark") << all;
    QTest::newRow("another input record") << QStringLiteral("input") << all;
    // 'Lift' feeds the 'amount' of the first step, and each later step builds on that one, so the
    // whole chain has to run again.
    QTest::newRow("a value the script reads itself") << QStringLiteral("special") << all;
    QTest::newRow("final mode") << QStringLiteral("final") << all;
    // The plug-in's one value map still holds the later step's value when the earlier steps run.
    QTest::newRow("a later step's value") << QStringLiteral("later")
                                          << QStringList{"f4selburn", "f4selburnadj", "f4test"};
}

// The steps before the first blend through a painted mask keep their outputs
// for the next run, unless anything they were made from changed.
void TestEffectSteps::nextRunReusesUnchangedSteps()
{
    QFETCH(QString, between);
    QFETCH(QStringList, rerun);
    StepFixture f;
    // Step a works on the module's input and b on a; neither uses a painted mask in a blend. c
    // blends both, d adjusts c, and the final step works on d. So a and b are the ones that can be
    // kept, and c is where the rerun starts.
    const QString steps = QStringLiteral(
        "VX.prepareEffect('f4test'); VX.setValue('amount', VX.specialValue('Lift')); var a = VX.applyEffect();"
        "VX.prepareEffect('f4test'); VX.useOutputOf(a); var b = VX.applyEffect();"
        "VX.prepareEffect('f4selburn'); VX.useSteps([a, b]); var c = VX.applyEffect();"
        "VX.prepareEffect('f4selburnadj'); VX.useOutputOf(c); VX.setValue('radius', VX.specialValue('Late'));"
        "var d = VX.applyEffect();"
        "VX.prepareEffect('f4test'); VX.useOutputOf(d); VX.applyFinalEffect();");
    QCOMPARE(f.run(steps), int(VXStatusSuccess));
    // The plug-in's value map holds every effect's values from the first run on.
    QCOMPARE(f.module().executeFilter(), int(VXStatusSuccess));
    // Drops the calls of the two preparing runs, so the list read below holds only the run under
    // test.
    f.plugin->steps.clear();
    VXPImage other{};
    if (between == QLatin1String("value"))
        f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("x"), 1.0);
    else if (between == QLatin1String("mark"))
        f.module().setNeedUpdateFlag();
    else if (between == QLatin1String("input"))
        f.module().setupImageIO({&other}, {&f.mask1, &f.mask2}, {&f.output});
    else if (between == QLatin1String("special"))
        f.effect().storeSpecialValue(QStringLiteral("Lift"), 0.5f);
    else if (between == QLatin1String("final"))
        f.module().setFinal();
    else if (between == QLatin1String("later")) {
        // The change's own run, then the next one.
        f.effect().storeSpecialValue(QStringLiteral("Late"), 0.5f);
        // This run leaves 'radius' at 0.5 in the plug-in's map, as the adjustment was the last to
        // set it. The run after it starts with that leftover in place, and a and b must be reused
        // all the same.
        QCOMPARE(f.module().executeFilter(), int(VXStatusSuccess));
        f.plugin->steps.clear();
    }
    QCOMPARE(f.module().executeFilter(), int(VXStatusSuccess));
    QStringList ran;
    for (const FakeEffectPlugin::Step &step : qAsConst(f.plugin->steps))
        ran << step.effect;
    QCOMPARE(ran, rerun);
    // A reused step still hands its output on to the blend.
    const FakeEffectPlugin::Step &blend = f.plugin->steps.at(rerun.indexOf(QStringLiteral("f4selburn")));
    QCOMPARE(blend.inputs.size(), 2);
    QVERIFY(!blend.inputs.contains(nullptr));
}

void TestEffectSteps::buffersAreGivenBack()
{
    StepFixture f;
    QCOMPARE(f.run(QStringLiteral("VX.prepareEffect('f4test'); VX.applyEffect(); VX.applyEffect();")),
             int(VXStatusSuccess));
    QCOMPARE(f.plugin->allocated, 2);
    // A value update drops the cache.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("x"), 1.0);
    // The buffers come back during the update itself, before another run starts. The script has no
    // final step, so the module's output has no part in these counts.
    QCOMPARE(f.plugin->released, 2);
    QCOMPARE(f.module().executeFilter(), int(VXStatusSuccess));
    // A new set-up drops it too.
    QCOMPARE(f.setup(runScript(QString())), int(VXStatusSuccess));
    // The run after the update made two new buffers. The new set-up returns those as well, which
    // brings both counts to 4.
    QCOMPARE(f.plugin->released, f.plugin->allocated);
}

void TestEffectSteps::imageQueries()
{
    StepFixture f;
    QCOMPARE(f.effect().width(), 400);
    QCOMPARE(f.effect().height(), 300);
    QCOMPARE(f.effect().centerPtX(), 50);
    f.effect().setCenterPoint(100, 150);
    // Points are set in pixels and read as a percentage of the image: 100 of 400 is 25 across, and
    // 150 of 300 is 50 down. Before a point is set, the answer is the middle, 50.
    QCOMPARE(f.effect().centerPtX(), 25);
    QCOMPARE(f.effect().centerPtY(), 50);
    // With no point recorded yet, the places 0 and 1 answer 33, while numbers outside them, such
    // as 2 and -1, answer 50.
    QCOMPARE(f.effect().previousCenterPtX(0), 33);
    QCOMPARE(f.effect().previousCenterPtY(1), 33);
    QCOMPARE(f.effect().previousCenterPtX(2), 50);
    QCOMPARE(f.effect().previousCenterPtX(-1), 50);
    f.effect().recordCenterPoint(200, 30);
    // The recorded point lands in place 0 and is turned into percentages too: 200 of 400 is 50,
    // and 30 of 300 is 10.
    QCOMPARE(f.effect().previousCenterPtX(0), 50);
    QCOMPARE(f.effect().previousCenterPtY(0), 10);
    QVERIFY(f.effect().checkMask(1));
    // Mask numbers count from 0, so with two masks 2 is already past the end.
    QVERIFY(!f.effect().checkMask(2));
    QVERIFY(!f.effect().isFinal());

    f.module().setupImageIO({}, {nullptr}, {});
    // Without an input image both sizes answer 1 instead of 0, so a script can divide by them. The
    // centre answers 50 again, and a mask entry that is null counts as no mask.
    QCOMPARE(f.effect().width(), 1);
    QCOMPARE(f.effect().height(), 1);
    QCOMPARE(f.effect().centerPtX(), 50);
    QVERIFY(!f.effect().checkMask(0));
    f.module().setFinal();
    QVERIFY(f.effect().isFinal());
}

void TestEffectSteps::finalSetupMarksTheNewInput()
{
    StepFixture f;
    f.module().setFinal();
    VXPImage next{};
    // The record set up before may already be freed by its owner: only the
    // new first input is marked for the final run.
    VXPImage *previous = f.module().inputImages().first();
    // Cleared here so that the comparison below shows only what setupImageIO() does to the old
    // record.
    previous->flags = 0;
    f.module().setupImageIO({&next}, {}, {&next});
    QCOMPARE(previous->flags, 0u);
    QVERIFY(next.flags & VXP_FLAG_CHANGED);
}

void TestEffectSteps::maskFileGoesOnce()
{
    StepFixture f;
    QCOMPARE(f.run(QStringLiteral("VX.setMaskFilename('early.png'); VX.prepareEffect('f4test');"
                                  "VX.setMaskFilename('a.png'); VX.setMaskFilename('b.png');")),
             int(VXStatusSuccess));
    // A mask file needs a prepared effect, so 'early.png' goes nowhere. After prepareEffect() the
    // first name is passed on and the second is ignored; the plug-in gets it as a path inside a
    // Masks folder.
    QCOMPARE(f.plugin->maskFiles.size(), 1);
    QVERIFY(f.plugin->maskFiles.first().endsWith(QLatin1String("/Masks/a.png")));
}

void TestEffectSteps::runsAndEvents()
{
    StepFixture f;
    const QFileInfo script(f.writeScript(QStringLiteral("run.js"),
                                         runScript(QStringLiteral("VX.prepareEffect('f4test'); VX.applyEffect();"))));
    // Before a set-up, doFilter() refuses with a status of its own, while doFilterForThumb()
    // answers success. Neither of them applies a step.
    QCOMPARE(f.module().doFilter(script), int(VXStatusNotReady));
    QCOMPARE(f.module().doFilterForThumb(script), int(VXStatusSuccess));
    QVERIFY(f.plugin->steps.isEmpty());

    QCOMPARE(f.module().setupFilter(script), int(VXStatusSuccess));
    QCOMPARE(f.module().doFilter(script), int(VXStatusSuccess));
    QCOMPARE(f.plugin->events, QList<int>{VXQPluginFilterDone});
    // The output of the run became the next input.
    QCOMPARE(f.module().inputImages(), QVector<VXPImage *>{&f.output});

    f.module().setEnableDoFilter(false);
    // Clears the steps and the event of the run above, so the empty lists below prove that the
    // switched-off run did nothing, although it answers success.
    f.plugin->reset();
    QCOMPARE(f.module().doFilter(script), int(VXStatusSuccess));
    QVERIFY(f.plugin->steps.isEmpty());
    QVERIFY(f.plugin->events.isEmpty());
}

void TestEffectSteps::runStateMachine_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("next");
    // Rows are the current state and columns the event, both counted from 0 in the order of their
    // enumerations. For example, row 2, column 3 is a run requested while another is processing,
    // and it leads to cancelling. A finished set-up leads to the ready state except during
    // processing, which it leaves alone.
    const int next[4][5] = {
        {VXFEStateReady, VXFEStateNoFilter, VXFEStateNoFilter, VXFEStateNoFilter, VXFEStateNoFilter},
        {VXFEStateReady, VXFEStateProcessing, VXFEStateReady, VXFEStateReady, VXFEStateReady},
        {VXFEStateProcessing, VXFEStateProcessing, VXFEStateReady, VXFEStateCancelling, VXFEStateProcessing},
        {VXFEStateReady, VXFEStateCancelling, VXFEStateCancelling, VXFEStateCancelling, VXFEStateReady},
    };
    for (int state = VXFEStateNoFilter; state <= VXFEStateCancelling; ++state) {
        for (int event = VXFEEventSetUpDone; event <= VXFEEventCancelAcknowledged; ++event)
            QTest::addRow("state %d event %d", state, event) << state << event << next[state][event];
    }
}

// Every state is reached the way a run reaches it, then takes one event.
void TestEffectSteps::runStateMachine()
{
    QFETCH(int, state);
    QFETCH(int, event);
    StepFixture f;
    if (state != VXFEStateNoFilter)
        QCOMPARE(f.setup(runScript(QString())), int(VXStatusSuccess));
    // The comparison relies on the order of the states: cancelling comes after processing and can
    // only be reached through it, so both need the run to have started.
    if (state >= VXFEStateProcessing)
        f.module().updateFEState(VXFEEventRunStarted);
    if (state == VXFEStateCancelling)
        f.module().updateFEState(VXFEEventRunRequested);
    // Confirms the starting state, as otherwise a wrong path to it could look like a wrong
    // transition.
    QCOMPARE(f.module().feState(), state);
    f.module().updateFEState(event);
    QTEST(f.module().feState(), "next");
    // Numbers outside the events change nothing.
    f.module().updateFEState(-1);
    f.module().updateFEState(5);
    QTEST(f.module().feState(), "next");
}

void TestEffectSteps::cancelThroughProgress()
{
    StepFixture f;
    QCOMPARE(f.setup(runScript(QString())), int(VXStatusSuccess));
    QSignalSpy info(&f.module(), &VXFiltersAndEffectsModule::showUserInfo);
    QSignalSpy progress(&f.module(), &VXFiltersAndEffectsModule::updateProgressBar);
    // The progress function gets the module through its context pointer. An answer of 1 tells the
    // plug-in to go on, and the progress bar is informed along the way.
    QCOMPARE(feProgProc(10, 100, &f.module()), 1);
    QCOMPARE(progress.size(), 1);
    // Nothing is running yet, so there is nothing to cancel and the request leaves the state as it
    // is. In the same way, the acknowledgement below is ignored while no cancel is pending.
    f.module().updateFEState(VXFEEventRunRequested);
    QCOMPARE(f.module().feState(), int(VXFEStateReady));
    f.module().updateFEState(VXFEEventRunStarted);
    f.module().updateFEState(VXFEEventCancelAcknowledged);
    QCOMPARE(f.module().feState(), int(VXFEStateProcessing));
    f.module().updateFEState(VXFEEventRunRequested);
    QCOMPARE(f.module().feState(), int(VXFEStateCancelling));
    // An answer of 0 asks the plug-in to stop. This call is also where the user is told about the
    // cancelling, once.
    QCOMPARE(feProgProc(20, 100, &f.module()), 0);
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.first().first().toString(), QStringLiteral("Cancelling Current Processing!"));
    // A cancelled step answers 14; the panel acknowledges it silently.
    f.panel().handlePluginError(VXStatusNoResult);
    QCOMPARE(f.module().feState(), int(VXFEStateReady));
    QVERIFY(f.boxes.texts.isEmpty());
}

void TestEffectSteps::appliedFilterReplay()
{
    StepFixture f;
    const auto script = [&f](const QString &name) {
        return QFileInfo(f.writeScript(
            name + QLatin1String(".js"),
            QStringLiteral("VX.filtername = '%1'; function setupFilter() {} "
                           "function doFilter() { VX.prepareEffect('f4test'); VX.applyFinalEffect(); }")
                .arg(name)));
    };
    const QFileInfo a = script(QStringLiteral("A"));
    const QFileInfo b = script(QStringLiteral("B"));
    const QFileInfo c = script(QStringLiteral("C"));
    f.module().setupFilter(a);
    f.module().addFilter(a);
    // Adding the same script a second time must not make it run twice; the list below holds it
    // once.
    f.module().addFilter(a);
    f.module().setupFilter(b);
    // Takes no file: it adds the script that is set up at the moment, which is B.
    f.module().addToHistory();
    QCOMPARE(f.module().applied().files(), (QList<QFileInfo>{a, b}));
    f.module().setupFilter(c);
    QSignalSpy settings(&f.module(), &VXFiltersAndEffectsModule::loadLastUserSettings);
    // Running C replays the list first, so A and B run before it in the order in which they were
    // added. The settings of each filter are asked for by name, which gives three signals.
    QCOMPARE(f.module().doFilter(c), int(VXStatusSuccess));
    QCOMPARE(settings.size(), 3);
    QCOMPARE(settings.at(0).first().toString(), QStringLiteral("A"));
    QCOMPARE(settings.at(1).first().toString(), QStringLiteral("B"));
    QCOMPARE(settings.at(2).first().toString(), QStringLiteral("C"));
    QCOMPARE(f.plugin->steps.size(), 3);
    // A starts from the module's input. Its final step writes the module's output, which then
    // becomes the input for the filter after it.
    QCOMPARE(f.plugin->steps.at(0).inputs, QVector<VXPImage *>{&f.input});
    // B and C ran on what the filter before them wrote.
    QCOMPARE(f.plugin->steps.at(1).inputs, QVector<VXPImage *>{&f.output});
    QCOMPARE(f.plugin->steps.at(2).inputs, QVector<VXPImage *>{&f.output});
    // The replay has to set up A and B in between, so this shows that the module ends on the
    // filter that was asked for.
    QCOMPARE(f.module().filterInfo().name, QStringLiteral("C"));
}

QTEST_MAIN(TestEffectSteps)
#include "tst_effect_steps.moc"
