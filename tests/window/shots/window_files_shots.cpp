// Writes screenshots of the window's file commands as PNG files into the
// given folder: the drop zone of the window without an image, the window
// over the photograph, and Save As with its name dialog and the TIFF option
// dialog over the window. Run by hand under a display.
//   facetra-window-files-shots photo folder
#include "ModalBoxCloser.h"
#include "ModalSteps.h"
#include "ShotLook.h"
#include "WindowFixture.h"
#include "app/VxTrace.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: facetra-window-files-shots photo folder\n");
        return 2;
    }
    ShotLook::apply(app, ShotLook::ProgramIdentity);
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    auto screen = [&](const QString &name) {
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder.filePath(name + QStringLiteral(".png")));
    };

    VxMainWindow window;
    window.show();
    // Before the stand-alone refusal, one second after construction.
    QTest::qWait(400);
    window.grab().save(folder.filePath(QStringLiteral("drop-zone.png")));
    {
        ModalBoxCloser refusal;
        QTest::qWait(1000);
    }
    if (!window.openImage(QString::fromLocal8Bit(argv[1])))
        return 1;
    window.show();
    QTest::qWait(500);
    window.grab().save(folder.filePath(QStringLiteral("window-photo.png")));

    ModalSteps steps;
    steps.then([&](QDialog *dialog) {
        QTest::qWait(300);
        screen(QStringLiteral("save-as-name"));
        auto *files = qobject_cast<QFileDialog *>(dialog);
        files->selectNameFilter(QStringLiteral("Images(*.tiff *.tif)"));
        files->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
    });
    steps.then([&](QDialog *dialog) {
        QTest::qWait(300);
        screen(QStringLiteral("save-as-tiff-options"));
        dialog->reject();
    });
    window.module()->filterWidgetsUpdated();
    window.saveAs();
    delete gVxTrace_p;
    return steps.allTaken() ? 0 : 1;
}
