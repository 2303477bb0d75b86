/*
 * Opens pictures from disk, builds the document on their planes and writes the processed result
 * back. A load runs from open() through openImage() to loadImage(), which swaps the picture and
 * emits imageLoaded; onImageLoaded() then connects the new planes to the document and the effect
 * module. Both saving paths render with procWholeImage() into the same planes and then let
 * m_editorImage write them. The document works on those planes, so m_editorImage must outlive the
 * m_imageData built over it.
 */
#include "window/VxMainWindow.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "image/VxSaveOptionsDialog.h"
#include "image/Workspace.h"
#include "window/VxEditorImage.h"
#include "window/VxMainWindowShared.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QToolButton>
#include <QSettings>
#include <QTimer>

#include <cstdio>

using namespace VxMainWindowShared;

namespace {

const int kCloseAfterSaveMs = 1000;

} // namespace

// HostMode has no branch, so the buttons, keys and drop handling stay as they were.
void VxMainWindow::onEditorModeChanged(int mode)
{
    if (mode == ExternalEditorMode) {
        setHandBackKeys();
        setAcceptDrops(false);
    } else if (mode == StandAloneMode) {
        m_okButton->setText(tr("SAVE AS"));
        m_cancelButton->setText(tr("EXIT"));
    }
}

bool VxMainWindow::openImage(const QString &path)
{
    if (!loadImage(path)) {
        const auto answer = QMessageBox::warning(
            nullptr, QString::fromLatin1(kProductName),
            tr("This image failed to load due to unsupported format.\nDo you want to try another image?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            open();
        // False speaks for this path only: it is returned even when the picture picked through the
        // nested open() has loaded. m_currentFile keeps its earlier value on this branch.
        return false;
    }
    m_currentFile = path;
    return true;
}

void VxMainWindow::open()
{
    // While a run holds this back, the lambda is handed over so that the whole call can be
    // repeated from the start; nothing has been asked or changed by then.
    if (heldBackByRun("open", [this] { open(); }))
        return;
    QString folder = QDir::homePath() + QDir::separator() + QStringLiteral("Pictures");
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    // The stored RecentFolder wins. Pictures under the home folder is only the default, and the
    // home folder itself stands in when Pictures does not exist.
    folder = QSettings().value(QStringLiteral("RecentFolder"), folder).toString();
    const QString name = QFileDialog::getOpenFileName(nullptr, tr("Open File"), folder,
                                                      tr("Images (*.png *.tif *.tiff *.jpg *.jpeg *.jp2)"));
    if (!name.isEmpty())
        openImage(name);
}

bool VxMainWindow::loadImage(const QString &path)
{
    // Reading goes into a separate object first, so a file that cannot be read leaves the current
    // picture and document in place.
    auto image = std::make_unique<VxEditorImage>();
    QString error;
    if (!image->load(path, &error)) {
        std::fprintf(stderr, "Orvane Facetra 4: cannot read %s: %s\n", qPrintable(path), qPrintable(error));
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
    if (heldBackByRun("image", [this, loaded] { onImageLoaded(loaded); }))
        return;
    if (!loaded || !m_editorImage)
        return;
    // These are pointers into m_editorImage, not copies; the next successful load invalidates
    // them, after the document has been dropped.
    unsigned char *planes[3] = {m_editorImage->plane(0), m_editorImage->plane(1), m_editorImage->plane(2)};
    setImageData(m_editorImage->width(), m_editorImage->height(), planes, m_editorImage->rowBytes(),
                 MyImageData::Sample16);
    // The module is made for the first picture and kept for later ones; each new document has to
    // be given it again.
    if (!m_module)
        setupFilterEngine();
    m_imageData->setModule(m_module.get());
    setupConnections();
    initOnImageLoaded();
    if (!m_firstImage)
        setEnableGUI(true);
    m_firstImage = true;
    // A window that is already ready keeps its effect and settings and only runs them on the new
    // picture. Otherwise the full start-up for a shown window is done.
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
    if (!m_editorImage || !m_imageData || !m_module)
        return;
    setCursor(Qt::BusyCursor);
    const int status = procWholeImage(true);
    unsetCursor();
    QString error;
    // The file is written only after procWholeImage() returned 1. With -6 the save is skipped and
    // error stays empty, which is how the general message below gets chosen.
    if (status == 1 && m_editorImage->save(m_currentFile, &error)) {
        emit windowClosed(true);
        QTimer::singleShot(kCloseAfterSaveMs, this, &QWidget::close);
        return;
    }
    // The file is untouched; the window stays so that nothing is lost.
    qDebug() << "Save Image Failed!";
    if (error.isEmpty())
        error = tr("The effect could not be applied.");
    std::fprintf(stderr, "Orvane Facetra 4: cannot write %s: %s\n", qPrintable(m_currentFile), qPrintable(error));
    QMessageBox::warning(nullptr, QString::fromLatin1(kProductName),
                         tr("The image could not be saved.\n%1").arg(error));
}

void VxMainWindow::saveAs()
{
    if (!m_editorImage || !m_imageData || !m_module)
        return;
    Workspace workspace;
    workspace.setFilePath(m_currentFile);
    const QString name = workspace.getSaveFileNameUsingDlg();
    QMap<QString, QString> options;
    // An empty name ends the call before the options dialog is opened, and refusing the options
    // ends it before the planes are touched.
    if (name.isEmpty() || !VxSaveOptionsDialog::chooseOptions(name, options))
        return;
    setCursor(Qt::BusyCursor);
    QString error;
    const bool saved = procWholeImage(false) == 1 && m_editorImage->save(name, options, &error);
    // Editing goes on from the loaded picture, not from the saved result.
    m_editorImage->restorePlanes();
    // The planes have just been put back, on success and failure alike, so the document must be
    // set up again from them.
    m_imageData->reinitImageData();
    unsetCursor();
    if (saved) {
        m_unsavedChanges = false;
        return;
    }
    qDebug() << "Save Image Failed!" << error;
    if (error.isEmpty())
        error = tr("The effect could not be applied.");
    QMessageBox::warning(nullptr, QString::fromLatin1(kProductName),
                         tr("The image could not be saved.\n%1").arg(error));
}
