/*
 * Takes a picture from a chosen path into the editor and the edited result back out to disk. The
 * ways in first settle unsaved changes through okToOpen and then meet in openImage, which records
 * path and state only after loadImage has swapped the picture. The ways out meet in writeResult,
 * which runs the effect over the whole picture, saves it and puts the loaded planes back.
 * m_unsavedChanges ties the two together: a load or a successful write clears it, and okToOpen and
 * okToClose ask the user while it is set. The host's editor mode decides which questions are asked
 * and where a save goes.
 */
#include "window/VxWindowFiles.h"

#include "image/MyImageData.h"
#include "image/VxSaveOptionsDialog.h"
#include "window/VxEditorImage.h"
#include "window/VxFilesHost.h"
#include "window/VxMainWindowShared.h"
#include "window/VxPreviewArea.h"
#include "window/VxSaveAsName.h"
#include "window/VxWindowRuns.h"
#include "window/VxWindowWidgets.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QWidget>

#include <cstdio>

using namespace VxMainWindowShared;

namespace {

// Opening and saving remember their folders separately, so a save elsewhere does not move the next
// open dialog.
const char *const kRecentFolderKey = "RecentFolder";
const char *const kSaveToFolderKey = "SaveToFolder";

QString title()
{
    return QString::fromLatin1(kProductName);
}

} // namespace

VxWindowFiles::VxWindowFiles(QWidget *window, VxFilesHost *host, VxWindowRuns &runs, VxWindowWidgets &ui)
    : QObject(window)
    , m_window(window)
    , m_host(host)
    , m_runs(runs)
    , m_ui(ui)
{
}

// Defaulted here and not in the header, where VxEditorImage is only declared: unique_ptr needs the
// complete type to delete it.
VxWindowFiles::~VxWindowFiles() = default;

// Meant to be called once: a second call would connect the signals again, and one click or drop
// would then open twice.
void VxWindowFiles::acceptImageFiles()
{
    updateRecentFileActions();
    m_ui.previewArea->acceptFileDrops(true);
    connect(m_ui.previewArea, &VxPreviewArea::openFileClicked, this, &VxWindowFiles::open);
    connect(m_ui.previewArea, &VxPreviewArea::fileDropped, this, &VxWindowFiles::openDroppedFile);
}

void VxWindowFiles::updateRecentFileActions()
{
    m_recentFiles.fillActions(m_ui.recentFileActions);
}

