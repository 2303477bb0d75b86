// The window's image files: opening (dialog, recent files, drops), loading,
// saving under the same or a new name, writing back the external editor's
// file, and the questions that keep unsaved changes from being lost.
#include "window/VxMainWindow.h"

#include "window/VxWindowRuns.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "image/VxSaveOptionsDialog.h"
#include "window/VxEditorImage.h"
#include "window/VxMainWindowShared.h"
#include "window/VxPreviewArea.h"
#include "window/VxSaveAsName.h"

#include <QAction>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QSettings>
#include <QTimer>

#include <cstdio>

using namespace VxMainWindowShared;

namespace {

const char *const kRecentFolderKey = "RecentFolder";
const char *const kSaveToFolderKey = "SaveToFolder";
const int kCloseAfterSaveMs = 1000;

QString title()
{
    return QString::fromLatin1(kProductName);
}

} // namespace

void VxMainWindow::acceptImageFiles()
{
    updateRecentFileActions();
    m_ui.previewArea->acceptFileDrops(true);
    connect(m_ui.previewArea, &VxPreviewArea::openFileClicked, this, &VxMainWindow::open);
    connect(m_ui.previewArea, &VxPreviewArea::fileDropped, this, &VxMainWindow::openDroppedFile);
}

void VxMainWindow::updateRecentFileActions()
{
    m_recentFiles.fillActions(m_ui.recentFileActions);
}

void VxMainWindow::onEditorModeChanged(int mode)
{
    if (mode == ExternalEditorMode) {
        setHandBackKeys();
        // Only OK, CANCEL and closing are left; the opened file is the one edited.
        disableFileCommands();
        m_ui.previewArea->acceptFileDrops(false);
    } else if (mode == StandAloneMode) {
        m_ui.okButton->setText(tr("SAVE AS"));
        m_ui.cancelButton->setText(tr("EXIT"));
    }
}

void VxMainWindow::setUnsavedChanges()
{
    m_unsavedChanges = true;
}

// ---- opening -----------------------------------------------------------------

bool VxMainWindow::openImage(const QString &path)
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
    if (EditorMode == StandAloneMode) {
        QSettings().setValue(QLatin1String(kRecentFolderKey), QFileInfo(path).absolutePath());
        m_recentFiles.add(path);
        updateRecentFileActions();
    }
    return true;
}

void VxMainWindow::open()
{
    if (okToOpen())
        browseForImage();
}

void VxMainWindow::browseForImage()
{
    if (m_runs->heldBackByRun("open", [this] { browseForImage(); }))
        return;
    QString folder = QDir::homePath() + QDir::separator() + QStringLiteral("Pictures");
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    folder = QSettings().value(QLatin1String(kRecentFolderKey), folder).toString();
    const QString name = QFileDialog::getOpenFileName(nullptr, tr("Open File"), folder,
                                                      tr("Images (*.png *.tif *.tiff *.jpg *.jpeg *.jp2)"));
    if (!name.isEmpty())
        openImage(name);
}

void VxMainWindow::openRecentFile()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (action && okToOpen())
        openImage(action->data().toString());
}

void VxMainWindow::openDroppedFile(const QString &path)
{
    if (okToOpen())
        openImage(path);
}

bool VxMainWindow::loadImage(const QString &path, QString *error)
{
    auto image = std::make_unique<VxEditorImage>();
    if (!image->load(path, error)) {
        std::fprintf(stderr, "Orvane Facetra 4: cannot read %s: %s\n", qPrintable(path), qPrintable(*error));
        return false;
    }
    // The old document works on the old planes: it goes before them.
    if (m_module)
        disconnect(m_module.get(), &VXFiltersAndEffectsModule::filterProcessingDone, nullptr, nullptr);
    m_imageData.reset();
    m_editorImage = std::move(image);
    m_sampleMode = MyImageData::Sample16;
    emit imageLoaded(true);
    return true;
}

