/*
 * Opens the quick look over a main window and checks which tiles appear, which get pictures and
 * what closing, clicking and resizing do. A test gets its window from showWindow(), opens the
 * overlay with handleQuickLook() and then lets the event loop run until the thumbnails have
 * arrived. The tests share one temporary home with its preset database, one loaded photograph, one
 * collection panel and the process-wide preview cache. initTestCase() must redirect the data
 * folder before the database is written, and init() and cleanup() renew the trace, cache and panel
 * around each test.
 */
#include "QuickLookFixture.h"
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxTrace.h"
#include "PresetDbFixture.h"
#include "handover/piParam.h"
#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VXQuickLookHeader.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"
#include "tests/presets/QuickLookProbe.h"
#include "window/VxMainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Draws the icon at the size the button shows it, so two tiles can be compared by their pixels. A
// button without an icon gives a null image, and two null images compare equal, so a test for
// equality has to rule out null first.
QImage thumbnail(const VXQuickLookTile *tile)
{
    const QToolButton *button = tile->thumbnailButton();
    return button->icon().pixmap(button->iconSize()).toImage();
}

} // namespace

// The quick look over the shown window with a real photograph, the real
// effect module and presets rendered through the engine.
class TestWindowQuickLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void coversTheWindowWithTheCollectionRenderedOnTheImage();
    void scrollingFillsTheTilesComingIntoView();
    void jumpingToTheEndFillsTheTilesInView();
    void theRowBeyondTheBoundIsRenderedAhead();
    void collectionSearchShowsTheDatabaseRowsRendered();
    void snapshotTilesRenderTheirRecord();
    void presetWhoseFileIsGoneHasNoPicture();
    void clickAppliesThroughThePanelAndCloses();
    void cancelAndCloseCloseOnlyTheQuickLook();
    void resizingReopensAtTheNewSize();

private:
    std::unique_ptr<VxMainWindow> showWindow();

    QTemporaryDir m_home;
    HostPlanes m_planes;
    // Handed to each window by pointer. The windows are locals of the test functions, so they are
    // gone before cleanup() clears the panel.
    InstalledCollectionPanel m_panel;
};

void TestWindowQuickLook::initTestCase()
{
    // The names and the two variables have to be set before the first writableLocation() call: on
    // Linux AppDataLocation is built from XDG_DATA_HOME followed by both names. Set later, the
    // presets would be recorded in the user's own data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_window_quicklook"));
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
    QVERIFY(m_planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    const QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Presets";
    QVERIFY(QDir().mkpath(root));
    // These two collections go into the database for the search tests. Painting is not recorded
    // here; showWindow() reads it into the panel instead.
    QVERIFY(recordInstalledCollection(root, QStringLiteral("Sketch")) > 0);
    QVERIFY(recordInstalledCollection(root, QStringLiteral("Line and Ink")) > 0);
}

void TestWindowQuickLook::init()
{
    gVxTrace_p = new VxTrace;
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), buildDir() + QStringLiteral("/Resources"));
    // The cache outlives a window, so pictures left by an earlier test could fill tiles without
    // any rendering and make the waits below prove nothing.
    VXPreviewCache::instance()->clearCache();
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowQuickLook::cleanup()
{
    m_panel.clear();
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
    VxMainWindow::setFolders(QString(), QString());
}

// Returns null when the start fails, because QVERIFY contains a plain return and can't be used in
// a function with a result. Callers must check the pointer before they use it.
std::unique_ptr<VxMainWindow> TestWindowQuickLook::showWindow()
{
    const piParam params = piParamDefaults();
    auto window = std::make_unique<VxMainWindow>(m_planes.plane(0), m_planes.plane(1), m_planes.plane(2),
                                                 m_planes.rowBytes, m_planes.width, m_planes.height,
                                                 m_planes.sampleMode, &params, false);
    // The quick look takes the window's size, and tests below expect 8 tiles filled at first, so
    // another size here can change those counts.
    window->resize(1100, 760);
    // Its start over: the module's settings are the window's own from here on.
    if (!startAsTheProgram(window.get()))
        return nullptr;
    window->setQuickLookPresets(&m_panel);
    m_panel.readCollection(QStringLiteral("Painting"), window->presetOwner());
    return window;
}

