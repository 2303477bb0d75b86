/*
 * Checks the ways a VXDBModule finds stored presets: by collection, hue, keyword, colour, id and
 * rating, and at random. One database is filled once in initTestCase with the seven rows of kRows
 * and an eighth from another workflow, and the tests share it. They must therefore only read,
 * since several of them count on exactly 8 presets. Searches that filter are compared with a full
 * list of names, while those that rank return all 8 and are checked by what comes first.
 */
#include "PresetDbFixture.h"

#include "presetdb/VXDBModule.h"

#include <QtTest>

#include <limits>
#include <memory>

namespace {

// One preset as plain data; initTestCase copies it into a full effect. "first" becomes dominant
// colour 1 and "second" dominant colour 2.
struct Row {
    int id;
    const char *name;
    const char *collection;
    const char *keywords;
    QColor first;
    QColor second;
    float rating;
};

// Hues: Scarlet 0, Ember 5, Rose 345, Crimson 350, Grey -1, Lime 90, Sky 200;
// and Elsewhere, of another workflow, 120.
const Row kRows[] = {
    {12, "Scarlet", "Ann's Inks", "bold red", QColor(255, 0, 0), QColor(0, 0, 255), 5},
    {13, "Ember", "Ann's Inks", "50% off", QColor(255, 21, 0), QColor(0, 255, 0), 1},
    {14, "Rose", "Painting", "soft_edge", QColor(255, 0, 64), QColor(0, 0, 200), 4},
    {15, "Crimson", "Painting", "Bob's ink", QColor(255, 0, 43), QColor(0, 0, 230), 5},
    {16, "Grey", "100% Mono", "DROP TABLE effects_cache_t", QColor(128, 128, 128), QColor(20, 20, 20), 1},
    {17, "Lime", "Ann", "softedge", QColor(128, 255, 0), QColor(255, 255, 255), 1},
    {18, "Sky", "Sketch", "Pastel", QColor(0, 170, 255), QColor(10, 10, 10), 1},
};

} // namespace

class PresetDbSearchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void byCollection_data();
    void byCollection();
    void byHue_data();
    void byHue();
    void byTwoHues_data();
    void byTwoHues();
    void byKeyword_data();
    void byKeyword();
    void keywordSearchLeavesTheTableAlone();
    void unservedStrategiesGiveNothing();
    void atRandom();
    void byDominantColour();
    void byWeightedPalette_data();
    void byWeightedPalette();
    void byTwoColours();
    void byPresetIds_data();
    void byPresetIds();
    void favourites();
    void workflowsAndCollections();

private:
    std::unique_ptr<PresetDbFolder> m_folder;
    std::unique_ptr<VXDBModule> m_db;
};

// Runs once before the tests; if it fails, QtTest skips them.
void PresetDbSearchTest::initTestCase()
{
    m_folder = std::make_unique<PresetDbFolder>();
    m_db = std::make_unique<VXDBModule>(QStringLiteral("OrvaneFacetra"), m_folder->folder());
    QVector<VXDBModuleEffect> rows;
    for (const Row &r : kRows) {
        rows << presetRow(r.id, QLatin1String(r.name), QLatin1String(r.collection));
        // Taken anew in each round, because appending to the vector can move its elements and
        // leave an older reference dangling.
        VXDBModuleEffect &row = rows.last();
        row.keywords = QLatin1String(r.keywords);
        row.avgrating = r.rating;
        row.dominantColorR1 = r.first.red();
        row.dominantColorG1 = r.first.green();
        row.dominantColorB1 = r.first.blue();
        row.dominantColorR2 = r.second.red();
        row.dominantColorG2 = r.second.green();
        row.dominantColorB2 = r.second.blue();
    }
    // One preset of another workflow, with a collection name padded by blanks.
    rows << presetRow(19, QStringLiteral("Elsewhere"), QStringLiteral(" Sketch "));
    rows.last().forAppName = QStringLiteral("OtherFlow");
    // With red and blue left at presetRow's values, this gives the green of hue 120 that is noted
    // at kRows.
    rows.last().dominantColorG1 = 255;
    QVector<VXDBPresetEntry> entries;
    // The entries point into rows, so they are built only once rows has stopped growing.
    for (const VXDBModuleEffect &row : rows)
        entries << VXDBPresetEntry{&row, QByteArray()};
    QString error;
    QCOMPARE(m_db->recordPresetsInLocalDB(entries, error), rows.size());
}

