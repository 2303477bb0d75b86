/*
 * These tests drive a real main window and check three things after an action: the dialogs that
 * came up, the files on disk and the window's own state. A test writes its pictures into a
 * temporary folder, opens one through a window made by standAloneWindow() or editorWindow(), and
 * marks it as changed with changeSomething(). Answers to modal dialogs are queued in ModalSteps
 * before the call that raises them, because that call does not return while a dialog is open. The
 * remembered folders and recent files live in QSettings, which the tests share, so init() clears
 * those keys before a test starts.
 */
#include "ImageFileFixture.h"
#include "app/VXFirstTimeUI.h"
#include "ModalBoxCloser.h"
#include "ModalSteps.h"
#include "StandardProfiles.h"

#include "app/VxStartup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "panel/VxStyle.h"
#include "window/VxMainWindow.h"
#include "window/VxPreviewArea.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileOpenEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The window's files through the real window, module, plug-in and engine:
// the external editor's write-back and Esc, Save and Save As with their
// option dialogs, the questions before unsaved changes are lost, failed
// loads, dropped files and the recent files.
class TestWindowFiles : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls initTestCase() once and init() before each data row. A slot ending in _data is
    // no test: it fills the table for the slot of the same name, so the two names must stay in
    // step.
    void initTestCase();
    void init();
    void ctrlReturnRewritesDeepTiffWithItsProfile();
    void escapeAsksOnlyAboutChanges_data();
    void escapeAsksOnlyAboutChanges();
    void saveAsWritesTheChosenOptions_data();
    void saveAsWritesTheChosenOptions();
    void saveAsCancelledWritesNothing();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void failedSaveKeepsTheChanges();
    void leavingAfterAChangeAsks_data();
    void leavingAfterAChangeAsks();
    void failedLoadAsksForAnother_data();
    void failedLoadAsksForAnother();
    void droppedFileOpens_data();
    void droppedFileOpens();
    void recentFilesListOpenedFilesNewestFirst();
    void editorRunSwitchesTheFileMenuOff();
    void handedFileAsksAboutChanges_data();
    void handedFileAsksAboutChanges();
};

namespace {

// The recorded form of a message box is its class name, a colon and its text, and the tests
// compare the whole string. Rewording the question in the window therefore means changing it here
// too.
const char kUnsaved[] = "QMessageBox: There are unsaved changes.\nDo you want to save your changes?";

// A 16-bit RGB TIFF in Adobe RGB, as a photograph from a raw converter.
QString deepAdobeTiff(const QTemporaryDir &dir, const QString &name = QStringLiteral("photo.tif"))
{
    const QString path = dir.filePath(name);
    const std::vector<uint8_t> adobe = standardProfileBytes(StandardProfile::AdobeRgb);
    // The profile is attached as one array of bytes whose type carries its length, which is how
    // iccOf() later knows how much to read.
    fixture::write(path, fixture::pattern(64, 48, 3, CV_16U, true), [&](OIIO::ImageSpec &s) {
        s.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(adobe.size())), adobe.data());
    });
    return path;
}

// The name may hold a subfolder, which must already exist. The picture is 40 pixels wide against
// the 64 of deepAdobeTiff(), so a test can tell from the width alone which of the two a window
// holds.
QString smallPng(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    fixture::write(path, fixture::pattern(40, 30, 3, CV_8U));
    return path;
}

// Copies the bytes out of the spec, so the result stays valid after the spec is gone. A picture
// without a profile gives an empty array.
QByteArray iccOf(const OIIO::ImageSpec &spec)
{
    const OIIO::ParamValue *icc = spec.find_attribute("ICCProfile");
    return icc ? QByteArray(static_cast<const char *>(icc->data()), int(icc->type().size())) : QByteArray();
}