void TestWindowQuickLook::coversTheWindowWithTheCollectionRenderedOnTheImage()
{
    auto window = showWindow();
    QVERIFY(window);
    QVERIFY(m_panel.presets().size() >= 3);
    // The module's settings as they stand, whatever the window's record says.
    window->saveCurrentSettings();
    // A copy, not a reference, since the second saveCurrentSettings() below writes the window's
    // record again. Saving before both readings compares like with like.
    const piParam before = window->currentParams();
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    QVERIFY(look && look->isVisible());
    QCOMPARE(look->geometry(), QRect(QPoint(0, 0), window->size()));
    QStringList names;
    for (const auto &item : m_panel.presets())
        names << item->m_name;
    QCOMPARE(tileNames(*look), names);
    QCOMPARE(look->header()->collectionBox->currentText(), QStringLiteral("Painting"));

    // A collection smaller than the first fill can't reach 8: with 5 presets, 5 filled tiles are
    // expected.
    const int expected = qMin(8, names.size());
    QTRY_COMPARE_WITH_TIMEOUT(filledCount(*look), expected, 30000);
    // Rendered on the photograph, each preset its own way.
    const QImage first = thumbnail(look->tiles()[0]);
    const QImage second = thumbnail(look->tiles()[1]);
    QVERIFY(!first.isNull());
    QVERIFY(first != second);
    // Rendering thumbnails leaves the window's own settings in the module.
    window->saveCurrentSettings();
    // Compares the whole structure byte for byte, so a single field left over from a thumbnail's
    // preset is enough to fail.
    QCOMPARE(std::memcmp(&window->currentParams(), &before, sizeof(piParam)), 0);
    // The original is the photograph, made small for the overlay.
    look->showOriginalImage();
    const QImage original = look->originalOverlay()->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(!original.isNull());
    // The longer side becomes 600 and the other follows: a photograph of 1200 by 800 would give
    // 600 by 400.
    QCOMPARE(original.size(), QSize(m_planes.width, m_planes.height).scaled(600, 600, Qt::KeepAspectRatio));
}

void TestWindowQuickLook::scrollingFillsTheTilesComingIntoView()
{
    auto window = showWindow();
    QVERIFY(window);
    m_panel.readCollection(QStringLiteral("Sketch"), window->presetOwner());
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    QVERIFY(look->presets().size() > 14);
    QTRY_COMPARE_WITH_TIMEOUT(filledCount(*look), 8, 30000);
    // The count must stay at 8 after it is reached. The pause gives the event loop time to fill a
    // ninth tile, should filling not stop at the bound.
    QTest::qWait(100);
    QCOMPARE(filledCount(*look), 8);
    QScrollBar *bar = look->scrollArea()->verticalScrollBar();
    // Moves down by one tile and 20 pixels more, so that the view also cuts into a further row.
    bar->setValue(qMin(bar->maximum(), look->tileSize() + 20));
    // A row and one more, and the rest of the row at the bottom of the view.
    QTRY_COMPARE_WITH_TIMEOUT(unfilledInView(*look), 0, 30000);
    // With 4 tiles in a row this asks for at least 8 + 4 + 1 = 13 filled tiles, which the check
    // for more than 14 presets leaves room for.
    QVERIFY(filledCount(*look) >= 8 + look->thumbsInARow() + 1);
}

void TestWindowQuickLook::jumpingToTheEndFillsTheTilesInView()
{
    auto window = showWindow();
    QVERIFY(window);
    m_panel.readCollection(QStringLiteral("Sketch"), window->presetOwner());
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    // fillBound() is the index of the last tile filled at first, counted from zero, so a bound of
    // 7 means 8 tiles.
    QTRY_COMPARE_WITH_TIMEOUT(filledCount(*look), look->fillBound() + 1, 30000);
    // The scroll bar dragged to its end in one move, as a user does.
    QScrollBar *bar = look->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Checked without waiting: right after the jump there must be a tile for each preset, even
    // though the pictures come later. The wait that follows covers the tiles in view, not those
    // that were jumped over.
    QCOMPARE(look->tiles().size(), look->presets().size());
    QTRY_COMPARE_WITH_TIMEOUT(unfilledInView(*look), 0, 60000);
}

