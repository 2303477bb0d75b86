// Writes screenshots of the shown main window over a photograph with the
// product's main effect, one per group of its panel opened in turn, then of
// the selective effect's tools and of the film list of the grain effect, as
// PNG files into the given folder. Run by hand under a display.
//   facetra-window-panel-shots photo folder
#include "ShotWindow.h"

#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "panel/VXFilterUI.h"
#include "panel/VxFilterGroupCombo.h"
#include "window/VxMainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QScreen>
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

    // The selective tools: Burn chosen, its strength on the shared slider.
    auto widget = [window](const QString &group, const QString &key) {
        auto *ui = dynamic_cast<VXFilterUI *>(window->module()->panel());
        return ui ? ui->widgets().value(window->module()->effect()->getKeyForGroup(group) + key) : nullptr;
    };
    window->onSelectFilterItem(QStringLiteral("Selective Adjustments"));
    if (!QTest::qWaitFor([window] { return window->currentEffectName() == QLatin1String("Selective Adjustments"); }, 5000))
        qWarning("Selective Adjustments was not selected");
    window->module()->forceOpen(QStringLiteral("Selective Tools"), true);
    if (auto *burn = qobject_cast<QAbstractButton *>(widget(QStringLiteral("Selective Tools"), QStringLiteral("Burn"))))
        burn->click();
    shots.shoot(folder, QStringLiteral("panel-selective-tools"));

    // The film list open over the grain effect's panel; the list is a window of its own.
    window->onSelectFilterItem(QStringLiteral("Film Grain"));
    if (!QTest::qWaitFor([window] { return window->currentEffectName() == QLatin1String("Film Grain"); }, 5000))
        qWarning("Film Grain was not selected");
    window->module()->forceOpen(QStringLiteral("Film Grain"), true);
    const QString grainKey = window->module()->effect()->getKeyForParam(QStringLiteral("Grain"));
    if (auto *films = qobject_cast<VxFilterGroupCombo *>(widget(QStringLiteral("Film Grain"), grainKey))) {
        films->getQComboBox()->showPopup();
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(QStringLiteral("panel-grain-list.png")));
        films->getQComboBox()->hidePopup();
    }
    return 0;
}