// The stand-alone window refuses to run alone one second after it is made;
// the tests of its file commands start after that refusal has been closed,
// however late a busy machine shows it.
std::unique_ptr<VxMainWindow> standAloneWindow()
{
    auto window = std::make_unique<VxMainWindow>();
    ModalBoxCloser refusal;
    // Waiting here runs the event loop, without which the delayed refusal could not appear. The
    // wait ends as soon as a text is recorded; 60 seconds is just the limit. On a timeout qFail()
    // records the failure but does not leave the function, so the window is still returned.
    if (!QTest::qWaitFor([&refusal] { return !refusal.texts.isEmpty(); }, 60000))
        QTest::qFail("the stand-alone refusal never came", __FILE__, __LINE__);
    return window;
}

// Gives a window that has loaded the picture, is shown and has the keyboard focus, as an editor
// run would. The result is null when the load fails or the window does not become active in time,
// so callers check it before use.
std::unique_ptr<VxMainWindow> editorWindow(const QString &path)
{
    auto window = std::make_unique<VxMainWindow>();
    // The mode is set before the picture is opened, so loading already happens as an editor run.
    // Assigning the field emits nothing, hence the signal sent by hand on the next line.
    window->EditorMode = VxMainWindow::ExternalEditorMode;
    emit window->editorModeChanged(VxMainWindow::ExternalEditorMode);
    if (!window->openImage(path))
        return nullptr;
    window->show();
    // The buttons' keys work in the active window.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

// What the panel reports when the user changes a value.
void changeSomething(VxMainWindow &window)
{
    // Callers open a picture first. From here on the tests expect hasUnsavedChanges() to be true
    // until the changes are saved or given up.
    window.module()->filterWidgetsUpdated();
}

// Looks through all the buttons below the window, since the label may be either of two words. The
// first match is returned, or null when there is none.
QAbstractButton *cancelButton(VxMainWindow &window)
{
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->text() == QLatin1String("EXIT") || button->text() == QLatin1String("CANCEL"))
            return button;
    return nullptr;
}

// Selects the list entry whose untranslated word is given.
void choose(QDialog *dialog, const QString &word)
{
    for (QComboBox *list : dialog->findChildren<QComboBox *>()) {
        // The entry is looked up by its stored data and not by its visible text, so a translated
        // list still matches. The first list that knows the word is changed and the search ends.
        const int index = list->findData(word);
        if (index >= 0) {
            list->setCurrentIndex(index);
            return;
        }
    }
    // No list had the word, so it may be the label of a radio button or check box. A word found
    // nowhere changes nothing here; the test notices it later in the written file.
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (button->text() == word)
            button->setChecked(true);
    }
}

// An empty name keeps the name the dialog proposes, and an empty filter keeps the file type it has
// selected.
void acceptFileDialog(QDialog *dialog, const QString &name, const QString &filter = QString())
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    if (!filter.isEmpty())
        files->selectNameFilter(filter);
    if (!name.isEmpty())
        files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(name);
    // Clicking the real button takes the dialog through its own acceptance. The Save button and
    // the child named fileNameEdit belong to Qt's own widget dialog in save mode, so this does not
    // work on a native dialog or on one that opens files.
    files->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
}

} // namespace

// These settings hold for the whole process and come before the first window is made. The folder
// paths are joined from adjacent string literals, so the build directory macro must expand to a
// literal.
void TestWindowFiles::initTestCase()
{
    VxStartup::initResources();
    VxStartup::setIdentity(*qApp, new VxStyle);
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), QStringLiteral(FACETRA_BUILD_DIR "/Resources"));
}

