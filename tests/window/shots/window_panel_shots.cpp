// Writes screenshots of the shown main window over a photograph with the
// product's main effect, one per group of its panel opened in turn, as PNG
// files into the given folder. Run by hand under a display.
//   facetra-window-panel-shots photo folder
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "app/VxTrace.h"
#include "app/piParam.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "panel/VxStyle.h"
#include "tests/window/WindowFixture.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: facetra-window-panel-shots photo folder\n");
        return 2;
    }
    // The program's look: its style, style sheet and font.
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
    if (!window.doPreProcessing(1))
        return 1;
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    auto shoot = [&](const QString &name) {
        QTest::qWait(300);
        window.grab().save(folder.filePath(name + QStringLiteral(".png")));
    };
    shoot(QStringLiteral("panel-opened"));
    const QStringList groups{"Facetra", "Adjust", "Edges", "Curve Tool", "Color Temperature", "Vignette", "Quad Tone",
                             "Transparency"};
    for (const QString &group : groups) {
        window.module()->forceOpen(group, true);
        shoot(QStringLiteral("panel-") + QString(group).replace(QLatin1Char(' '), QLatin1Char('-')).toLower());
        window.module()->forceOpen(group, false);
    }
    delete gVxTrace_p;
    return 0;
}
