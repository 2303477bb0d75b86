#include "app/VxHostHandOver.h"
#include "app/VxImProc.h"
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "app/VxTrace.h"
#include "app/VxUpdateManager.h"
#include "image/VxFileReplacer.h"
#include "image/Workspace.h"
#include "panel/VxStyle.h"
#include "window/VxMainWindow.h"
#include "window/program/VxHostMainWindow.h"
#include "window/program/VxWorkspaceDisplayProfile.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTranslator>
#include <QWindow>

#include <memory>

namespace {

// External-editor run (a file named) and refused start (no file).
int runStandAlone(QApplication &app, const QString &editorFile)
{
    // A save that a killed program left half done leaves no file behind.
    VxFileReplacer::removeLeftovers();
    try {
        std::unique_ptr<VxMainWindow> window = std::make_unique<VxMainWindow>(nullptr, Qt::WindowFlags());
        app.installEventFilter(window.get());
        if (!editorFile.isNull()) {
            window->EditorMode = VxMainWindow::ExternalEditorMode;
            emit window->editorModeChanged(VxMainWindow::ExternalEditorMode);
            window->openImage(editorFile);
        }

        gVxTrace_p->put("VQ-Main(), show window", "begin");
        window->show();
        window->raise();
        if (QWindow *native = window->windowHandle()) {
            Workspace::m_colorManagementSystem.setDeviceColorProfile(native);
            gVxLib_p->setDeviceICCData(native);
            emit window->devicePixelRatioChanged(float(native->devicePixelRatio()));
        }
        gVxTrace_p->put("VQ-Main(), show window", "end");

        gVxTrace_p->put("VQ-Main(), app.exec()", "begin");
        app.exec();
        gVxTrace_p->put("VQ-Main(), app.exec()", "end");

        gVxTrace_p->put("VQ-Main() Quietra - end", QDateTime::currentDateTime().toString());
        VxStartup::releaseRunObjects();
        window.reset();
        return 0;
    } catch (const char *text) {
        std::fprintf(stderr, "Orvane Facetra 4: %s\n", text);
    } catch (...) {
        std::fprintf(stderr, "Orvane Facetra 4: unexpected failure\n");
    }
    VxStartup::releaseRunObjects();
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    VxStartup::keepImageMemory();
    // The run mode and the file are read from the arguments as the system
    // passed them, before the toolkit takes out the options it knows.
    const VxRunMode mode = VxStartup::chooseRunMode(argc, argv);
    const QByteArray editorFile = mode == VxRunMode::ExternalEditor ? QByteArray(argv[2]) : QByteArray();

    QApplication app(argc, argv);
    // A host waits for its answer; a box that nobody can see would hold it forever.
    if (mode == VxRunMode::HostHandOver)
        VxTrace::setReportBoxes(VxTrace::displayAvailable());
    VxStartup::initResources();
    VxStartup::setIdentity(app, new VxStyle);

    QSettings settings;
    const int fontSize = VxStartup::userFontSize(settings);

    QFile styleSheetFile(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    const QString styleSheet = VxStyleSheet::read(styleSheetFile);
    app.setStyleSheet(styleSheet);

    QFile fontFile(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    QApplication::setFont(VxStartup::readApplicationFont(fontFile, fontSize));

    VxStartup::beginTrace();
    QTranslator programTranslator;
    QTranslator scriptTranslator;
    VxStartup::installTranslators(app, programTranslator, scriptTranslator);

    // Only a run that shows a window can offer an update; one without a
    // window leaves the day's check for a run that can.
    VxUpdateManager updateManager;
    const auto checkForUpdate = [&updateManager] {
        if (updateManager.isTimeToCheckUpdate())
            updateManager.checkForUpdate(QLatin1String(VxStartup::ApplicationName));
    };
    if (mode != VxRunMode::HostHandOver)
        checkForUpdate();

    if (!VxStartup::createImProc(VxWorkspaceDisplayProfile::lookup()))
        return -2;

    if (mode == VxRunMode::HostHandOver)
        return VxHostHandOver(app, &VxHostMainWindow::make, checkForUpdate).run();
    return runStandAlone(app, mode == VxRunMode::ExternalEditor ? QString::fromLocal8Bit(editorFile) : QString());
}