void TestWindowFiles::init()
{
    // Leftovers from an earlier row would change results: the failed-load test expects exactly one
    // recent file, and a remembered save folder decides where the Save As dialog starts.
    QSettings settings;
    for (const char *key : {"recentFiles", "RecentFolder", "SaveToFolder"})
        settings.remove(QLatin1String(key));
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowFiles::ctrlReturnRewritesDeepTiffWithItsProfile()
{
    QTemporaryDir dir;
    const QString path = deepAdobeTiff(dir);
    OIIO::ImageSpec before;
    // The pixels and the profile are read now because the editor writes its result over this same
    // path.
    const cv::Mat stored = fixture::read(path, &before);
    auto window = editorWindow(path);
    QVERIFY(window);
    // The spy must be connected before the key is pressed, or a signal sent early would be missed.
    QSignalSpy closed(window.get(), &VxMainWindow::windowClosed);
    // A button's key clicks it a moment later, as a click shows.
    QTest::keyClick(window.get(), Qt::Key_Return, Qt::ControlModifier);
    QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);

    OIIO::ImageSpec spec;
    const cv::Mat written = fixture::read(path, &spec);
    QCOMPARE(QString::fromStdString(OIIO::ImageInput::open(path.toStdString())->format_name()),
             QStringLiteral("tiff"));
    QCOMPARE(spec.format, OIIO::TypeDesc(OIIO::TypeDesc::UINT16));
    QCOMPARE(iccOf(spec), iccOf(before));
    QCOMPARE(written.size(), stored.size());
    // NORM_INF is the largest difference of any single sample, so one altered value is enough to
    // pass. Both pictures must agree in size and depth for the comparison to work, which the
    // checks above establish first.
    QVERIFY(cv::norm(written, stored, cv::NORM_INF) > 0); // processed
    QVERIFY(!window->hasUnsavedChanges());
    // The window may still be visible when windowClosed arrives, so its hiding is waited for
    // separately.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
}

void TestWindowFiles::escapeAsksOnlyAboutChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // NoButton is never clicked in this row, because no box is expected to appear.
    QTest::newRow("nothing changed: no question") << false << int(QMessageBox::NoButton) << true;
    QTest::newRow("changed, do not save") << true << int(QMessageBox::No) << true;
    QTest::newRow("changed, cancel") << true << int(QMessageBox::Cancel) << false;
}

