// Time of one live re-run while painting: a stroke of the Dodge brush grows
// across a 12-megapixel photograph shown in a 1600 x 1000 view, and every
// 66 ms tick re-runs the area painted so far. A tick must take well under
// the cadence, so strokes keep it.

#include "BenchDocument.h"
#include "DocumentFixture.h"

#include "app/VxStartup.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxMaskSlots.h"
#include "window/VxImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Counts the measured ticks; the loop runs one more, 31 in all, and drops the first.
constexpr int kTicks = 30;
// Half of the 66 ms cadence.
constexpr double kTickTargetMs = 33.0;
constexpr int kRadius = 60;

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which picks its platform then. A platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VxStartup::keepImageMemory(); // as the program does
    QApplication app(argc, argv);

    BenchDocument bench(QStringLiteral(FACETRA_BENCH_PHOTO), QStringLiteral(FACETRA_BUILD_DIR));
    RecordingOwner owner;
    owner.effect = bench.script(QStringLiteral("Facetra/Facetra.js"));
    owner.view = bench.view();
    if (!bench.start(&owner, owner.effect))
        return 1;
    const VXPImage &r = bench.record();
    MyImageData &document = bench.document();
    bench.module().effect()->storeSpecialValue(QStringLiteral("Dodge"), 0.5f);
    VxMaskSlots masks;
    if (!masks.createDefault(QSize(r.width, r.height)) || !masks.make(VxMaskSlots::Dodge)) {
        std::fprintf(stderr, "no memory for the masks\n");
        return 1;
    }
    document.setMasks(masks.image(1), masks.record(1), masks.records());
    document.setBrushOpacity(0.5f);

    // Uses the decimation that belongs to the zoom fitting the whole photograph into the view, so
    // the ticks work at the coarseness the canvas would show.
    const int decimation = VxImage::decimation(VxImage::fitZoom(QSize(r.width, r.height), QSize(1600, 1000)));
    document.setRoi(document.imageRect());
    document.setInRectDec(document.imageRect(), decimation);
    // One run over the whole picture comes first, so that the ticks below time the re-run of a
    // painted area and not the first preview.
    if (document.doFilter(owner.effect) != VXStatusSuccess) {
        std::fprintf(stderr, "the first preview run failed\n");
        return 1;
    }
    std::printf("photograph: %d x %d, 16-bit; view 1600 x 1000 shows it at decimation %d; brush radius %d\n",
                r.width, r.height, decimation, kRadius);

    // Dots every 20 pixels, four between ticks: a quick stroke across the picture.
    std::vector<double> tickMs;
    QRect lastArea;
    QPoint dot(400, 1500);
    // The third argument is 0 for the dot that begins the stroke, 1 for those that continue it and
    // 2 for the one that ends it.
    document.onPaintCircle(dot, kRadius, 0, false);
    for (int tick = 0; tick <= kTicks; ++tick) {
        for (int k = 0; k < 4; ++k) {
            // 31 ticks of four dots make 124 steps, so the stroke ends at x = 400 + 2480 = 2880
            // and y = 1500 + 372 = 1872. The photograph must be larger than that for the stroke to
            // stay on it.
            dot += QPoint(20, 3);
            document.onPaintCircle(dot, kRadius, 1, false);
        }
        const int before = owner.repaints.size();
        QElapsedTimer clock;
        clock.start();
        // Called directly instead of waiting for a timer, so the figure holds the work of one tick
        // and no waiting time.
        document.onBrushTimerExpiry();
        const double ms = clock.nsecsElapsed() / 1e6;
        // A tick without a repaint would count as a very fast one and spoil the median, so it ends
        // the program.
        if (owner.repaints.size() == before) {
            std::fprintf(stderr, "a tick repainted nothing\n");
            return 1;
        }
        if (tick > 0) // the first tick warms caches
            tickMs.push_back(ms);
        lastArea = document.dirtyRect();
    }
    QPoint end = dot;
    document.onPaintCircle(end, kRadius, 2, false);

    std::sort(tickMs.begin(), tickMs.end());
    // With 30 sorted times this is index 15, the upper of the two middle values.
    const double median = tickMs[tickMs.size() / 2];
    std::printf("%-48s %9s %9s %9s %8s\n", "live re-run while painting", "median", "best", "worst", "target");
    std::printf("%-48s %7.1f ms %6.1f ms %6.1f ms %5.0f ms  %s\n",
                qPrintable(QStringLiteral("one tick (area up to %1 x %2 pixels)")
                               .arg(lastArea.width())
                               .arg(lastArea.height())),
                median, tickMs.front(), tickMs.back(), kTickTargetMs, median <= kTickTargetMs ? "met" : "NOT met");
    // A missed target is only printed; exit code 1 is for runs that could not be measured.
    return 0;
}
