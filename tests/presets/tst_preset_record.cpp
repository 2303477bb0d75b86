/*
 * Exercises PresetItem without a panel or a database around it. Qt Test runs a slot's _data
 * partner first, and QFETCH then reads the columns by name, so a column and its variable must be
 * spelled alike. FakeOwner takes the main window's place: an item hands it colours to convert and
 * asks it for pictures, and it keeps the colours and counts the renders, which is how the tests
 * see what left the item. The thumbnail tests share the process-wide VXPreviewCache, so each uses
 * a preset id of its own and clears the cache at its end.
 */
#include "PresetFixture.h"

#include "engine/VXFilterParamGroup.h"
#include "presets/PresetItem.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxSavePresetDialog.h"

#include <QLocale>
#include <QPixmap>
#include <QtTest>

#include <cstring>

// The preset record: its initial state, the parameter record, its id, its
// palette and weights, the dialog's texts and the thumbnail.
class TestPresetRecord : public QObject {
    Q_OBJECT
private slots:
    void newRecordIsEmpty();
    void setParams_data();
    void setParams();
    void idIsMadeOnceAndKept();
    void palette_data();
    void palette();
    void weights_data();
    void weights();
    void takesTheDialogsTexts();
    void thumbnailComesFromCacheOrOwner();
    void thumbnailSizesAreKeptApart_data();
    void thumbnailSizesAreKeptApart();
    void copySharesGroupsAndOwner();
};

void TestPresetRecord::newRecordIsEmpty()
{
    PresetItem item;
    QCOMPARE(item.m_presetID, int(PresetItem::NoId));
    QCOMPARE(item.m_workflow, QStringLiteral("OrvaneFacetra"));
    QCOMPARE(item.m_locale, QLocale::system().name());
    // Comparing raw bytes covers the whole record, so a field added to piParam is checked here
    // without a change.
    const piParam zero{};
    QCOMPARE(std::memcmp(&item.m_params, &zero, sizeof zero), 0);
    QVERIFY(item.m_groupMap.isEmpty());
    QVERIFY(item.m_paramGroups.isEmpty());
    QVERIFY(item.m_colors.isEmpty());
    QVERIFY(!item.m_userPreset);
}

void TestPresetRecord::setParams_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("copied");
    // The sizes sit around the 976 bytes a record needs: 975 must be refused whole, not copied in
    // part, while 1200 is taken and its last 224 bytes are ignored.
    QTest::newRow("a whole record") << 976 << true;
    QTest::newRow("more than a record: its first 976 bytes") << 1200 << true;
    QTest::newRow("one byte short") << 975 << false;
    QTest::newRow("empty, as the database's parameter column") << 0 << false;
}

void TestPresetRecord::setParams()
{
    QFETCH(int, size);
    QFETCH(bool, copied);
    PresetItem item;
    // A known record goes in first, so a refused byte array can be shown to leave the old
    // parameters in place.
    piParam before = piParamDefaults();
    item.setParams(&before);
    QByteArray bytes(size, '\0');
    // Neighbouring bytes differ by 7, so a copy shifted by one byte would show. The cast keeps the
    // low 8 bits: byte 36 is 253, and byte 37, from 260, is 4.
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    item.setParams(bytes);
    if (copied)
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&item.m_params), 976), bytes.left(976));
    else
        QCOMPARE(std::memcmp(&item.m_params, &before, sizeof before), 0);

    // A null record must change nothing. The cast picks the piParam overload, since a bare nullptr
    // could also become a QByteArray.
    item.setParams(static_cast<const piParam *>(nullptr));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&item.m_params), 976),
             copied ? bytes.left(976) : QByteArray(reinterpret_cast<const char *>(&before), 976));
}

void TestPresetRecord::idIsMadeOnceAndKept()
{
    PresetItem item;
    item.m_name = QStringLiteral("Soft Ink");
    item.m_collection = QStringLiteral("My Collection");
    const int id = item.getPUID();
    QVERIFY(id != PresetItem::NoId);
    // The time of day is part of what the id is made from: a later call must not remake it.
    QTest::qWait(1100);
    // Changing a field after the id exists must not lead to a new one, and the copy made further
    // down takes the stored id along.
    item.m_author = QStringLiteral("someone else");
    QCOMPARE(item.getPUID(), id);
    QCOMPARE(item.m_presetID, id);

    PresetItem copy(item);
    QCOMPARE(copy.getPUID(), id);

    // Two presets made in different seconds get different ids.
    PresetItem other;
    // Name and collection now equal the first preset's, so the wait of 1100 ms, which is longer
    // than one second, is what sets the two ids apart.
    other.m_name = item.m_name;
    other.m_collection = item.m_collection;
    QVERIFY(other.getPUID() != id);
}