void TestWindowFiles::escapeAsksOnlyAboutChanges()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QTemporaryDir dir;
    const QString path = deepAdobeTiff(dir);
    const QByteArray bytes = fixture::fileBytes(path);
    auto window = editorWindow(path);
    QVERIFY(window);
    if (changed)
        changeSomething(*window);
    ModalSteps steps;
    // The answer has to be queued before the key press, since the question blocks until something
    // closes it.
    steps.click(QMessageBox::StandardButton(answer));
    QTest::keyClick(window.get(), Qt::Key_Escape);
    if (changed)
        QTRY_COMPARE_WITH_TIMEOUT(steps.seen, QStringList{QLatin1String(kUnsaved)}, 5000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
    // A further tenth of a second of events gives a second question or a late close the chance to
    // show before the final counts.
    QTest::qWait(100);
    QCOMPARE(steps.seen.size(), changed ? 1 : 0);
    QCOMPARE(!window->isVisible(), closes);
    QCOMPARE(window->hasUnsavedChanges(), changed && !closes);
    QCOMPARE(fixture::fileBytes(path), bytes);
    // The count includes hidden files, so neither a saved copy nor a leftover temporary file may
    // lie beside the picture.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void TestWindowFiles::saveAsWritesTheChosenOptions_data()
{
    // The filter must match the dialog's own entry to the letter, spaces included. The choices are
    // words for choose(), and the profile is a fragment looked for in the embedded profile's
    // description without regard to case.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("profile");
    QTest::newRow("jpeg, progressive, in sRGB")
        << "Images (*.jpg)" << QStringList{"Progressive", "sRGB IEC61966-2.1"} << "photo-Edit.jpg" << "jpeg" << 8
        << "sRGB";
    QTest::newRow("tiff, lzw, 8 bits, Adobe RGB")
        << "Images(*.tiff *.tif)" << QStringList{"LZW", "8 bits", "Adobe RGB(1998)"} << "photo-Edit.tiff"
        << "tiff" << 8 << "Adobe";
    QTest::newRow("png, 16 bits, ProPhoto")
        << "Images(*.png)" << QStringList{"16 bits", "ProPhoto RGB"} << "photo-Edit.png" << "png" << 16
        << "ProPhoto";
}

void TestWindowFiles::saveAsWritesTheChosenOptions()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, choices);
    QFETCH(QString, written);
    QTemporaryDir dir;
    const QString path = deepAdobeTiff(dir);
    auto window = standAloneWindow();
    QVERIFY(window->openImage(path));
    window->show();
    changeSomething(*window);
    QString proposed;
    QString optionsTitle;
    // Two dialogs follow one another, first the file name and then the options of the chosen
    // format, and the steps are taken in that order. The lambdas mostly collect values for later
    // checks, because a failing QCOMPARE inside one would leave just the lambda and not the test.
    ModalSteps steps;
    steps.then([&](QDialog *dialog) {
        proposed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        // The proposed name is left alone and just the filter is chosen, so the extension of the
        // written file has to come from the filter: photo-Edit with the JPEG filter becomes
        // photo-Edit.jpg.
        acceptFileDialog(dialog, QString(), filter);
    });
    steps.then([&](QDialog *dialog) {
        optionsTitle = QLatin1String(dialog->metaObject()->className());
        for (const QString &word : choices)
            choose(dialog, word);
        dialog->accept();
    });
    QVERIFY(window->saveAs());
    QVERIFY(steps.allTaken());
    QCOMPARE(proposed, QStringLiteral("photo-Edit"));
    // The listing is sorted by name and a hyphen sorts before a dot, so photo-Edit comes ahead of
    // photo.tif in each row.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{written, QStringLiteral("photo.tif")}));
    QVERIFY(!window->hasUnsavedChanges());
    QCOMPARE(QSettings().value(QStringLiteral("SaveToFolder")).toString(), QDir(dir.path()).absolutePath());

    const QString out = dir.filePath(written);
    auto in = OIIO::ImageInput::open(out.toStdString());
    QVERIFY(in);
    QTEST(QString::fromStdString(in->format_name()), "format");
    const OIIO::ImageSpec spec = in->spec();
    // The sample size is in bytes: an unsigned 16-bit sample has 2, which gives 16 bits, and an
    // 8-bit one gives 8.
    QTEST(int(spec.format.size() * 8), "bits");
    QFETCH(QString, profile);
    QVERIFY2(fixture::embeddedProfileDescription(spec).contains(profile, Qt::CaseInsensitive),
             qPrintable(fixture::embeddedProfileDescription(spec)));
    if (choices.contains(QStringLiteral("Progressive")))
        QVERIFY(fixture::jpegIsProgressive(fixture::fileBytes(out)));
    if (choices.contains(QStringLiteral("LZW")))
        QCOMPARE(spec.get_string_attribute("Compression"), std::string("lzw"));
    QVERIFY2(optionsTitle.startsWith(QStringLiteral("VxSave")), qPrintable(optionsTitle));
}

void TestWindowFiles::saveAsCancelledWritesNothing()
{
    QTemporaryDir dir;
    const QString path = smallPng(dir, QStringLiteral("photo.png"));
    auto window = standAloneWindow();
    QVERIFY(window->openImage(path));
    changeSomething(*window);
    // The folder of the last Save As has gone: the dialog starts in the opened file's.
    QSettings().setValue(QStringLiteral("SaveToFolder"), dir.filePath(QStringLiteral("gone")));
    QString startFolder;
    ModalSteps steps;
    steps.then([&](QDialog *dialog) {
        startFolder = qobject_cast<QFileDialog *>(dialog)->directory().absolutePath();
        acceptFileDialog(dialog, dir.filePath(QStringLiteral("out.jpg")));
    });
    steps.then([](QDialog *dialog) { dialog->reject(); }); // the JPEG options
    // The name was accepted and just the options were refused, yet the whole Save As must count as
    // cancelled.
    QVERIFY(!window->saveAs());
    QVERIFY(steps.allTaken());
    // value() gives an empty string when there was no second dialog, so the test fails with a
    // message instead of stopping on a bad index.
    QCOMPARE(steps.seen.value(1), QStringLiteral("VxSaveJPEGDialog"));
    QCOMPARE(startFolder, QDir(dir.path()).absolutePath());
    // No out.jpg may exist, not even an empty one, although its name had already been accepted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("photo.png")});
    QVERIFY(window->hasUnsavedChanges());
}

