/*
 * Runs VxPresets against a temporary presets root and a FakeHost that records what the panel asks
 * of its window. A test normally calls makeRoot() to copy shipped collections, then start(), which
 * builds a panel and lets it fill its database from the files; destroying the panel and calling
 * start() on the same root plays a restart. Settings, host and root are fresh for each test, but
 * VXPresetsCache lives as long as the process, so snapshot tests remove what they add. Message
 * boxes block their caller, so a ModalSteps object must be set up before the call that opens one.
 */
#include "ModalSteps.h"
#include "PresetFixture.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXQuickLookHeader.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresetRecord.h"
#include "presets/VxPresets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The presets panel: its collections, the database it fills from the preset
// files at the first start, the tiles it builds from the rows, keys and hovers.
class TestPresetsPanel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newPanelIsEmpty();
    void collectionsAreListedAndChecked();
    void firstStartRecordsEveryPreset();
    void discardedDatabaseIsRebuilt();
    void damagedDatabaseIsMovedAsideAndTold();
    void presetNotRecordedIsToldReadably_data();
    void presetNotRecordedIsToldReadably();
    void collectionShowsTilesInOrder();
    void keptTilesShowTheNextList();
    void lastUsedCollectionIsShown();
    void viewNamesNeverBecomeCurrent_data();
    void viewNamesNeverBecomeCurrent();
    void keysMoveTheSelection_data();
    void keysMoveTheSelection();
    void starFollowsRating_data();
    void starFollowsRating();
    void dominantColoursOfRecord_data();
    void dominantColoursOfRecord();
    void hoverSendsPreview_data();
    void hoverSendsPreview();
    void leavingHidesPreview();
    void clickAppliesByView_data();
    void clickAppliesByView();
    void clickBeforeReadyAppliesNothing();
    void snapshotsAreNumberedAndShown();
    void quickLookMarkedViewShowsTheSnapshots();
    void starTogglesFavourite_data();
    void starTogglesFavourite();
    void viewMenuSwitchesViews();
    void newCollectionNames_data();
    void newCollectionNames();
    void removingCollectionTakesOnlyItsPresets();
    void builtInCollectionsStay();
    void renamedCollectionIsRecordedAgain();
    void snapshotsLeaveDatabaseWithPanel();

private:
    // A presets root holding copies of the shipped collections named.
    void makeRoot(const QStringList &collections);
    std::unique_ptr<VxPresets> start();
    int filesIn(const QString &collection) const;
    int rowsOf(VxPresets *panel, const QString &collection);

    // Deletes its folder when replaced or reset. It is kept apart from the panel so that a second
    // panel can open the same files and database.
    std::unique_ptr<QTemporaryDir> m_root;
    // The panels keep a pointer to this object. init() assigns a new value to it and leaves it at
    // the same address.
    FakeHost m_host;
};

namespace {

const QString kWorkflow = QStringLiteral("OrvaneFacetra");
// The two literals are joined at compile time, so FACETRA_SOURCE_DIR must be a quoted string. The
// tests copy from this folder and make their changes in the copy.
const QString kShipped = QStringLiteral(FACETRA_SOURCE_DIR "/resources/Presets");

// Goes by tile order and not by name, so comparing the result also checks the order on show.
QStringList names(const VxPresets &panel)
{
    QStringList shown;
    for (VXPresetItemWidget *tile : panel.tiles())
        shown << tile->presetItem()->m_name;
    return shown;
}

// A shipped preset copied under a preset id of its own, so that it is
// another preset for the database.
void copyAsNewPreset(const QString &shipped, const QString &to, int id)
{
    QString text = QString::fromUtf8(readAll(kShipped + QLatin1Char('/') + shipped));
    // The pattern runs to the next quote, so just the attribute's value changes: id 7001 gives
    // PUID="7001" whatever stood there before.
    text.replace(QRegularExpression(QStringLiteral("PUID=\"[^\"]*\"")), QStringLiteral("PUID=\"%1\"").arg(id));
    writeFile(to, text.toUtf8());
}

// Clicks Yes on the next question box.
} // namespace

void TestPresetsPanel::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
    // A name of its own gives this test its own settings store, which init() can empty without
    // touching that of another application name.
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Facetra 4 panel test"));
}

void TestPresetsPanel::init()
{
    QSettings().clear();
    m_host = FakeHost();
    m_root.reset();
}

void TestPresetsPanel::cleanup()
{
    // Copies of the shipped presets have the same ids from test to test, so a picture left in the
    // cache would be found again and upset the render counts.
    VXPreviewCache::instance()->clearCache();
}

void TestPresetsPanel::makeRoot(const QStringList &collections)
{
    // Replacing the old root deletes its folder, so panels on it should be gone by now.
    m_root = std::make_unique<QTemporaryDir>();
    for (const QString &collection : collections) {
        const QDir from(kShipped + QLatin1Char('/') + collection);
        QDir(m_root->path()).mkpath(collection);
        // Copies the files directly inside the collection; folders below it are left out.
        for (const QString &file : from.entryList(QDir::Files))
            QFile::copy(from.filePath(file), m_root->filePath(collection + QLatin1Char('/') + file));
    }
}

std::unique_ptr<VxPresets> TestPresetsPanel::start()
{
    auto panel = std::make_unique<VxPresets>();
    // The host has to be in place before loadPresets(), which already reports progress to it and
    // may close its progress dialog.
    panel->setMainWindow(&m_host);
    panel->loadPresets(m_root->path(), kWorkflow);
    return panel;
}

int TestPresetsPanel::filesIn(const QString &collection) const
{
    // Counts preset files alone, so other files in a collection do not disturb the comparison with
    // the database rows.
    return QDir(m_root->filePath(collection)).entryList({QStringLiteral("*.vxp")}, QDir::Files).size();
}

