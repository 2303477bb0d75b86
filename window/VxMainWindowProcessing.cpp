#include "window/VxMainWindow.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxMainWindowShared.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>

#include <climits>

using namespace VxMainWindowShared;

namespace {

int clampToInt(long value)
{
    return int(qBound(0L, value, long(INT_MAX)));
}

} // namespace

int VxMainWindow::callDoFilter()
{
    if (heldBackByRun("run", [this] { callDoFilter(); }))
        return VXStatusNotReady;
    if (!m_processingEnabled || !m_imageData)
        return 1;
    setCursor(Qt::BusyCursor);
    const int status = m_imageData->doFilter(m_currentEffectFile);
    saveCurrentSettings();
    // A finished run restores the cursor in onFilterDone; a refused or
    // failed one does not get there.
    if (status != VXStatusSuccess)
        unsetCursor();
    return status;
}

void VxMainWindow::doProgressProc(long done, long total)
{
    if (m_noWindow)
        return;
    if (!m_progressShown) {
        m_progressShown = true;
        m_progressBar->setRange(0, clampToInt(total));
        m_progressBar->show();
    }
    m_progressBar->setValue(clampToInt(done));
    if (m_ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (done >= total) {
        m_progressShown = false;
        m_progressBar->hide();
    }
}

bool VxMainWindow::doProgressDlgProc(long done, long total, bool close)
{
    if (m_progressDialog && m_progressDialog->wasCanceled()) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
        return false;
    }
    if (done < total) {
        if (!m_progressDialog) {
            m_progressDialog = new QProgressDialog(nullptr, Qt::WindowTitleHint | Qt::CustomizeWindowHint);
            m_progressDialog->setWindowTitle(tr("Orvane Plug-in Pre-processing"));
            m_progressDialog->setLabelText(tr("The plug-in is analyzing the image ..."));
            m_progressDialog->setFixedWidth(480);
            m_progressDialog->setRange(0, clampToInt(total));
            m_progressDialog->setModal(true);
            m_progressDialog->show();
            m_progressDialog->raise();
        }
        if (m_progressShown) {
            m_progressDialog->setRange(0, clampToInt(total));
            m_progressShown = false;
        } else {
            m_progressDialog->setValue(clampToInt(done));
        }
    } else if (close) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
    } else {
        m_progressShown = true;
    }
    return true;
}

void VxMainWindow::updateProgressBar(int done, int total)
{
    doProgressProc(done, total);
}

void VxMainWindow::onFilterDone()
{
    unsetCursor();
    if (m_viewImage)
        m_module->setHistogramQImage(m_viewImage.get());
    m_applied = false;
    if (m_viewMode == OriginalView)
        showViewMode(ProcessedView);
    saveCurrentSettings();
    doProgressProc(0, 0);
}

void VxMainWindow::handleResizeTimerEvent()
{
    if (heldBackByRun("resize", [this] { handleResizeTimerEvent(); }))
        return;
    if (!m_imageData || !m_imageData->isValid() || !m_viewImage || m_finalApply)
        return;
    // A preview at the decimation that fits the view as it is now.
    const int decimation = previewDecimation();
    if (decimation == m_imageData->decimation())
        return;
    m_imageData->setInRectDec(QRect(0, 0, m_width, m_height), decimation);
    callDoFilter();
}

int VxMainWindow::procWholeImage(bool dropPreview)
{
    m_imageData->setupIOImagesForFinalApply(dropPreview);
    m_module->setFinal();
    const int status = m_module->doFilter(m_currentEffectFile);
    int result = -6;
    if (status == VXStatusSuccess && m_imageData->copyVXPImageOutToIn())
        result = 1;
    // Only a result that reached the planes counts as applied.
    m_applied = result == 1;
    m_imageData->setupIOImages();
    doProgressProc(kProgressTotal, kProgressTotal);
    return result;
}
