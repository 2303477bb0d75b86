/*
 * Drives VxMainWindow through its run modes with the real plug-in and the scripts of the build,
 * and checks the error code, the dialogs and the pixels that a run leaves behind. Host runs mostly
 * get their window from hostWindow(), which lends it the pixel planes held by the test object;
 * other tests build a window without planes and switch it to external editor mode by hand.
 * initTestCase() has to come first, because it sets the folders and fills the planes. Previews,
 * timers and message boxes need the event loop, so the tests poll with a time limit instead of
 * checking at once.
 */
#include "app/VXFirstTimeUI.h"
#include "app/VxStartup.h"
#include "app/VxWindowDelegate.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "panel/VxStyle.h"
#include "presets/VxPresets.h"
#include "window/VxEditorImage.h"
#include "window/VxMainWindow.h"

#include "ModalBoxCloser.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QMessageBox>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <vector>

// The window's run modes: refusal of a stand-alone start, the external
// editor, the host hand-back and the exchanged preset's reader.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void firstRunTipsShowAfterStart_data();
    void firstRunTipsShowAfterStart();
    void refusesStandAloneStartAfterOneSecond();
    void externalEditorIsNotRefused();
    void externalEditorOkWritesFileBack();
    void hostWindowStartsUnfinished();
    void hostWindowFillsItsPresetsAfterTheFirstPreview();
    void applyWorksOnACopyOfTheHostPlanes();
    void hostOkHandsBack();
    void hostCancel();
    void closingIsCancel();
    void preProcessingRefusedForBadPlanes();
    void openImageFailureAsksAndGivesUp();
    void readPreset_data();
    void readPreset();
    void progressBarFollowsRun();
    void requestsDuringARunWaitForIt();

private:
    // The pixel memory lent to host windows, one vector for each channel. The windows get raw
    // pointers into it, so the vectors must not be resized or emptied while such a window lives.
    std::vector<unsigned char> m_planes[3];
    std::unique_ptr<VxMainWindow> hostWindow(int width = 16, int height = 8, int rowBytes = 16);
};

void TestMainWindow::initTestCase()
{
    VxStartup::initResources();
    VxStartup::setIdentity(*qApp, new VxStyle);
    // The real plug-in and the product's scripts of the build.
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), QStringLiteral(FACETRA_BUILD_DIR "/Resources"));
    // 64 × 64 bytes cover the largest picture lent from here: 64 × 48 with rows of 64 bytes takes
    // 3072 of the 4096.
    for (auto &p : m_planes)
        p.assign(64 * 64, 100);
}

// Qt Test calls this before each test function and each data row, so the setting that
// firstRunTipsShowAfterStart() turns on cannot leak into the next one.
void TestMainWindow::init()
{
    // The tips would stand over the windows of the other tests.
    VXFirstTimeUI::setShowsAtStartup(false);
}

namespace {

// Searches the application's top-level widgets, since the caller holds no pointer to the tips. One
// that exists but is hidden is passed over, and null means that none is on screen.
VXFirstTimeUI *shownTips()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *tips = qobject_cast<VXFirstTimeUI *>(widget))
            if (tips->isVisible())
                return tips;
    return nullptr;
}

} // namespace

void TestMainWindow::firstRunTipsShowAfterStart_data()
{
    QTest::addColumn<bool>("host");
    QTest::newRow("host run") << true;
    QTest::newRow("editor run") << false;
}