int TestPresetsPanel::rowsOf(VxPresets *panel, const QString &collection)
{
    const QVector<VXDBModuleEffect *> rows = panel->database()->getCachedEffects(GetByCollection, collection);
    // The caller owns the rows. This frees what the pointers lead to and leaves the vector itself
    // alone, so its size can still be returned.
    qDeleteAll(rows);
    return rows.size();
}

void TestPresetsPanel::newPanelIsEmpty()
{
    // Written before the panel is built, since showsPreviews() is checked without loading
    // anything.
    QSettings().setValue(QStringLiteral("SHOW_PRESET_PREVIEWS"), false);
    VxPresets panel;
    QCOMPARE(panel.collectionList()->count(), 0);
    QCOMPARE(panel.collectionList()->height(), 190);
    QVERIFY(panel.tiles().isEmpty());
    QVERIFY(!panel.gridViewButton()->isEnabled());
    QCOMPARE(panel.viewFilter()->currentText(), QStringLiteral("Collection..."));
    QCOMPARE(panel.snapshotButton()->shortcut(), QKeySequence(QStringLiteral("S")));
    QVERIFY(!panel.showsPreviews());
    QCOMPARE(panel.focusPolicy(), Qt::StrongFocus);
}

void TestPresetsPanel::collectionsAreListedAndChecked()
{
    makeRoot({QStringLiteral("Sketch"), QStringLiteral("Painting")});
    QDir root(m_root->path());
    // Folders the panel could not have made, or that would pass for a view.
    for (const QString &odd : {QStringLiteral("abc"), QStringLiteral(".hidden"), QStringLiteral("Favorites"),
                               QStringLiteral("snapshots"), QStringLiteral(" Blank")})
        QVERIFY(root.mkpath(odd));
    // A preset file lying directly in the root belongs to no folder and must not turn into a
    // collection.
    QFile loose(root.filePath(QStringLiteral("loose.vxp")));
    QVERIFY(loose.open(QIODevice::WriteOnly));
    loose.close();
    auto panel = start();
    // "abc" is a valid name and stays. It comes last because capitals sort before small letters,
    // while the hidden folder, the two view names and the name with a leading blank are left out.
    QCOMPARE(panel->collectionNames(),
             (QStringList{QStringLiteral("Painting"), QStringLiteral("Sketch"), QStringLiteral("abc")}));
    QCOMPARE(panel->collectionList()->count(), 3);
}

void TestPresetsPanel::firstStartRecordsEveryPreset()
{
    const QStringList collections{QStringLiteral("Line and Ink"), QStringLiteral("Painting"),
                                  QStringLiteral("Sketch")};
    makeRoot(collections);
    auto panel = start();
    QCOMPARE(QSettings().value(QStringLiteral("DB_SYNC_REQUIRED")).toBool(), false);
    // One row for each preset file shows that none was skipped and none recorded twice.
    for (const QString &collection : collections)
        QCOMPARE(rowsOf(panel.get(), collection), filesIn(collection));
    QVERIFY(m_host.dialogLabels.size() >= 2);
    QCOMPARE(m_host.dialogLabels.at(0),
             QStringLiteral("[1/3]  Processing Collection: Line and Ink ... Please Wait !"));
    QVERIFY(m_host.dialogLabels.at(1).startsWith(QStringLiteral("[2/3]  ")));
    // The third runs with the dialog closed.
    QVERIFY(!m_host.dialogLabels.last().startsWith(QStringLiteral("[3/3]")));
    // Assigning the result of start() would build the new panel while the old one is still alive.
    // Resetting first makes it a true restart.
    panel.reset();

    // A second start reads no preset file.
    m_host.progress.clear();
    panel = start();
    // Nothing is left to record, so the sync reports no work and each collection below reads 0
    // files.
    QVERIFY(!panel->dbSync(false));
    for (const QString &collection : collections)
        QCOMPARE(panel->loadPresetsOfCollection(collection, kWorkflow), 0);
    QVERIFY(m_host.progress.isEmpty());
}

void TestPresetsPanel::discardedDatabaseIsRebuilt()
{
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    // Read now, because recreateDB() removes the file and the path is needed afterwards to prove
    // it.
    const QString dbPath = panel->database()->databasePath();
    QVERIFY(QFile::exists(dbPath));
    ModalSteps yes;
    yes.click(QMessageBox::Yes);
    panel->recreateDB();
    QCOMPARE(m_host.cancels, 1);
    QVERIFY(!QFile::exists(dbPath));
    // The flag is what carries the wish for a rebuild over to the next start, which then reads the
    // files again.
    QCOMPARE(QSettings().value(QStringLiteral("DB_SYNC_REQUIRED")).toBool(), true);
    panel.reset();

    m_host.progress.clear();
    panel = start();
    // Progress advances by one for each preset file, so an equal count proves that all of them
    // were read again.
    QCOMPARE(m_host.progress.size(), filesIn(QStringLiteral("Sketch")));
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Sketch")), filesIn(QStringLiteral("Sketch")));
}

