/*
 * Decides how the window ends. OK hands the result to the host, writes the edited file or asks for
 * a new one, depending on EditorMode; Cancel sets errorCode to 1 and closes. A close ends up in
 * closeEvent(), which reads errorCode and m_finalApply to tell whether the user still has to be
 * asked. The effect settings are kept here too, as a snapshot and as m_piParam, which
 * updateFEWithParams() gives back to the module.
 */
#include "window/VxMainWindow.h"

#include "app/VxImProc.h"
#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxMainWindowShared.h"
#include "window/VxWindowHandBack.h"
#include "window/VxWindowRuns.h"

#include <QCloseEvent>
#include <QMessageBox>

#include <cstring>

using namespace VxMainWindowShared;

void VxMainWindow::saveCurrentSettings()
{
    if (!m_module)
        return;
    // Clears what an earlier save left, so old values can't mix with the new ones. m_piParam must
    // stay plain data for memset.
    std::memset(&m_piParam, 0, sizeof m_piParam);
    clearSettingsSnapshot();
    m_settingsSnapshot = m_module->uiGroupsSnapshot();
    m_delegate->setParamsFromParamsMap(m_settingsSnapshot, &m_piParam);
}

void VxMainWindow::clearSettingsSnapshot()
{
    // The snapshot owns its entries, so a pointer taken from it is dead after this call.
    qDeleteAll(m_settingsSnapshot);
    m_settingsSnapshot.clear();
}

void VxMainWindow::updateFEWithParams()
{
    if (m_module)
        m_delegate->updateFEWithParams(m_module.get(), m_piParam);
}

void VxMainWindow::okClicked()
{
    if (m_runs->heldBackByRun("ok", [this] { okClicked(); }))
        return;
    trace("VQ-MainWindow::okClicked()", "begin");
    switch (EditorMode) {
    case HostMode:
        handBack("VQ-MainWindow::okClicked(), - doFilter ", "VQ-MainWindow::okClicked(), - Effect Applied ",
                 "VQ-MainWindow::okClicked(), ImProc Trace");
        break;
    case ExternalEditorMode:
        saveToLr();
        break;
    default:
        saveAs();
        break;
    }
}

void VxMainWindow::okForGlimmora()
{
    trace("VQ-MainWindow::okForGlimmora()", "begin");
    handBack("VQ-MainWindow::okForGlimmora(), - doFilter ", "VQ-MainWindow::okForGlimmora(), - Effect Applied ",
             "VQ-MainWindow::okForGlimmora(), ImProc Trace");
}

void VxMainWindow::cancelClicked()
{
    if (closeVisibleQuickLook() || !okToClose())
        return;
    // Set before close(), so that closeEvent() doesn't ask okToClose() a second time.
    errorCode = 1;
    close();
}

void VxMainWindow::closeEvent(QCloseEvent *event)
{
    if (closeVisibleQuickLook()) {
        event->ignore();
        return;
    }
    // A run under way would free what the window is closing on; the close waits for it.
    if (runUnderWay()) {
        event->ignore();
        m_runs->heldBackByRun("close", [this] { close(); });
        return;
    }
    if (errorCode != 1 && !m_finalApply && !okToClose()) {
        event->ignore();
        return;
    }
    writeSettings();
    // Closing the host's window without OK is a Cancel: the host keeps its picture.
    if (EditorMode == HostMode && !m_finalApply)
        errorCode = 1;
    event->accept();
}

void VxMainWindow::handBack(const char *doFilterLabel, const char *appliedLabel, const char *traceLabel)
{
    m_handBack->handBack(doFilterLabel, appliedLabel, traceLabel);
}

void VxMainWindow::closeHandedBack()
{
    emit windowClosed(true);
    close();
}
