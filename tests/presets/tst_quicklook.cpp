/*
 * Tests the quick look widget against a real database file written once from a small table of
 * rows. A fake owner stands in for rendering and counts the pictures, and a fake panel supplies
 * lists of preset ids. Tests that need a whole widget build it, mostly through makeLook, let the
 * event loop run its timed thumbnail passes, then compare the tile names with the same query made
 * directly on the database. The preview cache, the settings and the database file outlive a single
 * test, so init and cleanup reset the first two and a test that writes to the database puts its
 * row back.
 */
#include "PresetDbFixture.h"
#include "QuickLookProbe.h"
#include "ModalBoxCloser.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPreviewCache.h"
#include "presets/VXQuickLookHeader.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"
#include "presets/VxPresetOwner.h"
#include "presets/VxQuickLookPresets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Renders every preset as a flat picture and counts the renders.
class FlatOwner : public VxPresetOwner {
public:
    int previewSize() const override { return 64; }
    QImage procPresetThumbView(PresetItem *item) override
    {
        // Counted before the hook runs, so a hook that destroys the widget still leaves its render
        // in the total.
        ++renders;
        if (onRender)
            onRender(item);
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        return image;
    }
    void prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination) override
    {
        // Four bytes pass through unchanged, so no colour conversion can disturb a pixel
        // comparison. Both buffers must hold at least four bytes.
        std::copy(source, source + 4, destination);
    }
    bool showsWindow() const override { return window; }

    // False except while a test expects a message box. init does not reset it, so the test that
    // sets it must clear it again.
    bool window = false;
    int renders = 0;
    // Called on the stack of the render itself, which lets a test act on the widget in the middle
    // of a fill pass. It may be empty.
    std::function<void(PresetItem *)> onRender;
};

// Only the two id lists carry data; the other overrides are inert. Set the lists before building
// the widget, since the history and marked buttons are checked right after construction.
class FakePanel : public VxQuickLookPresets {
public:
    QVector<PresetItem *> presetItems() override { return {}; }
    QString currentCollection() const override { return QString(); }
    void applyPreset(int, const QString &, const QString &) override {}
    void reloadCurrentCollection() override {}
    QVector<int> appliedPresetIds() const override { return applied; }
    QVector<int> markedPresetIds() const override { return marked; }

    QVector<int> applied;
    QVector<int> marked;
};

struct Row {
    int id;
    const char *name;
    const char *collection;
    const char *keywords;
    QColor dominant;
    float rating;
};

// The tests rely on these values: two rows per collection, "soft" in the keywords of Rose and Sky,
// and a rating of 5 for Scarlet and Rose alone. Changing a row can change what several searches
// return.
const Row kRows[] = {
    {101, "Scarlet", "Inks", "bold red", QColor(255, 0, 0), 5},
    {102, "Ember", "Inks", "warm glow", QColor(255, 90, 0), 1},
    {103, "Rose", "Painting", "soft edge", QColor(255, 0, 64), 5},
    {104, "Lime", "Painting", "fresh green", QColor(128, 255, 0), 1},
    {105, "Sky", "Sketch", "soft pastel", QColor(0, 170, 255), 1},
    {106, "Sea", "Sketch", "deep blue", QColor(0, 60, 200), 1},
};

// Keeps the order of the grid, and its length tells how far the fill has come.
QStringList filledTiles(const VXQuickLookWidget &look)
{
    QStringList names;
    for (const VXQuickLookTile *tile : look.tiles())
        if (tile->hasThumbnail())
            names << tile->name();
    return names;
}

} // namespace

// A search made on the quick look, and the same query made on the database.
using QuickSearch = std::function<void(VXQuickLookWidget &)>;
using DbQuery = std::function<QVector<VXDBModuleEffect *>(VXDBModule &)>;
// QTest data columns travel through QVariant, so both function types have to be known to the
// meta-type system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(QuickSearch)
Q_DECLARE_METATYPE(DbQuery)

// The quick look over a real presets database file: the grid, its lazy
// thumbnails, the searches and their history, choosing and marking.
class TestQuickLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gridGeometry_data();
    void gridGeometry();
    void gapsShowTheBackgroundAsAfterASearch();
    void firstPassFillsUpToTheBound_data();
    void firstPassFillsUpToTheBound();
    void scrollingPastTheThresholdFillsMore();
    void onlyTilesComingIntoViewAreBuilt();
    void searchesShowTheRowsTheDatabaseReturns_data();
    void searchesShowTheRowsTheDatabaseReturns();
    void ignoredSearchesChangeNothing_data();
    void ignoredSearchesChangeNothing();
    void keywordSearchesWaitBetweenThemselves();
    void searchThatCannotRunSaysWhy();
    void randomSearchWaitsForTheRunningFill();
    void previousSearchWalksBack();
    void viewMenuReachesEachView();
    void choosingATileAppliesAndCloses();
    void similarModeSearchesInsteadOfApplying();
    void starTogglesTheFavouriteMark_data();
    void starTogglesTheFavouriteMark();
    void spaceShowsTheOriginalUnlessTyping();
    void deletedWhileRenderingStopsCleanly();
    void longNamesLoseTheirMiddle_data();
    void longNamesLoseTheirMiddle();
    void namesOfASeriesStayApart();