void TestWindowFiles::saveAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestWindowFiles::saveAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = smallPng(dir, QStringLiteral("photo.png"));
    const QByteArray original = fixture::fileBytes(path);
    auto window = standAloneWindow();
    QVERIFY(window->openImage(path));
    changeSomething(*window);
    ModalSteps steps;
    steps.click(QMessageBox::StandardButton(answer));
    // save() reports whether the file was written, so refusing the replacement makes it return
    // false.
    QCOMPARE(window->save(), replaced);
    QCOMPARE(steps.seen.size(), 1);
    QVERIFY2(steps.seen.first().contains(QStringLiteral("photo.png")), qPrintable(steps.seen.first()));
    QCOMPARE(fixture::fileBytes(path) != original, replaced);
    QCOMPARE(window->hasUnsavedChanges(), !replaced);
    if (!replaced)
        return;
    // The planes hold the loaded picture again: a second save writes the
    // same result instead of applying the effect to the first one.
    const QByteArray first = fixture::fileBytes(path);
    // The first answer has been used up, and the second save asks again because the file exists.
    // No new change is made in between, so the bytes must come out identical.
    steps.click(QMessageBox::Yes);
    QVERIFY(window->save());
    QCOMPARE(fixture::fileBytes(path), first);
}

void TestWindowFiles::failedSaveKeepsTheChanges()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    // smallPng() does not create folders, so the subfolder has to be there first.
    QVERIFY(QDir().mkpath(folder));
    const QString path = smallPng(dir, QStringLiteral("pictures/photo.png"));
    const QByteArray original = fixture::fileBytes(path);
    auto window = standAloneWindow();
    QVERIFY(window->openImage(path));
    window->show();
    changeSomething(*window);
    // The folder moves away and a plain file takes its name: nothing can be written there.
    const QString moved = dir.filePath(QStringLiteral("moved"));
    QVERIFY(QDir().rename(folder, moved));
    // With a plain file named pictures, the path pictures/photo.png cannot be created by anyone.
    // Taking away write permission instead would not stop a process running as root.
    QVERIFY(fixture::writeBytes(folder, "in the way"));
    ModalSteps steps;
    // Yes answers the first question and Ok closes the failure message, which accounts for the two
    // recorded boxes.
    steps.click(QMessageBox::Yes).click(QMessageBox::Ok);
    QVERIFY(!window->save());
    QCOMPARE(steps.seen.size(), 2);
    QVERIFY2(steps.seen.last().contains(QStringLiteral("The image could not be saved.")), qPrintable(steps.seen.last()));
    QVERIFY(window->hasUnsavedChanges());
    QVERIFY(window->isVisible());
    // The picture in the moved folder is the user's one copy and must still have its first bytes.
    QCOMPARE(fixture::fileBytes(moved + QStringLiteral("/photo.png")), original);
}

void TestWindowFiles::leavingAfterAChangeAsks_data()
{
    // The first column picks the call that tries to leave the picture. Of the answers, just No
    // lets the window close; Yes leads to a Save As that is then cancelled, which must keep the
    // window open like Cancel does.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Exit, cancel") << "exit" << int(QMessageBox::Cancel) << false;
    QTest::newRow("Exit, do not save") << "exit" << int(QMessageBox::No) << true;
    QTest::newRow("Exit, save but cancel the name") << "exit" << int(QMessageBox::Yes) << false;
    QTest::newRow("EXIT button, cancel") << "button" << int(QMessageBox::Cancel) << false;
    QTest::newRow("closing the window, do not save") << "close" << int(QMessageBox::No) << true;
    QTest::newRow("Open, cancel") << "open" << int(QMessageBox::Cancel) << false;
}