void VxMainWindow::onImageLoaded(bool loaded)
{
    if (m_runs->heldBackByRun("image", [this, loaded] { onImageLoaded(loaded); }))
        return;
    if (EditorMode == StandAloneMode && m_ui.saveAct && m_ui.saveAsAct) {
        m_ui.saveAct->setEnabled(loaded);
        m_ui.saveAsAct->setEnabled(loaded);
    }
    if (!loaded || !m_editorImage)
        return;
    unsigned char *planes[3] = {m_editorImage->plane(0), m_editorImage->plane(1), m_editorImage->plane(2)};
    setImageData(m_editorImage->width(), m_editorImage->height(), planes, m_editorImage->rowBytes(),
                 MyImageData::Sample16);
    if (!m_module) {
        setupFilterEngine();
        // Every value the user changes in the panel is a change to keep.
        connect(m_module.get(), &VXFiltersAndEffectsModule::filterUIUpdated, this,
                &VxMainWindow::setUnsavedChanges);
    }
    m_imageData->setModule(m_module.get());
    setupConnections();
    initOnImageLoaded();
    if (!m_firstImage)
        setEnableGUI(true);
    m_firstImage = true;
    if (m_ready) {
        updateFEWithParams();
        m_imageData->doFilter(m_currentEffectFile);
    } else {
        doPreProcessing(1);
    }
    m_delegate->forceOpenDefaults(m_module.get());
}

// ---- unsaved changes ---------------------------------------------------------

bool VxMainWindow::okToOpen()
{
    if (!m_unsavedChanges)
        return true;
    const auto answer = QMessageBox::warning(nullptr, title(),
                                             tr("There are unsaved changes.\nDo you want to save your changes?"),
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || saveChanges();
}

bool VxMainWindow::okToClose()
{
    // The host keeps its own picture; Cancel there loses nothing.
    if (EditorMode == HostMode)
        return true;
    if (!okToOpen())
        return false;
    // The user chose to save or to drop the changes: closing asks no more.
    m_unsavedChanges = false;
    return true;
}

bool VxMainWindow::saveChanges()
{
    if (EditorMode != ExternalEditorMode)
        return saveAs();
    return writeResult(m_currentFile, {}, true);
}

void VxMainWindow::exit()
{
    if (okToClose())
        close();
}

// ---- saving ------------------------------------------------------------------

bool VxMainWindow::writeResult(const QString &path, const QMap<QString, QString> &options, bool dropPreview)
{
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        qDebug() << it.key() << ": " << it.value();
    setCursor(Qt::BusyCursor);
    QString error;
    const bool written = procWholeImage(dropPreview) == 1 && m_editorImage->save(path, options, &error);
    // Editing goes on from the loaded picture: the next save or preview must
    // not apply the effect to its own result.
    m_editorImage->restorePlanes();
    m_imageData->reinitImageData();
    unsetCursor();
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

void VxMainWindow::saveToLr()
{
    if (!m_editorImage || !m_imageData || !m_module)
        return;
    // A failed write keeps the file and the window, so nothing is lost.
    if (!writeResult(m_currentFile, {}, true))
        return;
    emit windowClosed(true);
    QTimer::singleShot(kCloseAfterSaveMs, this, &QWidget::close);
}

bool VxMainWindow::save()
{
    if (m_currentFile.isEmpty() || !m_editorImage || !m_imageData || !m_module)
        return false;
    if (!agreesToReplace(m_currentFile))
        return false;
    return writeResult(m_currentFile, {}, false);
}

bool VxMainWindow::agreesToReplace(const QString &path)
{
    const auto answer = QMessageBox::question(
        nullptr, title(),
        tr("The file \"%1\" exists.\nDo you want to replace it with the edited image?")
            .arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool VxMainWindow::saveAs()
{
    if (!m_editorImage || !m_imageData || !m_module)
        return false;
    QSettings settings;
    QString folder = settings.value(QLatin1String(kSaveToFolderKey)).toString();
    // A folder that has gone away since gives way to the opened file's.
    if (!QFileInfo(folder).isDir())
        folder = QFileInfo(m_currentFile).absolutePath();
    const VxSaveAsName naming(m_currentFile, folder);
    QString filter = naming.initialFilter();
    const QString answer =
        QFileDialog::getSaveFileName(this, tr("Save File"), naming.proposal(), VxSaveAsName::filters(), &filter);
    if (answer.isEmpty())
        return false;
    const QString name = naming.fileName(answer, filter);
    // The dialog asked about the name it was given, not about the suffix added here.
    if (name != answer && QFileInfo::exists(name) && !agreesToReplace(name))
        return false;
    settings.setValue(QLatin1String(kSaveToFolderKey), QFileInfo(name).absolutePath());
    QMap<QString, QString> options;
    if (!VxSaveOptionsDialog::chooseOptions(name, options))
        return false;
    return writeResult(name, options, false);
}