// Runs once for a host window and once for an editor window, as both kinds of start have to bring
// up the tips without being asked.
void TestMainWindow::firstRunTipsShowAfterStart()
{
    QFETCH(bool, host);
    // init() has just switched the tips off, so this has to come before the window is built and
    // shown.
    VXFirstTimeUI::setShowsAtStartup(true);
    // Started before the window exists, so the time measured includes building and loading it. The
    // check for 1000 ms below is therefore a lower bound counted from here, not from the moment of
    // showing.
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<VxMainWindow> window;
    if (host) {
        window = hostWindow(64, 48, 64);
        window->show();
        QVERIFY(window->doPreProcessing(1));
    } else {
        window = std::make_unique<VxMainWindow>();
        window->EditorMode = VxMainWindow::ExternalEditorMode;
        // The field is set before the signal goes out, so a slot that is called directly already
        // reads the new mode.
        emit window->editorModeChanged(VxMainWindow::ExternalEditorMode);
        QVERIFY(window->openImage(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg")));
        window->show();
    }
    QTRY_VERIFY_WITH_TIMEOUT(shownTips(), 10000);
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    // A QPointer turns null when its object is destroyed. The wait after close() relies on this:
    // it passes once the tips are deleted, not when they are merely hidden.
    QPointer<VXFirstTimeUI> tips = shownTips();
    QVERIFY(tips->windowFlags() & Qt::FramelessWindowHint);

    // The user ticks "Don't show again at startup" and closes them.
    auto *dontShow = tips->findChild<QCheckBox *>(QStringLiteral("dontShow"));
    QVERIFY(dontShow);
    dontShow->click();
    tips->close();
    QTRY_VERIFY_WITH_TIMEOUT(!tips, 5000);
    QVERIFY(!VXFirstTimeUI::showsAtStartup());
    // The next start's turn to show them finds them switched off.
    window->showFirstTimeUI();
    QVERIFY(!shownTips());
}

// Builds a window for a host run over m_planes with 8-bit samples. The parameter record is a local
// that ends with this function, so the window must not hold on to its address. A test may pass a
// rowBytes that does not fit the width, as preProcessingRefusedForBadPlanes() does.
std::unique_ptr<VxMainWindow> TestMainWindow::hostWindow(int width, int height, int rowBytes)
{
    piParam params = piParamDefaults();
    // hostWindowStartsUnfinished() looks for this value in the window's current parameters to see
    // that the host's record has arrived.
    params.contrast = 1.25;
    return std::make_unique<VxMainWindow>(m_planes[0].data(), m_planes[1].data(), m_planes[2].data(), rowBytes,
                                          width, height, int(MyImageData::Sample8), &params, false);
}

void TestMainWindow::refusesStandAloneStartAfterOneSecond()
{
    ModalBoxCloser closer(QMessageBox::Ok); // starts its clock before the window's timer
    VxMainWindow window;
    // With neither host planes nor a mode set by the caller the mode is 0, the one that gets
    // refused.
    QCOMPARE(window.EditorMode, 0);
    QCOMPARE(window.errorCode, -1);
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    QCOMPARE(closer.titles, QStringList{QStringLiteral("Orvane Facetra 4")});
    QCOMPARE(closer.texts.first(), QStringLiteral("Orvane Facetra 4 is not a stand-alone application.\n"
                                                  "Please invoke it through Photoshop or Lightroom."));
    QCOMPARE(closer.icons.first(), QMessageBox::Critical);
    // The limit is 900 and not 1000 because an ordinary Qt timer may fire up to 5% early.
    QVERIFY2(closer.shownAfterMs.first() >= 900, qPrintable(QString::number(closer.shownAfterMs.first())));
    // A refused start stays at -1: it counts neither as finished nor as cancelled.
    QCOMPARE(window.errorCode, -1);
}

void TestMainWindow::externalEditorIsNotRefused()
{
    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    emit window.editorModeChanged(VxMainWindow::ExternalEditorMode);
    QVERIFY(window.openImage(QStringLiteral(FACETRA_TEST_DATA "/leuvenA.jpg")));
    QCOMPARE(window.imageData()->width(), 751);
    window.show();
    // Waits past the one second after which a stand-alone window is refused. A fixed wait is
    // needed here, because a polled check that nothing has happened would pass at once.
    QTest::qWait(1300);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(window.isVisible());
    QVERIFY(!window.acceptDrops());
}

void TestMainWindow::externalEditorOkWritesFileBack()
{
    QTemporaryDir dir;
    // The run overwrites its file, so it works on a copy in a temporary folder. PNG is lossless,
    // which means that the pixel difference found at the end cannot come from the encoding.
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QString error;
    VxEditorImage original;
    QVERIFY2(original.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), &error), qPrintable(error));
    QVERIFY2(original.save(path, &error), qPrintable(error));
    // Leaves out reading by others on purpose. A file newly created in place of this one would
    // often get that right by default, and the permission check below would then fail.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QDateTime written = QFileInfo(path).lastModified();
    // Keeps the two writes apart in time, so that the later modification time can be told from the
    // first.
    QTest::qWait(20);

    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    emit window.editorModeChanged(VxMainWindow::ExternalEditorMode);
    QVERIFY(window.openImage(path));
    window.show();
    QSignalSpy closed(&window, &VxMainWindow::windowClosed);
    window.okClicked();
    // Checked without waiting: the signal has to be out by the time okClicked() returns, although
    // the window itself stays for another second.
    QCOMPARE(closed.count(), 1);
    QVERIFY(QFileInfo(path).lastModified() > written);
    // The file keeps its permissions and now holds the processed picture.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther),
             QFile::ReadOwner | QFile::WriteOwner);
    VxEditorImage again;
    QVERIFY2(again.load(path, &error), qPrintable(error));
    QCOMPARE(again.width(), original.width());
    QVERIFY(std::memcmp(again.plane(0), original.plane(0), size_t(original.rowBytes()) * original.height()) != 0);
    // Closes a second after the file was written.
    QVERIFY(window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    // Hidden files are listed too, so a temporary or backup file left beside the picture fails the
    // test.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.png")});
}