void TestPresetsPanel::damagedDatabaseIsMovedAsideAndTold()
{
    makeRoot({QStringLiteral("Sketch")});
    const QString dbPath = m_root->filePath(QStringLiteral("OrvanePresetsDB"));
    QFile damaged(dbPath);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    // 5000 letters do not form an SQLite file, so opening them as a database fails. The odd size
    // also lets the moved file be recognised later.
    damaged.write(QByteArray(5000, 'z'));
    damaged.close();
    // Announces the expected warning. The test fails if it does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved aside")));
    // Has to exist before start(), because the box opens while the panel is loading.
    ModalSteps steps;
    auto panel = start();
    const QString aside = dbPath + QStringLiteral(".damaged");
    QCOMPARE(steps.seen, QStringList{QStringLiteral("QMessageBox: The presets database could not be read and was "
                                                    "moved aside as\n%1\nA new one is made from your preset files.")
                                         .arg(aside)});
    // The size is unchanged, so the unreadable file was moved as it was and not written over.
    QCOMPARE(QFileInfo(aside).size(), qint64(5000));
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Sketch")), filesIn(QStringLiteral("Sketch")));
    // Told once, not at every later use of the database.
    panel->database();
    // The extra call to database() must find the new database in order and open no second box.
    QCOMPARE(steps.seen.size(), 1);
}

void TestPresetsPanel::presetNotRecordedIsToldReadably_data()
{
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("told");
    // A row with the id: the short code, the id and the name run together.
    QTest::newRow("id taken") << true << QStringLiteral("already exists{id}{name}");
    // Another program holds the database: its sentence stays a sentence.
    QTest::newRow("database busy") << false << QStringLiteral("{reason}\nThe preset \"{name}\" is not recorded.");
}

void TestPresetsPanel::presetNotRecordedIsToldReadably()
{
    QFETCH(bool, taken);
    QFETCH(QString, told);
    makeRoot({QStringLiteral("Sketch")});
    m_host.owner.windowShown = true;
    auto panel = start();
    panel->loadPresetsOfCollection(QStringLiteral("Sketch"), kWorkflow);
    PresetItem *item = panel->getFirstItem();
    QVERIFY(item);
    // The first start recorded this preset, so its own id is already taken. The busy case moves
    // the id out of the way, so that the lock and not the duplicate stops the insert.
    if (!taken)
        item->m_presetID += 100000;

    ModalSteps steps;
    {
        // The inner block ends the query and the connection before removeDatabase(), which expects
        // the connection to be unused by then.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(m_root->filePath(QStringLiteral("OrvanePresetsDB")));
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        // An exclusive transaction keeps the panel's own connection from writing until the
        // rollback.
        if (!taken)
            QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
        QVERIFY(!panel->recordPresetInDB(item));
        if (!taken)
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));

    QCOMPARE(steps.seen.size(), 1);
    const QString seen = steps.seen.first();
    // The recorded text starts with the box's class name. What follows it on the first line is the
    // reason in the busy case.
    const QString reason = seen.section(QLatin1Char('\n'), 0, 0).mid(QStringLiteral("QMessageBox: ").size());
    QVERIFY2(taken || reason.contains(QLatin1String("locked")), qPrintable(seen));
    // QFETCH made a local copy, so filling in the marks leaves the table alone. The reason is
    // taken from the box itself, which means the test checks how the sentence is put together and
    // not the driver's wording. In the taken case, id 42 and the name Pencil would read "already
    // exists42Pencil".
    told.replace(QLatin1String("{id}"), QString::number(item->m_presetID))
        .replace(QLatin1String("{name}"), item->m_name)
        .replace(QLatin1String("{reason}"), reason);
    QCOMPARE(seen, QStringLiteral("QMessageBox: ") + told);
}

void TestPresetsPanel::collectionShowsTilesInOrder()
{
    makeRoot({QStringLiteral("Painting"), QStringLiteral("Sketch")});
    auto panel = start();
    // The list is sorted by name, so row 0 is Painting and row 1 is Sketch.
    panel->collectionList()->setCurrentRow(1);
    QCOMPARE(panel->currentCollection(), QStringLiteral("Sketch"));
    QCOMPARE(QSettings().value(QStringLiteral("LAST_USED_COLLECTION")).toString(), QStringLiteral("Sketch"));
    QCOMPARE(panel->tiles().size(), filesIn(QStringLiteral("Sketch")));
    // Sorting a copy and comparing it with the original proves that the tiles came in name order.
    QStringList sorted = names(*panel);
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names(*panel), sorted);
    for (int i = 0; i < panel->tiles().size(); ++i) {
        QCOMPARE(panel->tiles().at(i)->presetItem()->m_tileIndex, i);
        QCOMPARE(panel->tiles().at(i)->presetItem()->m_collection, QStringLiteral("Sketch"));
        QVERIFY(!panel->tiles().at(i)->presetItem()->m_userPreset);
    }
    QCOMPARE(panel->getPresetItems().first(), panel->getFirstItem());
    QVERIFY(panel->gridViewButton()->isEnabled());
    QCOMPARE(panel->viewFilter()->currentIndex(), 0);
    // Items are shared through the cache: showing the collection again reuses them.
    PresetItem *first = panel->getFirstItem();
    panel->collectionList()->setCurrentRow(0);
    panel->collectionList()->setCurrentRow(1);
    // The same address shows that the item outlived the tiles of the list in between and was not
    // built anew.
    QCOMPARE(panel->getFirstItem(), first);
}

