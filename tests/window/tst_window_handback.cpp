/*
 * Drives the main window over three colour planes in memory and judges it by what those planes
 * hold afterwards. A test points the window class at a folder of scripts, loads a photograph,
 * usually keeps a copy of the planes for comparison, and builds the window on the planes' own
 * memory. doPreProcessing then makes the first picture, which must leave the planes alone, and
 * okClicked or cancelClicked gives the answer. The outcome is read from errorCode, 0 for a result,
 * 1 for a cancel and -1 for a failure, and from the mean difference to the copy.
 */
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxTrace.h"
#include "handover/piParam.h"
#include "image/MyImageData.h"
#include "presets/PresetItem.h"
#include "window/VxMainWindow.h"
#include "window/VxWindowTools.h"

#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

// The host hand-back of the main window with the real module, plug-in and
// engine: the run without a window, the window shown, OK, Cancel, failures
// and the parameter record that goes back.
class TestWindowHandBack : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // Qt Test pairs a slot with the _data slot of the same name and runs it once for each row
    // added there.
    void noWindowRunWritesPlanes_data();
    void noWindowRunWritesPlanes();
    void productEffectRecordRoundTrip();
    void failingScriptLeavesPlanesWithoutBlocking_data();
    void failingScriptLeavesPlanesWithoutBlocking();
    void shownWindowPreviewsThenApplies();
    void shownWindowFailureIsReported();
    void cancelLeavesPlanes();
    void undoAfterApplyNeverAppliesTwice();
    void priorityChoosesTheFirstEffect();

private:
    // The window gets pointers into the planes and writes its result through them, so the planes
    // must outlive it; the tests declare them first for that reason.
    std::unique_ptr<VxMainWindow> hostWindow(HostPlanes &planes, const piParam &params, bool noWindow);
    // Shown over the planes with the default record, its first preview made; null when refused.
    std::unique_ptr<VxMainWindow> shownWindow(HostPlanes &planes);
};

// Runs before each test function and before each data row, so a trace entry found by a test was
// made in its own run.
void TestWindowHandBack::init()
{
    gVxTrace_p = new VxTrace;
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

// The windows are locals of the test functions and are gone by now, so the trace they may write to
// can be deleted.
void TestWindowHandBack::cleanup()
{
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
    // The folders are set on the class and not on one window, so they are replaced here before the
    // next test makes its window.
    VxMainWindow::setFolders(QString(), QString());
}

std::unique_ptr<VxMainWindow> TestWindowHandBack::hostWindow(HostPlanes &planes, const piParam &params,
                                                             bool noWindow)
{
    return std::make_unique<VxMainWindow>(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes,
                                          planes.width, planes.height, planes.sampleMode, &params, noWindow);
}

// QVERIFY returns without a value and can't be used in a function with a result, so a refusal
// travels back as null and each caller checks the pointer. The window is destroyed on that path.
std::unique_ptr<VxMainWindow> TestWindowHandBack::shownWindow(HostPlanes &planes)
{
    auto window = hostWindow(planes, piParamDefaults(), false);
    window->show();
    // A shown window is prepared with 1, the runs without a window with 0.
    if (!window->doPreProcessing(1))
        return nullptr;
    return window;
}

void TestWindowHandBack::noWindowRunWritesPlanes_data()
{
    QTest::addColumn<bool>("sixteen");
    QTest::newRow("8 bits") << false;
    QTest::newRow("16 bits") << true;
}

void TestWindowHandBack::noWindowRunWritesPlanes()
{
    QFETCH(bool, sixteen);
    ScriptFolder folder;
    folder.addScript(QStringLiteral("two.js"), twoStepScript());
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), sixteen));
    // Copied before the window exists, so that it holds the untouched photograph.
    const HostPlanes original = planes;

    auto window = hostWindow(planes, piParamDefaults(), true);
    QVERIFY(window->doPreProcessing(0));
    QCOMPARE(window->currentEffectName(), QStringLiteral("Two Steps"));
    // QCOMPARE takes doubles relative to their size, so against 0.0 nothing but an exact zero
    // passes.
    QCOMPARE(planes.meanDifference(original), 0.0); // the preview pass leaves the planes
    // The spy has to listen before OK, because the signal has already been sent when okClicked
    // returns.
    QSignalSpy closed(window.get(), &VxMainWindow::windowClosed);
    window->okClicked();
    QCOMPARE(window->errorCode, 0);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window->isVisible());
    QVERIFY2(planes.meanDifference(original) > 10.0, qPrintable(QString::number(planes.meanDifference(original))));
    // The script's picture has equal first and third planes. Comparing them on a grid of every
    // 13th column and 11th row shows that its result arrived across the whole picture, not just
    // that something changed.
    for (int y = 0; y < planes.height; y += 11)
        for (int x = 0; x < planes.width; x += 13)
            QCOMPARE(planes.sample(0, x, y), planes.sample(2, x, y));
}