void TestMainWindow::hostWindowStartsUnfinished()
{
    auto window = hostWindow();
    QCOMPARE(window->EditorMode, 1);
    // The code the host reads after the run: -1 while it is unfinished, 0 after OK, 1 after a
    // cancel, a close or refused planes.
    QCOMPARE(window->errorCode, -1);
    QCOMPARE(window->currentParams().contrast, 1.25);
    // The previews only read: the copy of the host's planes waits for APPLY.
    QCOMPARE(static_cast<void *>(window->imageData()->inputImage()->planes[2]),
             static_cast<void *>(m_planes[2].data()));
    // Host windows are never refused.
    window->show();
    // Longer than the second after which a stand-alone start is refused, so a message box would be
    // up by now.
    QTest::qWait(1200);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindow::hostWindowFillsItsPresetsAfterTheFirstPreview()
{
    // The host's user sees the first preview before the presets panel fills in; it still fills in.
    auto window = hostWindow(64, 48, 64);
    window->show();
    QVERIFY(window->doPreProcessing(1));
    QTRY_VERIFY_WITH_TIMEOUT(!window->presetsPanel()->collectionNames().isEmpty(), 30000);
}

void TestMainWindow::applyWorksOnACopyOfTheHostPlanes()
{
    // A ramp, so that the effect changes what APPLY writes.
    std::vector<unsigned char> planes[3];
    for (int k = 0; k < 3; ++k) {
        planes[k].resize(64 * 48);
        // The planes get steps of 3, 4 and 5, wrapped at 251, so neighbouring pixels differ. In
        // plane 0 pixel 83 holds 249 and pixel 84 holds 252 % 251 = 1.
        for (size_t i = 0; i < planes[k].size(); ++i)
            planes[k][i] = static_cast<unsigned char>((i * (k + 3)) % 251);
    }
    const std::vector<unsigned char> original = planes[0];
    piParam params = piParamDefaults();
    // The planes are declared before the window and so are destroyed after it, which keeps the
    // lent pointers valid to the end.
    VxMainWindow window(planes[0].data(), planes[1].data(), planes[2].data(), 64, 64, 48,
                        int(MyImageData::Sample8), &params, false);
    window.show();
    QVERIFY(window.doPreProcessing(1));
    window.doApplyEffect();
    // Read after APPLY, because until then this pointer is the host's own plane, as
    // hostWindowStartsUnfinished() shows. The checks that follow want a separate buffer, changed
    // pixels in it and unchanged ones at the host.
    const unsigned char *working = window.imageData()->inputImage()->planes[0];
    QVERIFY(working != planes[0].data());
    QVERIFY(std::memcmp(working, original.data(), original.size()) != 0);
    QVERIFY(planes[0] == original);
    window.cancelClicked();
    QCOMPARE(window.errorCode, 1);
    QVERIFY(planes[0] == original);
}

void TestMainWindow::hostOkHandsBack()
{
    auto window = hostWindow();
    // Pre-processing gets 0 here and 1 in the tests that show their window; this one goes to OK
    // without being shown.
    QVERIFY(window->doPreProcessing(0));
    QSignalSpy closed(window.get(), &VxMainWindow::windowClosed);
    window->okClicked();
    QCOMPARE(window->errorCode, 0);
    QCOMPARE(closed.count(), 1);
    // The signal's argument tells an accepted run from others, so a listener need not read
    // errorCode.
    QCOMPARE(closed.at(0).at(0).toBool(), true);
}

void TestMainWindow::hostCancel()
{
    auto window = hostWindow();
    window->show();
    QVERIFY(window->doPreProcessing(1));
    window->cancelClicked();
    QCOMPARE(window->errorCode, 1);
    QVERIFY(!window->isVisible());
}

void TestMainWindow::closingIsCancel()
{
    auto window = hostWindow();
    window->show();
    QVERIFY(window->doPreProcessing(1));
    window->close();
    QCOMPARE(window->errorCode, 1);
}

void TestMainWindow::preProcessingRefusedForBadPlanes()
{
    // A row of 16 samples of 8 bits takes 16 bytes and only 4 are declared. Pre-processing has to
    // turn this down before reading pixels, and it ends the run with the same code as a cancel.
    auto window = hostWindow(16, 8, 4); // rows shorter than the width
    window->show();
    QVERIFY(!window->doPreProcessing(1));
    QCOMPARE(window->errorCode, 1);
    QVERIFY(!window->isVisible());
}

void TestMainWindow::openImageFailureAsksAndGivesUp()
{
    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    // Has to exist before openImage(), which does not return until its question is answered. The
    // list compared below holds one icon, so No ends the asking after a single box.
    ModalBoxCloser closer(QMessageBox::No);
    QVERIFY(!window.openImage(QStringLiteral(FACETRA_TEST_DATA "/no-such-picture.jpg")));
    QCOMPARE(closer.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    QCOMPARE(closer.texts.first(), QStringLiteral("This image failed to load.\nThe file " FACETRA_TEST_DATA
                                                  "/no-such-picture.jpg does not exist\n"
                                                  "Do you want to try another image?"));
    QVERIFY(!window.imageData());
}

void TestMainWindow::readPreset_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("expected"); // group:name=value;... in map order

    // Shared by several rows, so that they differ in the enclosing element alone. Where the preset
    // is accepted, underscores in attribute names come back as spaces: Facetra_Size is stored as
    // "Facetra Size".
    const QString params2 = QStringLiteral(
        "<Parameters PARAM_GROUP=\"2Facetra\" Facetra_Size=\"250\" Use_Facetra=\"1000\"/>"
        "<Parameters PARAM_GROUP=\"3Adjust\" Contrast=\"1100\"/>");
    QTest::newRow("version 4 with two groups")
        << QStringLiteral("<OrvaneFacetra4 Version=\"4.1.0\" FILTER=\"f4\"><Preset>") + params2
               + QStringLiteral("</Preset></OrvaneFacetra4>")
        << QStringLiteral("2Facetra:Facetra Size=250;2Facetra:Use Facetra=1000;3Adjust:Contrast=1100;");
    // A repeated group replaces the earlier one whole and is not merged with it: Contrast=1100 is
    // gone and Brightness=5 remains.
    QTest::newRow("later group replaces earlier")
        << QStringLiteral("<OrvaneFacetra4 Version=\"4.1.0\"><Preset>"
                          "<Parameters PARAM_GROUP=\"3Adjust\" Contrast=\"1100\"/>"
                          "<Parameters PARAM_GROUP=\"3Adjust\" Brightness=\"5\"/>"
                          "</Preset></OrvaneFacetra4>")
        << QStringLiteral("3Adjust:Brightness=5;");
    // The element is recognised by how its name starts, so the X in place of the 4 does no harm,
    // while the next row shows that the same letters further on in the name do not count. Version
    // 2 is high enough to be read.
    QTest::newRow("prefix with more letters")
        << QStringLiteral("<OrvaneFacetraX Version=\"2\"><P>") + params2 + QStringLiteral("</P></OrvaneFacetraX>")
        << QStringLiteral("2Facetra:Facetra Size=250;2Facetra:Use Facetra=1000;3Adjust:Contrast=1100;");
    QTest::newRow("prefix later in the name")
        << QStringLiteral("<MyOrvaneFacetra Version=\"4\"><P>") + params2 + QStringLiteral("</P></MyOrvaneFacetra>")
        << QString();
    // 1.0 is refused and the 2 above is accepted, so the limit lies between them. The rows with
    // 0.5 and with no version at all are refused as well and leave the map empty.
    QTest::newRow("version 1")
        << QStringLiteral("<OrvaneFacetra4 Version=\"1.0\"><P>") + params2 + QStringLiteral("</P></OrvaneFacetra4>")
        << QString();
    QTest::newRow("version 0.5")
        << QStringLiteral("<OrvaneFacetra4 Version=\"0.5\"><P>") + params2 + QStringLiteral("</P></OrvaneFacetra4>")
        << QString();
    QTest::newRow("no version")
        << QStringLiteral("<OrvaneFacetra4><P>") + params2 + QStringLiteral("</P></OrvaneFacetra4>") << QString();
    QTest::newRow("parameters before the plug-in element are skipped")
        << QStringLiteral("<Root><Parameters PARAM_GROUP=\"1Facetra Mode\" Mode=\"0\"/>"
                          "<OrvaneFacetra4 Version=\"4\"><P><Parameters PARAM_GROUP=\"3Adjust\" Contrast=\"9\"/>"
                          "</P></OrvaneFacetra4></Root>")
        << QStringLiteral("3Adjust:Contrast=9;");
    // The text breaks off inside the second element. The first one was complete by then, so its
    // values stay.
    QTest::newRow("not well-formed keeps what was read")
        << QStringLiteral("<OrvaneFacetra4 Version=\"4\"><P><Parameters PARAM_GROUP=\"3Adjust\" Contrast=\"9\"/>"
                          "<Parameters PARAM_GROUP=")
        << QStringLiteral("3Adjust:Contrast=9;");
}

void TestMainWindow::readPreset()
{
    QFETCH(QString, xml);
    QFETCH(QString, expected);
    auto window = hostWindow();
    // Kept as the baseline from which the expected record is built, since the window's own
    // parameters change below.
    const piParam before = window->currentParams();
    window->readPreset(xml);
    QString flat;
    const auto &map = window->exchangedPreset();
    // Flattens the nested map into one string, so that a single comparison covers groups, names,
    // values and their order.
    for (auto group = map.cbegin(); group != map.cend(); ++group)
        for (auto p = group->cbegin(); p != group->cend(); ++p)
            flat += group.key() + QLatin1Char(':') + p.key() + QLatin1Char('=') + p.value() + QLatin1Char(';');
    QCOMPARE(flat, expected);
    // Applies the exchanged preset to the window's parameters, so it has to follow readPreset()
    // and come before the records are compared.
    window->setDefaultParams();
    QVERIFY(window->isNoWindow());
    // The product profile maps the preset into the record; unnamed fields keep the host's values.
    piParam record = before;
    VxWindowDelegate::Inst()->setParamsFromPreset(map, &record);
    // Compares the whole record, so a field that the preset does not name but that changed anyway
    // fails too.
    QCOMPARE(std::memcmp(&record, &window->currentParams(), sizeof record), 0);
    // Holds for the rows whose preset carries a size. The preset text counts in thousandths, so
    // 250 becomes 250 / 1000 = 0.25.
    if (record.facetraSize != before.facetraSize)
        QCOMPARE(window->currentParams().facetraSize, 0.25);
}

void TestMainWindow::progressBarFollowsRun()
{
    auto window = hostWindow();
    window->show();
    QVERIFY(window->doPreProcessing(1));
    auto *bar = window->findChild<QProgressBar *>();
    QVERIFY(bar);
    window->doProgressProc(10, 100);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 10);
    // Reaching the total ends the display: the bar hides by itself, with no further call.
    window->doProgressProc(100, 100);
    QVERIFY(!bar->isVisible());
}

