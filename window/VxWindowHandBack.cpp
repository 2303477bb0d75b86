#include "window/VxWindowHandBack.h"

#include "app/VxImProc.h"
#include "app/VxTrace.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxHandBackHost.h"
#include "window/VxMainWindowShared.h"
#include "window/VxWindowViews.h"
#include "window/VxWorkingPlanes.h"

#include <cstdio>

using namespace VxMainWindowShared;

VxWindowHandBack::VxWindowHandBack(VxHandBackHost *host, VxWindowViews &views)
    : m_host(host)
    , m_views(views)
{
}

VxWindowHandBack::~VxWindowHandBack() = default;

void VxWindowHandBack::workOnCopyOf(unsigned char *const *planes, int rowBytes, int height)
{
    m_workingPlanes = std::make_unique<VxWorkingPlanes>(planes, rowBytes, height);
}

void VxWindowHandBack::useWorkingPlanes(MyImageData *document)
{
    if (!m_workingPlanes || m_workingPlanes->copied() || !m_workingPlanes->makeCopy())
        return;
    unsigned char *const planes[3] = {m_workingPlanes->plane(0), m_workingPlanes->plane(1),
                                      m_workingPlanes->plane(2)};
    document->movePlanes(planes);
}

void VxWindowHandBack::handBack(const char *doFilterLabel, const char *appliedLabel, const char *traceLabel)
{
    m_host->beginFinalApply();
    VXFiltersAndEffectsModule *module = m_host->runModule();
    MyImageData *document = m_host->viewDocument();
    if (!module || !document || !document->isValid()) {
        reportFinalFailure(traceLabel);
        m_host->closeHandedBack();
        return;
    }
    if (m_host->isNoWindow())
        m_host->updateFEWithParams();
    else
        m_host->saveCurrentSettings();
    module->setFinal();
    // The host takes the planes only with a result, and the window closes
    // either way: the last step may write straight into them.
    document->setupIOImagesForFinalApply(true, true);
    document->setViewImage(nullptr);
    m_views.setViewImage(nullptr);
    m_views.resetCanvases();
    m_host->setHandBackStatus(0);
    trace(appliedLabel, m_host->effectApplied() ? 1 : 0);
    if (!m_host->effectApplied()) {
        const int status = module->doFilter(m_host->currentEffectFile());
        trace(doFilterLabel, status);
        if (status != VXStatusSuccess)
            reportFinalFailure(traceLabel);
        else if (!document->copyVXPImageOutToIn())
            m_host->setHandBackStatus(-1); // reported by the document
    }
    // The window worked on a copy; OK is the one step that gives it to the host.
    if (m_host->handBackStatus() == 0 && m_workingPlanes)
        m_workingPlanes->writeBack();
    // The record handed back is what the final run used.
    if (m_host->handBackStatus() == 0 && m_host->isNoWindow())
        m_host->saveCurrentSettings();
    m_host->closeHandedBack();
}

void VxWindowHandBack::reportFinalFailure(const char *traceLabel)
{
    const char *text = getErrMsg();
    trace(traceLabel, QString::fromUtf8(text ? text : ""));
    m_host->setHandBackStatus(-1);
    const QString message = VxTrace::errorMainText(2008, QStringLiteral("Image Proc Error"));
    if (m_host->isNoWindow() || !m_host->windowShown()) {
        // Nobody could close a box here; the host learns it from the status.
        std::fprintf(stderr, "Orvane Facetra 4: %s\n", qPrintable(message));
        trace("VQ-MainWindow, unattended error", message);
    } else if (gVxTrace_p) {
        gVxTrace_p->reportError(2008, QStringLiteral("Image Proc Error"), QString());
    }
}