void TestPresetsPanel::keptTilesShowTheNextList()
{
    makeRoot({QStringLiteral("Painting"), QStringLiteral("Sketch")});
    auto panel = start();
    // Visibility and positions mean something just for a panel that is shown and has a size.
    panel->resize(280, 900);
    panel->show();
    panel->collectionList()->setCurrentRow(0);
    const QStringList painting = names(*panel);
    // One tile is left selected and another hovered, so a look carried over to the next list would
    // be noticed.
    panel->tiles().at(1)->markSelected();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(panel->tiles().at(2), &enter);
    // Going to Sketch, back and to Sketch again has the kept tiles refilled for lists of different
    // content in both directions.
    for (int row : {1, 0, 1}) {
        panel->collectionList()->setCurrentRow(row);
        // Gives the layout a chance to place the tiles before their positions are read.
        QApplication::processEvents();
        const QString collection = row ? QStringLiteral("Sketch") : QStringLiteral("Painting");
        QCOMPARE(panel->tiles().size(), filesIn(collection));
        // Only this list's tiles are on show, top to bottom in list order, in their first look.
        int shown = 0;
        // This finds kept tiles that are hidden as well, so a leftover still on show would raise
        // the count above the length of the list.
        for (VXPresetItemWidget *tile : panel->findChildren<VXPresetItemWidget *>())
            shown += tile->isVisible() ? 1 : 0;
        QCOMPARE(shown, panel->tiles().size());
        for (int i = 0; i < panel->tiles().size(); ++i) {
            VXPresetItemWidget *tile = panel->tiles().at(i);
            QCOMPARE(tile->tileIndex(), i);
            QCOMPARE(tile->presetItem()->m_collection, collection);
            QVERIFY(!tile->isSelected());
            QVERIFY(tile->styleSheet() != VXPresetItemWidget::selectedLook());
            QVERIFY(tile->styleSheet() != VXPresetItemWidget::hoveredLook());
            if (i > 0)
                QVERIFY(tile->y() > panel->tiles().at(i - 1)->y());
        }
    }
    panel->collectionList()->setCurrentRow(0);
    QCOMPARE(names(*panel), painting);
}

void TestPresetsPanel::lastUsedCollectionIsShown()
{
    makeRoot({QStringLiteral("Line and Ink"), QStringLiteral("Sketch")});
    auto panel = start();
    // No last collection is stored in the emptied settings, so the first one in the list is
    // opened.
    QCOMPARE(panel->currentCollection(), QStringLiteral("Line and Ink"));
    QCOMPARE(panel->tiles().size(), filesIn(QStringLiteral("Line and Ink")));
    // The stored collection has no folder any more. The next start must then show nothing and
    // select nothing instead of falling back to the first collection.
    QSettings().setValue(QStringLiteral("LAST_USED_COLLECTION"), QStringLiteral("Gone"));
    panel = start();
    QVERIFY(panel->tiles().isEmpty());
    QVERIFY(!panel->collectionList()->currentItem());
}

void TestPresetsPanel::viewNamesNeverBecomeCurrent_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("current");
    QTest::newRow("snapshots") << QStringLiteral("Snapshots") << QStringLiteral("Sketch");
    QTest::newRow("applied") << QStringLiteral("Applied") << QStringLiteral("Sketch");
    QTest::newRow("favourites in other case") << QStringLiteral("favorites") << QStringLiteral("Sketch");
    // The bare word names a view and is refused, while "My Collection" merely contains it and is
    // accepted.
    QTest::newRow("the collection view") << QStringLiteral("Collection") << QStringLiteral("Sketch");
    QTest::newRow("a collection with a view word") << QStringLiteral("My Collection")
                                                   << QStringLiteral("My Collection");
    QTest::newRow("plain") << QStringLiteral("Painting") << QStringLiteral("Painting");
}

void TestPresetsPanel::viewNamesNeverBecomeCurrent()
{
    QFETCH(QString, name);
    QFETCH(QString, current);
    VxPresets panel;
    // A valid name goes in first, so that a refused one can be seen to leave it in place.
    panel.setCurrentCollection(QStringLiteral("Sketch"));
    panel.setCurrentCollection(name);
    QCOMPARE(panel.currentCollection(), current);
}

void TestPresetsPanel::keysMoveTheSelection_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // With five tiles, one step up from 0 lands on 4 and one step down from 4 lands on 0.
    QTest::newRow("up from the first wraps") << 0 << int(Qt::Key_Up) << 4;
    QTest::newRow("down from the last wraps") << 4 << int(Qt::Key_Down) << 0;
    QTest::newRow("down") << 1 << int(Qt::Key_Down) << 2;
    QTest::newRow("up") << 3 << int(Qt::Key_Up) << 2;
}

void TestPresetsPanel::keysMoveTheSelection()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    makeRoot({QStringLiteral("Detail Removal and Enhancement")});
    // Five tiles.
    QDir folder(m_root->filePath(QStringLiteral("Detail Removal and Enhancement")));
    // The files are trimmed to the first five by name before start(), so the database never hears
    // of the others.
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    for (int i = 5; i < files.size(); ++i)
        QVERIFY(folder.remove(files.at(i)));
    auto panel = start();
    panel->collectionList()->setCurrentRow(0);
    QCOMPARE(panel->tiles().size(), 5);
    panel->tiles().at(from)->setSelected();
    QCOMPARE(panel->currentTileIndex(), from);
    // Made after the first selection, so that the spy counts just the preset applied by the key.
    QSignalSpy applied(panel.get(), &VxPresets::presetApplied);
    // The panel moves its selection when the key is released, so no press is sent.
    QTest::keyRelease(panel.get(), Qt::Key(key));
    QCOMPARE(panel->currentTileIndex(), to);
    QCOMPARE(applied.count(), 1);
    QVERIFY(panel->tiles().at(to)->isSelected());
    QVERIFY(!panel->tiles().at(from)->isSelected());
}

void TestPresetsPanel::starFollowsRating_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<QString>("icon");
    QTest::newRow("snapshot") << 0 << VxPresets::snapshotIcon();
    QTest::newRow("plain") << 1 << VxPresets::plainStarIcon();
    QTest::newRow("favourite") << 5 << VxPresets::favoriteStarIcon();
}

void TestPresetsPanel::starFollowsRating()
{
    QFETCH(int, rating);
    QFETCH(QString, icon);
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    PresetItem *item = panel->getFirstItem();
    item->m_myRating = rating;
    panel->updatePresetIcon(item);
    // Icons cannot be compared directly, so both are drawn at 48 x 48 and their images compared.
    const QImage shown = panel->tiles().first()->icon().pixmap(48, 48).toImage();
    QCOMPARE(shown, QIcon(icon).pixmap(48, 48).toImage());
}

