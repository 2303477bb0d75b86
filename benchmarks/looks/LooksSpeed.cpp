// facetra-looks-speed [--runs N] [--only NAME,...] [--presets ROOT] [--save DIR] [photo.jpg]
// Times built-in presets on a 12-megapixel photograph as the program runs
// them for the host (the preset reader, the main effect's module, its
// plug-in and the engine), beside the default look: per preset the median
// wall time, the processor time of the run (which a busy machine changes
// less), the peak memory the run added to what the program held, and the
// time over the default look against the target of at most a third more.
// --only takes preset or collection names; without it every preset runs.
// --save writes each look's picture into DIR, to check that a faster build
// of a look still draws the same picture.
#include "BenchTiming.h"
#include "PeakMemory.h"
#include "PresetRunner.h"

#include <QApplication>
#include <QCommandLineParser>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

struct Figure {
    double wall = 0, processor = 0, peakMb = 0;
    bool ok = true;
};

template <class Run>
Figure measure(int runs, Run run, const QString &saveAs)
{
    std::vector<double> wall, processor;
    Figure figure;
    for (int i = 0; i < runs && figure.ok; ++i) {
        PeakMemory::reset();
        const double before = PeakMemory::residentMb();
        const std::clock_t cpu = std::clock();
        const auto start = std::chrono::steady_clock::now();
        const cv::Mat picture = run();
        figure.ok = !picture.empty();
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        processor.push_back(double(std::clock() - cpu) / CLOCKS_PER_SEC);
        figure.peakMb = std::max(figure.peakMb, PeakMemory::peakMb() - before);
        if (figure.ok && i == 0 && !saveAs.isEmpty())
            cv::imwrite(saveAs.toStdString(), picture);
    }
    figure.wall = BenchTiming::median(wall);
    figure.processor = BenchTiming::median(processor);
    return figure;
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs per look."), QStringLiteral("N"),
                                        QStringLiteral("3"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("Presets or collections to time."),
                                        QStringLiteral("NAME,..."));
    const QCommandLineOption presetsOption(QStringLiteral("presets"), QStringLiteral("Another presets folder."),
                                           QStringLiteral("ROOT"), QStringLiteral(FACETRA_BUILD_DIR "/Resources/Presets"));
    const QCommandLineOption saveOption(QStringLiteral("save"), QStringLiteral("Folder for each look's picture."),
                                        QStringLiteral("DIR"));
    parser.addOptions({runsOption, onlyOption, presetsOption, saveOption});
    parser.addPositionalArgument(QStringLiteral("photo"), QStringLiteral("The photograph, scaled to 12 megapixels."));
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QStringList only = parser.isSet(onlyOption) ? parser.value(onlyOption).split(QLatin1Char(',')) : QStringList();
    const QString root = parser.value(presetsOption);
    const QString saveDir = parser.value(saveOption);
    const auto saveAs = [&](QString name) {
        return saveDir.isEmpty() ? QString()
                                 : saveDir + QLatin1Char('/') + name.replace(QLatin1Char('/'), QLatin1Char('_'))
                                       + QStringLiteral(".png");
    };
    const QString photoFile =
        parser.positionalArguments().value(0, QStringLiteral(FACETRA_BENCH_PHOTO));
    const cv::Mat source = cv::imread(photoFile.toStdString(), cv::IMREAD_COLOR);
    if (source.empty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(photoFile));
        return 1;
    }
    cv::Mat photo;
    cv::resize(source, photo, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    PresetRunner runner(root);
    if (!runner.ready()) {
        std::fprintf(stderr, "cannot set up the main effect\n");
        return 1;
    }
    std::printf("photograph: %s scaled to %d x %d, 8 bit; median of %d runs, %d threads\n", qPrintable(photoFile),
                photo.cols, photo.rows, runs, cv::getNumThreads());
    std::printf("(wall and processor seconds of the final run; peak: MB the run added to what the program held)\n\n");
    std::printf("%-52s %8s %8s %9s %8s %8s\n", "look", "wall (s)", "cpu (s)", "peak (MB)", "wall +", "cpu +");
    const Figure base =
        measure(runs, [&] { return runner.apply(piParamDefaults(), photo); }, saveAs(QStringLiteral("default")));
    std::printf("%-52s %8.3f %8.2f %9.0f\n", "the default look", base.wall, base.processor, base.peakMb);
    QStringList over;
    for (const QString &collection : runner.collections())
        for (const PresetRunner::Preset &preset : runner.presets(collection)) {
            if (!only.isEmpty() && !only.contains(collection) && !only.contains(preset.name))
                continue;
            const QString name = collection + QStringLiteral(" / ") + preset.name;
            const Figure f = measure(runs, [&] { return runner.apply(preset, photo); }, saveAs(name));
            const double ratio = f.wall / base.wall;
            std::printf("%-52s %8.3f %8.2f %9.0f %+7.0f%% %+7.0f%%%s\n", qPrintable(name), f.wall, f.processor,
                        f.peakMb, 100 * (ratio - 1), 100 * (f.processor / base.processor - 1), f.ok ? "" : "  (failed)");
            if (ratio > 4.0 / 3.0)
                over << name;
        }
    std::printf("\n%-7s every look takes at most a third more time than the default look\n",
                over.isEmpty() ? "met" : "MISSED");
    for (const QString &name : over)
        std::printf("          %s\n", qPrintable(name));
    return runner.failures() == 0 ? 0 : 2;
}
