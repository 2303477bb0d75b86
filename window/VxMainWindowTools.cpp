// RESET and the dice: the window's whole-effect changes of the parameters,
// each one step of the undo history.
#include "window/VxMainWindow.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "window/NavView.h"
#include "window/VxMainWindowShared.h"
#include "window/VxRandomSliders.h"
#include "window/VxWindowTools.h"

using VxMainWindowShared::trace;

void VxMainWindow::doResetAll()
{
    if (!m_module || !m_imageData)
        return;
    trace("VQ-MainWindow::doResetAll()", "begin");
    m_tools->controller().resetMasks();
    m_ui.navView->reset();
    m_module->globalUndo(false);
    m_delegate->forceUndoCustom(m_module.get());
    callDoFilter();
    showOriginal();
    // A reset can be undone like any other change.
    m_tools->recordStep();
    setUnsavedChanges();
    trace("VQ-MainWindow::doResetAll()", "end");
}

void VxMainWindow::doRandParams()
{
    if (!m_module || !m_imageData)
        return;
    trace("VQ-MainWindow::doRandParams()", "begin");
    VxRandomSliders().apply(m_module.get());
    m_groupMap = m_module->uiGroups();
    m_delegate->onRandomParamsSet(m_module.get());
    callDoFilter();
    redoLoupe();
    if (m_preview->viewCount() == 1)
        showProcessed();
    m_tools->recordStep();
    setUnsavedChanges();
    trace("VQ-MainWindow::doRandParams()", "end");
}
