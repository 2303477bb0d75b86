// The presets panel's figures: switching to a collection of 1000 presets
// until its tiles are painted, and a hover preview through the main window on
// a 12-megapixel photograph, for a preset not yet rendered and for one in the
// preview cache.
//   facetra-presets-benchmark [photo]

#include "BenchTiming.h"

#include "app/VXFirstTimeUI.h"
#include "app/VxStartup.h"
#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresets.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPresets = 1000;
constexpr int kRuns = 7;
// The three targets only decide the word "met" or "MISSED" printed by report; a missed one leaves
// the exit code at 0.
constexpr double kSwitchTargetMs = 300.0;
constexpr double kUncachedTargetMs = 50.0;
constexpr double kCachedTargetMs = 5.0;

// Holds the median, not the best run, against the target, so one lucky run can't meet it. The list
// must have at least one time in it, since the smallest element is read without a test for an
// empty list.
void report(const char *what, const std::vector<double> &ms, double target)
{
    const double m = BenchTiming::median(ms);
    std::printf("%-46s median %8.2f ms  best %8.2f ms  (target %.0f ms: %s)\n", what, m,
                *std::min_element(ms.begin(), ms.end()), target, m <= target ? "met" : "MISSED");
}

// A collection of copies of one shipped preset, each with a name and id of its own.
bool writeCollection(const QString &folder, int count)
{
    QFile source(QStringLiteral(FACETRA_BUILD_DIR "/Resources/Presets/Sketch/Color_Sketch.vxp"));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(source.readAll());
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QString copy = text;
        // Replaces each NAME="..." in the text, wherever it stands, so the source preset must not
        // hold a second one with another meaning. Numbers are padded to four digits, as in "Preset
        // 0007" for i = 7, which keeps the names in number order when sorted as text.
        copy.replace(QRegularExpression(QStringLiteral("NAME=\"[^\"]*\"")),
                     QStringLiteral("NAME=\"Preset %1\"").arg(i, 4, 10, QLatin1Char('0')));
        // Ids run from 900000 to 900999 for 1000 copies, so no two files share one.
        copy.replace(QRegularExpression(QStringLiteral("PUID=\"[^\"]*\"")),
                     QStringLiteral("PUID=\"%1\"").arg(900000 + i));
        QFile out(QStringLiteral("%1/Preset_%2.vxp").arg(folder).arg(i));
        if (!out.open(QIODevice::WriteOnly))
            return false;
        out.write(copy.toUtf8());
    }
    return true;
}

// Times the click on a collection through to its painted tiles, then the database query alone, so
// that the two medians show how much of a switch is reading rows.
void switchToThousand()
{
    // Declared before the panel, so the folder is deleted only after the panel that reads from it
    // is gone.
    QTemporaryDir root;
    // A second, empty collection folder, to give the timed switch something to come from.
    QDir(root.path()).mkpath(QStringLiteral("Another"));
    if (!writeCollection(root.filePath(QStringLiteral("Thousand")), kPresets)) {
        std::printf("cannot write the collection\n");
        return;
    }
    // Has to be stored before the panel is built and loaded, for the setting to be there whenever
    // they look for it.
    QSettings().setValue(QStringLiteral("LAST_USED_COLLECTION"), QStringLiteral("Thousand"));
    VxPresets panel;
    panel.resize(280, 900);
    panel.show();
    QElapsedTimer first;
    first.start();
    panel.loadPresets(root.path(), QStringLiteral("OrvaneFacetra"));
    std::printf("first load of %d preset files: %.1f ms\n", kPresets, first.nsecsElapsed() / 1e6);
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        // Moving to the other row and handling its events stays outside the clock; otherwise work
        // left from that change would be counted in the switch to row 1.
        panel.collectionList()->setCurrentRow(0);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        panel.collectionList()->setCurrentRow(1);
        // repaint paints at once instead of queueing an update, and the event pass after it takes
        // in what the switch has posted, so both fall inside the measured time.
        panel.repaint();
        QApplication::processEvents();
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("tiles shown: %d\n", int(panel.tiles().size()));
    std::vector<double> query;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QVector<VXDBModuleEffect *> rows = panel.database()->getCachedEffects(GetByCollection, QStringLiteral("Thousand"));
        query.push_back(clock.nsecsElapsed() / 1e6);
        // The rows belong to the caller. They are freed after the time is taken, so deleting 1000
        // objects doesn't count as reading them.
        qDeleteAll(rows);
    }
    std::printf("of which reading the 1000 rows: median %.2f ms\n", BenchTiming::median(query));
    report("switch to a collection of 1000 presets", ms, kSwitchTargetMs);
}