void TestWindowFiles::leavingAfterAChangeAsks()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QTemporaryDir dir;
    const QString path = smallPng(dir, QStringLiteral("photo.png"));
    const QByteArray original = fixture::fileBytes(path);
    auto window = standAloneWindow();
    QVERIFY(window->openImage(path));
    window->show();
    changeSomething(*window);
    ModalSteps steps;
    steps.click(QMessageBox::StandardButton(answer));
    if (how == QLatin1String("exit"))
        window->exit();
    else if (how == QLatin1String("button"))
        cancelButton(*window)->click();
    else if (how == QLatin1String("close"))
        window->close();
    else
        window->open();
    // With no question at all, value(0) is empty and the comparison fails cleanly.
    QCOMPARE(steps.seen.value(0), QLatin1String(kUnsaved));
    // Yes goes on to Save As, whose name dialog the steps cancel.
    QCOMPARE(steps.seen.size(), answer == QMessageBox::Yes ? 2 : 1);
    QCOMPARE(!window->isVisible(), closes);
    // Answering No gives the changes up, so the mark is cleared along with the closing. A window
    // that stays open must still know about them.
    QCOMPARE(window->hasUnsavedChanges(), !closes);
    // The picture on disk stays as it was in all rows, including the one that answers Yes.
    QCOMPARE(fixture::fileBytes(path), original);
}

void TestWindowFiles::failedLoadAsksForAnother_data()
{
    QTest::addColumn<QString>("name");
    // The words cut, huge and narrow are not file contents but orders for the test to make such a
    // file. An empty array means that no file is written at all.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("reason");
    // The length is given because the data begins with zero bytes, at which a plain string would
    // end.
    QTest::newRow("jp2, no") << "photo.jp2" << QByteArray("\x00\x00\x00\x0cjP  \r\n\x87\n", 12) << int(QMessageBox::No)
                             << "could not be opened as a picture";
    QTest::newRow("not a picture, yes") << "broken.jpg" << QByteArray("not a picture") << int(QMessageBox::Yes)
                                        << "could not be opened as a picture";
    QTest::newRow("missing, no") << "missing.png" << QByteArray() << int(QMessageBox::No) << "does not exist";
    QTest::newRow("JPEG cut short, no") << "cut.jpg" << QByteArray("cut") << int(QMessageBox::No)
                                        << "damaged or cut short";
    QTest::newRow("too large, no") << "huge.png" << QByteArray("huge") << int(QMessageBox::No)
                                   << "is too large: 100000 x 100000 pixels";
    QTest::newRow("70000 x 2, no") << "narrow.png" << QByteArray("narrow") << int(QMessageBox::No)
                                   << "70000 x 2 pixels, too narrow to be shown and edited";
}

