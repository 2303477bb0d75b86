#include "window/VxMainWindow.h"

#include "window/VxWindowRuns.h"

#include "app/VxImProc.h"
#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxMainWindowShared.h"
#include "window/VxWorkingPlanes.h"

#include <QCloseEvent>
#include <QMessageBox>

#include <cstdio>
#include <cstring>

using namespace VxMainWindowShared;

void VxMainWindow::saveCurrentSettings()
{
    if (!m_module)
        return;
    std::memset(&m_piParam, 0, sizeof m_piParam);
    clearSettingsSnapshot();
    m_settingsSnapshot = m_module->uiGroupsSnapshot();
    m_delegate->setParamsFromParamsMap(m_settingsSnapshot, &m_piParam);
}

void VxMainWindow::clearSettingsSnapshot()
{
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

void VxMainWindow::handBack(const char *doFilterLabel, const char *appliedLabel, const char *traceLabel)
{
    m_finalApply = true;
    if (!m_module || !m_imageData || !m_imageData->isValid()) {
        reportFinalFailure(traceLabel);
        emit windowClosed(true);
        close();
        return;
    }
    if (m_noWindow)
        updateFEWithParams();
    else
        saveCurrentSettings();
    m_module->setFinal();
    m_imageData->setupIOImagesForFinalApply(true);
    m_imageData->setViewImage(nullptr);
    m_preview->setViewImage(nullptr);
    m_preview->resetCanvases();
    errorCode = 0;
    trace(appliedLabel, m_applied ? 1 : 0);
    if (!m_applied) {
        const int status = m_module->doFilter(m_currentEffectFile);
        trace(doFilterLabel, status);
        if (status != VXStatusSuccess)
            reportFinalFailure(traceLabel);
        else if (!m_imageData->copyVXPImageOutToIn())
            errorCode = -1; // reported by the document
    }
    // The window worked on a copy; OK is the one step that gives it to the host.
    if (errorCode == 0 && m_workingPlanes)
        m_workingPlanes->writeBack();
    // The record handed back is what the final run used.
    if (errorCode == 0 && m_noWindow)
        saveCurrentSettings();
    emit windowClosed(true);
    close();
}

void VxMainWindow::reportFinalFailure(const char *traceLabel)
{
    const char *text = getErrMsg();
    trace(traceLabel, QString::fromUtf8(text ? text : ""));
    errorCode = -1;
    const QString message = VxTrace::errorMainText(2008, QStringLiteral("Image Proc Error"));
    if (m_noWindow || !isVisible()) {
        // Nobody could close a box here; the host learns it from the status.
        std::fprintf(stderr, "Orvane Facetra 4: %s\n", qPrintable(message));
        trace("VQ-MainWindow, unattended error", message);
    } else if (gVxTrace_p) {
        gVxTrace_p->reportError(2008, QStringLiteral("Image Proc Error"), QString());
    }
}

void VxMainWindow::cancelClicked()
{
    if (closeVisibleQuickLook() || !okToClose())
        return;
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