void TestPresetsPanel::dominantColoursOfRecord_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("weights");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    const QString five = QStringLiteral("10,0,0  20,0,0  30,0,0  40,0,0  50,0,0");
    // Weights are map keys: 0.2 is first held by 30 and then by 40, the later colour. The
    // heaviest, 0.4, gives 20 as first colour, and 0.2 gives 40 as second.
    QTest::newRow("later of equal weights")
        << five << QStringLiteral("0.1 0.4 0.2 0.2 0.1") << QColor(20, 0, 0) << QColor(40, 0, 0);
    // With a single weight there is no second colour, and the record holds black in its place.
    QTest::newRow("one weight") << five << QStringLiteral("0.9") << QColor(10, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("no colours") << QString() << QStringLiteral("0.5 0.5") << QColor(0, 0, 0) << QColor(0, 0, 0);
}

void TestPresetsPanel::dominantColoursOfRecord()
{
    QFETCH(QString, palette);
    QFETCH(QString, weights);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    PresetItem item;
    item.m_mainWindow = &m_host.owner;
    item.m_presetID = 4242;
    item.setColors(palette);
    item.m_colorWeights = weights;
    item.m_goodFor = QStringLiteral("ink");
    item.m_alsoGoodFor = QStringLiteral("line");
    // The row is made from the item alone, so neither a panel nor a database is needed here.
    const VXDBModuleEffect row = VxPresetRecord::fromPreset(&item, kWorkflow);
    QCOMPARE(row.effectID, 4242);
    // The two keyword fields are joined by one blank.
    QCOMPARE(row.keywords, QStringLiteral("ink line"));
    // The fake owner swaps red and blue on the way to the display.
    QCOMPARE(QColor(row.dominantColorB1, row.dominantColorG1, row.dominantColorR1), first);
    // Palette entry 40,0,0 is stored as 0,0,40 after the swap, so the B column has to supply the
    // red argument to get 40,0,0 back.
    QCOMPARE(QColor(row.dominantColorB2, row.dominantColorG2, row.dominantColorR2), second);
    QCOMPARE(row.colorPalette.isEmpty(), palette.isEmpty());
    // The item does have weights in the row without colours, but weights without a palette are not
    // stored.
    QCOMPARE(row.colorWeights.isEmpty(), palette.isEmpty());
}

void TestPresetsPanel::hoverSendsPreview_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("previews");
    QTest::addColumn<int>("firstSends");
    QTest::addColumn<int>("renders");
    // The first hover sends the name with an empty picture at once, then again with the rendered
    // one, so one render goes with two signals.
    QTest::newRow("uncached, then cached") << true << true << 2 << 1;
    QTest::newRow("window says no") << false << true << 0 << 0;
    QTest::newRow("previews off") << true << false << 0 << 0;
}

void TestPresetsPanel::hoverSendsPreview()
{
    QFETCH(bool, allowed);
    QFETCH(bool, previews);
    QFETCH(int, firstSends);
    QFETCH(int, renders);
    // Written before start(), so that the panel works with the setting from the beginning.
    QSettings().setValue(QStringLiteral("SHOW_PRESET_PREVIEWS"), previews);
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    m_host.hoverAllowed = allowed;
    m_host.owner.picture = QImage(100, 50, QImage::Format_RGB32);
    m_host.owner.picture.fill(Qt::darkCyan);
    QSignalSpy entered(panel.get(), &VxPresets::presetEntered);
    PresetItem *item = panel->tiles().at(1)->presetItem();
    // Called directly, without moving a pointer, so the checks do not depend on event delivery.
    panel->doPresetEntered(item);
    QCOMPARE(entered.count(), firstSends);
    QCOMPARE(m_host.owner.renders, renders);
    if (firstSends) {
        QCOMPARE(entered.at(0).at(0).toString(), item->m_name);
        QVERIFY(entered.at(0).at(2).value<QPixmap>().isNull());
        // The picture is wider than high, so its width is the side that is brought to the
        // requested size.
        QCOMPARE(entered.at(1).at(2).value<QPixmap>().width(), m_host.owner.side);
        QCOMPARE(panel->hoveredTileIndex(), 1);
        // Once cached, the picture goes out at once and nothing renders.
        panel->doPresetEntered(item);
        QCOMPARE(entered.count(), firstSends + 1);
        QCOMPARE(m_host.owner.renders, renders);
    }
    // However the hover ended, refused ones included, the panel must not be left marked as busy.
    QVERIFY(!panel->isBusy());
}

void TestPresetsPanel::leavingHidesPreview()
{
    VxPresets panel;
    panel.setMainWindow(&m_host);
    // Changed after the panel was built: once the pointer has left, showsPreviews() must give the
    // new value.
    QSettings().setValue(QStringLiteral("SHOW_PRESET_PREVIEWS"), false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&panel, &leave);
    QCOMPARE(m_host.previewHides, 1);
    // -1 means that no tile is hovered.
    QCOMPARE(panel.hoveredTileIndex(), -1);
    QVERIFY(!panel.showsPreviews());
}

void TestPresetsPanel::clickAppliesByView_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("snapshot");
    QTest::addColumn<bool>("named");
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("records");
    QTest::newRow("collection") << QStringLiteral("Collection") << false << false << 1 << 0;
    // The view decides and not the name: a preset with "Snapshot" in its name is still applied
    // from its file in the collection view.
    QTest::newRow("user preset named like a snapshot")
        << QStringLiteral("Collection") << false << true << 1 << 0;
    QTest::newRow("snapshot") << QStringLiteral("Snapshots") << true << true << 0 << 1;
    // In the snapshots view a preset without a stored record applies neither a file nor a record,
    // though the panel still reports it as applied.
    QTest::newRow("snapshots view, not in the store") << QStringLiteral("Snapshots") << false << true << 0 << 0;
}

