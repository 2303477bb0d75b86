// How the main window keeps up on a 12-megapixel photograph at the fit zoom
// of a 1600 x 1000 window: a slider release to the repainted view, a slider
// dragged with "Enable Interactive Sliders" on (frames a second and the
// longest gap), and a release while preset thumbnails render beside it.
// Every figure quiet, then with every core loaded by a second process
// (stress-ng, when it is installed). Beside each wall time, the processor
// time of the whole program (every thread), which a busy machine changes less.
//   facetra-window-speed-benchmark [--quiet] [--releases N] [--only PART] [--slider GROUP/NAME] [photo]
//   --quiet: no loaded figures; --releases N: N releases (15); --only
//   release, drag or thumbnails: that part alone (for profiles); --slider:
//   another slider of the main effect than Adjust/Brightness
#include "BenchTiming.h"
#include "CoreLoad.h"
#include "PhotoRecord.h"
#include "QuickLookFixture.h"

#include "app/VXFirstTimeUI.h"
#include "app/VxStartup.h"
#include "app/VxTrace.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"
#include "image/MyImageData.h"
#include "panel/VXFilterUI.h"
#include "panel/VxSlider.h"
#include "presets/PresetItem.h"
#include "presets/VxThumbQueue.h"
#include "window/VxImage.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

int gReleases = 15;
QString gOnly;
QString gSliderGroup = QStringLiteral("Adjust");
QString gSliderName = QStringLiteral("Brightness");
constexpr int kDragMs = 3000;
// A drag event every 16 ms, as a mouse reports it.
constexpr int kDragEventMs = 16;

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Figures {
    double releaseMs = 0;
    double releaseWorstMs = 0;
    double releaseProcessorMs = 0;
    double releaseOwnRepaintMs = 0;
    double releaseRunMs = 0;
    double releasePaintMs = 0;
    double dragFps = 0;
    double dragProcessorMs = 0;
    double dragGapMs = 0;
    double releaseBesideThumbsMs = 0;
    int thumbnails = 0;
};

// Calls back when a watched widget is about to paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<void()> painting) : m_painting(std::move(painting)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painting();
        return false;
    }

private:
    std::function<void()> m_painting;
};

class WindowBench {
public:
    WindowBench(VxMainWindow *window, VxSlider *slider, VXFilterUI *ui, InstalledCollectionPanel *panel)
        : m_window(window), m_slider(slider), m_ui(ui), m_panel(panel)
    {
    }

    Figures measure()
    {
        Figures figures;
        if (runs(QStringLiteral("release"))) {
            std::vector<double> processor;
            std::vector<double> ownRepaints;
            std::vector<double> runs;
            std::vector<double> paints;
            std::vector<double> releases = releaseTimes(&processor, &ownRepaints, &runs, &paints);
            figures.releaseMs = BenchTiming::median(releases);
            figures.releaseProcessorMs = BenchTiming::median(processor);
            figures.releaseOwnRepaintMs = BenchTiming::median(ownRepaints);
            figures.releaseRunMs = BenchTiming::median(runs);
            figures.releasePaintMs = BenchTiming::median(paints);
            figures.releaseWorstMs = *std::max_element(releases.begin(), releases.end());
        }
        if (runs(QStringLiteral("drag")))
            drag(&figures);
        if (runs(QStringLiteral("thumbnails")))
            releasesBesideThumbnails(&figures);
        return figures;
    }

private:
    static bool runs(const QString &part) { return gOnly.isEmpty() || gOnly == part; }

