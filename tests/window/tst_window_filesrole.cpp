// The window's files on their own: taking over a read picture, the recent
// files, and the unsaved-changes questions that need no answer.
#include "window/VxEditorImage.h"
#include "window/VxFilesHost.h"
#include "window/VxRunHost.h"
#include "window/VxWindowFiles.h"
#include "window/VxWindowRuns.h"
#include "window/VxWindowWidgets.h"

#include <QSettings>
#include <QWidget>
#include <QtTest>

namespace {

// Records the order in which the files hand a read picture to the window.
class RecordingFilesHost : public VxFilesHost, public VxRunHost {
public:
    int editorMode() const override { return mode; }
    MyImageData *filesDocument() const override { return nullptr; }
    bool effectReady() const override { return false; }
    int procWholeImage(bool) override { return -6; }
    void dropDocument() override { steps << QStringLiteral("drop"); }
    void takeLoadedImage() override { steps << QStringLiteral("take"); }
    bool runUnderWay() const override { return false; }
    VXFiltersAndEffectsModule *runModule() const override { return nullptr; }
    bool progressMayPump() const override { return false; }
    void showUserInfo(QString) override {}

    int mode = StandAloneMode;
    QStringList steps;
};

struct FilesRig {
    FilesRig()
        : runs(&host, ui)
        , files(&window, &host, runs, ui)
    {
    }

    QWidget window;
    RecordingFilesHost host;
    VxWindowWidgets ui;
    VxWindowRuns runs;
    VxWindowFiles files;
};

} // namespace

class TestWindowFilesRole : public QObject {
    Q_OBJECT
private slots:
    // Each case starts without remembered files.
    void init() { QSettings().clear(); }
    void openingTakesOverThePicture_data();
    void openingTakesOverThePicture();
    void noQuestionWithoutChanges_data();
    void noQuestionWithoutChanges();
};

void TestWindowFilesRole::openingTakesOverThePicture_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("remembered");
    // Only the window whose job is opening files keeps a list of them.
    QTest::newRow("stand-alone") << int(VxFilesHost::StandAloneMode) << true;
    QTest::newRow("external editor") << int(VxFilesHost::ExternalEditorMode) << false;
}

void TestWindowFilesRole::openingTakesOverThePicture()
{
    QFETCH(int, mode);
    QFETCH(bool, remembered);
    FilesRig rig;
    rig.host.mode = mode;
    const QString path = QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg");
    rig.files.setUnsavedChanges();
    QVERIFY(rig.files.openImage(path));
    // The old document goes before the old planes; the window then takes the new ones.
    QCOMPARE(rig.host.steps, (QStringList{"drop", "take"}));
    QVERIFY(rig.files.editorImage());
    QVERIFY(rig.files.editorImage()->width() > 0);
    QCOMPARE(rig.files.currentFile(), path);
    // A new picture is no change of the user's.
    QVERIFY(!rig.files.hasUnsavedChanges());
    QCOMPARE(rig.files.recentFiles().contains(path), remembered);
}

void TestWindowFilesRole::noQuestionWithoutChanges_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("changed");
    QTest::newRow("stand-alone, nothing changed") << int(VxFilesHost::StandAloneMode) << false;
    QTest::newRow("editor, nothing changed") << int(VxFilesHost::ExternalEditorMode) << false;
    // The host keeps its own picture: closing loses nothing.
    QTest::newRow("host, changed") << int(VxFilesHost::HostMode) << true;
}

void TestWindowFilesRole::noQuestionWithoutChanges()
{
    QFETCH(int, mode);
    QFETCH(bool, changed);
    FilesRig rig;
    rig.host.mode = mode;
    if (changed)
        rig.files.setUnsavedChanges();
    QVERIFY(rig.files.okToClose());
    QCOMPARE(rig.files.hasUnsavedChanges(), changed);
}

QTEST_MAIN(TestWindowFilesRole)
#include "tst_window_filesrole.moc"
