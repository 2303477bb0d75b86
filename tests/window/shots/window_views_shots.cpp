// Writes screenshots of the preview's views over a photograph: the fit zoom,
// 100 %, 400 %, the split, the loupe and each tab of the navigator, as PNG
// files into the given folder. Run by hand under a display.
//   facetra-window-views-shots photo folder
#include "ShotLook.h"
#include "WindowFixture.h"
#include "app/VxTrace.h"
#include "handover/piParam.h"
#include "image/MyImageData.h"
#include "window/NavView.h"
#include "window/VxImage.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: facetra-window-views-shots photo folder\n");
        return 2;
    }
    ShotLook::apply(app, ShotLook::StyleOnly);
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    // Declared before the window, so it is destroyed after it: the window works on these planes
    // and must not outlive them.
    HostPlanes planes;
    if (!planes.load(QString::fromLocal8Bit(argv[1]), false))
        return 1;
    const piParam params = piParamDefaults();
    VxMainWindow window(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.width,
                        planes.height, planes.sampleMode, &params, false);
    window.resize(1600, 1000);
    window.show();
    // Exit code 1 means the photograph could not be loaded or the window not prepared; 2 is kept
    // for wrong arguments.
    if (!window.doPreProcessing(1))
        return 1;
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    // Gives a change 200 ms to start its processing, then polls in 50 ms steps while the image is
    // busy. The count stops at 20000, that is after 400 steps, so a stuck job cannot hang the run;
    // the shot is then taken as things stand.
    auto settle = [&] {
        QTest::qWait(200);
        for (int waited = 0; window.imageData()->isBusy() && waited < 20000; waited += 50)
            QTest::qWait(50);
        QTest::qWait(300);
    };
    auto shoot = [&](const char *name) {
        settle();
        window.grab().save(folder.filePath(QLatin1String(name) + QStringLiteral(".png")));
    };
    shoot("views-fit");
    window.zoom100();
    shoot("views-100");
    window.zoom400();
    // Moves the enlarged view off its starting position; doViewChanged() follows so that the shot
    // is taken of the moved view.
    window.canvas(0)->updateOrigPositionWithOffset(QPoint(-150, -100));
    window.doViewChanged();
    shoot("views-400");
    window.zoomFit();
    window.doSplitView(1);
    window.doViewChanged();
    shoot("views-split");
    // Zoom and split carry over from one shot to the next, so both are put back before the
    // navigator's tabs are shot at 100 %.
    window.doSplitView(0);
    window.zoom100();
    shoot("views-navigator");
    window.navigator()->tabWidget()->setCurrentIndex(NavView::LoupeTab);
    shoot("views-loupe");
    window.navigator()->tabWidget()->setCurrentIndex(NavView::HistogramTab);
    shoot("views-histogram");
    delete gVxTrace_p;
    return 0;
}
