/*
 * Gives screenshot programs the look of the real program and saves pictures of single widgets.
 * Call apply before shoot, so that the widget is painted with the style, sheet and font set there.
 */
#include "ShotLook.h"

#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "panel/VxStyle.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cstdio>

namespace ShotLook {

void apply(QApplication &app, Identity identity, const QString &sheetPath)
{
    // Comes first because the default sheet and the font are read from resource paths.
    VxStartup::initResources();
    if (identity == ProgramIdentity)
        VxStartup::setIdentity(app, new VxStyle);
    else
        QApplication::setStyle(new VxStyle);
    QFile sheet(sheetPath);
    app.setStyleSheet(VxStyleSheet::read(sheet));
    QFile font(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    QApplication::setFont(VxStartup::readApplicationFont(font, VxStartup::DefaultFontSize));
}

bool shoot(QWidget *widget, const QString &path)
{
    widget->show();
    // Runs the event loop for 300 ms so that pending layout and paint events are handled before
    // the grab.
    QTest::qWait(300);
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(path));
    widget->hide();
    return ok;
}

} // namespace ShotLook
