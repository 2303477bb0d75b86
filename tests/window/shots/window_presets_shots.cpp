// Writes screenshots of the main window's presets panel over a photograph:
// a collection of tiles, and the preview pop-up of a hovered tile, as PNG
// files into the given folder. Run by hand under a display.
//   facetra-window-presets-shots photo folder [collection]
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "app/VxTrace.h"
#include "app/piParam.h"
#include "panel/VxStyle.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VxPresets.h"
#include "tests/window/WindowFixture.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: facetra-window-presets-shots photo folder [collection]\n");
        return 2;
    }
    VxStartup::initResources();
    QApplication::setStyle(new VxStyle);
    QFile sheet(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    app.setStyleSheet(VxStyleSheet::read(sheet));
    QFile fontFile(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    app.setFont(VxStartup::readApplicationFont(fontFile, VxStartup::DefaultFontSize));
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    HostPlanes planes;
    if (!planes.load(QString::fromLocal8Bit(argv[1]), false))
        return 1;
    const piParam params = piParamDefaults();
    VxMainWindow window(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.width,
                        planes.height, planes.sampleMode, &params, false);
    window.show();
    window.activateWindow();
    if (!window.doPreProcessing(1))
        return 1;
    VxPresets *panel = window.presetsPanel();
    if (argc > 3) {
        const int row = panel->collectionNames().indexOf(QString::fromLocal8Bit(argv[3]));
        if (row >= 0)
            panel->collectionList()->setCurrentRow(row);
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    auto shoot = [&](const QString &name) {
        QTest::qWait(300);
        window.grab().save(folder.filePath(name + QStringLiteral(".png")));
    };
    shoot(QStringLiteral("presets-collection"));
    if (panel->tiles().size() > 2) {
        panel->tiles().at(1)->setSelected();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(panel->tiles().at(2), &enter);
        shoot(QStringLiteral("presets-hover"));
    }
    delete gVxTrace_p;
    return 0;
}