// Four fields are moved away from their defaults, and the record is read back after OK. The same
// record then goes through a shown window, whose planes must match those of the run without one
// exactly.
void TestWindowHandBack::productEffectRecordRoundTrip()
{
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    const HostPlanes original = planes;
    piParam params = piParamDefaults();
    params.brightness = 0.25;
    params.useVignette = 1;
    params.edgeType = 4;
    piParamSetText(params.color2, "RGB(10, 20, 30)");

    auto window = hostWindow(planes, params, true);
    // Nothing is shown: no display images are made for it.
    QVERIFY(!window->getViewImagePtr());
    QVERIFY(!window->imageData()->fullImage());
    QVERIFY(window->doPreProcessing(0));
    QCOMPARE(window->currentEffectName(), QStringLiteral("Facetra"));
    window->okClicked();
    QCOMPARE(window->errorCode, 0);
    QVERIFY2(planes.meanDifference(original) > 10.0, qPrintable(QString::number(planes.meanDifference(original))));

    // The same picture as OK in the shown window with the same record.
    HostPlanes shownPlanes = original;
    // Starts from the untouched copy, since the first window has already written its result into
    // the other planes.
    auto shown = hostWindow(shownPlanes, params, false);
    shown->show();
    QVERIFY(shown->doPreProcessing(1));
    shown->okClicked();
    QCOMPARE(shown->errorCode, 0);
    // No tolerance here: both ways of running must give the same samples.
    QCOMPARE(shownPlanes.meanDifference(planes), 0.0);

    // Fields changed above are compared with their literal values, the others with the record that
    // went in, so a field that falls back to its default is noticed as well as one that is lost.
    const piParam &back = window->currentParams();
    QCOMPARE(back.brightness, 0.25);
    QCOMPARE(back.useVignette, 1);
    QCOMPARE(back.edgeType, 4);
    QCOMPARE(back.mode, params.mode);
    QCOMPARE(back.useFacetra, params.useFacetra);
    // The text fields are character arrays; as QString they are compared by their text up to the
    // terminator.
    QCOMPARE(QString::fromLatin1(back.color2), QStringLiteral("RGB(10, 20, 30)"));
    QCOMPARE(QString::fromLatin1(back.center), QString::fromLatin1(params.center));
    // This field may come back with a tiny rounding difference, so it is held to 1e-6 and not to
    // equality.
    QVERIFY(std::abs(back.vignetteSize - params.vignetteSize) < 1e-6);
    // The record is rebuilt from zero: padding stays zero.
    QCOMPARE(back.padding0, 0);
    QCOMPARE(back.padding3, 0);
}

void TestWindowHandBack::failingScriptLeavesPlanesWithoutBlocking_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("effect no plug-in serves") << QStringLiteral("VX.prepareEffect('f4nothing'); VX.applyFinalEffect();");
    QTest::newRow("script error") << QStringLiteral("throw 'broken';");
    // The run succeeds but leaves no result: nothing may reach the planes.
    QTest::newRow("no final step") << QStringLiteral("VX.prepareEffect('f4adjust'); VX.applyEffect();");
}

// Preparation succeeds for each of these scripts, and the failure shows at OK: errorCode -1,
// untouched planes, an entry in the trace and no box that waits for a user.
void TestWindowHandBack::failingScriptLeavesPlanesWithoutBlocking()
{
    QFETCH(QString, body);
    ScriptFolder folder;
    folder.addScript(QStringLiteral("broken.js"), failingScript(body));
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    const HostPlanes original = planes;
    // Only a stand-by: the window must close its own boxes in this run.
    std::unique_ptr<ModalBoxCloser> standBy;
    // Goes before the stand-by does, and takes the pending timer with it.
    QObject standByTimer;
    // A modal box runs an event loop of its own, in which this timer still fires. A box left open
    // would be rejected after 5 seconds and its text would fail the check below, where the test
    // would otherwise hang. A run that ends sooner leaves standBy null.
    QTimer::singleShot(5000, &standByTimer,
                       [&standBy] { standBy = std::make_unique<ModalBoxCloser>(ModalBoxCloser::Reject); });

    auto window = hostWindow(planes, piParamDefaults(), true);
    QVERIFY(window->doPreProcessing(0));
    window->okClicked();
    QCOMPARE(window->errorCode, -1);
    QCOMPARE(planes.meanDifference(original), 0.0);
    QVERIFY(!standBy || standBy->texts.isEmpty());
    // With no box to read, the trace is where the error has to appear, also for the script that
    // runs through without a final step.
    QVERIFY(gVxTrace_p->contents().contains("2008"));
}

void TestWindowHandBack::shownWindowPreviewsThenApplies()
{
    ScriptFolder folder;
    folder.addScript(QStringLiteral("two.js"), twoStepScript());
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), true));
    const HostPlanes original = planes;

    auto window = shownWindow(planes);
    QVERIFY(window);
    QVERIFY(window->isReady());
    QCOMPARE(window->viewMode(), int(VxMainWindow::ProcessedView));
    const QImage *preview = window->imageData()->processedImage();
    QVERIFY(preview);
    // The view image is addressed with the planes' own coordinates. Equal red and blue at the
    // centre mark the script's result, so the preview shows the effect while the planes are still
    // unchanged.
    const QRgb centre = window->getViewImagePtr()->pixel(planes.width / 2, planes.height / 2);
    QCOMPARE(qRed(centre), qBlue(centre));
    QCOMPARE(planes.meanDifference(original), 0.0);

    window->okClicked();
    QCOMPARE(window->errorCode, 0);
    QVERIFY(!window->isVisible());
    QVERIFY(planes.meanDifference(original) > 10.0);
}

