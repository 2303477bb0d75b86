// Prints how long the presets database takes on a real file in a temporary
// folder: recording 2000 presets without and with their colour data, each
// search over 5000 rows, and the colour data of one preset. "--only searches"
// (or "recording", "colours") prints one part. Repeated work prints the
// median wall time and, beside it, the median processor time of the thread.
#include "handover/piParam.h"
#include "presetdb/VXDBModule.h"
#include "presetdb/VXModuleLookRenderer.h"
#include "presetdb/VXPresetColorData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString kResources = QStringLiteral(FACETRA_BUILD_DIR "/Resources");

// presetRow() picks from these modulo 16, so the list must keep 16 entries or those divisors must
// change with it.
const char *const kWords[] = {"bold", "soft", "ink", "line", "pastel", "warm", "cool", "grain", "sketch", "paint",
                              "edge", "tone", "dream", "city", "portrait", "night"};

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Wall and processor time of this thread: on a busy machine the processor
// time still shows what the work itself costs.
struct Timing {
    double wallMs;
    double processorMs;
};

// The starting point of this clock has no meaning here, only the difference of two readings. Work
// handed to other threads is not counted, so such work can show a wall time far above the
// processor time.
double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Timing medianMs(const std::function<void()> &work, int runs = 15)
{
    // One untimed run first fills caches, so with the default 15 runs the work is done 16 times.
    // Work that counts its own calls relies on that.
    work();
    std::vector<double> walls, processors;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double processorStart = processorMs();
        timer.start();
        work();
        walls.push_back(msSince(timer));
        processors.push_back(processorMs() - processorStart);
    }
    // For 15 runs index 7 is the exact middle. The two lists are ordered separately, so the two
    // medians may come from different runs.
    std::nth_element(walls.begin(), walls.begin() + runs / 2, walls.end());
    std::nth_element(processors.begin(), processors.begin() + runs / 2, processors.end());
    return {walls[size_t(runs / 2)], processors[size_t(runs / 2)]};
}

// A preset row as the presets panel records it, with a preset file's worth of XML.
VXDBModuleEffect presetRow(int id, QRandomGenerator &random)
{
    // The texts follow from the id alone: id 37 gives "A warm look for ink pictures", keywords
    // "line night" and "Collection 17". Only the rating and colours use the generator, and their
    // order of drawing decides the values of every later row.
    VXDBModuleEffect row;
    row.effectID = id;
    row.name = QStringLiteral("Preset %1").arg(id);
    row.creatorName = QStringLiteral("Orvane Works");
    row.description = QStringLiteral("A %1 look for %2 pictures").arg(QLatin1String(kWords[id % 16]),
                                                                     QLatin1String(kWords[(id / 16) % 16]));
    row.keywords = QStringLiteral("%1 %2").arg(QLatin1String(kWords[(id * 7) % 16]), QLatin1String(kWords[(id * 3) % 16]));
    // Twenty collections share the ids evenly, so 5000 rows give 250 to each, the number named in
    // the collection search.
    row.genre = QStringLiteral("Collection %1").arg(id % 20);
    row.forAppName = QStringLiteral("OrvaneFacetra");
    row.locale = QStringLiteral("en_GB");
    row.xml = QString(1500, QLatin1Char('x'));
    row.fileName = QStringLiteral("/home/user/Presets/%1/Preset %2.vxp").arg(row.genre).arg(id);
    // About one row in five gets 5, which makes some 1000 of the 5000 rows.
    row.avgrating = random.bounded(5) == 0 ? 5 : 1;
    row.dominantColorR1 = random.bounded(256);
    row.dominantColorG1 = random.bounded(256);
    row.dominantColorB1 = random.bounded(256);
    row.dominantColorR2 = random.bounded(256);
    row.dominantColorG2 = random.bounded(256);
    row.dominantColorB2 = random.bounded(256);
    return row;
}

// Settings records that differ from preset to preset.
QByteArray presetValues(QRandomGenerator &random)
{
    piParam p = piParamDefaults();
    p.mode = random.bounded(3);
    // The upper bound is excluded: brightness runs from -0.5 to below 0.5, contrast from 0.5 to
    // below 1.5 and saturation from -1 to below 1.
    p.brightness = random.bounded(1.0) - 0.5;
    p.contrast = 0.5 + random.bounded(1.0);
    p.saturation = random.bounded(2.0) - 1.0;
    p.edgeType = random.bounded(8);
    p.useEdges = random.bounded(2);
    p.useVignette = random.bounded(2);
    p.useQuadTone = random.bounded(4) == 0;
    // This copies the raw bytes of the record, so the result outlives p but fits only code built
    // with the same piParam layout.
    return QByteArray(reinterpret_cast<const char *>(&p), int(sizeof p));
}