void PresetDbSearchTest::cleanupTestCase()
{
    m_db.reset();
    m_folder.reset();
}

// A collection has to match exactly, including case, and % is an ordinary character. Results come
// by name: Ember before Scarlet, though Scarlet was recorded first.
void PresetDbSearchTest::byCollection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("apostrophe, by name") << QStringLiteral("Ann's Inks") << QStringList{"Ember", "Scarlet"};
    QTest::newRow("prefix is another collection") << QStringLiteral("Ann") << QStringList{"Lime"};
    QTest::newRow("percent is a letter") << QStringLiteral("100% Mono") << QStringList{"Grey"};
    QTest::newRow("wildcard finds nothing") << QStringLiteral("%") << QStringList{};
    QTest::newRow("case matters") << QStringLiteral("painting") << QStringList{};
    QTest::newRow("quote injection") << QStringLiteral("x' OR '1'='1") << QStringList{};
    // "show all" asks for all presets, but a leading blank makes it an ordinary collection name,
    // and none has it.
    QTest::newRow("leading blank before show all") << QStringLiteral(" show all") << QStringList{};
}

void PresetDbSearchTest::byCollection()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(takeNames(m_db->getCachedEffects(GetByCollection, text)), names);
    // Finding nothing is not an error, so this holds for the rows with no names too.
    QVERIFY(m_db->lastError().isEmpty());
}

// Hues are compared as plain numbers, not around the colour circle: 350 finds Rose (345) and
// Crimson (350) but not Scarlet (0), only 10 degrees away. For the same reason Grey, with hue -1,
// counts as near 3 and comes first in ascending order.
void PresetDbSearchTest::byHue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("no wrap at 360") << QStringLiteral("350") << QStringList{"Rose", "Crimson"};
    QTest::newRow("ascending hue") << QStringLiteral("3") << QStringList{"Grey", "Scarlet", "Ember"};
    QTest::newRow("not a number is 0") << QStringLiteral("red") << QStringList{"Grey", "Scarlet", "Ember"};
    QTest::newRow("nothing near") << QStringLiteral("150") << QStringList{};
}

void PresetDbSearchTest::byHue()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(takeNames(m_db->getCachedEffects(GetByHue, text)), names);
}

// Both hues have to be near: "2 240" finds Scarlet (0 and 240) but not Ember, whose second hue is
// 120.
void PresetDbSearchTest::byTwoHues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("red over blue") << QStringLiteral("352 240") << QStringList{"Rose", "Crimson"};
    QTest::newRow("second hue narrows") << QStringLiteral("2 240") << QStringList{"Scarlet"};
    // The text is split at single blanks, so two in a row give "2", an empty part and "240". The
    // empty part is used as hue 0 and the 240 is not looked at; Grey matches with -1 and -1.
    QTest::newRow("empty part is hue 0") << QStringLiteral("2  240") << QStringList{"Grey"};
    // Lime has hue 90 and a white second colour, whose hue -1 is near the assumed 0.
    QTest::newRow("one part: second is 0") << QStringLiteral("90") << QStringList{"Lime"};
}

void PresetDbSearchTest::byTwoHues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(takeNames(m_db->getCachedEffects(GetByTwoHues, text)), names);
}

// The text is looked for inside name, collection and keywords: % finds Ember by its keywords "50%
// off" and Grey by its collection "100% Mono". Taken as SQL wildcards, % and _ would match nearly
// everything, so they have to be escaped.
void PresetDbSearchTest::byKeyword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("percent is literal") << QStringLiteral("%") << QStringList{"Ember", "Grey"};
    QTest::newRow("underscore is literal") << QStringLiteral("_") << QStringList{"Rose", "Grey"};
    QTest::newRow("apostrophe") << QStringLiteral("'") << QStringList{"Scarlet", "Ember", "Crimson"};
    QTest::newRow("SQL words find their preset") << QStringLiteral("DROP TABLE") << QStringList{"Grey"};
    QTest::newRow("injection finds nothing") << QStringLiteral("' OR 1=1 --") << QStringList{};
    QTest::newRow("letters ignore case") << QStringLiteral("PASTEL") << QStringList{"Sky"};
    // The text is not split into words, so neither "soft_edge" nor "softedge" matches.
    QTest::newRow("searched as one piece") << QStringLiteral("soft edge") << QStringList{};
    QTest::newRow("backslash") << QStringLiteral("\\") << QStringList{};
    QTest::newRow("by name") << QStringLiteral("crims") << QStringList{"Crimson"};
}

