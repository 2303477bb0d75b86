// Prints how long the quick look takes over the shown window on a
// 12-megapixel photograph: from opening to the first screen of thumbnails
// rendered through the engine (and to 16 of them, with the processor time
// they took), quiet and with every core loaded by a second process
// (stress-ng, when it is installed), and a search over a
// database of 5000 rows to the grid. "--shots <folder>" also saves the quick
// look over the photograph, after a colour search, after a keyword search and
// with the original shown.
#include "BenchTiming.h"
#include "CoreLoad.h"
#include "QuickLookFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxStartup.h"
#include "app/VxTrace.h"
#include "handover/piParam.h"
#include "presetdb/VXDBModule.h"
#include "presetdb/VXModuleLookRenderer.h"
#include "presetdb/VXPresetColorData.h"
#include "presets/VXPreviewCache.h"
#include "presets/VXQuickLookHeader.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"
#include "tests/presets/QuickLookProbe.h"
#include "window/VxMainWindow.h"

#include "PhotoRecord.h"
#include "PresetDbFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

const QString kResources = QStringLiteral(FACETRA_BUILD_DIR "/Resources");

// Milliseconds until `done`, processing events; -1 after `limitMs`. The
// loop sleeps between events, as the program's does: a thread spinning here
// would take a core from the render threads.
double waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    QTimer limit;
    limit.start(limitMs);
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// Processor time so far in milliseconds: of the whole process, every
// thread, or (RUSAGE_THREAD) of the calling one, the window's.
double processorMs(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Milliseconds from opening to the grid, the first screen and 16 tiles, the
// processor time that took, and the tiles of the first screen.
struct Opening {
    double grid = 0, screen = 0, sixteen = 0, processor = 0, windowThread = 0, windowGrid = 0;
    int screenTiles = 0;
};

// Opens the quick look with no thumbnail cached, waits for its first
// screen, scrolls a row down as a user does and waits for 16 tiles.
Opening openToSixteen(VxMainWindow &window, const QString &collection)
{
    Opening figures;
    VXPreviewCache::instance()->clearCache();
    const double processorBefore = processorMs();
    const double windowBefore = processorMs(RUSAGE_THREAD);
    QElapsedTimer opened;
    opened.start();
    window.handleQuickLook(collection);
    figures.grid = double(opened.nsecsElapsed()) / 1e6;
    figures.windowGrid = processorMs(RUSAGE_THREAD) - windowBefore;
    VXQuickLookWidget *look = window.quickLook();
    figures.screenTiles = look->fillBound() + 1;
    figures.screen = waitFor([&] { return filledCount(*look) >= figures.screenTiles; }, 60000);
    look->scrollArea()->verticalScrollBar()->setValue(look->tileSize() + 1);
    waitFor([&] { return filledCount(*look) >= 16; }, 60000);
    figures.sixteen = double(opened.nsecsElapsed()) / 1e6;
    figures.processor = processorMs() - processorBefore;
    figures.windowThread = processorMs(RUSAGE_THREAD) - windowBefore;
    return figures;
}

// The first opening (render threads and their engines set up on the way),
// then the medians of kOpenings more.
void printOpenings(const char *load, VxMainWindow &window, const QString &collection, double targetMs)
{
    constexpr int kOpenings = 5;
    std::printf("%s:\n", load);
    const Opening first = openToSixteen(window, collection);
    window.quickLook()->closeQuicklook();
    std::vector<double> grid, screen, sixteen, processor, windowThread, windowGrid;
    for (int k = 0; k < kOpenings; ++k) {
        const Opening o = openToSixteen(window, collection);
        window.quickLook()->closeQuicklook();
        grid.push_back(o.grid);
        screen.push_back(o.screen);
        sixteen.push_back(o.sixteen);
        processor.push_back(o.processor);
        windowThread.push_back(o.windowThread);
        windowGrid.push_back(o.windowGrid);
    }
    std::printf("  %-56s %9.1f ms\n", "open to the grid on show (no thumbnail yet)", BenchTiming::median(grid));
    std::printf("  %-56s %9.1f ms\n",
                qPrintable(QStringLiteral("open to the first screen (%1 tiles rendered)").arg(first.screenTiles)),
                BenchTiming::median(screen));
    std::printf("  %-56s %9.1f ms  (target %.0f ms; median of %d)\n", "open to 16 tiles rendered",
                BenchTiming::median(sixteen), targetMs, kOpenings);
    std::printf("  %-56s %9.1f ms\n", "  of processor time, every thread", BenchTiming::median(processor));
    std::printf("  %-56s %9.1f ms  (%.1f ms building the grid)\n", "  of which the window's thread",
                BenchTiming::median(windowThread), BenchTiming::median(windowGrid));
    std::printf("  %-56s %9.1f ms  (%.1f ms of processor time)\n", "the first opening, threads set up on the way",
                first.sixteen, first.processor);
}

void line(const char *what, double ms, double targetMs)
{
    std::printf("%-58s %9.1f ms  (target %.0f ms)\n", what, ms, targetMs);
}

// 5000 rows in one collection, recorded straight into the database.
bool recordManyRows(const QString &folder)
{
    QVector<VXDBModuleEffect> rows;
    for (int i = 0; i < 5000; ++i) {
        rows << presetRow(900000 + i, QStringLiteral("Bench %1").arg(i, 4, 10, QLatin1Char('0')),
                          QStringLiteral("Five Thousand"));
    }
    return recordRows(folder + QLatin1Char('/'), rows) == rows.size();
}

} // namespace

