// Prints median times of the curves editor's histogram: rebuilding it from a
// 12-megapixel photograph in the formats a preview comes in, resampling it to
// the curve widget's graph, and the panel's usual 100-pixel-wide copy.
//   curves-histogram-benchmark [photo]
#include "BenchTiming.h"
#include "panel/VXColorTransformation.h"

#include <QFile>
#include <QImage>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

int main(int argc, char **argv)
{
    const char *path = argc > 1 ? argv[1] : FACETRA_BENCH_IMAGE;
    const cv::Mat photo = BenchTiming::photo(path);
    if (photo.empty())
        return 1;
    cv::Mat bgra;
    cv::cvtColor(photo, bgra, cv::COLOR_BGR2BGRA);
    // 0xAARRGGBB words are B, G, R, A bytes on this machine, as OpenCV's BGRA.
    const QImage rgb32 = QImage(bgra.data, bgra.cols, bgra.rows, int(bgra.step[0]), QImage::Format_RGB32).copy();
    const QImage argb32 = rgb32.convertToFormat(QImage::Format_ARGB32);
    const QImage rgb888 = rgb32.convertToFormat(QImage::Format_RGB888);
    const QImage preview = rgb32.scaledToWidth(100, Qt::FastTransformation);

    VXColorTransformation model;
    const double rgb32Ms = BenchTiming::medianMs([&] { model.createHistogramFromImage(&rgb32); }, 15);
    const double argb32Ms = BenchTiming::medianMs([&] { model.createHistogramFromImage(&argb32); }, 15);
    const double rgb888Ms = BenchTiming::medianMs([&] { model.createHistogramFromImage(&rgb888); }, 15);
    const double resampleMs = BenchTiming::medianMs([&] { model.histogramEntriesForSize(QSize(163, 163)); }, 101);
    const double previewMs = BenchTiming::medianMs([&] { model.createHistogramFromImage(&preview); }, 101);

    cv::setNumThreads(1);
    const double oneThreadMs = BenchTiming::medianMs([&] { model.createHistogramFromImage(&rgb32); }, 15);
    cv::setNumThreads(-1);

    // Other work on the machine slows the bands that run side by side.
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    const QByteArray load =
        loadFile.open(QIODevice::ReadOnly) ? loadFile.readLine().split(' ').mid(0, 3).join(' ') : QByteArray("?");
    std::printf("histogram of a %d x %d photograph (%.1f MP), %d cores, load average %s\n", rgb32.width(),
                rgb32.height(), rgb32.width() * rgb32.height() / 1e6, cv::getNumberOfCPUs(), load.constData());
    std::printf("  %-34s %8.2f ms  (target at most 20 ms: %s)\n", "32-bit opaque (RGB32)", rgb32Ms,
                rgb32Ms <= 20.0 ? "met" : "MISSED");
    std::printf("  %-34s %8.2f ms\n", "32-bit opaque, one thread", oneThreadMs);
    std::printf("  %-34s %8.2f ms\n", "32-bit with alpha (ARGB32)", argb32Ms);
    std::printf("  %-34s %8.2f ms\n", "24-bit (RGB888, converted first)", rgb888Ms);
    std::printf("resampled to the curve widget's 163 x 163 graph: %.4f ms\n", resampleMs);
    std::printf("panel's %d x %d preview copy: %.4f ms\n", preview.width(), preview.height(), previewMs);
    return 0;
}