private:
    std::unique_ptr<VXQuickLookWidget> makeLook(int count, QSize size = QSize(1000, 700));
    QStringList databaseNames(const std::function<QVector<VXDBModuleEffect *>(VXDBModule &)> &query);

    // Created once and shared by all the tests, so changes made to its rows stay visible to the
    // tests that run later.
    std::unique_ptr<PresetDbFolder> m_folder;
    FlatOwner m_owner;
    FakePanel m_panel;
    // Owns the items that the widgets see as raw pointers. They must outlive each widget built on
    // them, so only cleanup empties the list, after the locals of the test are gone.
    std::vector<std::unique_ptr<PresetItem>> m_items;
};

void TestQuickLook::initTestCase()
{
    // A default-constructed QSettings picks its storage by these two names. They must be set
    // before its first use, because cleanup clears that whole storage.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_quicklook"));
    m_folder = std::make_unique<PresetDbFolder>();
    QVector<VXDBModuleEffect> rows;
    for (const Row &r : kRows) {
        rows << presetRow(r.id, QLatin1String(r.name), QLatin1String(r.collection));
        // The reference holds only until the next append, which may reallocate the vector, so it
        // is taken afresh for each row.
        VXDBModuleEffect &row = rows.last();
        row.keywords = QLatin1String(r.keywords);
        row.avgrating = r.rating;
        row.dominantColorR1 = r.dominant.red();
        row.dominantColorG1 = r.dominant.green();
        row.dominantColorB1 = r.dominant.blue();
        // Five colours with the dominant one first, matched in number by five weights that add up
        // to 1. Scarlet gives "255,0,0  10,10,10  20,20,20  30,30,30  40,40,40".
        row.colorPalette = QStringLiteral("%1,%2,%3  10,10,10  20,20,20  30,30,30  40,40,40")
                               .arg(r.dominant.red())
                               .arg(r.dominant.green())
                               .arg(r.dominant.blue());
        row.colorWeights = QStringLiteral("0.6 0.1 0.1 0.1 0.1");
    }
    // A short count fails the set-up, and QtTest then skips the test functions instead of running
    // them on a partial database.
    QCOMPARE(recordRows(m_folder->folder(), rows), rows.size());
}

void TestQuickLook::init()
{
    // The cache is shared by the whole process and makeLook hands out the same ids each time.
    // Pictures left from an earlier test would fill tiles without a render and upset the counts.
    VXPreviewCache::instance()->clearCache();
    m_owner.renders = 0;
    // Drops the hook of the previous test, whose captures refer to locals that no longer exist.
    m_owner.onRender = nullptr;
    m_panel = FakePanel();
}

void TestQuickLook::cleanup()
{
    // Removes a column count stored by gridGeometry, which would otherwise change the tile size in
    // the tests after it.
    QSettings().clear();
    m_items.clear();
}

// Builds a parentless widget, so the returned pointer is its only owner. Calling it twice in one
// test is fine: the item list only grows, and the earlier items stay where they are.
std::unique_ptr<VXQuickLookWidget> TestQuickLook::makeLook(int count, QSize size)
{
    QVector<PresetItem *> presets;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<PresetItem>();
        item->m_name = QStringLiteral("Tile %1").arg(i);
        // Ids from 5000 up stay clear of the database rows at 101 to 106. The same index gives the
        // same id on each call, which is how a second widget finds the cached pictures of the
        // first.
        item->m_presetID = 5000 + i;
        item->m_workflow = QStringLiteral("OrvaneFacetra");
        item->m_collection = QStringLiteral("Panel");
        item->m_mainWindow = &m_owner;
        // The raw pointer is taken before the move. Moving the unique_ptr leaves the item at the
        // same address.
        presets << item.get();
        m_items.push_back(std::move(item));
    }
    return std::make_unique<VXQuickLookWidget>(size, presets, QStringLiteral("Painting"),
                                               QStringLiteral("OrvaneFacetra"), m_folder->folder(), &m_owner,
                                               &m_panel, nullptr);
}

QStringList TestQuickLook::databaseNames(const std::function<QVector<VXDBModuleEffect *>(VXDBModule &)> &query)
{
    // Opens its own module on the shared folder, so the expected names do not depend on the state
    // of the widget. The order of the rows is kept, and comparisons with the tiles check it too.
    VXDBModule db(QStringLiteral("OrvaneFacetra"), m_folder->folder());
    return takeNames(query(db));
}