void TestWindowQuickLook::theRowBeyondTheBoundIsRenderedAhead()
{
    auto window = showWindow();
    QVERIFY(window);
    m_panel.readCollection(QStringLiteral("Sketch"), window->presetOwner());
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    const int columns = look->thumbsInARow();
    const int bound = look->fillBound();
    // Makes sure that the whole row after the bound exists and one tile beyond it. With a bound of
    // 7 and 4 columns, the row is 8 to 11 and at least 13 presets are needed.
    QVERIFY(look->presets().size() > bound + columns + 1);
    VXPreviewCache *cache = VXPreviewCache::instance();
    // Pictures are looked up by preset and tile size together; null means that none has been
    // rendered at this size yet.
    const auto cached = [&](int k) { return cache->getPreview(look->presets()[k]->m_presetID, look->tileSize()); };
    const auto rendered = [&](int k) { return cached(k) != nullptr; };
    // The next row renders while the screen fills, into the cache only.
    QTRY_COMPARE_WITH_TIMEOUT(filledCount(*look), bound + 1, 30000);
    // Waits for the first and the last of the row. Those between may still be missing, which is
    // why the list below stores 0 for them and the final loop passes over them.
    QTRY_VERIFY_WITH_TIMEOUT(rendered(bound + 1) && rendered(bound + columns), 30000);
    // The pictures rendered ahead must not have reached the tiles: the count is still the one from
    // before.
    QCOMPARE(filledCount(*look), bound + 1);
    // Qt gives a newly made picture a new cacheKey(), so an unchanged key shows that the cached
    // picture was kept.
    QList<qint64> ahead;
    for (int k = bound + 1; k <= bound + columns; ++k)
        ahead << (rendered(k) ? cached(k)->cacheKey() : 0);
    // Scrolled to, it is shown as it was rendered, not rendered again.
    QScrollBar *bar = look->scrollArea()->verticalScrollBar();
    bar->setValue(qMin(bar->maximum(), look->tileSize() + 20));
    QTRY_VERIFY_WITH_TIMEOUT(unfilledInView(*look) == 0 && filledCount(*look) >= bound + columns + 2, 30000);
    for (int k = bound + 1; k <= bound + columns; ++k) {
        // The list starts at the first tile after the bound: with a bound of 7, tile 8 is entry 0
        // and tile 11 is entry 3.
        if (ahead[k - bound - 1] != 0)
            QCOMPARE(cached(k)->cacheKey(), ahead[k - bound - 1]);
    }
}

