// Time from a parameter change to the repainted picture, through the real
// image document, effect module, plug-in and engine with the product's main
// effect: for the canvas preview of a 12-megapixel photograph shown in a
// 1600 x 1000 view, and for a 500-pixel preset preview of the same photograph.

#include "BenchDocument.h"

#include "app/VxStartup.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "image/VxDocumentOwner.h"
#include "image/VxPreviewPreset.h"
#include "window/VxImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// An odd number, so the median is a true middle value: index 10 of 21 sorted times. Both loops run
// 22 times and drop the first.
constexpr int kRuns = 21;
constexpr double kViewTargetMs = 50.0;
constexpr double kPresetTargetMs = 30.0;

// The window's part: the view image, and the clock stopped when the repaint is asked for.
class BenchOwner : public VxDocumentOwner {
public:
    void doProgressProc(long, long) override {}
    QImage *repaintProcessedView(const QRect &) override
    {
        // Each call overwrites the time, so if one run asks for several repaints, the last one
        // counts. The clock must have been started by the measuring loop.
        repaintedAt = clock.nsecsElapsed();
        return view;
    }
    QFileInfo currentEffectFile() const override { return effect; }
    int previewSize() const override { return 500; }
    void reReadPresetAndUpdateFEParams(VxPreviewPreset *preset) override { loadPreset(preset); }
    bool isNoWindow() const override { return true; }

    QImage *view = nullptr;
    QFileInfo effect;
    QElapsedTimer clock;
    // Nanoseconds on the clock, or -1 while no repaint has been asked for. The loop resets it
    // before each run, so a time left from the previous run cannot pass for a new one.
    qint64 repaintedAt = -1;
    // Filled in by main, which has the module it writes to. It must be set before a preset is
    // read, since calling an empty std::function throws.
    std::function<void(VxPreviewPreset *)> loadPreset;
};

class BenchPreset : public VxPreviewPreset {
public:
    QString collectionName() const override { return QStringLiteral("Benchmark"); }
    QMap<QString, QMap<QString, QString>> values() const override { return groups; }
    QMap<QString, QMap<QString, QString>> groups;
};

struct Figures {
    double median = 0, best = 0, worst = 0;
};

// Takes its own copy, so sorting leaves the caller's list in run order. The list must not be
// empty, because the middle, first and last entries are read unchecked.
Figures figuresOf(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

QString groupKey(VXFiltersAndEffectsModule &module, const QString &name)
{
    const QStringList keys = module.uiGroups().keys();
    // Compares only the end of each key, so whatever stands before the group's name does not
    // matter. The first match in key order wins, and an empty string is returned if there is none.
    for (const QString &key : keys)
        if (key.endsWith(name))
            return key;
    return QString();
}

} // namespace

int main(int argc, char **argv)
{
    // Lets the benchmark run without a display, unless the caller has named a platform.
    // QApplication reads the variable as it starts, so it is set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VxStartup::keepImageMemory(); // as the program does
    QApplication app(argc, argv);

    BenchDocument bench(QStringLiteral(FACETRA_BENCH_PHOTO), QStringLiteral(FACETRA_BUILD_DIR));
    BenchOwner owner;
    owner.effect = bench.script(QStringLiteral("Facetra/Facetra.js"));
    owner.view = bench.view();
    if (!bench.start(&owner, owner.effect))
        return 1;
    const VXPImage &r = bench.record();
    MyImageData &document = bench.document();
    VXFiltersAndEffectsModule &module = bench.module();
    const QString adjust = groupKey(module, QStringLiteral("Adjust"));
    // Stands in for the window's reading of a preset. Only the "Adjust" group is applied, and its
    // numbers are used unscaled: "0.2" sets 0.2, not a thousandth of it.
    owner.loadPreset = [&](VxPreviewPreset *preset) {
        const auto values = preset->values().value(QStringLiteral("Adjust"));
        for (auto v = values.constBegin(); v != values.constEnd(); ++v)
            module.updateParamValue(adjust, v.key(), v.value().toDouble());
    };

    // The decimation follows from fitting the whole photograph into the view. With a decimation of
    // 2, for example, 4000 x 3000 pixels would be previewed as 2000 x 1500.
    const int decimation = VxImage::decimation(VxImage::fitZoom(QSize(r.width, r.height), QSize(1600, 1000)));
    document.setInRectDec(document.imageRect(), decimation);
    document.setupIOImages();
    std::printf("photograph: %d x %d, 16-bit; view 1600 x 1000 shows it at decimation %d (%d x %d preview)\n",
                r.width, r.height, decimation, r.width / decimation, r.height / decimation);

    // Brightness changes the first stage, so every stage of the effect runs again.
    std::vector<double> viewMs;
    for (int run = 0; run <= kRuns; ++run) {
        // Started before the parameter is set, so the cost of the change itself is part of the
        // figure.
        owner.clock.start();
        owner.repaintedAt = -1;
        // The sign flips with every run, -0.1 in run 0 and 0.1 in run 1, so each run has a real
        // change to work on.
        module.updateParamValue(adjust, QStringLiteral("Brightness"), run % 2 ? 0.1 : -0.1);
        if (document.doFilter(owner.effect) != VXStatusSuccess || owner.repaintedAt < 0) {
            std::fprintf(stderr, "the preview run failed\n");
            return 1;
        }
        if (run > 0) // the first run warms caches and loads the engine
            viewMs.push_back(owner.repaintedAt / 1e6);
    }

    std::vector<double> presetMs;
    BenchPreset preset;
    QSize presetSize;
    for (int run = 0; run <= kRuns; ++run) {
        // Alternates for the same reason as above: two runs in a row never ask for the same
        // picture.
        preset.groups[QStringLiteral("Adjust")][QStringLiteral("Brightness")] = run % 2 ? QStringLiteral("0.2")
                                                                                        : QStringLiteral("-0.2");
        QElapsedTimer clock;
        clock.start();
        // This call hands the picture back directly, so the time is taken on return and not at a
        // repaint request as in the loop above.
        const QImage picture = document.procPresetThumbView(&preset);
        const double ms = clock.nsecsElapsed() / 1e6;
        if (picture.isNull()) {
            std::fprintf(stderr, "the preset preview failed\n");
            return 1;
        }
        // Kept for the label of the printed row, which gives the size the preview really had.
        presetSize = picture.size();
        if (run > 0)
            presetMs.push_back(ms);
    }

    // Both lists hold 21 times here, because a failed run has already ended the program; figuresOf
    // depends on that.
    const Figures v = figuresOf(viewMs);
    const Figures p = figuresOf(presetMs);
    std::printf("%-44s %9s %9s %9s %8s\n", "parameter change to repainted picture", "median", "best", "worst",
                "target");
    std::printf("%-44s %7.1f ms %6.1f ms %6.1f ms %5.0f ms  %s\n", "view preview (12 MP in 1600 x 1000)", v.median,
                v.best, v.worst, kViewTargetMs, v.median <= kViewTargetMs ? "met" : "NOT met");
    const QString presetLabel = QStringLiteral("preset preview (%1 x %2)").arg(presetSize.width()).arg(presetSize.height());
    std::printf("%-44s %7.1f ms %6.1f ms %6.1f ms %5.0f ms  %s\n", qPrintable(presetLabel), p.median, p.best, p.worst,
                kPresetTargetMs, p.median <= kPresetTargetMs ? "met" : "NOT met");
    // The targets decide only the printed words, so a slow machine still gives exit code 0.
    return 0;
}