double recordAll(VXDBModule &db, const QVector<VXDBModuleEffect> &rows, const QVector<QByteArray> &values)
{
    QVector<VXDBPresetEntry> entries;
    // Entries point into rows, which must stay unchanged until the call returns. Past the end of
    // values, value() gives an empty array, so passing {} records rows without settings.
    for (int i = 0; i < rows.size(); ++i)
        entries << VXDBPresetEntry{&rows.at(i), values.value(i)};
    QString error;
    QElapsedTimer timer;
    // The clock starts after the entries are built, so only the database call is measured.
    timer.start();
    // A short count is reported on stderr, yet the time is still returned and printed as usual.
    const int written = db.recordPresetsInLocalDB(entries, error);
    const double ms = msSince(timer);
    if (written != rows.size())
        std::fprintf(stderr, "recorded %d of %d: %s\n", written, int(rows.size()), qPrintable(error));
    return ms;
}

void line(const char *what, double ms, double targetMs, const char *more = "")
{
    std::printf("  %-46s %9.2f ms   (target %g ms)%s%s\n", what, ms, targetMs, ms > targetMs ? "  OVER" : "", more);
}

void line(const char *what, const Timing &timing, double targetMs)
{
    // Only the wall time is held against the target; the processor time is printed for comparison
    // and never marks a line as over.
    const QByteArray processor = QStringLiteral("   processor %1 ms").arg(timing.processorMs, 0, 'f', 2).toLatin1();
    line(what, timing.wallMs, targetMs, processor.constData());
}