void PresetDbSearchTest::byKeyword()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QStringList found = takeNames(m_db->getCachedEffects(GetByKeywords, text));
    // Both lists are sorted because the order of keyword results is not part of what is checked.
    // Joining them makes a failure show the complete lists.
    found.sort();
    names.sort();
    QCOMPARE(found.join(QLatin1Char(',')), names.join(QLatin1Char(',')));
    QVERIFY(m_db->lastError().isEmpty());
}

void PresetDbSearchTest::keywordSearchLeavesTheTableAlone()
{
    takeNames(m_db->getCachedEffects(GetByKeywords, QStringLiteral("'; DROP TABLE effects_cache_t; --")));
    QCOMPARE(m_db->numOfAllCachedEffects(), int(std::size(kRows)) + 1);
    QCOMPARE(takeNames(m_db->getCachedEffects(GetByKeywords, QString())).size(), 8);
}

// Favourites and preset id 12 exist, yet getCachedEffects returns nothing for these two strategies
// and sets no error. They are reached through getMyFavorites and getEffectsForPUIDs instead.
void PresetDbSearchTest::unservedStrategiesGiveNothing()
{
    QVERIFY(m_db->getCachedEffects(GetFavorites, QString()).isEmpty());
    QVERIFY(m_db->getCachedEffects(GetByPresetIds, QStringLiteral("12")).isEmpty());
    QVERIFY(m_db->lastError().isEmpty());
}

void PresetDbSearchTest::atRandom()
{
    QStringList names = takeNames(m_db->getCachedEffects(GetRandom, QString()));
    QCOMPARE(names.size(), 8);
    // The eight names differ, so still having 8 after this shows that no preset was drawn twice.
    // The order itself is not checked.
    names.removeDuplicates();
    QCOMPARE(names.size(), 8);
}

// This search ranks and drops nothing: all 8 come back, nearest first. For red, the one channel
// that differs is off by 0 for Scarlet, 21 for Ember, 43 for Crimson and 64 for Rose.
void PresetDbSearchTest::byDominantColour()
{
    QString error;
    const QStringList names = takeNames(m_db->getEffectsByDominantColor(error, QColor(0, 160, 255)));
    QVERIFY(error.isEmpty());
    QCOMPARE(names.size(), 8);
    QCOMPARE(names.first(), QStringLiteral("Sky"));
    // Pure red: the reds come first, nearest first.
    QCOMPARE(takeNames(m_db->getEffectsByDominantColor(error, QColor(255, 0, 0))).mid(0, 4),
             (QStringList{"Scarlet", "Ember", "Crimson", "Rose"}));
}

// An empty "nearest" means that only the number of results is checked, because a palette with no
// usable weight gives no ranking to rely on.
void PresetDbSearchTest::byWeightedPalette_data()
{
    QTest::addColumn<QList<float>>("weights");
    QTest::addColumn<QList<QColor>>("colours");
    QTest::addColumn<QString>("nearest");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("red over blue") << QList<float>{0.6f, 0.3f} << QList<QColor>{QColor(255, 0, 0), QColor(0, 0, 255)}
                                   << QStringLiteral("Scarlet");
    QTest::newRow("red over green") << QList<float>{0.6f, 0.3f}
                                    << QList<QColor>{QColor(255, 20, 0), QColor(0, 255, 0)} << QStringLiteral("Ember");
    // NaN is the only weight in its row because it compares as neither less nor greater, so a QMap
    // would take it for the same key as another weight.
    QTest::newRow("not-a-number weight left out") << QList<float>{nan} << QList<QColor>{QColor(0, 170, 255)}
                                                  << QString();
    // If the infinite weight counted, its colour would favour Sky; without it, red and blue remain
    // and Scarlet matches both exactly.
    QTest::newRow("infinite weight left out")
        << QList<float>{inf, 0.6f, 0.3f} << QList<QColor>{QColor(0, 170, 255), QColor(255, 0, 0), QColor(0, 0, 255)}
        << QStringLiteral("Scarlet");
    QTest::newRow("empty palette") << QList<float>{} << QList<QColor>{} << QString();
}