// The result speaks for this path alone: it is false even if the user then picks another image
// that loads. A failed load leaves the current file and the unsaved mark as they were.
bool VxWindowFiles::openImage(const QString &path)
{
    QString error;
    if (!loadImage(path, &error)) {
        // The reader's reason: a file cut short or too large is no matter of its format.
        const auto answer = QMessageBox::warning(
            nullptr, title(), tr("This image failed to load.\n%1\nDo you want to try another image?").arg(error),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            browseForImage();
        return false;
    }
    // The first run of a new picture is no change of the user's.
    m_currentFile = path;
    m_unsavedChanges = false;
    if (m_host->editorMode() == VxFilesHost::StandAloneMode) {
        QSettings().setValue(QLatin1String(kRecentFolderKey), QFileInfo(path).absolutePath());
        m_recentFiles.add(path);
        updateRecentFileActions();
    }
    return true;
}

void VxWindowFiles::open()
{
    if (okToOpen())
        browseForImage();
}

void VxWindowFiles::browseForImage()
{
    // During a run the dialog is put off and this function is called again afterwards. Requests
    // share the key "open", so several clicks leave one dialog waiting.
    if (m_runs.heldBackByRun("open", [this] { browseForImage(); }))
        return;
    QString folder = QDir::homePath() + QDir::separator() + QStringLiteral("Pictures");
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    // The Pictures or home folder is only the default for when no folder has been stored yet.
    folder = QSettings().value(QLatin1String(kRecentFolderKey), folder).toString();
    const QString name = QFileDialog::getOpenFileName(nullptr, tr("Open File"), folder,
                                                      tr("Images (*.png *.tif *.tiff *.jpg *.jpeg *.jp2)"));
    if (!name.isEmpty())
        openImage(name);
}

void VxWindowFiles::openRecentFile(QAction *action)
{
    if (action && okToOpen())
        openImage(action->data().toString());
}

void VxWindowFiles::openDroppedFile(const QString &path)
{
    if (okToOpen())
        openImage(path);
}

bool VxWindowFiles::loadImage(const QString &path, QString *error)
{
    // Read into a separate object, so that a file that cannot be read leaves the old picture and
    // its document in place.
    auto image = std::make_unique<VxEditorImage>();
    if (!image->load(path, error)) {
        std::fprintf(stderr, "Orvane Facetra 4: cannot read %s: %s\n", qPrintable(path), qPrintable(*error));
        return false;
    }
    // The old document works on the old planes: it goes before them.
    m_host->dropDocument();
    m_editorImage = std::move(image);
    // Comes after the move, so that editorImage() already returns the new picture when the host
    // asks for it.
    m_host->takeLoadedImage();
    return true;
}

bool VxWindowFiles::okToOpen()
{
    if (!m_unsavedChanges)
        return true;
    const auto answer = QMessageBox::warning(nullptr, title(),
                                             tr("There are unsaved changes.\nDo you want to save your changes?"),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    // No goes on without saving. Yes goes on only if the save succeeded, so a cancelled save
    // dialog or a failed write keeps the picture open.
    return answer == QMessageBox::No || saveChanges();
}

bool VxWindowFiles::okToClose()
{
    // The host keeps its own picture; Cancel there loses nothing.
    if (m_host->editorMode() == VxFilesHost::HostMode)
        return true;
    if (!okToOpen())
        return false;
    // The user chose to save or to drop the changes: closing asks no more.
    m_unsavedChanges = false;
    return true;
}

bool VxWindowFiles::saveChanges()
{
    // The external editor's file is written back in place without a further question; in the other
    // modes the user picks a name.
    if (m_host->editorMode() != VxFilesHost::ExternalEditorMode)
        return saveAs();
    return writeResult(m_currentFile, {}, true);
}

void VxWindowFiles::exit()
{
    if (okToClose())
        m_window->close();
}

// Needs a loaded picture and a document, as neither is checked here.
bool VxWindowFiles::writeResult(const QString &path, const QMap<QString, QString> &options, bool dropPreview)
{
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        qDebug() << it.key() << ": " << it.value();
    m_window->setCursor(Qt::BusyCursor);
    QString error;
    // The file is written only if the run returned 1. After a failed run error is still empty,
    // which is how the general text below gets chosen.
    const bool written = m_host->procWholeImage(dropPreview) == 1 && m_editorImage->save(path, options, &error);
    // Editing goes on from the loaded picture: the next save or preview must
    // not apply the effect to its own result.
    m_editorImage->restorePlanes();
    m_host->filesDocument()->reinitImageData();
    m_window->unsetCursor();
    if (written) {
        m_unsavedChanges = false;
        return true;
    }
    qDebug() << "Save Image Failed!";
    if (error.isEmpty())
        error = tr("The effect could not be applied.");
    std::fprintf(stderr, "Orvane Facetra 4: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    QMessageBox::warning(nullptr, title(), tr("The image could not be saved.\n%1").arg(error));
    return false;
}

bool VxWindowFiles::save()
{
    // Without an opened file there is no name to save under, and saveAs has to be used.
    if (m_currentFile.isEmpty() || !m_editorImage || !m_host->filesDocument() || !m_host->effectReady())
        return false;
    if (!agreesToReplace(m_currentFile))
        return false;
    return writeResult(m_currentFile, {}, false);
}

bool VxWindowFiles::agreesToReplace(const QString &path)
{
    // No is the default button, so pressing Enter by habit does not overwrite the file.
    const auto answer = QMessageBox::question(
        nullptr, title(),
        tr("The file \"%1\" exists.\nDo you want to replace it with the edited image?")
            .arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool VxWindowFiles::saveAs()
{
    if (!m_editorImage || !m_host->filesDocument() || !m_host->effectReady())
        return false;
    QSettings settings;
    QString folder = settings.value(QLatin1String(kSaveToFolderKey)).toString();
    // A folder that has gone away since gives way to the opened file's.
    if (!QFileInfo(folder).isDir())
        folder = QFileInfo(m_currentFile).absolutePath();
    const VxSaveAsName naming(m_currentFile, folder);
    // Goes in as the preselected filter and comes back as the one the user chose, which fileName
    // needs along with the typed name.
    QString filter = naming.initialFilter();
    const QString answer =
        QFileDialog::getSaveFileName(m_window, tr("Save File"), naming.proposal(), VxSaveAsName::filters(), &filter);
    if (answer.isEmpty())
        return false;
    const QString name = naming.fileName(answer, filter);
    // The dialog asked about the name it was given, not about the suffix added here.
    if (name != answer && QFileInfo::exists(name) && !agreesToReplace(name))
        return false;
    // Stored before the options are asked for, so the folder is remembered even if the user
    // cancels there.
    settings.setValue(QLatin1String(kSaveToFolderKey), QFileInfo(name).absolutePath());
    QMap<QString, QString> options;
    if (!VxSaveOptionsDialog::chooseOptions(name, options))
        return false;
    // m_currentFile stays the opened file: a later save() still goes there and not to the new
    // name.
    return writeResult(name, options, false);
}
