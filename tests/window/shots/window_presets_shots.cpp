// Writes screenshots of the main window's presets panel over a photograph:
// a collection of tiles, the preview pop-up of a hovered tile, the
// favourites, snapshots and applied views, the info box and the save
// dialog, as PNG files into the given folder. Run by hand under a display.
//   facetra-window-presets-shots photo folder [collection]
#include "ShotWindow.h"

#include "presets/VXPresetItemWidget.h"
#include "presets/VxPresets.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>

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
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panel, &leave);

        panel->doFavorite(panel->tiles().at(2)->presetItem());
        panel->infoButton()->click();
        panel->tiles().at(2)->setSelected();
        shots.shoot(folder, QStringLiteral("presets-info"));
        panel->infoButton()->click();
        panel->handleViewFilter(1);
        shots.shoot(folder, QStringLiteral("presets-favorites"));
        panel->handleViewFilter(3);
        shots.shoot(folder, QStringLiteral("presets-applied"));
        panel->handleViewFilter(0);
        panel->tiles().at(1)->setSelected();
        panel->addSnapshot();
        shots.shoot(folder, QStringLiteral("presets-snapshots"));
        panel->handleViewFilter(0);
    }
    // The save dialog, shot from its own loop and then cancelled.
    QTimer::singleShot(500, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->grab().save(folder + QStringLiteral("/presets-save-dialog.png"));
            dialog->reject();
        }
    });
    panel->doSavePreset();
    return 0;
}