void TestPresetsPanel::clickAppliesByView()
{
    QFETCH(QString, view);
    QFETCH(bool, snapshot);
    QFETCH(bool, named);
    QFETCH(int, files);
    QFETCH(int, records);
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    QVector<VXDBModuleEffect *> rows = panel->database()->getCachedEffects(GetByCollection, QStringLiteral("Sketch"));
    // Renames the row in memory alone; file and database keep the old name.
    if (named)
        rows.first()->name = QStringLiteral("My Snapshot Look");
    panel->rePopulatePresetsUi(rows, view);
    PresetItem *item = panel->getFirstItem();
    VXPresetsCache *cache = VXPresetsCache::instance();
    // The stored snapshot has mode 2 and the host's settings get mode 1, so the checks can tell
    // whether a value came from the snapshot or from the window.
    piParam stored{};
    stored.mode = 2;
    if (snapshot)
        cache->insertSnapshot(item->m_presetID, stored);
    m_host.params.mode = 1;
    QSignalSpy applied(panel.get(), &VxPresets::presetApplied);
    panel->tiles().first()->setSelected();
    QCOMPARE(applied.count(), 1);
    QCOMPARE(m_host.appliedFiles.size(), files);
    QCOMPARE(m_host.appliedRecords.size(), records);
    if (records)
        QCOMPARE(m_host.appliedRecords.first().mode, 2);
    // The settings in effect afterwards join the applied history.
    QVERIFY(cache->presetApplied(item->m_presetID));
    // The history takes the settings the host reports after the click, hence mode 1 even in the
    // row that applied the snapshot of mode 2.
    QCOMPARE(cache->getAppliedParams(item->m_presetID).mode, 1);
    // The cache outlives the test, and a snapshot left in it would turn up in later ones.
    cache->removeSnapshot(item->m_presetID);
}

void TestPresetsPanel::clickBeforeReadyAppliesNothing()
{
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    // A permitted click comes first, so there is a current tile that the refused click must not
    // replace.
    panel->tiles().at(2)->setSelected();
    m_host.clickAllowed = false;
    // Drops the file applied by the first click, so the list shows just what the refused one does.
    m_host.appliedFiles.clear();
    QSignalSpy applied(panel.get(), &VxPresets::presetApplied);
    panel->tiles().at(1)->setSelected();
    QCOMPARE(applied.count(), 0);
    QVERIFY(m_host.appliedFiles.isEmpty());
    QCOMPARE(panel->currentTileIndex(), 2);
    // The refused click still clears the look of the tile selected before, though the current
    // index goes on naming it.
    QVERIFY(!panel->tiles().at(2)->isSelected());
}

void TestPresetsPanel::snapshotsAreNumberedAndShown()
{
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    panel->tiles().first()->setSelected();
    const QString selectedFile = panel->getFirstItem()->m_filePath;
    // Ids already in the shared cache are noted, so that the numbers expected and the clean-up at
    // the end allow for them.
    const QVector<int> before = VXPresetsCache::instance()->getSnapshotPUIDs();
    for (int i = 0; i < 3; ++i) {
        // A different mode for each round shows that each snapshot holds the settings of its own
        // moment.
        m_host.params.mode = 10 + i;
        panel->snapshotButton()->click();
        QCOMPARE(panel->shownViewName(), QStringLiteral("Snapshots"));
        QCOMPARE(m_host.appliedRecords.size(), i + 1);
        QCOMPARE(m_host.appliedRecords.last().mode, 10 + i);
    }
    QStringList shown = names(*panel);
    std::sort(shown.begin(), shown.end());
    // Numbering goes on from the count of snapshots already there: with none before, the three are
    // called 0, 1 and 2.
    QCOMPARE(shown.mid(shown.size() - 3), (QStringList{QStringLiteral("Snapshot - %1").arg(before.size()),
                                                     QStringLiteral("Snapshot - %1").arg(before.size() + 1),
                                                     QStringLiteral("Snapshot - %1").arg(before.size() + 2)}));
    for (PresetItem *item : panel->getPresetItems()) {
        QCOMPARE(item->m_collection, QStringLiteral("Snapshots"));
        QCOMPARE(item->m_myRating, 1);
        // A snapshot never stands for the file of the preset it was taken over.
        QVERIFY(item->m_filePath != selectedFile);
    }
    // The snapshots view belongs to no collection, so the list has no current entry.
    QVERIFY(!panel->collectionList()->currentItem());
    for (int id : VXPresetsCache::instance()->getSnapshotPUIDs()) {
        if (!before.contains(id))
            VXPresetsCache::instance()->removeSnapshot(id);
    }
}