int main(int argc, char **argv)
{
    VxStartup::keepImageMemory(); // as the program does
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Bench"));
    QCoreApplication::setApplicationName(QStringLiteral("quicklook-benchmark"));
    const QStringList args = app.arguments();
    const int shotsAt = args.indexOf(QStringLiteral("--shots"));
    const QString shots = shotsAt > 0 && shotsAt + 1 < args.size() ? args[shotsAt + 1] : QString();

    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // The first-run tips would stand over the window being timed.
    VXFirstTimeUI::setShowsAtStartup(false);
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), kResources);

    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Presets";
    QDir().mkpath(root);
    {
        VXModuleLookRenderer renderer(kResources + QStringLiteral("/Filters"),
                                      QStringLiteral(FACETRA_BUILD_DIR "/bin"), kResources + QStringLiteral("/Masks"),
                                      kResources + QStringLiteral("/Grain"));
        VXPresetColorData colours(&renderer, QImage(VXPresetColorData::referencePath(kResources)));
        for (const char *collection : {"Painting", "Sketch", "Line and Ink", "Mirthel"})
            recordInstalledCollection(root, QString::fromLatin1(collection), &colours);
    }
    if (!recordManyRows(root)) {
        std::fprintf(stderr, "cannot record the rows\n");
        return 1;
    }

    cv::Mat photo = cv::imread(FACETRA_BENCH_PHOTO, cv::IMREAD_COLOR);
    if (photo.empty()) {
        std::fprintf(stderr, "cannot read %s\n", FACETRA_BENCH_PHOTO);
        return 1;
    }
    cv::resize(photo, photo, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    PhotoRecord planes(photo, false);
    const VXPImage &r = *planes.record();
    const piParam params = piParamDefaults();
    auto window = std::make_unique<VxMainWindow>(r.planes[0], r.planes[1], r.planes[2], r.rowBytes, r.width,
                                                 r.height, 1, &params, false);
    window->resize(1600, 1000);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) || !window->doPreProcessing(1)) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    InstalledCollectionPanel panel;
    panel.readCollection(QStringLiteral("Painting"), window->presetOwner());
    panel.readCollection(QStringLiteral("Sketch"), window->presetOwner());
    window->setQuickLookPresets(&panel);

    std::printf("quick look over a %dx%d photograph, %d presets on show\n", r.width, r.height,
                int(panel.presets().size()));
    const QString collection = panel.currentCollection();
    printOpenings("quiet", *window, collection, 200);
    {
        const CoreLoad load;
        if (load.running())
            printOpenings(qPrintable(QStringLiteral("loaded (stress-ng --cpu %1 beside)").arg(load.cores())), *window,
                          collection, 400);
        else
            std::printf("loaded: stress-ng is not installed\n");
    }

    window->handleQuickLook(collection);
    VXQuickLookWidget *look = window->quickLook();
    const int firstScreen = look->fillBound() + 1;
    waitFor([&] { return filledCount(*look) >= firstScreen; }, 60000);
    if (!shots.isEmpty())
        window->grab().save(QDir(shots).filePath(QStringLiteral("quicklook-grid.png")));
    waitFor([&] { return look->safeToStartSearch() && filledCount(*look) >= look->lastFilled(); }, 60000);
    QElapsedTimer search;
    search.start();
    look->searchByCollection(QStringLiteral("Five Thousand"));
    const double toGrid = double(search.nsecsElapsed()) / 1e6;
    std::printf("%-58s %9d\n", "rows of the search", int(look->presets().size()));
    line("search over 5000 rows to the grid", toGrid, 50);
    {
        VXDBModule db(QStringLiteral("OrvaneFacetra"), root + QLatin1Char('/'));
        QElapsedTimer query;
        query.start();
        const QVector<VXDBModuleEffect *> rows = db.getCachedEffects(GetByCollection, QStringLiteral("Five Thousand"));
        std::printf("%-58s %9.1f ms\n", "of which the database query alone", double(query.nsecsElapsed()) / 1e6);
        qDeleteAll(rows);
    }

    if (!shots.isEmpty()) {
        waitFor([&] { return look->safeToStartSearch(); }, 60000);
        look->searchByDominantColor(QColor(200, 40, 30));
        waitFor([&] { return filledCount(*look) >= qMin(int(look->tiles().size()), firstScreen); }, 60000);
        window->grab().save(QDir(shots).filePath(QStringLiteral("quicklook-colour.png")));
        waitFor([&] { return look->safeToStartSearch(); }, 60000);
        QTest::keyClicks(look->header()->keywordEdit, QStringLiteral("sk"));
        waitFor([&] { return filledCount(*look) >= qMin(int(look->tiles().size()), firstScreen); }, 60000);
        window->grab().save(QDir(shots).filePath(QStringLiteral("quicklook-keywords.png")));
        look->showOriginalImage();
        waitFor([] { return false; }, 300);
        window->grab().save(QDir(shots).filePath(QStringLiteral("quicklook-original.png")));
    }
    look->closeQuicklook();
    window.reset();
    delete gVxTrace_p;
    return 0;
}