void TestQuickLook::gridGeometry_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVariant>("columns");
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("bound");
    // At 1000 wide, four columns have 250 each and the tile is 40 less, 210. The same sum for 2500
    // would give 585, but the cap holds it at 575.
    QTest::newRow("wide window is capped") << QSize(2500, 900) << QVariant(4) << 575 << 11;
    QTest::newRow("1000 wide, 4 columns") << QSize(1000, 799) << QVariant(4) << 210 << 7;
    QTest::newRow("800 high") << QSize(1000, 800) << QVariant(4) << 210 << 11;
    QTest::newRow("unset is 4 columns") << QSize(1000, 700) << QVariant() << 210 << 7;
    // Stored counts that make no sense must still give a usable tile: 0 and -3 both end at 460,
    // and 40 ends at 160.
    QTest::newRow("0 columns stored") << QSize(1000, 700) << QVariant(0) << 460 << 7;
    QTest::newRow("negative columns stored") << QSize(1000, 700) << QVariant(-3) << 460 << 7;
    QTest::newRow("too many columns stored") << QSize(1000, 700) << QVariant(40) << 160 << 7;
    QTest::newRow("empty start-up size") << QSize(0, 0) << QVariant(4) << 40 << 7;
}

void TestQuickLook::gridGeometry()
{
    QFETCH(QSize, size);
    QFETCH(QVariant, columns);
    QFETCH(int, tileSize);
    QFETCH(int, bound);
    // An invalid variant leaves the setting unwritten, which tests the default. A value has to be
    // stored before makeLook, since the size is checked straight after construction.
    if (columns.isValid())
        QSettings().setValue(QStringLiteral("THUMBS_IN_A_ROW"), columns);
    const auto look = makeLook(7, size);
    QCOMPARE(look->tileSize(), tileSize);
    QCOMPARE(look->fillBound(), bound);
    QCOMPARE(look->size(), size);
    // Tiles run row by row.
    const int perRow = look->thumbsInARow();
    auto *grid = qobject_cast<QGridLayout *>(look->scrollArea()->widget()->layout());
    QVERIFY(grid);
    for (int i = 0; i < look->tiles().size(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // The position is looked up through the layout's own index, so the check does not assume
        // that the layout holds its items in tile order. With four columns, tile 5 belongs in row
        // 1, column 1.
        grid->getItemPosition(grid->indexOf(look->tiles()[i]), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(row, i / perRow);
        QCOMPARE(column, i % perRow);
    }
}

void TestQuickLook::gapsShowTheBackgroundAsAfterASearch()
{
    const QColor background(68, 73, 77);
    // Over a window with a style sheet of its own, as the main window has.
    QWidget window;
    window.setStyleSheet(QStringLiteral("QToolTip { color: black; }"));
    window.resize(1000, 700);
    // One default item is enough, because it is passed twice to get the two tiles that the gap
    // lies between.
    m_items.push_back(std::make_unique<PresetItem>());
    // The window owns this widget as its parent, so no smart pointer may hold it as well.
    auto *look = new VXQuickLookWidget(QSize(1000, 700), {m_items.back().get(), m_items.back().get()},
                                       QStringLiteral("Painting"), QStringLiteral("OrvaneFacetra"),
                                       m_folder->folder(), &m_owner, &m_panel, &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Between the first two tiles of the grid, as opened and after a search rebuilt it.
    const auto gap = [&] {
        // Tile geometry is relative to the tiles' parent. The sample lies halfway between the
        // facing edges, so edges at 209 and 220 give x = 214, and mapTo turns that into widget
        // coordinates for the grabbed picture.
        const QRect first = look->tiles()[0]->geometry(), second = look->tiles()[1]->geometry();
        const QPoint inGrid((first.right() + second.left()) / 2, first.center().y());
        return look->grab().toImage().pixelColor(look->tiles()[0]->parentWidget()->mapTo(look, inGrid));
    };
    QCOMPARE(gap(), background);
    // The search below has to rebuild the grid within the call, so it waits until the widget
    // reports that it is ready for one. Otherwise the second sample could be taken from the old
    // tiles.
    QTRY_VERIFY_WITH_TIMEOUT(look->safeToStartSearch(), 5000);
    look->searchByPUIDs({101, 102, 103});
    QVERIFY(look->tiles().size() >= 2);
    QCOMPARE(gap(), background);
}

void TestQuickLook::firstPassFillsUpToTheBound_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("height");
    // The bound is the index of the last tile to fill, so the count is one more, or the number of
    // presets if that is smaller. A bound of 7 with 30 presets fills 8 tiles.
    QTest::addColumn<int>("filled");
    QTest::newRow("no presets") << 0 << 700 << 0;
    QTest::newRow("fewer than the bound") << 3 << 700 << 3;
    QTest::newRow("low window: tiles 0 to 7") << 30 << 799 << 8;
    QTest::newRow("tall window: tiles 0 to 11") << 30 << 800 << 12;
}

void TestQuickLook::firstPassFillsUpToTheBound()
{
    QFETCH(int, count);
    QFETCH(int, height);
    QFETCH(int, filled);
    const auto look = makeLook(count, QSize(1000, height));
    // Construction renders nothing; the filling starts only once the event loop runs.
    QVERIFY(filledTiles(*look).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(filledTiles(*look).size(), filled, 5000);
    // The wait above ends the moment the count matches. This extra time catches a pass that would
    // run on past the bound.
    QTest::qWait(50);
    QCOMPARE(filledTiles(*look).size(), filled);
    QCOMPARE(m_owner.renders, filled);
    // lastFilled is an index, so it is -1 when there are no presets.
    QCOMPARE(look->lastFilled(), filled - 1);
    // Reopening shows known presets from the preview cache without rendering.
    const auto again = makeLook(count, QSize(1000, height));
    QTRY_COMPARE_WITH_TIMEOUT(filledTiles(*again).size(), filled, 5000);
    QCOMPARE(m_owner.renders, filled);
}

void TestQuickLook::scrollingPastTheThresholdFillsMore()
{
    const auto look = makeLook(40, QSize(1000, 700));
    look->show();
    QTRY_COMPARE_WITH_TIMEOUT(filledTiles(*look).size(), 8, 5000);
    QScrollBar *bar = look->scrollArea()->verticalScrollBar();
    // A scroll bar clamps its value to the maximum, so without this range the threshold would
    // never be crossed.
    QVERIFY(bar->maximum() > 400);
    // With the default four columns the tile size is 210, which is below 400. Position 210 must
    // therefore leave the bound at 7, while 211 raises it to at least 7 + 4 + 1 = 12.
    const int threshold = qMin(look->tileSize(), 400);
    bar->setValue(threshold);
    QTest::qWait(60);
    QCOMPARE(look->fillBound(), 7);
    bar->setValue(threshold + 1);
    // A row and one more, and whatever else the view now shows.
    QVERIFY(look->fillBound() >= 7 + look->thumbsInARow() + 1);
    QTRY_COMPARE_WITH_TIMEOUT(unfilledInView(*look), 0, 5000);
    const int filled = filledTiles(*look).size();
    QCOMPARE(filled, look->fillBound() + 1);
    // Scrolling back up renders nothing more.
    bar->setValue(0);
    QTest::qWait(60);
    QCOMPARE(filledTiles(*look).size(), filled);
}

void TestQuickLook::onlyTilesComingIntoViewAreBuilt()
{
    const auto look = makeLook(400, QSize(1000, 700));
    look->show();
    const int built = look->tiles().size();
    // The first pass runs up to and including the bound, so those tiles must exist from the start.
    QVERIFY(built > look->fillBound());
    QVERIFY2(built < 40, qPrintable(QString::number(built)));
    QScrollBar *bar = look->scrollArea()->verticalScrollBar();
    // The grid is as tall as all its rows: the bar reaches the last one.
    const int rows = 400 / look->thumbsInARow();
    // The maximum is the grid height less the visible part. With 400 presets in four columns there
    // are 100 rows, and four of them are allowed for the view.
    QVERIFY(bar->maximum() > (rows - 4) * look->tiles().first()->height());
    bar->setValue(bar->maximum());
    // Checked without returning to the event loop: the jump itself has to build the remaining
    // tiles, including those skipped over.
    QCOMPARE(look->tiles().size(), 400);
    QVERIFY(look->tiles().last()->isVisible());
    QCOMPARE(look->tiles().last()->name(), QStringLiteral("Tile 399"));
}

void TestQuickLook::searchesShowTheRowsTheDatabaseReturns_data()
{
    QTest::addColumn<QuickSearch>("search");
    QTest::addColumn<DbQuery>("query");
    QTest::addColumn<int>("strategy");
    using Search = QuickSearch;
    using Query = DbQuery;
    QTest::newRow("collection") << Search([](VXQuickLookWidget &l) { l.searchByCollection("Sketch"); })
                                << Query([](VXDBModule &db) { return db.getCachedEffects(GetByCollection, "Sketch"); })
                                << int(GetByCollection);
    QTest::newRow("keywords") << Search([](VXQuickLookWidget &l) { l.searchByKeywords("soft"); })
                              << Query([](VXDBModule &db) { return db.getCachedEffects(GetByKeywords, "soft"); })
                              << int(GetByKeywords);
    QTest::newRow("favourites") << Search([](VXQuickLookWidget &l) { l.showFavorites(); }) << Query([](VXDBModule &db) {
        QString e;
        return db.getMyFavorites(e);
    }) << int(GetFavorites);
    // The nearest colour in the table is Scarlet at 255, 0, 0, so the search need not hit a row
    // exactly.
    QTest::newRow("dominant colour")
        << Search([](VXQuickLookWidget &l) { l.searchByDominantColor(QColor(250, 10, 10)); })
        << Query([](VXDBModule &db) {
               QString e;
               return db.getEffectsByDominantColor(e, QColor(250, 10, 10));
           })
        << int(GetByDominantColor);
    QTest::newRow("weighted palette")
        << Search([](VXQuickLookWidget &l) { l.searchByWeightedColor({{0.7f, QColor(0, 80, 220)}}); })
        << Query([](VXDBModule &db) {
               QString e;
               return db.getEffectsByWeightedColors(e, {{0.7f, QColor(0, 80, 220)}});
           })
        << int(GetByWeightedColors);
    QTest::newRow("preset ids") << Search([](VXQuickLookWidget &l) { l.searchByPUIDs({105, 101}); })
                                << Query([](VXDBModule &db) {
                                       QString e;
                                       return db.getEffectsForPUIDs(e, {105, 101});
                                   })
                                << int(GetByPresetIds);
    // The widget takes the hue as a number and the database as text. Sky at 0, 170, 255 has a hue
    // of exactly 200.
    QTest::newRow("hue") << Search([](VXQuickLookWidget &l) { l.searchByHue(200); })
                         << Query([](VXDBModule &db) { return db.getCachedEffects(GetByHue, "200"); })
                         << int(GetByHue);
}

void TestQuickLook::searchesShowTheRowsTheDatabaseReturns()
{
    using Search = QuickSearch;
    using Query = DbQuery;
    QFETCH(Search, search);
    QFETCH(Query, query);
    QFETCH(int, strategy);
    const QStringList expected = databaseNames(query);
    // An empty result would leave the old tiles standing, and the comparison below would then fail
    // for a misleading reason.
    QVERIFY2(!expected.isEmpty(), "the fixture must match the search");
    const auto look = makeLook(2);
    // Lets the first fill finish, so that the search starts on an idle widget and runs within the
    // call.
    QTRY_COMPARE_WITH_TIMEOUT(filledTiles(*look).size(), 2, 5000);
    search(*look);
    QCOMPARE(tileNames(*look), expected);
    QCOMPARE(look->history().size(), 1);
    QCOMPARE(int(look->history().top().strategy), strategy);
    // The new tiles are rendered lazily afterwards.
    QVERIFY(filledTiles(*look).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(filledTiles(*look).size(), expected.size(), 5000);
}

void TestQuickLook::ignoredSearchesChangeNothing_data()
{
    QTest::addColumn<QuickSearch>("search");
    using Search = QuickSearch;
    // Entry 0 of the box is the prompt and not a collection, so choosing it must not search.
    QTest::newRow("select collection item") << Search([](VXQuickLookWidget &l) {
        l.searchByCollection(l.header()->collectionBox->itemText(0));
    });
    QTest::newRow("one-letter collection") << Search([](VXQuickLookWidget &l) { l.searchByCollection("I"); });
    QTest::newRow("one-letter keyword") << Search([](VXQuickLookWidget &l) { l.searchByKeywords("s"); });
    QTest::newRow("no match") << Search([](VXQuickLookWidget &l) { l.searchByCollection("Nowhere"); });
    QTest::newRow("empty id list") << Search([](VXQuickLookWidget &l) { l.searchByPUIDs({}); });
    QTest::newRow("unknown ids") << Search([](VXQuickLookWidget &l) { l.searchByPUIDs({9999}); });
    // init leaves both id lists of the panel empty, so this view and the marked one have nothing
    // to show.
    QTest::newRow("nothing applied") << Search([](VXQuickLookWidget &l) { l.showHistoryItems(); });
    QTest::newRow("nothing marked") << Search([](VXQuickLookWidget &l) { l.handleMarkedItems(); });
}

void TestQuickLook::ignoredSearchesChangeNothing()
{
    using Search = QuickSearch;
    QFETCH(Search, search);
    const auto look = makeLook(3);
    // Starts from one real search, so that an ignored search shows up if it replaces the tiles or
    // adds a second history entry.
    look->searchByCollection(QStringLiteral("Inks"));
    const QStringList before = tileNames(*look);
    search(*look);
    QCOMPARE(tileNames(*look), before);
    QCOMPARE(look->history().size(), 1);
}

void TestQuickLook::keywordSearchesWaitBetweenThemselves()
{
    const auto look = makeLook(2);
    QLineEdit *edit = look->header()->keywordEdit;
    QTest::keyClick(edit, 's');
    // A single letter is too short to search for, so the opening tiles remain.
    QCOMPARE(tileNames(*look), QStringList({"Tile 0", "Tile 1"}));
    QTest::keyClick(edit, 'o');
    QCOMPARE(tileNames(*look), databaseNames([](VXDBModule &db) { return db.getCachedEffects(GetByKeywords, "so"); }));
    const QStringList forTwo = tileNames(*look);
    // A third letter within the lockout starts nothing; the next edit after it does.
    QTest::keyClick(edit, 'f');
    QCOMPARE(tileNames(*look), forTwo);
    QCOMPARE(look->history().size(), 1);
    // Longer than the lockout after a keyword search, so the next edit is free to start one.
    QTest::qWait(1300);
    edit->clear();
    QTest::keyClicks(edit, "de");
    QCOMPARE(tileNames(*look), databaseNames([](VXDBModule &db) { return db.getCachedEffects(GetByKeywords, "de"); }));
    // Clearing the field and typing "d" must not count as searches. Only "so" and "de" are in the
    // history.
    QCOMPARE(look->history().size(), 2);
}

void TestQuickLook::searchThatCannotRunSaysWhy()
{
    const auto look = makeLook(3);
    look->searchByCollection(QStringLiteral("Inks"));
    const QStringList before = tileNames(*look);
    m_owner.window = true;
    // Has to exist before the search, because the message box opens inside that call and nothing
    // else in the test would close it.
    ModalBoxCloser boxes;
    // The letter takes one byte in UTF-8, so 50001 characters give the 50001 bytes named in the
    // message.
    look->searchByKeywords(QString(50001, QLatin1Char('k')));
    m_owner.window = false;
    QCOMPARE(boxes.texts, QStringList{QStringLiteral("The search text of 50001 bytes is too long to search for")});
    QCOMPARE(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    QCOMPARE(tileNames(*look), before);
    QCOMPARE(look->history().size(), 1);
}

void TestQuickLook::randomSearchWaitsForTheRunningFill()
{
    const auto look = makeLook(12);
    VXQuickLookWidget *raw = look.get();
    m_owner.onRender = [&](PresetItem *) {
        m_owner.onRender = nullptr;
        raw->searchRandom();
        QCOMPARE(tileNames(*raw).size(), 12);
    };
    // The press stops the fill after its first tile; the search runs once the pass has ended.
    QTRY_COMPARE_WITH_TIMEOUT(look->history().size(), 1, 5000);
    QCOMPARE(int(look->history().top().strategy), int(GetRandom));
    // The order is random by design, so both lists are sorted and only their contents are
    // compared. The three collections together cover the whole table.
    QStringList shown = tileNames(*look);
    shown.sort();
    QStringList all = databaseNames([](VXDBModule &db) { return db.getCachedEffects(GetByCollection, "Inks")
                                                               + db.getCachedEffects(GetByCollection, "Painting")
                                                               + db.getCachedEffects(GetByCollection, "Sketch"); });
    all.sort();
    QCOMPARE(shown, all);
}

void TestQuickLook::previousSearchWalksBack()
{
    const auto look = makeLook(2);
    QToolButton *back = look->header()->lastSearchButton;
    QVERIFY(!back->isEnabled());
    look->searchByCollection(QStringLiteral("Inks"));
    const QStringList first = tileNames(*look);
    QCOMPARE(first.size(), 2);
    QVERIFY(!back->isEnabled());
    // One search only: back does nothing.
    back->click();
    QCOMPARE(tileNames(*look), first);
    QCOMPARE(look->history().size(), 1);
    look->searchByDominantColor(QColor(0, 170, 255));
    const QStringList second = tileNames(*look);
    // The ids are given as 104, 103 and the tiles follow that order, not the numeric one.
    look->searchByPUIDs({104, 103});
    QCOMPARE(tileNames(*look), QStringList({"Lime", "Rose"}));
    QVERIFY(back->isEnabled());
    // Lets the timed work of the last search run before the button is pressed.
    QTest::qWait(30);
    // Going back drops the newest entry and repeats the one below it, so the history shrinks from
    // 3 to 2 and then to 1. The button needs at least two entries to be enabled.
    back->click();
    QCOMPARE(tileNames(*look), second);
    QCOMPARE(look->history().top().color, QColor(0, 170, 255));
    QVERIFY(back->isEnabled());
    QTest::qWait(30);
    back->click();
    QCOMPARE(tileNames(*look), first);
    QCOMPARE(look->history().size(), 1);
    QVERIFY(!back->isEnabled());
    back->click();
    QCOMPARE(look->history().size(), 1);
}

void TestQuickLook::viewMenuReachesEachView()
{
    m_panel.applied = {102};
    m_panel.marked = {106, 105};
    const auto look = makeLook(2);
    QVERIFY(look->header()->historyButton->isEnabled());
    QVERIFY(look->header()->markedButton->isEnabled());
    // The view numbers are 3 for applied presets, 2 for marked ones, 1 for favourites and 0 for
    // the previous search.
    look->handleViewFilter(3);
    QCOMPARE(tileNames(*look), QStringList({"Ember"}));
    QTest::qWait(30);
    look->handleViewFilter(2);
    QCOMPARE(tileNames(*look), QStringList({"Sea", "Sky"}));
    QTest::qWait(30);
    look->handleViewFilter(1);
    QCOMPARE(tileNames(*look), databaseNames([](VXDBModule &db) {
                 QString e;
                 return db.getMyFavorites(e);
             }));
    QTest::qWait(30);
    look->handleViewFilter(0);
    QCOMPARE(tileNames(*look), QStringList({"Sea", "Sky"}));
    // Three views made three entries, and going back removed the favourites.
    QCOMPARE(look->history().size(), 2);
}

void TestQuickLook::choosingATileAppliesAndCloses()
{
    const auto look = makeLook(3);
    look->show();
    look->searchByCollection(QStringLiteral("Painting"));
    QStringList events;
    // Both handlers write to one list, so the test also fixes the order: the choice is announced
    // before the closing.
    connect(look.get(), &VXQuickLookWidget::presetClicked, this,
            [&](int id, const QString &workflow, const QString &collection) {
                events << QStringLiteral("clicked %1 %2 %3").arg(id).arg(workflow, collection);
            });
    connect(look.get(), &VXQuickLookWidget::quicklookClosed, this, [&] { events << QStringLiteral("closed"); });
    // Found by name, since the database decides the order of the tiles. The index holds for the
    // names and the tiles alike.
    const int rose = tileNames(*look).indexOf(QStringLiteral("Rose"));
    QVERIFY(rose >= 0);
    QTest::mouseClick(look->tiles()[rose]->thumbnailButton(), Qt::LeftButton);
    QCOMPARE(events, QStringList({"clicked 103 OrvaneFacetra Painting", "closed"}));
    QVERIFY(look->isHidden());
}

void TestQuickLook::similarModeSearchesInsteadOfApplying()
{
    const auto look = makeLook(1);
    look->searchByCollection(QStringLiteral("Sketch"));
    QSignalSpy clicked(look.get(), &VXQuickLookWidget::presetClicked);
    QSignalSpy closed(look.get(), &VXQuickLookWidget::quicklookClosed);
    look->pickItemForSimilarSearch();
    QVERIFY(look->isSelectingForSimilar());
    QVERIFY(look->header()->similarButton->isChecked());
    const int sea = tileNames(*look).indexOf(QStringLiteral("Sea"));
    PresetItem *item = look->presets()[sea];
    // Copied before the click, because the search that follows replaces the presets and the item
    // should not be read after it.
    const QMap<float, QColor> palette = item->weightedColors();
    QVERIFY(!palette.isEmpty());
    look->tiles()[sea]->thumbnailButton()->click();
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(closed.count(), 0);
    QVERIFY(!look->isSelectingForSimilar());
    QVERIFY(!look->header()->similarButton->isChecked());
    QCOMPARE(look->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(int(look->history().top().strategy), int(GetByWeightedColors));
    QCOMPARE(look->history().top().weightedColors, palette);
    QCOMPARE(tileNames(*look), databaseNames([&](VXDBModule &db) {
                 QString e;
                 return db.getEffectsByWeightedColors(e, palette);
             }));
    // Toggling twice leaves the mode again.
    look->pickItemForSimilarSearch();
    look->pickItemForSimilarSearch();
    QVERIFY(!look->isSelectingForSimilar());
    QCOMPARE(look->cursor().shape(), Qt::ArrowCursor);
}

void TestQuickLook::starTogglesTheFavouriteMark_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<int>("toggled");
    // The star switches between 5 and 1. The rows place 0 and 1 on the plain side and 2 and 5 on
    // the favourite side, and removing the mark gives 1, never 0.
    QTest::newRow("plain 0") << 0 << 5;
    QTest::newRow("plain 1") << 1 << 5;
    QTest::newRow("favourite 2") << 2 << 1;
    QTest::newRow("favourite 5") << 5 << 1;
}

void TestQuickLook::starTogglesTheFavouriteMark()
{
    QFETCH(int, rating);
    QFETCH(int, toggled);
    const auto look = makeLook(0);
    look->searchByPUIDs({106});
    PresetItem *item = look->presets().first();
    VXQuickLookTile *tile = look->tiles().first();
    // A separate module on the same folder, so reading the favourites through it shows that the
    // click reached the database and not just the tile.
    VXDBModule db(QStringLiteral("OrvaneFacetra"), m_folder->folder());
    QVERIFY(db.updatePresetRating(106, rating));
    // The item was loaded before the rating changed in the database, so its own copy has to be set
    // to match.
    item->m_myRating = rating;
    tile->starButton()->click();
    QCOMPARE(item->m_myRating, toggled);
    QCOMPARE(item->m_sharedRating, toggled);
    QCOMPARE(tile->isFavourite(), toggled == 5);
    QString error;
    QCOMPARE(takeNames(db.getMyFavorites(error)).contains(QStringLiteral("Sea")), toggled == 5);
    tile->starButton()->click();
    QCOMPARE(tile->isFavourite(), toggled != 5);
    QCOMPARE(takeNames(db.getMyFavorites(error)).contains(QStringLiteral("Sea")), toggled != 5);
    // Restores the rating from the table, because later tests share this file and its favourites.
    QVERIFY(db.updatePresetRating(106, 1));
}

void TestQuickLook::spaceShowsTheOriginalUnlessTyping()
{
    const auto look = makeLook(1);
    QImage original(300, 200, QImage::Format_RGB32);
    original.fill(Qt::red);
    look->setBeforeImage(original);
    look->show();
    QVERIFY(QTest::qWaitForWindowExposed(look.get()));
    // With the focus in the keyword field, the space belongs to the text. The overlay may not have
    // been created yet, so both cases are accepted.
    look->header()->keywordEdit->setFocus();
    QTest::keyClick(look->header()->keywordEdit, Qt::Key_Space);
    QVERIFY(!look->originalOverlay() || !look->originalOverlay()->isVisible());
    look->setFocus();
    QTest::keyClick(look.get(), Qt::Key_Space);
    QVERIFY(look->originalOverlay() && look->originalOverlay()->isVisible());
    QCOMPARE(look->originalOverlay()->pixmap(Qt::ReturnByValue).toImage().pixelColor(10, 10), QColor(Qt::red));
    QLabel *overlay = look->originalOverlay();
    QTest::keyClick(look.get(), Qt::Key_Space);
    QVERIFY(!overlay->isVisible());
    QTest::keyClick(look.get(), Qt::Key_1);
    // The label is hidden and shown again instead of being rebuilt, so the pointer kept above
    // stays valid.
    QCOMPARE(look->originalOverlay(), overlay);
    QVERIFY(overlay->isVisible());
    // A click on the original puts it away.
    QTest::mouseClick(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!overlay->isVisible());
    QTest::keyClick(look.get(), Qt::Key_1);
    // Closing the quick look must take a visible original with it.
    look->closeQuicklook();
    QVERIFY(!overlay->isVisible());
}

void TestQuickLook::deletedWhileRenderingStopsCleanly()
{
    // The window replaces its quick look while one is rendering thumbnails.
    auto look = makeLook(12);
    // The widget is destroyed inside its own fill pass, so when the render returns, that pass must
    // stop without touching its members. Of the 12 presets only the first is rendered.
    m_owner.onRender = [&](PresetItem *) { look.reset(); };
    QTRY_VERIFY_WITH_TIMEOUT(!look, 5000);
    QTest::qWait(50);
    QCOMPARE(m_owner.renders, 1);
}

void TestQuickLook::longNamesLoseTheirMiddle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("elided");
    QTest::newRow("short") << QStringLiteral("Sea") << false;
    QTest::newRow("long") << QStringLiteral("Colored Pencil Hard on Black") << true;
    QTest::newRow("one long word") << QStringLiteral("Watercolourwashoverinkandpencilonpaper") << true;
}

void TestQuickLook::longNamesLoseTheirMiddle()
{
    QFETCH(QString, name);
    QFETCH(bool, elided);
    QWidget parent;
    auto *tile = new VXQuickLookTile(0, name, false, 300, &parent);
    parent.show();
    // The label's width is compared with its text below, so the parent is shown first and the
    // layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    auto *label = tile->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(tile->name(), name);
    // What shows fits the label: nothing is cut at its edge.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    // U+2026 is the ellipsis character, so its presence tells whether the name was shortened.
    QCOMPARE(label->text().contains(QChar(0x2026)), elided);
    QVERIFY(label->text().endsWith(name.right(3)));
    // The tooltip carries the full name only when the label cannot show it.
    QCOMPARE(label->toolTip(), elided ? name : QString());
}

void TestQuickLook::namesOfASeriesStayApart()
{
    const QStringList names{QStringLiteral("Mirthel Split Toned I"), QStringLiteral("Mirthel Split Toned II"),
                            QStringLiteral("Mirthel Split Toned III"), QStringLiteral("Oil Painting Toned I"),
                            QStringLiteral("Oil Painting Toned II"), QStringLiteral("Oil Painting Toned III"),
                            QStringLiteral("Oil Painting Toned IV")};
    QWidget parent;
    QStringList shown;
    for (int k = 0; k < names.size(); ++k) {
        auto *tile = new VXQuickLookTile(k, names[k], false, 200, &parent);
        const QString text = tile->findChild<QLabel *>()->text();
        QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
        // The last word has to survive the shortening, as it is all that separates the names of a
        // series. This check alone is too weak, because a text ending in "II" also ends in "I".
        QVERIFY2(text.endsWith(names[k].section(QLatin1Char(' '), -1)), qPrintable(text));
        shown << text;
    }
    // Removing duplicates leaves the count unchanged only if all seven shortened names differ.
    shown.removeDuplicates();
    QCOMPARE(shown.size(), names.size());
}

// The Q_OBJECT class is defined in a source file, so its moc file has to be included here, after
// the class.
QTEST_MAIN(TestQuickLook)
#include "tst_quicklook.moc"