// The photograph scaled to about 12 megapixels (4000 pixels wide), as a file.
QString twelveMegapixels(const QString &photo, const QTemporaryDir &dir)
{
    const QImage image(photo);
    if (image.isNull())
        return QString();
    const QString path = dir.filePath(QStringLiteral("twelve.png"));
    // The height follows the photograph's shape, so only a 4:3 picture gives exactly 12
    // megapixels: 6000 x 4000 becomes about 4000 x 2667, or 10.7.
    const QImage scaled = image.scaledToWidth(4000, Qt::SmoothTransformation);
    std::printf("photograph %s at %d x %d (%.1f megapixels)\n", qPrintable(photo), scaled.width(), scaled.height(),
                scaled.width() * double(scaled.height()) / 1e6);
    // An empty string stands for a copy that could not be saved, as it does above for an
    // unreadable photograph; the caller goes by the result of openImage.
    return scaled.save(path) ? path : QString();
}

void hoverPreviews(const QString &source)
{
    // Outlives the window declared below, so the scaled file stays in place as long as the window
    // may use it.
    QTemporaryDir dir;
    const QString photo = twelveMegapixels(source, dir);
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), QStringLiteral(FACETRA_BUILD_DIR "/Resources"));
    VxMainWindow window;
    // Assigning the member doesn't emit anything, so the signal is sent by hand to let its
    // listeners follow the new mode.
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    emit window.editorModeChanged(VxMainWindow::ExternalEditorMode);
    if (!window.openImage(photo)) {
        std::printf("cannot open %s\n", qPrintable(photo));
        return;
    }
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    VxPresets *panel = window.presetsPanel();
    // Without tiles the loop below would take a remainder by zero.
    if (!panel->tiles().size() || !window.okToHover()) {
        std::printf("no tiles to hover, or the window refuses hovers\n");
        return;
    }
    // Counts only hovers that arrive with a picture; an empty one doesn't end the wait below.
    int sent = 0;
    QObject::connect(panel, &VxPresets::presetEntered, [&sent](const QString &, int, const QPixmap &picture) {
        sent += picture.isNull() ? 0 : 1;
    });
    std::vector<double> uncached;
    std::vector<double> cached;
    for (int run = 0; run < kRuns; ++run) {
        // Goes round the tiles when there are fewer than runs: with 3 tiles the 7 runs take 0, 1,
        // 2, 0, 1, 2, 0. Removing the cache entry first makes a repeated tile render again.
        PresetItem *item = panel->tiles().at(run % panel->tiles().size())->presetItem();
        VXPreviewCache::instance()->remove(item->m_presetID);
        // Until the picture is sent: it renders on the thumbnail threads.
        const int before = sent;
        QElapsedTimer clock;
        clock.start();
        panel->doPresetEntered(item);
        while (sent == before && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        uncached.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        // Same preset straight after its render, with no event handling inside the clock, so this
        // measures the direct call alone.
        panel->doPresetEntered(item);
        cached.push_back(clock.nsecsElapsed() / 1e6);
    }
    // With 7 runs the full count is 14, one uncached and one cached picture for each run; a lower
    // count means that some of the times above belong to hovers that sent no picture.
    std::printf("previews sent: %d of %d\n", sent, 2 * kRuns);
    report("hover preview, not yet rendered", uncached, kUncachedTargetMs);
    report("hover preview, in the preview cache", cached, kCachedTargetMs);
}

} // namespace

int main(int argc, char **argv)
{
    VxStartup::keepImageMemory(); // as the program does
    QApplication app(argc, argv);
    // Both names must be set before the first QSettings, which picks its store from them. The
    // benchmark's own application name keeps the clearing here and at the end away from the
    // settings of the program itself.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Facetra 4 presets benchmark"));
    QSettings().clear();
    // The first-run tips would stand over the window being timed.
    VXFirstTimeUI::setShowsAtStartup(false);
    switchToThousand();
    hoverPreviews(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(FACETRA_BENCH_PHOTO));
    QSettings().clear();
    return 0;
}
