#include "window/VxMainWindow.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/VxEditorImage.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/NavView.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresets.h"
#include "window/VxMainWindowShared.h"
#include "window/VxWindowTools.h"
#include "window/VxWorkingPlanes.h"
#include "window/VxRunInputGate.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QToolButton>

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
        m_stopRunButton->setVisible(runUnderWay());
    }
    m_progressBar->setValue(clampToInt(done));
    // While the presets panel loads or renders, nothing may reach it.
    if (m_ready && !(m_presets && m_presets->isBusy()))
        pumpEvents();
    if (done >= total)
        hideProgress();
}

void VxMainWindow::hideProgress()
{
    m_progressShown = false;
    m_progressBar->hide();
    m_stopRunButton->hide();
}

void VxMainWindow::pumpEvents()
{
    // Only the stop control hears the user during a run; keys wait for its end.
    if (!m_runGate)
        m_runGate = std::make_unique<VxRunInputGate>(m_stopRunButton, [this] { return runUnderWay(); });
    m_runGate->pump();
}

void VxMainWindow::stopRun()
{
    if (m_module && m_module->isRunning()) {
        m_stopRequested = true;
        m_module->updateFEState(VXFEEventRunRequested);
        showUserInfo(tr("Stopping the current run..."));
    }
}

void VxMainWindow::endRun()
{
    // A stopped run ends without its last progress report, and leaves the
    // module stopping; it is made ready for the next one.
    if (!m_stopRequested)
        return;
    m_stopRequested = false;
    if (m_module && m_module->feState() == VXFEStateCancelling)
        m_module->updateFEState(VXFEEventCancelAcknowledged);
    hideProgress();
}

void VxMainWindow::doApplyEffect()
{
    if (heldBackByRun("apply", [this] { doApplyEffect(); }))
        return;
    if (!m_module || !m_imageData || !m_imageData->isValid())
        return;
    setCursor(Qt::BusyCursor);
    if (procWholeImage(false) == 1) {
        // The picture now holds the effect: every stage goes off, so that
        // neither the preview nor OK applies it a second time.
        m_module->globalUndo(false);
        m_delegate->forceUndoCustom(m_module.get());
        // Undo would run the old settings over the applied picture a second time.
        m_tools->startHistoryAfresh();
        m_unsavedChanges = true;
        // Saving starts again from the picture as it is now.
        if (m_editorImage)
            m_editorImage->keepPlanes();
        showInNavigator();
        callDoFilter();
    }
    unsetCursor();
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
    // The histograms are of the view that received the processed image, with the curve that made it.
    if (QImage *shown = getViewImagePtr()) {
        m_module->setHistogramQImage(shown);
        if (m_navView)
            m_navView->setHistogramImage(shown, m_module->getControlPoints());
    }
    m_applied = false;
    // The run has written the processed image into the view that shows output.
    if (m_viewCount == 1)
        setViewMode(ProcessedView);
    saveCurrentSettings();
    doProgressProc(0, 0);
}

void VxMainWindow::useWorkingPlanes()
{
    if (!m_workingPlanes || m_workingPlanes->copied() || !m_workingPlanes->makeCopy())
        return;
    unsigned char *const planes[3] = {m_workingPlanes->plane(0), m_workingPlanes->plane(1),
                                      m_workingPlanes->plane(2)};
    m_imageData->movePlanes(planes);
}

int VxMainWindow::procWholeImage(bool dropPreview)
{
    // The result goes into the planes: from here on the window works on its copy.
    useWorkingPlanes();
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
    // Previews of the picture before the run are of no use on its result.
    if (result == 1) {
        VXPreviewCache::instance()->clearCache();
        m_thumbRenderer.sourceChanged();
    }
    return result;
}