void TestPresetsPanel::quickLookMarkedViewShowsTheSnapshots()
{
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    panel->tiles().first()->setSelected();
    VXPresetsCache *cache = VXPresetsCache::instance();
    const QVector<int> before = cache->getSnapshotPUIDs();
    panel->snapshotButton()->click();
    panel->snapshotButton()->click();
    // Just the names taken in this test are collected; snapshots from before are told apart by
    // their ids.
    QStringList taken;
    for (PresetItem *item : panel->getPresetItems()) {
        if (!before.contains(item->m_presetID))
            taken << item->m_name;
    }
    QCOMPARE(taken.size(), 2);
    // Back to the collection view, so the quick look opens on a collection's presets and has to
    // fetch the snapshots itself.
    panel->handleViewFilter(0);

    VXQuickLookWidget look(QSize(1000, 700), panel->presetItems(), panel->currentCollection(), kWorkflow,
                           m_root->path(), &m_host.owner, panel.get(), nullptr);
    QVERIFY(look.header()->markedButton->isEnabled());
    QTest::qWait(30);
    // Entry 2 is the snapshots view, as in the panel's own menu.
    look.handleViewFilter(2);
    QStringList shown;
    for (const VXQuickLookTile *tile : look.tiles())
        shown << tile->name();
    for (const QString &name : qAsConst(taken))
        QVERIFY2(shown.contains(name), qPrintable(name));
    // The view lists the whole snapshot store, earlier ones included, and so the sizes are
    // compared with the store and not with 2.
    QCOMPARE(look.presets().size(), cache->getSnapshotPUIDs().size());
    for (int id : cache->getSnapshotPUIDs()) {
        if (!before.contains(id))
            cache->removeSnapshot(id);
    }
}

void TestPresetsPanel::starTogglesFavourite_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<int>("toggled");
    QTest::addColumn<bool>("listed");
    QTest::newRow("plain becomes favourite") << 1 << 5 << true;
    QTest::newRow("favourite becomes plain") << 5 << 1 << false;
    QTest::newRow("unrated becomes favourite") << 0 << 5 << true;
    // A rating above 1 counts as set, so 3 drops to 1 just as 5 does, while 0 and 1 rise to 5.
    QTest::newRow("in between becomes plain") << 3 << 1 << false;
}

void TestPresetsPanel::starTogglesFavourite()
{
    QFETCH(int, rating);
    QFETCH(int, toggled);
    QFETCH(bool, listed);
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    PresetItem *item = panel->tiles().at(1)->presetItem();
    // Copied before the view changes, because the name is looked up in the next list of tiles.
    const QString name = item->m_name;
    item->m_myRating = rating;
    panel->tiles().at(1)->handleFav();
    QCOMPARE(item->m_myRating, toggled);
    // The shared rating follows the user's own one.
    QCOMPARE(item->m_sharedRating, toggled);
    // Entry 1 of the view menu is the favourites.
    panel->handleViewFilter(1);
    QCOMPARE(panel->shownViewName(), QStringLiteral("Favorites"));
    QCOMPARE(names(*panel).contains(name), listed);
    QCOMPARE(panel->presetCount(), panel->tiles().size());
}

void TestPresetsPanel::viewMenuSwitchesViews()
{
    makeRoot({QStringLiteral("Painting"), QStringLiteral("Sketch")});
    auto panel = start();
    panel->collectionList()->setCurrentRow(1);
    const int sketch = panel->tiles().size();
    panel->tiles().at(2)->setSelected();
    // The name is kept because tile 2 will show something else once the view has changed.
    const QString applied = panel->tiles().at(2)->presetItem()->m_name;
    panel->handleViewFilter(3);
    QCOMPARE(panel->shownViewName(), QStringLiteral("Applied"));
    // The applied history is shared by the whole process and may hold presets from other tests, so
    // the name is looked for and the list not compared.
    QVERIFY(names(*panel).contains(applied));
    // A view never replaces the current collection, which is how entry 0 finds its way back to
    // Sketch.
    QCOMPARE(panel->currentCollection(), QStringLiteral("Sketch"));
    panel->handleViewFilter(0);
    QCOMPARE(panel->shownViewName(), QStringLiteral("Collection"));
    QCOMPARE(panel->tiles().size(), sketch);
}

void TestPresetsPanel::newCollectionNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("made");
    QTest::newRow("untitled") << QStringLiteral("Untitled") << true;
    QTest::newRow("existing") << QStringLiteral("Sketch") << false;
    QTest::newRow("angle bracket") << QStringLiteral("a<b") << false;
    QTest::newRow("slash") << QStringLiteral("a/b") << false;
    // ".." would lead out of the presets root, and a slash would name a folder inside another one.
    QTest::newRow("parent folder") << QStringLiteral("..") << false;
    QTest::newRow("blank around") << QStringLiteral(" Mine ") << false;
    QTest::newRow("a view's name") << QStringLiteral("Favorites") << false;
}

void TestPresetsPanel::newCollectionNames()
{
    QFETCH(QString, name);
    QFETCH(bool, made);
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    // Counts the name dialogs alone, because a message box fails the cast and leaves the counter
    // as it is. An accepted name needs one dialog; a refused one leads to a box and a second
    // dialog.
    int asked = 0;
    ModalSteps answerer;
    answerer.otherwise(ModalSteps::acceptBoxes([&](QDialog *dialog) {
        // The first answer is the name under test; a refusal asks again, and
        // the second dialog is cancelled.
        if (auto *input = qobject_cast<QInputDialog *>(dialog); input && asked++ == 0) {
            input->setTextValue(name);
            input->accept();
        }
    }));
    panel->doAddNewCollection();
    // "Sketch" is in the list whether or not the request is refused, as it was there before.
    QCOMPARE(panel->collectionNames().contains(name), made || name == QStringLiteral("Sketch"));
    // ".." exists as a folder under any root and is taken out of the check, or it would look like
    // a collection that was made.
    QCOMPARE(QFileInfo(m_root->filePath(name)).isDir() && name != QStringLiteral(".."), made || name == QStringLiteral("Sketch"));
    QCOMPARE(answerer.boxTexts.size(), made ? 0 : 1);
    QCOMPARE(asked, made ? 1 : 2);
    if (made) {
        QCOMPARE(panel->currentCollection(), name);
        QVERIFY(panel->tiles().isEmpty());
    }
}

