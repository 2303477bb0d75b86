// The window's commands that lead out of the editing work: first-run tips,
// preferences, the update check, the product's web pages and the about box.
// Pages open through QDesktopServices, whose handler for a scheme can be
// replaced (tests catch the addresses there instead of starting a browser).
#include "window/VxMainWindow.h"

#include "app/VXFirstTimeUI.h"
#include "app/VXVendor.h"
#include "app/VxPreferencesDialog.h"
#include "app/VxTrace.h"
#include "app/VxUpdateManager.h"
#include "window/VxMainWindowShared.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <vximaging.h>

namespace {

const char *const kLinkAppName = "OrvaneFacetra";

} // namespace

void VxMainWindow::showFirstTimeUI()
{
    if (EditorMode == StandAloneMode)
        return;
    if (VXFirstTimeUI::showsAtStartup())
        forcedShowFirstTimeUI();
}

void VxMainWindow::forcedShowFirstTimeUI()
{
    // The tips window lives on its own and frees itself once closed.
    auto *tips = new VXFirstTimeUI;
    tips->setAttribute(Qt::WA_DeleteOnClose);
    tips->show();
}

void VxMainWindow::doPreferences()
{
    VxPreferencesDialog dialog;
    dialog.exec();
}

void VxMainWindow::checkForUpdate()
{
    if (VxUpdateManager *manager = VxUpdateManager::instance())
        manager->checkForUpdate(QLatin1String(VxMainWindowShared::kProductName));
}

void VxMainWindow::getUserGuide()
{
    QDesktopServices::openUrl(QUrl(VXFirstTimeUI::usersGuideUrl().toString(), QUrl::TolerantMode));
}

void VxMainWindow::openVendorLink(int type)
{
    const QString address =
        VXVendor::instance()->getURL(m_vendorId, QLatin1String(kLinkAppName), VXVendorURLType(type));
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void VxMainWindow::goToSupportUrl()
{
    openVendorLink(SupportURL);
}

void VxMainWindow::goToProductUrl()
{
    openVendorLink(ProductURL);
}

void VxMainWindow::goToGalleryUrl()
{
    openVendorLink(GalleryURL);
}

void VxMainWindow::goToForumUrl()
{
    openVendorLink(MyAccountURL);
}

void VxMainWindow::goToTutorialUrl()
{
    openVendorLink(TutorialsURL);
}

void VxMainWindow::doAbout()
{
    QMessageBox::about(this, tr("About Orvane Facetra 4"),
                       tr("<h3>Orvane Facetra 4</h3><p>Version %1</p>"
                          "<p>Turns photographs into painterly, cartoon, ink and sketch pictures.</p>"
                          "<p>Copyright Orvane Works. All rights reserved.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}

void VxMainWindow::doDumpTrace()
{
    const char *text = getErrMsg();
    if (gVxTrace_p) {
        gVxTrace_p->put("VQ-MainWindow::doDumpTrace(), ImProc Trace", QString::fromUtf8(text ? text : ""));
        gVxTrace_p->reportError(1, tr("Image Proc Error"), tr("Image Proc Trace"));
    }
}

void VxMainWindow::doClearTrace()
{
    clearErrMsg();
}