// As the quick look does, each search's records replace those of the one
// before, which go only then.
template <typename Search> void timeSearch(const char *what, Search search)
{
    // This lives outside the timed work so that each run frees the records of the run before. The
    // untimed first run has none to free, so every measured run includes one full release.
    QVector<VXDBModuleEffect *> shown;
    line(what, medianMs([&] {
             const QVector<VXDBModuleEffect *> found = search();
             qDeleteAll(shown);
             shown = found;
         }),
         20);
    // The last search's records have no successor to replace them and are freed here.
    qDeleteAll(shown);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so this must come first. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int only = QCoreApplication::arguments().indexOf(QStringLiteral("--only"));
    // With "--only" as the last argument value() gives an empty string, and every part runs as if
    // the option were absent.
    const QString part = only > 0 ? QCoreApplication::arguments().value(only + 1) : QString();
    const auto wanted = [&part](const char *name) { return part.isEmpty() || part == QLatin1String(name); };
    // Test mode moves the standard paths to separate locations, away from the user's own data and
    // settings.
    QStandardPaths::setTestModeEnabled(true);
    // Declared before the databases, the folder is removed only after they have been destroyed.
    QTemporaryDir dir;
    // The fixed seed makes the same rows, settings and search ids on each start, so timings can be
    // compared between builds.
    QRandomGenerator random(28);

    QVector<VXDBModuleEffect> rows;
    QVector<QByteArray> values;
    for (int i = 0; i < 5000; ++i) {
        rows << presetRow(i + 1, random);
        values << presetValues(random);
    }
    const QVector<VXDBModuleEffect> first2000 = rows.mid(0, 2000);
    const QVector<QByteArray> values2000 = values.mid(0, 2000);

    if (wanted("recording")) {
        std::printf("Recording presets\n");
        // Each measurement records into a folder of its own, so it does not meet rows written by
        // another.
        VXDBModule db(QStringLiteral("OrvaneFacetra"), dir.filePath(QStringLiteral("plain/")));
        line("2000 presets, no colour data, one call", recordAll(db, first2000, {}), 2000);
    }
    if (wanted("recording")) {
        VXDBModule db(QStringLiteral("OrvaneFacetra"), dir.filePath(QStringLiteral("single/")));
        QElapsedTimer timer;
        timer.start();
        QString error;
        for (int i = 0; i < 200; ++i) {
            // The call gets a copy, so the rows recorded again later stay as they were made; the
            // copying counts in the time.
            VXDBModuleEffect row = rows.at(i);
            db.recordPresetInLocalDB(&row, error);
        }
        std::printf("  %-46s %9.2f ms   (one commit a row)\n", "200 presets, one call each", msSince(timer));
    }
    VXModuleLookRenderer renderer(kResources + QStringLiteral("/Filters"), QStringLiteral(FACETRA_BUILD_DIR "/bin"),
                                  kResources + QStringLiteral("/Masks"), kResources + QStringLiteral("/Grain"));
    // This is loaded for every part, so even "--only searches" ends with status 1 when the
    // photograph cannot be read.
    const QImage reference(VXPresetColorData::referencePath(kResources));
    if (reference.isNull()) {
        std::fprintf(stderr, "cannot read the reference photograph under %s\n", qPrintable(kResources));
        return 1;
    }
    if (wanted("recording")) {
        // Declared before db, which is given a pointer to it, so the colour data is destroyed
        // after the database.
        VXPresetColorData colours(&renderer, reference);
        VXDBModule db(QStringLiteral("OrvaneFacetra"), dir.filePath(QStringLiteral("coloured/")));
        db.setColorData(&colours);
        line("2000 presets with colour data, one call", recordAll(db, first2000, values2000), 10000);
    }

    if (wanted("colours")) {
        std::printf("Colour data of one preset (%dx%d reference)\n", reference.width(), reference.height());
        VXPresetColorData colours(&renderer, reference);
        // Each call takes a new id, starting above the 5000 used by the rows, so no result of an
        // earlier call can be reused.
        int id = 100000;
        int next = 0;
        line("look and palette, not cached", medianMs([&] {
                 VXPresetColors out;
                 QString error;
                 colours.colorsFor(++id, values.at(next++ % values.size()), &out, &error);
             }),
             5);
        QString error;
        QString why;
        // The look is rendered once, outside the timed work, so the next line measures the palette
        // alone.
        const QImage look = renderer.render(reference, values.first(), &why);
        line("palette of a rendered look", medianMs([&] {
                 VXPresetColors out;
                 VXPresetColors::fromImage(look, &out, &error);
             }),
             5);
        // This asks again for the last pair computed above: after 16 calls id is 100016 and next
        // is 16, so the settings are those at index 15. It has to follow that measurement, and id
        // and next must not change in between.
        line("cached", medianMs([&] {
                 VXPresetColors out;
                 colours.colorsFor(id, values.at((next - 1) % values.size()), &out, &error);
             }),
             5);
    }

    if (!wanted("searches"))
        return 0;
    std::printf("Searches over %d rows\n", int(rows.size()));
    VXDBModule db(QStringLiteral("OrvaneFacetra"), dir.filePath(QStringLiteral("search/")));
    recordAll(db, rows, {});
    QString error;
    QVector<int> ids;
    // Ids run from 1 to 5000 like those of the rows, and the same one may be drawn twice.
    for (int i = 0; i < 20; ++i)
        ids << 1 + random.bounded(5000);
    // The weight is the key, so two colours of equal weight would leave only one entry; these
    // three add up to 1.
    QMap<float, QColor> palette{{0.5f, QColor(200, 40, 30)}, {0.3f, QColor(20, 60, 200)}, {0.2f, Qt::white}};
    timeSearch("by collection (250 rows, by name)",
               [&] { return db.getCachedEffects(GetByCollection, QStringLiteral("Collection 7")); });
    timeSearch("show all (5000 rows)", [&] { return db.getCachedEffects(GetByCollection, QStringLiteral("show all")); });
    timeSearch("by hue", [&] { return db.getCachedEffects(GetByHue, QStringLiteral("200")); });
    timeSearch("by two hues", [&] { return db.getCachedEffects(GetByTwoHues, QStringLiteral("20 220")); });
    // The keyword stands in rows whose id leaves 12 when divided by 16, which is 312 of the 5000.
    timeSearch("by keyword", [&] { return db.getCachedEffects(GetByKeywords, QStringLiteral("pastel")); });
    // No row contains "off", so nothing matches whether % and _ are taken as SQL LIKE wildcards or
    // as plain characters.
    timeSearch("by keyword, no match", [&] { return db.getCachedEffects(GetByKeywords, QStringLiteral("50%_off")); });
    timeSearch("at random", [&] { return db.getCachedEffects(GetRandom, QString()); });
    timeSearch("by dominant colour", [&] { return db.getEffectsByDominantColor(error, QColor(30, 160, 90)); });
    timeSearch("by weighted palette", [&] { return db.getEffectsByWeightedColors(error, palette); });
    timeSearch("by two colours",
               [&] { return db.getEffectsBy2DominantColors(error, QColor(128, 128, 128), QColor(60, 60, 60)); });
    timeSearch("by 20 preset ids", [&] { return db.getEffectsForPUIDs(error, ids); });
    timeSearch("favourites (about 1000 rows)", [&] { return db.getMyFavorites(error); });
    line("collections of a workflow", medianMs([&] { db.getAllCollectionsForWorkflow(QStringLiteral("OrvaneFacetra")); }),
         20);
    line("workflows", medianMs([&] { db.getAllWorkflows(); }), 20);
    timeSearch("listing, 50 best rated", [&] { return db.getAllCachedEffects(SortByRating, 50); });
    timeSearch("favourites, page of 50", [&] { return db.getMyFavoriteEffectsInChunks(error, 100, 50); });
    line("count of favourites", medianMs([&] { db.numOfMyFavEffects(); }), 20);
    // A failed search is only reported here; the exit status stays 0.
    if (!error.isEmpty())
        std::fprintf(stderr, "a search failed: %s\n", qPrintable(error));
    return 0;
}
