// Writes screenshots of the shown main window over a photograph with the
// product's main effect, one per group of its panel opened in turn, then of
// each tool of its selective group chosen, as PNG files into the given
// folder. Run by hand under a display.
//   facetra-window-panel-shots photo folder
#include "ShotWindow.h"

#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "panel/VXFilterUI.h"
#include "window/VxMainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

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

    // The selective tools: each tool chosen in turn, with its brush panel and mask preview.
    auto widget = [window](const QString &group, const QString &key) {
        auto *ui = dynamic_cast<VXFilterUI *>(window->module()->panel());
        return ui ? ui->widgets().value(window->module()->effect()->getKeyForGroup(group) + key) : nullptr;
    };
    const QString selective = QStringLiteral("Selective Adjustments");
    window->module()->forceOpen(QStringLiteral("2   S E L E C T I V E   T O O L S"), true);
    window->module()->forceOpen(selective, true);
    for (const char *tool : {"Dodge", "Burn", "Color", "Detail", "Smooth", "Brush Out"}) {
        if (auto *button = qobject_cast<QAbstractButton *>(widget(selective, QLatin1String(tool))))
            button->click();
        QTest::qWait(300);
        shots.shoot(folder, QStringLiteral("panel-selective-") + QString::fromLatin1(tool).replace(' ', '-').toLower());
    }
    return 0;
}