void TestWindowFiles::failedLoadAsksForAnother()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, answer);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString first = smallPng(dir, QStringLiteral("first.png"));
    const QString path = dir.filePath(name);
    if (content == "cut") {
        QVERIFY(fixture::write(path, fixture::pattern(64, 48, 3, CV_8U)));
        const QByteArray whole = fixture::fileBytes(path);
        // The first half keeps the beginning of a valid JPEG, so the file is recognised as one and
        // then runs out of data.
        content = whole.left(whole.size() / 2);
    } else if (content == "huge") {
        // That size means ten billion pixels, or 30 GB at three bytes each, far too much to draw
        // and write as a real test picture.
        content = fixture::claimingPng(100000, 100000);
    } else if (content == "narrow") {
        // This picture is real and has just 140000 pixels, so it is refused for its shape and not
        // for its amount of data. Its bytes are read back so that the common write below puts the
        // same file in place.
        QVERIFY(fixture::write(path, fixture::pattern(70000, 2, 3, CV_8U)));
        content = fixture::fileBytes(path);
    }
    if (!content.isEmpty())
        QVERIFY(fixture::writeBytes(path, content));
    auto window = standAloneWindow();
    QVERIFY(window->openImage(first));
    // The pointer is kept to show later that a failed load leaves the very same document in the
    // window, not a reloaded one.
    MyImageData *document = window->imageData();
    changeSomething(*window);
    ModalSteps steps;
    steps.click(QMessageBox::StandardButton(answer));
    QVERIFY(!window->openImage(path));
    // What went wrong, not always the format.
    const QString text = steps.seen.value(0);
    QVERIFY2(text.startsWith(QStringLiteral("QMessageBox: This image failed to load.\n")), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\nDo you want to try another image?")), qPrintable(text));
    // Yes shows the open dialog (rejected here) without asking about the changes again.
    QCOMPARE(steps.seen.mid(1), answer == QMessageBox::Yes ? QStringList{QStringLiteral("QFileDialog")} : QStringList());
    QCOMPARE(window->imageData(), document);
    QVERIFY(window->hasUnsavedChanges());
    // The first picture is listed and the failed one is not, so a file enters the list after it
    // has loaded, not when it is asked for.
    QCOMPARE(window->recentFiles(), QStringList{first});
}

void TestWindowFiles::droppedFileOpens_data()
{
    QTest::addColumn<bool>("editorRun");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no image yet") << false << false << true;
    QTest::newRow("changed, cancel keeps the image") << false << true << false;
    QTest::newRow("editor run takes no drops") << true << false << false;
}

void TestWindowFiles::droppedFileOpens()
{
    QFETCH(bool, editorRun);
    QFETCH(bool, changed);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString first = smallPng(dir, QStringLiteral("first.png"));
    // The capital extension also checks that a drop is accepted whatever the case of the file's
    // ending.
    const QString dropped = deepAdobeTiff(dir, QStringLiteral("dropped.TIFF"));
    // The editor window already holds the first picture, while the stand-alone one is still empty
    // unless the row marks it as changed.
    auto window = editorRun ? editorWindow(first) : standAloneWindow();
    QVERIFY(window);
    if (changed) {
        QVERIFY(window->openImage(first));
        changeSomething(*window);
    }
    window->show();
    ModalSteps steps;
    // Just the changed row raises a question; in the others this answer stays unused.
    steps.click(QMessageBox::Cancel);
    auto *view = window->findChild<VxPreviewArea *>();
    // The events keep a pointer to this data, so it must outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    const QPoint centre = view->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &enter);
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent even after a refused enter event, so an editor run has to ignore the drop
    // itself as well. Sending delivers the event at once, and the results can be checked right
    // away.
    QApplication::sendEvent(view, &drop);
    QCOMPARE(enter.isAccepted(), !editorRun);
    QCOMPARE(steps.seen, changed ? QStringList{QLatin1String(kUnsaved)} : QStringList());
    // The dropped picture is 64 wide and the first one 40, so the width tells whether the drop was
    // taken. The null check covers a window without a picture.
    QCOMPARE(window->imageData() && window->imageData()->width() == 64, opened);
}

