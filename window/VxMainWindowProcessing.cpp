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
#include "window/VxWindowHandBack.h"
#include "window/VxWindowFiles.h"
#include "window/VxWindowRuns.h"

#include <QApplication>

using namespace VxMainWindowShared;

int VxMainWindow::callDoFilter()
{
    if (m_runs->heldBackByRun("run", [this] { callDoFilter(); }))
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
    m_runs->showProgress(done, total);
}

bool VxMainWindow::progressMayPump() const
{
    return m_ready && !(m_presets && m_presets->isBusy());
}

void VxMainWindow::stopRun()
{
    m_runs->stopRun();
}

void VxMainWindow::doApplyEffect()
{
    if (m_runs->heldBackByRun("apply", [this] { doApplyEffect(); }))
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
        m_files->setUnsavedChanges();
        // Saving starts again from the picture as it is now.
        if (VxEditorImage *image = m_files->editorImage())
            image->keepPlanes();
        m_preview->showInNavigator();
        callDoFilter();
    }
    unsetCursor();
}

bool VxMainWindow::doProgressDlgProc(long done, long total, bool close)
{
    return m_runs->showProgressDialog(done, total, close);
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
        if (m_ui.navView)
            m_ui.navView->setHistogramImage(shown, m_module->getControlPoints());
    }
    m_applied = false;
    // The run has written the processed image into the view that shows output.
    if (m_preview->viewCount() == 1)
        m_preview->setViewMode(ProcessedView);
    saveCurrentSettings();
    doProgressProc(0, 0);
}

void VxMainWindow::useWorkingPlanes()
{
    m_handBack->useWorkingPlanes(m_imageData.get());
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
