// Prints the median time of one pan step and one zoom step of the preview
// canvas, each up to the finished repaint, on a 12-megapixel photograph in a
// 1600 x 1000 canvas, at every named zoom. A frame at 60 per second has 16 ms.
//   canvas-benchmark [photo]
#include "BenchTiming.h"
#include "window/VxImage.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argc > 1 ? argv[1] : FACETRA_BENCH_IMAGE);
    const QImage photo(path);
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    // The view image as the window keeps it: full size, 32-bit ARGB.
    QImage view = photo.scaled(4000, 3000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
    VxImage canvas(&view, nullptr);
    canvas.m_mouseMode = VxImage::MM_PAN;
    canvas.resize(1600, 1000);
    canvas.show();
    QApplication::processEvents();
    canvas.setZoom(0);

    std::printf("canvas 1600 x 1000, image %d x %d, fit zoom %.4f\n", view.width(), view.height(), canvas.getFitZoom());
    const int runs = 40;
    const double zooms[] = {0.5, 1.0, 2.0, 4.0};
    double worst = 0;
    for (double zoom : zooms) {
        canvas.setZoom(zoom);
        canvas.updateOrigPositionWithOffset(QPoint(-100000, -100000));
        const double pan = BenchTiming::medianMs(
            [&](int i) {
                // Back and forth, so the image never runs out under the view.
                const int step = (i / 10) % 2 ? -16 : 16;
                canvas.updateOrigPositionWithOffset(QPoint(step, step / 2));
                canvas.repaint();
            },
            runs);
        std::printf("pan step at %5.1f%%: %6.2f ms\n", 100 * zoom, pan);
        worst = std::max(worst, pan);
    }
    const double zoomStep = BenchTiming::medianMs(
        [&](int i) {
            canvas.setZoom(i % 2 ? 1.0 : 2.0);
            canvas.repaint();
        },
        runs);
    std::printf("zoom step 100%% <-> 200%%: %6.2f ms\n", zoomStep);
    const double fitStep = BenchTiming::medianMs(
        [&](int i) {
            canvas.setZoom(i % 2 ? 0.5 : 0);
            canvas.repaint();
        },
        runs);
    std::printf("zoom step fit <-> 50%%: %6.2f ms\n", fitStep);
    worst = std::max({worst, zoomStep, fitStep});
    std::printf("slowest: %.2f ms (target 16 ms): %s\n", worst, worst <= 16.0 ? "met" : "missed");
    return 0;
}
