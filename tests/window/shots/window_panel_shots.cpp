// Writes screenshots of the shown main window over a photograph with the
// product's main effect, one per group of its panel opened in turn, as PNG
// files into the given folder. Run by hand under a display.
//   facetra-window-panel-shots photo folder
#include "ShotWindow.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "window/VxMainWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: facetra-window-panel-shots photo folder\n");
        return 2;
    }
    ShotWindow shots(app, QString::fromLocal8Bit(argv[1]));
    VxMainWindow *window = shots.window();
    if (!window)
        return 1;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    shots.shoot(folder, QStringLiteral("panel-opened"));
    const QStringList groups{"Facetra", "Adjust", "Edges", "Curve Tool", "Color Temperature", "Vignette", "Quad Tone",
                             "Transparency"};
    for (const QString &group : groups) {
        window->module()->forceOpen(group, true);
        shots.shoot(folder, QStringLiteral("panel-") + QString(group).replace(QLatin1Char(' '), QLatin1Char('-')).toLower());
        window->module()->forceOpen(group, false);
    }
    return 0;
}