void TestPresetsPanel::removingCollectionTakesOnlyItsPresets()
{
    makeRoot({QStringLiteral("Sketch")});
    QDir root(m_root->path());
    // Creates the collection and a folder inside it in one go.
    QVERIFY(root.mkpath(QStringLiteral("Mine/keep")));
    // The new id keeps the copy from clashing with the row of the original in Sketch.
    copyAsNewPreset(QStringLiteral("Sketch/Color_Sketch.vxp"), m_root->filePath(QStringLiteral("Mine/a.vxp")), 7001);
    // A file that is no preset, inside the collection, and a preset outside it mark the limits of
    // what a removal may delete.
    writeFile(m_root->filePath(QStringLiteral("Mine/notes.txt")), "mine");
    writeFile(m_root->filePath(QStringLiteral("outside.vxp")), "outside");
    auto panel = start();
    const int row = panel->collectionNames().indexOf(QStringLiteral("Mine"));
    panel->collectionList()->setCurrentRow(row);
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 1);

    // No keeps everything.
    {
        ModalSteps no;
        // No click on Yes is planned here, so the box ends as a refusal and the preset must still
        // exist afterwards.
        no.otherwise(ModalSteps::acceptBoxes());
        panel->doRemoveCollection();
        QCOMPARE(no.boxTexts, QStringList{QStringLiteral("Remove Collection")});
    }
    QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("Mine/a.vxp"))));

    ModalSteps yes;
    yes.click(QMessageBox::Yes);
    panel->doRemoveCollection();
    QVERIFY(!QFile::exists(m_root->filePath(QStringLiteral("Mine/a.vxp"))));
    // With this file left in it the folder stays on disk, yet the collection must vanish from the
    // list all the same.
    QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("Mine/notes.txt"))));
    QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("outside.vxp"))));
    // The shipped folder supplies the expected count, which shows that the other collection lost
    // nothing.
    QCOMPARE(filesIn(QStringLiteral("Sketch")), QDir(kShipped + QStringLiteral("/Sketch")).entryList(QDir::Files).size());
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 0);
    QVERIFY(!panel->collectionNames().contains(QStringLiteral("Mine")));
    QCOMPARE(panel->collectionList()->count(), panel->collectionNames().size());
}

void TestPresetsPanel::builtInCollectionsStay()
{
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    panel->collectionList()->setCurrentRow(0);
    ModalSteps answerer;
    answerer.otherwise(ModalSteps::acceptBoxes());
    // Both calls are made on a shipped collection, and each must answer with one box and do
    // nothing more.
    panel->doRemoveCollection();
    panel->doRenameCollection();
    QCOMPARE(answerer.boxTexts, (QStringList{QStringLiteral("<p>This is a built-in collection, it cannot be deleted."),
                                            QStringLiteral("<p>This is a built-in collection, it cannot be renamed.")}));
    QCOMPARE(filesIn(QStringLiteral("Sketch")), QDir(kShipped + QStringLiteral("/Sketch")).entryList(QDir::Files).size());
}

void TestPresetsPanel::renamedCollectionIsRecordedAgain()
{
    makeRoot({QStringLiteral("Sketch")});
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("Mine")));
    // An id of its own again, so that the copy gets a row beside the shipped preset's.
    copyAsNewPreset(QStringLiteral("Sketch/Color_Sketch.vxp"), m_root->filePath(QStringLiteral("Mine/a.vxp")), 7002);
    auto panel = start();
    panel->collectionList()->setCurrentRow(panel->collectionNames().indexOf(QStringLiteral("Mine")));
    ModalSteps answerer;
    // Answers the name dialog; a message box would be noted in boxTexts, which has to stay empty.
    answerer.otherwise(ModalSteps::acceptBoxes([](QDialog *dialog) {
        if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            input->setTextValue(QStringLiteral("Ours"));
            input->accept();
        }
    }));
    panel->doRenameCollection();
    QVERIFY(answerer.boxTexts.isEmpty());
    QVERIFY(QFile::exists(m_root->filePath(QStringLiteral("Ours/a.vxp"))));
    QCOMPARE(panel->currentCollection(), QStringLiteral("Ours"));
    QCOMPARE(panel->tiles().size(), 1);
    // The item must point to the file's new place, or applying the preset would look in a folder
    // that is gone.
    QCOMPARE(panel->getFirstItem()->m_filePath, m_root->filePath(QStringLiteral("Ours/a.vxp")));
    // The row moved with the files: none is left under the old name and exactly one is found under
    // the new one.
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Mine")), 0);
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Ours")), 1);
}

void TestPresetsPanel::snapshotsLeaveDatabaseWithPanel()
{
    makeRoot({QStringLiteral("Sketch")});
    auto panel = start();
    PresetItem snapshot;
    snapshot.m_name = QStringLiteral("Snapshot - 0");
    // Recorded under Sketch, so that rowsOf() counts it together with that collection's presets.
    snapshot.m_collection = QStringLiteral("Sketch");
    snapshot.m_presetID = 515151;
    QVERIFY(panel->recordPresetInDB(&snapshot));
    // The id in the snapshot store is what marks the row as a snapshot; the database row alone
    // looks like any other preset.
    VXPresetsCache::instance()->insertSnapshot(515151, piParam{});
    const int withSnapshot = rowsOf(panel.get(), QStringLiteral("Sketch"));
    // Closing the panel and starting again must take out the one snapshot row, so N files give N +
    // 1 rows before and N after.
    panel.reset();
    panel = start();
    QCOMPARE(rowsOf(panel.get(), QStringLiteral("Sketch")), withSnapshot - 1);
    // The store itself is not emptied with the panel, so the id is taken out by hand.
    VXPresetsCache::instance()->removeSnapshot(515151);
}

QTEST_MAIN(TestPresetsPanel)
#include "tst_presets_panel.moc"