void TestWindowQuickLook::collectionSearchShowsTheDatabaseRowsRendered()
{
    auto window = showWindow();
    QVERIFY(window);
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    QComboBox *box = look->header()->collectionBox;
    // findText() gives -1 for a missing entry, so this asks for Sketch to be listed, and not as
    // the first entry.
    QVERIFY(box->findText(QStringLiteral("Sketch")) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(look->safeToStartSearch(), 30000);
    look->searchByCollection(QStringLiteral("Line and Ink"));
    VXDBModule db(QStringLiteral("OrvaneFacetra"),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Presets/");
    QStringList expected;
    // The rows belong to the caller, so each is deleted once its name has been copied.
    for (VXDBModuleEffect *row : db.getCachedEffects(GetByCollection, QStringLiteral("Line and Ink"))) {
        expected << row->name;
        delete row;
    }
    // Compares the order as well as the names: the tiles have to follow the order in which the
    // database returns its rows.
    QCOMPARE(tileNames(*look), expected);
    // Presets known only from their rows render from their files.
    // Thumbnails render side by side and arrive in any order.
    QTRY_VERIFY_WITH_TIMEOUT(look->tiles()[0]->hasThumbnail() && look->tiles()[1]->hasThumbnail(), 30000);
    QVERIFY(thumbnail(look->tiles()[0]) != thumbnail(look->tiles()[1]));
}

void TestWindowQuickLook::snapshotTilesRenderTheirRecord()
{
    auto window = showWindow();
    QVERIFY(window);
    VXDBModule db(QStringLiteral("OrvaneFacetra"),
                  QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Presets/");
    QVector<int> ids;
    for (VXDBModuleEffect *row : db.getCachedEffects(GetByCollection, QStringLiteral("Line and Ink"))) {
        ids << row->effectID;
        delete row;
    }
    // Needed before the resize, which would pad a shorter list with zeros and search for presets
    // that were never recorded.
    QVERIFY(ids.size() >= 2);
    ids.resize(2);
    // Two presets marked with the same record look the same, whatever their own values.
    VXPresetsCache *cache = VXPresetsCache::instance();
    // The snapshots must be in place before the search below makes the tiles render. Both ids get
    // the window's current settings, so the two pictures can be equal only if the record is used
    // in place of the presets' own values.
    for (int id : qAsConst(ids))
        cache->insertSnapshot(id, window->currentParams());
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    QTRY_VERIFY_WITH_TIMEOUT(look->safeToStartSearch(), 30000);
    look->searchByPUIDs(ids);
    QCOMPARE(look->presets().size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(filledCount(*look), 2, 30000);
    const QImage first = thumbnail(look->tiles()[0]);
    // Taken out before the checks that follow, since a failing check returns at once and would
    // leave the snapshots in the shared cache for later tests.
    for (int id : qAsConst(ids))
        cache->removeSnapshot(id);
    // Two missing pictures would also count as equal, so the first must be a real one.
    QVERIFY(!first.isNull());
    QCOMPARE(first, thumbnail(look->tiles()[1]));
}

void TestWindowQuickLook::presetWhoseFileIsGoneHasNoPicture()
{
    // Two rows of one preset's values: one file stays, the other goes away.
    QTemporaryDir files;
    // Takes the first preset file by name. The folder must hold at least one, as first() may not
    // be called on an empty list.
    const QString source = installedPresetsFolder() + QStringLiteral("Line and Ink/")
                           + QDir(installedPresetsFolder() + QStringLiteral("Line and Ink"))
                                 .entryList({QStringLiteral("*.vxp")}, QDir::Files, QDir::Name)
                                 .first();
    VXDBModuleEffect kept = presetRow(771001, QStringLiteral("Kept"), QStringLiteral("Moved"));
    VXDBModuleEffect gone = presetRow(771002, QStringLiteral("Gone"), QStringLiteral("Moved"));
    kept.fileName = files.filePath(QStringLiteral("kept.vxp"));
    gone.fileName = files.filePath(QStringLiteral("gone.vxp"));
    // Only the kept row gets a file. The other row names a path in the same folder where nothing
    // is ever written.
    QVERIFY(QFile::copy(source, kept.fileName));
    QCOMPARE(recordRows(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Presets/",
                        {kept, gone}),
             2);

    auto window = showWindow();
    QVERIFY(window);
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    QTRY_VERIFY_WITH_TIMEOUT(look->safeToStartSearch(), 30000);
    look->searchByPUIDs({771001, 771002});
    QCOMPARE(tileNames(*look).size(), 2);
    // The order of the two tiles is not assumed. Kept is found by its name, and 1 - keptTile is
    // then the other one: 0 gives 1, and 1 gives 0.
    const int keptTile = tileNames(*look).indexOf(QStringLiteral("Kept"));
    QTRY_VERIFY_WITH_TIMEOUT(look->tiles()[keptTile]->hasThumbnail(), 30000);
    // An empty tile proves nothing while work may still be going on, so the quick look has to be
    // ready for a new search again before the missing picture is checked.
    QTRY_VERIFY_WITH_TIMEOUT(look->safeToStartSearch(), 30000);
    // The window's own settings are not passed off as the missing preset's picture.
    QVERIFY(!look->tiles()[1 - keptTile]->hasThumbnail());
}

void TestWindowQuickLook::clickAppliesThroughThePanelAndCloses()
{
    auto window = showWindow();
    QVERIFY(window);
    window->handleQuickLook(QStringLiteral("Painting"));
    VXQuickLookWidget *look = window->quickLook();
    PresetItem *chosen = m_panel.presets()[1].get();
    QTest::mouseClick(look->tiles()[1]->thumbnailButton(), Qt::LeftButton);
    // The whole list is compared, so the preset must be applied once, before the reload, and
    // nothing else may be called.
    QCOMPARE(m_panel.calls, QStringList({QStringLiteral("apply %1 %2 Painting")
                                             .arg(chosen->m_presetID)
                                             .arg(chosen->m_workflow),
                                         QStringLiteral("reload")}));
    QVERIFY(look->isHidden());
    QVERIFY(window->isVisible());
}

void TestWindowQuickLook::cancelAndCloseCloseOnlyTheQuickLook()
{
    auto window = showWindow();
    QVERIFY(window);
    window->handleQuickLook(QStringLiteral("Painting"));
    QVERIFY(window->quickLook()->isVisible());
    window->cancelClicked();
    QVERIFY(window->quickLook()->isHidden());
    QVERIFY(window->isVisible());
    QCOMPARE(window->errorCode, -1);
    // Cancelling reloads the panel but applies no preset.
    QCOMPARE(m_panel.calls, QStringList({QStringLiteral("reload")}));

    window->handleQuickLook(QStringLiteral("Painting"));
    // close() returns false when the widget refuses the close event: the first close is spent on
    // the quick look and the window stays.
    QVERIFY(!window->close());
    QVERIFY(window->quickLook()->isHidden());
    QVERIFY(window->isVisible());
}

void TestWindowQuickLook::resizingReopensAtTheNewSize()
{
    auto window = showWindow();
    QVERIFY(window);
    window->handleQuickLook(QStringLiteral("Painting"));
    // The old widget is deleted during this test. QPointer turns null at that moment, where a
    // plain pointer would dangle.
    const QPointer<VXQuickLookWidget> first = window->quickLook();
    window->resize(1000, 700);
    QVERIFY(first->isHidden() || !first);
    // The new quick look is opened later from the event loop, hence the wait. If the old one is
    // already deleted, first reads as null and any quick look present counts as the new one.
    QTRY_VERIFY_WITH_TIMEOUT(window->quickLook() && window->quickLook() != first, 2000);
    QVERIFY(window->quickLook()->isVisible());
    QCOMPARE(window->quickLook()->size(), window->size());
    QTRY_VERIFY_WITH_TIMEOUT(!first, 2000);
}

// The test class is defined in a source file, so its meta-object code has to be included after it,
// on the next line.
QTEST_MAIN(TestWindowQuickLook)
#include "tst_window_quicklook.moc"
