// Renders the shell's dialogs into PNG files for a visual check, with the
// program's style sheet when it is compiled in.
//   facetra-services-shots <output folder> [style sheet file]
#include "ShotLook.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxAnimatedWaitDialog.h"
#include "app/VxPreferencesDialog.h"
#include "app/VxWaitDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QToolButton>

#include <cstdio>

int main(int argc, char **argv)
{
    // Built before the dialogs and destroyed after them, as widgets need a live application
    // object. It also takes out the options Qt recognises, so argc is tested afterwards.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [style sheet file]\n", argv[0]);
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);
    QFile sheet(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(sheet.readAll()));
    else
        std::printf("no style sheet compiled in\n");

    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    VxPreferencesDialog preferences;
    // The call stands left of && so that it runs even after an earlier failure; one bad picture
    // sets the exit code to 1 without stopping the others.
    ok = ShotLook::shoot(&preferences, out.filePath(QStringLiteral("services-preferences.png"))) && ok;
    VxWaitDialog wait;
    ok = ShotLook::shoot(&wait, out.filePath(QStringLiteral("services-wait.png"))) && ok;
    VxAnimatedWaitDialog animated;
    ok = ShotLook::shoot(&animated, out.filePath(QStringLiteral("services-animated-wait.png"))) && ok;
    auto *tips = new VXFirstTimeUI;
    ok = ShotLook::shoot(tips, out.filePath(QStringLiteral("services-tips-1.png"))) && ok;
    // Clicks through to the last slide, relying on slideNumber() reaching slideCount. The 7 in the
    // next file name is fixed text and does not follow slideCount.
    while (tips->slideNumber() < VXFirstTimeUI::slideCount)
        tips->nextButton()->click();
    ok = ShotLook::shoot(tips, out.filePath(QStringLiteral("services-tips-7.png"))) && ok;
    delete tips;
    return ok ? 0 : 1;
}