void TestWindowFiles::recentFilesListOpenedFilesNewestFirst()
{
    QTemporaryDir dir;
    const QString a = smallPng(dir, QStringLiteral("a.png"));
    const QString b = smallPng(dir, QStringLiteral("b.png"));
    const QString c = deepAdobeTiff(dir, QStringLiteral("c.tif"));
    {
        auto window = standAloneWindow();
        // Opening a, b, a, c builds the list as a, then b a, then a b, then c a b: a file opened
        // again moves to the front and is not listed twice.
        for (const QString &path : {a, b, a, c})
            QVERIFY(window->openImage(path));
        QCOMPARE(window->recentFiles(), (QStringList{c, a, b}));
        QCOMPARE(QSettings().value(QStringLiteral("RecentFolder")).toString(), QDir(dir.path()).absolutePath());
    }
    // The file goes away after the first window has been destroyed, so the second window has to
    // notice the loss when it reads the remembered list.
    QVERIFY(QFile::remove(a));
    // The next start lists them again, without the file that went away.
    auto window = standAloneWindow();
    QMenu *recent = nullptr;
    for (QMenu *menu : window->menuBar()->findChildren<QMenu *>())
        if (menu->title() == QLatin1String("&Recent Files"))
            recent = menu;
    QVERIFY(recent);
    QStringList shown;
    // Hidden actions are left out, because the menu may hold entries that are not in use.
    for (QAction *action : recent->actions())
        if (action->isVisible())
            shown << action->text();
    QCOMPARE(shown, (QStringList{QStringLiteral("&1 c.tif"), QStringLiteral("&2 b.png")}));
    QCOMPARE(window->recentFiles(), (QStringList{c, b}));
    // Choosing one opens it.
    recent->actions().at(1)->trigger();
    QVERIFY(window->imageData());
    // The triggered action was the second entry, b.png. Opening it moves it ahead of c.tif, as
    // opening from any other place would.
    QCOMPARE(window->recentFiles(), (QStringList{b, c}));
}

void TestWindowFiles::editorRunSwitchesTheFileMenuOff()
{
    QTemporaryDir dir;
    auto window = editorWindow(smallPng(dir, QStringLiteral("photo.png")));
    QVERIFY(window);
    QStringList enabled;
    // The File menu is taken by its position as the first one in the menu bar. Collecting the
    // labels instead of a count makes a failure name the commands that are still enabled.
    for (QAction *action : window->menuBar()->actions().first()->menu()->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    QCOMPARE(enabled, QStringList());
    QVERIFY(!window->findChild<VxPreviewArea *>()->acceptDrops());
}

void TestWindowFiles::handedFileAsksAboutChanges_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    // Without changes the file is taken over at once; NoButton stands for an answer that is not
    // needed.
    QTest::newRow("nothing changed: no question") << false << int(QMessageBox::NoButton) << true;
    QTest::newRow("changed, cancel keeps the picture") << true << int(QMessageBox::Cancel) << false;
    QTest::newRow("changed, do not save") << true << int(QMessageBox::No) << true;
}

void TestWindowFiles::handedFileAsksAboutChanges()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString first = smallPng(dir, QStringLiteral("first.png"));
    const QString handed = deepAdobeTiff(dir, QStringLiteral("handed.tif"));
    auto window = standAloneWindow();
    QVERIFY(window->openImage(first));
    window->show();
    if (changed)
        changeSomething(*window);
    // The program watches every event: the system's request reaches the window's filter.
    qApp->installEventFilter(window.get());
    ModalSteps steps;
    steps.click(QMessageBox::StandardButton(answer));
    QFileOpenEvent event(handed);
    QCoreApplication::sendEvent(qApp, &event);
    // The filter comes off before the comparisons, since a failing one leaves the function at
    // once.
    qApp->removeEventFilter(window.get());
    QCOMPARE(steps.seen, changed ? QStringList{QLatin1String(kUnsaved)} : QStringList());
    QCOMPARE(window->imageData()->width(), opened ? 64 : 40);
    // Taking the handed file turns the stand-alone window into an external editor run. After
    // Cancel both the 40 pixel wide picture and the stand-alone mode must remain.
    QCOMPARE(window->EditorMode, int(opened ? VxMainWindow::ExternalEditorMode : VxMainWindow::StandAloneMode));
    QCOMPARE(window->hasUnsavedChanges(), changed && !opened);
}

// The test class is declared in a source file and not in a header, so the generated meta-object
// code has to be included here, after the class, for the slots to be found.
QTEST_MAIN(TestWindowFiles)
#include "tst_window_files.moc"