    void settle()
    {
        while (m_ui->throttle()->isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QCoreApplication::processEvents();
    }

    // From the release to the repainted view: the run is synchronous, the repaint is forced.
    // processor: the processor time of each; ownRepaints: each up to the
    // window's own repaint of the preview, without the forced repaint of the
    // whole window; runs: each up to the end of the effect run itself, before
    // the window shows its result; paints: each up to the first paint of the
    // preview's canvas after the run, when the user sees the new picture.
    std::vector<double> releaseTimes(std::vector<double> *processor = nullptr,
                                     std::vector<double> *ownRepaints = nullptr, std::vector<double> *runs = nullptr,
                                     std::vector<double> *paints = nullptr)
    {
        std::vector<double> times;
        QElapsedTimer clock;
        qint64 runEnd = 0;
        qint64 painted = 0;
        const QMetaObject::Connection ended = QObject::connect(
            m_window->module(), &VXFiltersAndEffectsModule::runFinished, [&] { runEnd = clock.nsecsElapsed(); });
        PaintWatch watch([&] {
            if (runEnd > 0 && painted == 0)
                painted = clock.nsecsElapsed();
        });
        for (VxImage *canvas : m_window->findChildren<VxImage *>())
            canvas->installEventFilter(&watch);
        for (int step = 0; step <= gReleases; ++step) {
            settle();
            m_slider->updateSlider(step % 2 ? -0.3 : 0.3);
            runEnd = 0;
            painted = 0;
            clock.start();
            const double processorStart = processorMs();
            m_slider->forceDynTouched();
            QCoreApplication::processEvents();
            const qint64 ownRepaint = clock.nsecsElapsed();
            m_window->repaint();
            if (step == 0) // the first warms caches
                continue;
            if (ownRepaints)
                ownRepaints->push_back(double(ownRepaint) / 1e6);
            if (runs)
                runs->push_back(double(runEnd) / 1e6);
            if (paints)
                paints->push_back(double(painted) / 1e6);
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (processor)
                processor->push_back(processorMs() - processorStart);
        }
        QObject::disconnect(ended);
        return times;
    }

    void drag(Figures *figures)
    {
        settle();
        std::vector<qint64> frames;
        QElapsedTimer clock;
        const QMetaObject::Connection done =
            QObject::connect(m_window->imageData(), &VxImageData::filterDone, [&] { frames.push_back(clock.nsecsElapsed()); });
        QTimer mouse;
        int position = 0;
        QObject::connect(&mouse, &QTimer::timeout, [&] {
            // Back and forth over the brightness range, as a hand does.
            position = (position + 7) % 120;
            m_slider->setValue((position < 60 ? position : 120 - position) - 30);
        });
        clock.start();
        const double processorStart = processorMs();
        mouse.start(kDragEventMs);
        while (clock.elapsed() < kDragMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        mouse.stop();
        if (!frames.empty())
            figures->dragProcessorMs = (processorMs() - processorStart) / double(frames.size());
        QObject::disconnect(done);
        qint64 gap = frames.empty() ? clock.nsecsElapsed() : frames.front();
        for (size_t k = 1; k < frames.size(); ++k)
            gap = std::max(gap, frames[k] - frames[k - 1]);
        figures->dragFps = double(frames.size()) * 1000.0 / kDragMs;
        figures->dragGapMs = double(gap) / 1e6;
    }

    // Thumbnails keep rendering on the render threads while the slider is released.
    void releasesBesideThumbnails(Figures *figures)
    {
        const std::unique_ptr<VxThumbQueue> queue = m_window->presetOwner()->newThumbQueue();
        const int count = int(m_panel->presets().size());
        int ticket = 0;
        int delivered = 0;
        auto ask = [&] {
            PresetItem *item = m_panel->presets()[size_t(ticket % count)].get();
            queue->request(item, ticket++, m_window->previewSize());
        };
        QObject::connect(queue.get(), &VxThumbQueue::thumbnailReady, [&](int, const QImage &image) {
            if (image.isNull()) {
                std::fprintf(stderr, "a thumbnail could not be rendered\n");
                std::exit(1);
            }
            ++delivered;
            ask();
        });
        for (int k = 0; k < QThread::idealThreadCount() * 2; ++k)
            ask();
        // Under way before the first release.
        while (delivered == 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        figures->releaseBesideThumbsMs = BenchTiming::median(releaseTimes());
        figures->thumbnails = delivered;
        queue->cancel();
    }

    VxMainWindow *m_window;
    VxSlider *m_slider;
    VXFilterUI *m_ui;
    InstalledCollectionPanel *m_panel;
};

void print(const char *load, const Figures &f)
{
    std::printf("%s:\n", load);
    std::printf("  slider release to repainted view:     %7.1f ms median, %.1f ms worst of %d (target 25 quiet, 50 "
                "loaded); processor %.1f ms\n",
                f.releaseMs, f.releaseWorstMs, gReleases, f.releaseProcessorMs);
    std::printf("    of which up to the preview's own repaint: %5.1f ms median (without the whole window's forced "
                "repaint)\n",
                f.releaseOwnRepaintMs);
    std::printf("    of which the effect run itself:           %5.1f ms median (the rest is the window showing its "
                "result)\n",
                f.releaseRunMs);
    std::printf("    up to the preview's first paint after the run: %5.1f ms median (the new picture on screen)\n",
                f.releasePaintMs);
    std::printf("  interactive slider drag:              %7.1f frames a second, longest gap %.1f ms (target 30; the "
                "panel admits one drag event per %d ms: at most %.0f); processor %.1f ms a frame\n",
                f.dragFps, f.dragGapMs, VXFilterUI::kSliderThrottleMs, 1000.0 / VXFilterUI::kSliderThrottleMs,
                f.dragProcessorMs);
    std::printf("  slider release beside thumbnails:     %7.1f ms median (%d thumbnails rendered meanwhile)\n",
                f.releaseBesideThumbsMs, f.thumbnails);
}

} // namespace

int main(int argc, char **argv)
{
    VxStartup::keepImageMemory(); // as the program does
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Bench"));
    QCoreApplication::setApplicationName(QStringLiteral("window-speed-benchmark"));
    // The panel connects drag events only with the preference on.
    QSettings().setValue(QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), true);
    // The first-run tips would stand over the window being timed.
    VXFirstTimeUI::setShowsAtStartup(false);

    bool quietOnly = false;
    const char *path = FACETRA_BENCH_PHOTO;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--quiet") == 0)
            quietOnly = true;
        else if (std::strcmp(argv[k], "--releases") == 0 && k + 1 < argc)
            gReleases = std::max(1, std::atoi(argv[++k]));
        else if (std::strcmp(argv[k], "--only") == 0 && k + 1 < argc)
            gOnly = QString::fromLocal8Bit(argv[++k]);
        else if (std::strcmp(argv[k], "--slider") == 0 && k + 1 < argc) {
            const QStringList parts = QString::fromLocal8Bit(argv[++k]).split(QLatin1Char('/'));
            gSliderGroup = parts.value(0);
            gSliderName = parts.value(1);
        }
        else
            path = argv[k];
    }
    cv::Mat photo = cv::imread(path, cv::IMREAD_COLOR);
    if (photo.empty()) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    cv::resize(photo, photo, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    PhotoRecord planes(photo, false);
    const VXPImage &r = *planes.record();

    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), QStringLiteral(FACETRA_BUILD_DIR "/Resources"));
    const piParam params = piParamDefaults();
    VxMainWindow window(r.planes[0], r.planes[1], r.planes[2], r.rowBytes, r.width, r.height, 1, &params, false);
    window.resize(1600, 1000);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window) || !window.doPreProcessing(1)) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    VXFiltersAndEffectsModule *module = window.module();
    module->forceOpen(gSliderGroup, true);
    auto *ui = dynamic_cast<VXFilterUI *>(module->panel());
    VXEffect *effect = module->effect();
    auto *slider = ui ? qobject_cast<VxSlider *>(ui->widgets().value(
                            effect->getKeyForGroup(gSliderGroup) + effect->getKeyForParam(gSliderName)))
                      : nullptr;
    if (!slider) {
        std::fprintf(stderr, "no slider %s/%s\n", qPrintable(gSliderGroup), qPrintable(gSliderName));
        return 1;
    }
    InstalledCollectionPanel panel;
    panel.readCollection(QStringLiteral("Painting"), window.presetOwner());
    panel.readCollection(QStringLiteral("Sketch"), window.presetOwner());

    std::printf("main window over a %dx%d photograph at the fit zoom of a 1600 x 1000 window, slider %s/%s\n", r.width,
                r.height, qPrintable(gSliderGroup), qPrintable(gSliderName));
    WindowBench bench(&window, slider, ui, &panel);
    print("quiet", bench.measure());
    if (quietOnly) {
        delete gVxTrace_p;
        return 0;
    }

    {
        const CoreLoad load;
        if (!load.running()) {
            std::printf("loaded: stress-ng is not installed\n");
            return 0;
        }
        print(qPrintable(QStringLiteral("loaded (stress-ng --cpu %1 beside)").arg(load.cores())), bench.measure());
    }
    delete gVxTrace_p;
    return 0;
}