QTEST_MAIN(TestMainWindow)
void TestMainWindow::requestsDuringARunWaitForIt()
{
    // A photograph big enough for a run that reports progress (and so lets
    // events through) several times.
    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    emit window.editorModeChanged(VxMainWindow::ExternalEditorMode);
    QVERIFY(window.openImage(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Lets the runs started by opening and showing the picture end first; the extra half second
    // leaves room for delayed ones. Otherwise the call below might meet a run that is already
    // under way.
    QTRY_VERIFY_WITH_TIMEOUT(!window.module()->isRunning(), 20000);
    QTest::qWait(500);

    // asked counts the timer calls that met a run under way, heldBack those answered with
    // VXStatusNotReady, and runsAfter the runs that finished once the first request had been made.
    int asked = 0;
    int heldBack = 0;
    int runsAfter = 0;
    // Every event that reaches the window while the run is under way asks for
    // what a user or a timer would: another run, a new view size, another effect.
    QTimer during;
    // An interval of 0 fires whenever events are processed, so it gets in each time the run lets
    // events through.
    during.setInterval(0);
    connect(&during, &QTimer::timeout, &window, [&] {
        // Outside a run callDoFilter() would start one from here instead of being held back, and
        // the two counts would no longer match.
        if (!window.module()->isRunning())
            return;
        ++asked;
        if (window.callDoFilter() == VXStatusNotReady)
            ++heldBack;
        // A new size on each call makes it a real change of the view, which wants a new preview as
        // well.
        window.resize(window.size() + QSize(8, 6));
    });
    connect(window.module(), &VXFiltersAndEffectsModule::runFinished, &window, [&] {
        if (asked > 0)
            ++runsAfter;
    });
    during.start();
    // The run takes place inside this call, so asked and heldBack are final when it returns. The
    // timer can fire meanwhile only because the run itself processes events.
    window.callDoFilter();
    during.stop();
    QVERIFY2(asked > 0, "the run let no events through");
    QCOMPARE(heldBack, asked);
    // The held-back requests run once the run is over (one run for all of them).
    QTRY_VERIFY_WITH_TIMEOUT(runsAfter >= 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!window.module()->isRunning(), 20000);
    QVERIFY(window.imageData()->isValid());
}

#include "tst_mainwindow.moc"