// The failing effect does not stop the window from opening; its error has to be reported in a box
// when OK runs it again, and the window must still close.
void TestWindowHandBack::shownWindowFailureIsReported()
{
    ScriptFolder folder;
    folder.addScript(QStringLiteral("broken.js"), failingScript(QStringLiteral("VX.prepareEffect('f4nothing');"
                                                                              "VX.applyFinalEffect();")));
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    const HostPlanes original = planes;
    // Made before the window, because a box opened during the first preview would block the test
    // as well.
    ModalBoxCloser boxes(ModalBoxCloser::Reject);
    auto window = shownWindow(planes);
    QVERIFY(window);
    // Drops what the preview reported. Without this, a box from the preview could satisfy the
    // check even if OK failed silently.
    boxes.texts.clear();
    window->okClicked();
    QCOMPARE(window->errorCode, -1);
    QVERIFY(!window->isVisible());
    QCOMPARE(planes.meanDifference(original), 0.0);
    QVERIFY2(boxes.texts.join(QLatin1Char('|')).contains(QStringLiteral("2008")), qPrintable(boxes.texts.join('|')));
}

void TestWindowHandBack::cancelLeavesPlanes()
{
    ScriptFolder folder;
    folder.addScript(QStringLiteral("two.js"), twoStepScript());
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    const HostPlanes original = planes;
    auto window = shownWindow(planes);
    QVERIFY(window);
    window->cancelClicked();
    // A cancel has its own code, 1, which keeps it apart from the -1 of a failed run.
    QCOMPARE(window->errorCode, 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(planes.meanDifference(original), 0.0);
}

// APPLY makes its result the window's new input. Undoing to settings from before it would run the
// effect over a picture that already has it, so the undo steps must end at APPLY.
void TestWindowHandBack::undoAfterApplyNeverAppliesTwice()
{
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    const HostPlanes original = planes;
    auto window = shownWindow(planes);
    QVERIFY(window);
    // A change the user can undo: a snapshot with other settings.
    PresetItem snapshot;
    snapshot.m_params = piParamDefaults();
    snapshot.m_params.brightness = 0.25;
    snapshot.m_params.useEdges = 0;
    window->applySnapshot(&snapshot);
    QToolButton *undo = nullptr;
    // The button is found by its shortcut, so the test depends neither on its name nor on its
    // place in the window.
    for (QToolButton *button : window->findChildren<QToolButton *>())
        if (button->shortcut() == QKeySequence(QStringLiteral("Ctrl+Z")))
            undo = button;
    // Undo must be available at this point, or finding it disabled after APPLY would prove
    // nothing.
    QVERIFY(undo && undo->isEnabled());

    window->doApplyEffect();
    // The picture as APPLY left it, in the window's copy of the planes.
    HostPlanes applied = planes;
    // The planes themselves stay as loaded until OK, so the applied picture is taken from the
    // window's input image, which is read here with the planes' row length and height.
    for (int k = 0; k < 3; ++k)
        std::memcpy(applied.plane(k), window->imageData()->inputImage()->planes[k],
                    size_t(planes.rowBytes) * planes.height);
    QVERIFY2(applied.meanDifference(original) > 10.0, qPrintable(QString::number(applied.meanDifference(original))));
    // Nothing before APPLY can be undone over its result, whichever way undo is asked for.
    QVERIFY(!undo->isEnabled());
    // A click on a disabled button does nothing in Qt, so the tools are also asked directly.
    undo->click();
    window->tools()->undo();
    // Keeps the event loop going for up to 10 seconds, so that a run wrongly started by undo would
    // finish and show in the result.
    QTRY_VERIFY_WITH_TIMEOUT(!window->imageData()->isBusy(), 10000);

    window->okClicked();
    QCOMPARE(window->errorCode, 0);
    // The host gets the picture with the effect applied once.
    QVERIFY2(planes.meanDifference(applied) < 1.0, qPrintable(QString::number(planes.meanDifference(applied))));
}

// The file name and the order of adding both favour Alpha, which has priority 1. Beta has 0 and
// must be chosen, so the lower number goes first.
void TestWindowHandBack::priorityChoosesTheFirstEffect()
{
    ScriptFolder folder;
    folder.addScript(QStringLiteral("a.js"), twoStepScript(QStringLiteral("Alpha"), 1));
    folder.addScript(QStringLiteral("b.js"), twoStepScript(QStringLiteral("Beta"), 0));
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    auto window = hostWindow(planes, piParamDefaults(), true);
    QVERIFY(window->doPreProcessing(0));
    QCOMPARE(window->currentEffectName(), QStringLiteral("Beta"));
}

QTEST_MAIN(TestWindowHandBack)
#include "tst_window_handback.moc"