void TestPresetRecord::palette_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("expected"); // converted colours as "r,g,b;" or "kept"
    QTest::addColumn<QString>("stored");

    QTest::newRow("five colours")
        << QStringLiteral("  10,20,30  40,50,60  70,80,90  100,110,120  130,140,150 ")
        << QStringLiteral("10,20,30;40,50,60;70,80,90;100,110,120;130,140,150;")
        << QStringLiteral("10,20,30  40,50,60  70,80,90  100,110,120  130,140,150");
    // 300 is 256 + 44, so the conversion is handed red 44, while the stored text still says 300.
    QTest::newRow("red 300 hands its low 8 bits")
        << QStringLiteral("300,0,0  1,1,1  2,2,2  3,3,3  4,4,4")
        << QStringLiteral("44,0,0;1,1,1;2,2,2;3,3,3;4,4,4;") << QStringLiteral("300,0,0  1,1,1  2,2,2  3,3,3  4,4,4");
    // 6.5 is no integer and gives blue 0. The last part is just "4", so its missing green and blue
    // read 0 as well.
    QTest::newRow("a piece that is no integer reads 0")
        << QStringLiteral("x,5,6.5  1,1,1  2,2,2  3,3,3  4")
        << QStringLiteral("0,5,0;1,1,1;2,2,2;3,3,3;4,0,0;") << QStringLiteral("x,5,6.5  1,1,1  2,2,2  3,3,3  4");
    // Colours change for exactly five parts. With another count the text is stored all the same,
    // and the colours stay as they were.
    QTest::newRow("four parts keep the colours")
        << QStringLiteral("1,1,1  2,2,2  3,3,3  4,4,4") << QStringLiteral("kept")
        << QStringLiteral("1,1,1  2,2,2  3,3,3  4,4,4");
    QTest::newRow("six parts keep the colours")
        << QStringLiteral("1,1,1  2,2,2  3,3,3  4,4,4  5,5,5  6,6,6") << QStringLiteral("kept")
        << QStringLiteral("1,1,1  2,2,2  3,3,3  4,4,4  5,5,5  6,6,6");
}

void TestPresetRecord::palette()
{
    QFETCH(QString, palette);
    QFETCH(QString, expected);
    QFETCH(QString, stored);
    FakeOwner owner;
    PresetItem item;
    // The owner must be set before setColors runs, because the colours pass through it on their
    // way into m_colors.
    item.m_mainWindow = &owner;
    // Two colours cannot be mistaken for a converted palette, which has five.
    const QVector<QColor> before = {Qt::red, Qt::green};
    item.m_colors = before;
    item.setColors(palette);
    QCOMPARE(item.m_colorPalette, stored);
    if (expected == QLatin1String("kept")) {
        QCOMPARE(item.m_colors, before);
        QVERIFY(owner.converted.isEmpty());
        return;
    }
    QString handed;
    for (const QColor &c : owner.converted)
        handed += QStringLiteral("%1,%2,%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    QCOMPARE(handed, expected);
    // The colours are the conversion's result (the owner swaps red and blue).
    QCOMPARE(item.m_colors.size(), 5);
    // A palette entry 10,20,30 reaches the owner as written and comes back as 30,20,10, so red is
    // compared with blue and blue with red.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(item.m_colors[i].red(), owner.converted[i].blue());
        QCOMPARE(item.m_colors[i].blue(), owner.converted[i].red());
        QCOMPARE(item.m_colors[i].alpha(), 255);
    }
}

void TestPresetRecord::weights_data()
{
    QTest::addColumn<QString>("weights");
    QTest::addColumn<QString>("expected"); // weight=colour index, lightest first
    // The weight is the map's key, so the second 0.2 replaces colour 1 with colour 2, and the keys
    // come out in ascending order.
    QTest::newRow("equal weights keep the later colour") << QStringLiteral("0.5 0.2 0.2") << QStringLiteral("0.2=2 0.5=0");
    // Splitting at single blanks gives "0.3", "" and "0.1". The empty piece reads 0 but still uses
    // up colour 1, so 0.1 belongs to colour 2.
    QTest::newRow("two blanks make an empty weight") << QStringLiteral("0.3  0.1") << QStringLiteral("0=1 0.1=2 0.3=0");
    QTest::newRow("more weights than colours") << QStringLiteral("0.1 0.2 0.3 0.4 0.5")
                                               << QStringLiteral("0.1=0 0.2=1 0.3=2");
    QTest::newRow("not a number reads 0") << QStringLiteral("heavy 0.4") << QStringLiteral("0=0 0.4=1");
}

