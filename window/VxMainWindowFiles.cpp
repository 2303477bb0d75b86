// The window's side of its image files: a loaded picture taken over, the
// external editor's write-back, and the file slots; the files do the work.
#include "window/VxMainWindow.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/VxEditorImage.h"
#include "window/VxPreviewArea.h"
#include "window/VxWindowCommands.h"
#include "window/VxWindowFiles.h"
#include "window/VxWindowRuns.h"

#include <QAction>
#include <QTimer>
#include <QToolButton>

namespace {

// Milliseconds that saveToLr() leaves between emitting windowClosed(true) and closing the window;
// 1000 is one second.
const int kCloseAfterSaveMs = 1000;

} // namespace

// HostMode passes through unchanged, since buildUi() already sets the hand-back keys when it runs
// in a mode other than StandAloneMode.
void VxMainWindow::onEditorModeChanged(int mode)
{
    if (mode == ExternalEditorMode) {
        setHandBackKeys();
        // Only OK, CANCEL and closing are left; the opened file is the one edited.
        m_commands->disableFileCommands();
        m_ui.previewArea->acceptFileDrops(false);
    } else if (mode == StandAloneMode) {
        m_ui.okButton->setText(tr("SAVE AS"));
        m_ui.cancelButton->setText(tr("EXIT"));
    }
}

void VxMainWindow::setUnsavedChanges()
{
    m_files->setUnsavedChanges();
}

void VxMainWindow::onImageLoaded(bool loaded)
{
    // If a run holds the image back, the lambda repeats this call later with the same loaded
    // value, so no other work may come before this check.
    if (m_runs->heldBackByRun("image", [this, loaded] { onImageLoaded(loaded); }))
        return;
    if (EditorMode == StandAloneMode && m_ui.saveAct && m_ui.saveAsAct) {
        m_ui.saveAct->setEnabled(loaded);
        m_ui.saveAsAct->setEnabled(loaded);
    }
    VxEditorImage *image = m_files->editorImage();
    if (!loaded || !image)
        return;
    unsigned char *planes[3] = {image->plane(0), image->plane(1), image->plane(2)};
    setImageData(image->width(), image->height(), planes, image->rowBytes(), MyImageData::Sample16);
    // The engine is set up only when there is none yet. The connect sits in this branch so that a
    // second image doesn't add a second connection and report each change twice.
    if (!m_module) {
        setupFilterEngine();
        // Every value the user changes in the panel is a change to keep.
        connect(m_module.get(), &VXFiltersAndEffectsModule::filterUIUpdated, this,
                &VxMainWindow::setUnsavedChanges);
    }
    // Has to follow setImageData(). dropDocument() resets m_imageData but leaves the module
    // standing, so the two are tied together again for each image.
    m_imageData->setModule(m_module.get());
    setupConnections();
    initOnImageLoaded();
    if (!m_firstImage)
        setEnableGUI(true);
    m_firstImage = true;
    // The module takes the values in m_piParam first, because doFilter() is meant to run with
    // them.
    if (m_ready) {
        updateFEWithParams();
        m_imageData->doFilter(m_currentEffectFile);
    } else {
        doPreProcessing(1);
    }
    m_delegate->forceOpenDefaults(m_module.get());
}

void VxMainWindow::saveToLr()
{
    if (!m_files->editorImage() || !m_imageData || !m_module)
        return;
    // A failed write keeps the file and the window, so nothing is lost.
    if (!m_files->writeResult(m_files->currentFile(), {}, true))
        return;
    emit windowClosed(true);
    // This close() goes through closeEvent(), which can still turn it away, for instance while a
    // run is under way.
    QTimer::singleShot(kCloseAfterSaveMs, this, &QWidget::close);
}

bool VxMainWindow::openImage(const QString &path)
{
    return m_files->openImage(path);
}

void VxMainWindow::open()
{
    m_files->open();
}

void VxMainWindow::openRecentFile()
{
    m_files->openRecentFile(qobject_cast<QAction *>(sender()));
}

void VxMainWindow::openDroppedFile(const QString &path)
{
    m_files->openDroppedFile(path);
}

bool VxMainWindow::okToOpen()
{
    return m_files->okToOpen();
}

bool VxMainWindow::okToClose()
{
    return m_files->okToClose();
}

bool VxMainWindow::save()
{
    return m_files->save();
}

bool VxMainWindow::saveAs()
{
    return m_files->saveAs();
}

void VxMainWindow::exit()
{
    m_files->exit();
}

void VxMainWindow::dropDocument()
{
    // The null receiver and slot cut this signal from every listener before the picture goes, so a
    // later result reaches nobody.
    if (m_module)
        disconnect(m_module.get(), &VXFiltersAndEffectsModule::filterProcessingDone, nullptr, nullptr);
    m_imageData.reset();
}

void VxMainWindow::takeLoadedImage()
{
    emit imageLoaded(true);
}

bool VxMainWindow::hasUnsavedChanges() const
{
    return m_files->hasUnsavedChanges();
}

QStringList VxMainWindow::recentFiles() const
{
    return m_files->recentFiles();
}
