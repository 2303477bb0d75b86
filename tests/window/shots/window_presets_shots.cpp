// Writes screenshots of the main window's presets panel over a photograph:
// a collection of tiles, and the preview pop-up of a hovered tile, as PNG
// files into the given folder. Run by hand under a display.
//   facetra-window-presets-shots photo folder [collection]
#include "ShotWindow.h"

#include "presets/VXPresetItemWidget.h"
#include "presets/VxPresets.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QListWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: facetra-window-presets-shots photo folder [collection]\n");
        return 2;
    }
    ShotWindow shots(app, QString::fromLocal8Bit(argv[1]));
    if (!shots.window())
        return 1;
    VxPresets *panel = shots.window()->presetsPanel();
    if (argc > 3) {
        const int row = panel->collectionNames().indexOf(QString::fromLocal8Bit(argv[3]));
        if (row >= 0)
            panel->collectionList()->setCurrentRow(row);
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    shots.shoot(folder, QStringLiteral("presets-collection"));
    if (panel->tiles().size() > 2) {
        panel->tiles().at(1)->setSelected();
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(panel->tiles().at(2), &enter);
        shots.shoot(folder, QStringLiteral("presets-hover"));
    }
    return 0;
}