void TestPresetRecord::weights()
{
    QFETCH(QString, weights);
    QFETCH(QString, expected);
    PresetItem item;
    // Each red value is the colour's index plus one, which lets the loop below read the index
    // back. With three colours, a fourth and fifth weight have nothing to point at and are
    // dropped.
    item.m_colors = {QColor(1, 0, 0), QColor(2, 0, 0), QColor(3, 0, 0)};
    item.m_colorWeights = weights;
    QStringList got;
    const QMap<float, QColor> map = item.weightedColors();
    // The key is a float: 0.2 widens to about 0.200000003, which arg prints as 0.2 with its
    // default six digits.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        got << QStringLiteral("%1=%2").arg(double(it.key())).arg(it.value().red() - 1);
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

void TestPresetRecord::takesTheDialogsTexts()
{
    FakeCollections collections;
    VxSavePresetDialog dialog(&collections);
    // Blanks at both ends go, and runs of blanks inside shrink to one.
    dialog.m_author = QStringLiteral("  Ann   Lee ");
    dialog.m_description = QStringLiteral("dark lines");
    dialog.m_keywords = QStringLiteral("ink, lines");
    PresetItem item;
    // The dialog has no author id yet, so the address already in the item must survive. Once an id
    // is set, the address is built from the user presets' base, the id and a slash.
    item.m_webURL = QStringLiteral("https://example.org/kept/");
    item.setDataFromDlg(&dialog);
    QCOMPARE(item.m_author, QStringLiteral("Ann Lee"));
    QCOMPARE(item.m_webURL, QStringLiteral("https://example.org/kept/"));
    QCOMPARE(item.m_description, QStringLiteral("dark lines"));
    QCOMPARE(item.m_goodFor, QStringLiteral("ink, lines"));
    QVERIFY(item.m_alsoGoodFor.isEmpty());

    dialog.m_authorID = QStringLiteral("ann42");
    item.setDataFromDlg(&dialog);
    QCOMPARE(item.m_webURL, PresetItem::userPresetsUrl() + QStringLiteral("ann42/"));
}

void TestPresetRecord::thumbnailComesFromCacheOrOwner()
{
    FakeOwner owner;
    owner.side = 40;
    PresetItem item;
    item.m_mainWindow = &owner;
    item.m_presetID = 777001;

    // Nothing to render: null, and nothing cached.
    QVERIFY(!item.getThumbPixmap(owner.side));
    QVERIFY(!VXPreviewCache::instance()->previewExists(777001, owner.side));

    owner.picture = QImage(200, 100, QImage::Format_RGB32);
    owner.picture.fill(Qt::blue);
    QPixmap *pixmap = item.getThumbPixmap(owner.side);
    QVERIFY(pixmap);
    // 200 x 100 is fitted into a square of 40 with its proportions kept, giving 40 x 20.
    QCOMPARE(pixmap->size(), QSize(40, 20));
    // The earlier attempt, which found no picture, counts as a render too.
    QCOMPARE(owner.renders, 2);

    // Cached: served without rendering.
    QCOMPARE(item.getThumbPixmap(owner.side), pixmap);
    QCOMPARE(owner.renders, 2);
    VXPreviewCache::instance()->clearCache();
}

void TestPresetRecord::thumbnailSizesAreKeptApart_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // A quick-look tile is smaller than the preset list's hover preview.
    QTest::newRow("tile, then hover preview") << 36 << 50;
    QTest::newRow("hover preview, then tile") << 50 << 36;
}

void TestPresetRecord::thumbnailSizesAreKeptApart()
{
    QFETCH(int, first);
    QFETCH(int, second);
    FakeOwner owner;
    owner.picture = QImage(80, 60, QImage::Format_RGB32);
    owner.picture.fill(Qt::darkGreen);
    PresetItem item;
    item.m_mainWindow = &owner;
    item.m_presetID = 777002;

    const QPixmap *made = item.getThumbPixmap(first);
    QVERIFY(made);
    QCOMPARE(made->width(), first);
    // The cache key identifies the pixmap's content, so an equal key later proves that the picture
    // was kept and not made again.
    const qint64 firstKey = made->cacheKey();
    // The other size is made for its own view, never the first one's picture.
    const QPixmap *other = item.getThumbPixmap(second);
    QVERIFY(other);
    QCOMPARE(other->width(), second);
    QCOMPARE(owner.renders, 2);
    // Both stay, each under its own size.
    QCOMPARE(item.getThumbPixmap(first)->cacheKey(), firstKey);
    QCOMPARE(item.getThumbPixmap(second)->width(), second);
    QCOMPARE(owner.renders, 2);
    // A preset changed or deleted loses its pictures of every size.
    VXPreviewCache::instance()->remove(item.m_presetID);
    QVERIFY(!VXPreviewCache::instance()->previewExists(item.m_presetID, first));
    QVERIFY(!VXPreviewCache::instance()->previewExists(item.m_presetID, second));
    VXPreviewCache::instance()->clearCache();
}

void TestPresetRecord::copySharesGroupsAndOwner()
{
    FakeOwner owner;
    // The group lives on the stack and is declared before both items, so it outlives them. The
    // copy holds the same pointer, not a group of its own.
    VXFilterParamGroup group;
    PresetItem item;
    item.m_mainWindow = &owner;
    item.m_name = QStringLiteral("Original");
    QMap<QString, VXFilterParamGroup *> groups;
    groups.insert(QStringLiteral("1Facetra Mode"), &group);
    item.setParamsMap(groups);
    item.m_groupMap[QStringLiteral("2Facetra")][QStringLiteral("Facetra Size")] = QStringLiteral("250");
    PresetItem copy(item);
    QCOMPARE(copy.m_mainWindow, &owner);
    QCOMPARE(copy.m_paramGroups, groups);
    QCOMPARE(copy.m_groupMap, item.m_groupMap);
    QCOMPARE(copy.m_name, item.m_name);
}

// Creates the application object, which QPixmap needs, before the slots run.
QTEST_MAIN(TestPresetRecord)
#include "tst_preset_record.moc"