void PresetDbSearchTest::byWeightedPalette()
{
    QFETCH(QList<float>, weights);
    QFETCH(QList<QColor>, colours);
    QFETCH(QString, nearest);
    QMap<float, QColor> palette;
    // The weight is the key, so two equal weights in one row would leave only the later colour.
    for (int i = 0; i < weights.size(); ++i)
        palette.insert(weights.at(i), colours.at(i));
    QString error;
    const QStringList names = takeNames(m_db->getEffectsByWeightedColors(error, palette));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(names.size(), 8);
    if (!nearest.isEmpty())
        QCOMPARE(names.first(), nearest);
}

// Here both colours have to lie within a tolerance, and other presets are dropped. Crimson is off
// by at most 13 in the first colour and 15 in the second; Scarlet and Rose are off by 30 and 34 in
// the first colour's blue.
void PresetDbSearchTest::byTwoColours()
{
    QString error;
    QCOMPARE(takeNames(m_db->getEffectsBy2DominantColors(error, QColor(250, 10, 30), QColor(0, 0, 215))),
             (QStringList{"Crimson"}));
    // Scarlet equals the first colour, but its second is blue, not black, so one match is not
    // enough.
    QCOMPARE(takeNames(m_db->getEffectsBy2DominantColors(error, QColor(255, 0, 0), QColor(0, 0, 0))), QStringList{});
    QVERIFY(error.isEmpty());
}

// The result follows the list of ids, not the table: 18 before 12 gives Sky before Scarlet, and a
// repeated id gives its preset twice. Unknown ids are left out without an error.
void PresetDbSearchTest::byPresetIds_data()
{
    QTest::addColumn<QVector<int>>("ids");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("order of the ids") << QVector<int>{18, 12} << QStringList{"Sky", "Scarlet"};
    QTest::newRow("duplicates twice") << QVector<int>{12, 12} << QStringList{"Scarlet", "Scarlet"};
    QTest::newRow("unknown left out") << QVector<int>{404, 13, -7} << QStringList{"Ember"};
    QTest::newRow("none") << QVector<int>{} << QStringList{};
}

void PresetDbSearchTest::byPresetIds()
{
    QFETCH(QVector<int>, ids);
    QFETCH(QStringList, names);
    QString error;
    QCOMPARE(takeNames(m_db->getEffectsForPUIDs(error, ids)), names);
    QVERIFY(error.isEmpty());
}

void PresetDbSearchTest::favourites()
{
    QString error;
    QStringList names = takeNames(m_db->getMyFavorites(error));
    names.sort();
    // Rose is marked 4: not a favourite.
    QCOMPARE(names, (QStringList{"Crimson", "Scarlet"}));
    QVERIFY(error.isEmpty());
}

void PresetDbSearchTest::workflowsAndCollections()
{
    QStringList workflows = m_db->getAllWorkflows();
    workflows.sort();
    QCOMPARE(workflows, (QStringList{"OrvaneFacetra", "OtherFlow"}));
    QStringList collections = m_db->getAllCollectionsForWorkflow(QStringLiteral("OrvaneFacetra"));
    collections.sort();
    QCOMPARE(collections, (QStringList{"100% Mono", "Ann", "Ann's Inks", "Painting", "Sketch"}));
    // This preset was stored under " Sketch ", so the blanks are trimmed when collections are
    // listed.
    QCOMPARE(m_db->getAllCollectionsForWorkflow(QStringLiteral("OtherFlow")), QStringList{"Sketch"});
    // Pasted into a query, this text would make the condition true for all rows; as a plain
    // workflow name it matches none.
    QVERIFY(m_db->getAllCollectionsForWorkflow(QStringLiteral("' OR ''='")).isEmpty());
    // "show all" works in any mix of case and crosses workflows: the 8 include Elsewhere from
    // OtherFlow.
    QCOMPARE(takeNames(m_db->getCachedEffects(GetByCollection, QStringLiteral("Show ALL"))).size(), 8);
}

QTEST_MAIN(PresetDbSearchTest)
#include "tst_presetdb_search.moc"
