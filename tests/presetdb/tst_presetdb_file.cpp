/*
 * Checks how VXDBModule looks after its database file: it makes the file and its tables, keeps a
 * sound one, moves a broken one aside, and copes with a file that is locked, removed, altered or
 * shared while it runs. Most tests take a fresh PresetDbFolder, disturb the file through QFile or
 * plain SQL, and then compare the module's answers with what lies on disk. verifyWorks is the
 * shared proof that a file takes a row and gives it back. Expected warnings are announced before
 * the call that causes them, and modules are closed before their file is cut or overwritten.
 */
#include "PresetDbFixture.h"

#include "presetdb/VXDBModule.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

namespace {

// The statements exactly as the file must keep them.
const char kEffectsTable[] =
    "CREATE TABLE effects_cache_t (effectID INTEGER PRIMARY KEY, creatorName VARCHAR(60), creatorID INTEGER, "
    "name VARCHAR(60), description VARCHAR(255), price FLOAT, isDemo INTEGER, xml TEXT, avgrating FLOAT, "
    "numRatings INTEGER, numApplied INTEGER, forAppID INTEGER, packID INTEGER, keywords VARCHAR(200), "
    "category VARCHAR(20), genre VARCHAR(20), beforeImg BLOB, afterImg BLOB, beforeImgTiny BLOB, afterImgTiny BLOB, "
    "params BLOB, fileName VARCHAR(200), lumVariance FLOAT, colorVariance FLOAT, hueColor1 INTEGER, "
    "satColor1 INTEGER, lumColor1 INTEGER, hueColor2 INTEGER, satColor2 INTEGER, lumColor2 INTEGER, "
    "dominantColorR1 INTEGER, dominantColorG1 INTEGER, dominantColorB1 INTEGER, dominantColorR2 INTEGER, "
    "dominantColorG2 INTEGER, dominantColorB2 INTEGER, forAppName VARCHAR(20), locale VARCHAR(10), "
    "colorModel TEXT, colorPalette TEXT, colorWeights VARCHAR(999) )";
const char kProductsTable[] = "CREATE TABLE owned_products_cache_t (productID INTEGER)";
const char kPhotosTable[] = "CREATE TABLE vellisto_photos_cache_t (photoID INTEGER PRIMARY KEY, photoTitle VARCHAR(60), "
                            "artist VARCHAR(60), artistURL VARCHAR(80), photo BLOB, photoPriority INTEGER)";

// The statements are compared as text with those in the file, so even the space before the closing
// bracket of the effects table counts.
QMap<QString, QString> expectedTables()
{
    return {{QStringLiteral("effects_cache_t"), QLatin1String(kEffectsTable)},
            {QStringLiteral("owned_products_cache_t"), QLatin1String(kProductsTable)},
            {QStringLiteral("vellisto_photos_cache_t"), QLatin1String(kPhotosTable)}};
}

// Replaces whatever the file held. A failed check only leaves this helper: the calling test is
// marked as failed but runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Records one row and reads it back: the file works.
void verifyWorks(VXDBModule &db, int id)
{
    VXDBModuleEffect row = presetRow(id, QStringLiteral("Probe"), QStringLiteral("Sketch"));
    QString error;
    QCOMPARE(db.recordPresetInLocalDB(&row, error), 0);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Reading goes through a search and not through the write path, so both must reach the same
    // file. The whole list is compared, so a second row would fail as well.
    QCOMPARE(takeNames(db.getEffectsForPUIDs(error, {id})), QStringList{QStringLiteral("Probe")});
}

// The states a file can be in before the module starts. An empty file is simply replaced, while
// the other four are moved aside first.
enum class Breakage { Empty, Truncated, Garbage, ForeignTable, AlteredTable };

} // namespace

// Lets the enum travel through the test data table as a QVariant. It must stand at global scope
// and before the first use in addColumn or QFETCH.
Q_DECLARE_METATYPE(Breakage)

class PresetDbFileTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartMakesFolderFileAndTables();
    void secondModuleUsesTheFileAsItIs();
    void newRecordHasDefaults();
    void brokenFileIsMadeAnew_data();
    void brokenFileIsMadeAnew();
    void busyFileIsLeftAsItIs();
    void everyCopyMovedAsideIsKept();
    void fileRemovedWhileRunningIsMadeAnew();
    void fileReplacedWhileRunningIsNoticed();
    void deleteForgetsFileAndReportsLaterFailures();
    void unopenableFileIsReported();
    void queryOnAnotherThreadUsesItsOwnConnection();
    void twoModulesOnOneFileKeepTheirConnections();
    void otherModuleFollowsAFileMadeAnew();
};

void PresetDbFileTest::firstStartMakesFolderFileAndTables()
{
    PresetDbFolder folder;
    QVERIFY(!QFileInfo::exists(folder.folder()));
    // The spaces in this name must not reach the path: the other tests pass it without spaces and
    // expect the same file.
    VXDBModule db(QStringLiteral(" Orvane Facetra "), folder.folder());
    QVERIFY(db.isReady());
    QVERIFY(db.cacheExists());
    QCOMPARE(db.databasePath(), folder.dbPath());
    QCOMPARE(QSettings().value(QStringLiteral("VX_LOCALDB_NAME")).toString(), folder.dbPath());
    QCOMPARE(folder.tableStatements(), expectedTables());
    // An INTEGER PRIMARY KEY is the row id itself in SQLite and needs no index, so none may show
    // up.
    QCOMPARE(folder.value(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index'")).toInt(), 0);
}

void PresetDbFileTest::secondModuleUsesTheFileAsItIs()
{
    PresetDbFolder folder;
    {
        // The inner scope closes the first module, so the second one starts on a file at rest, as
        // after a restart of the program.
        VXDBModule first(QStringLiteral("OrvaneFacetra"), folder.folder());
        verifyWorks(first, 7);
    }
    VXDBModule second(QStringLiteral("OrvaneFacetra"), folder.folder());
    QVERIFY(second.isReady());
    QCOMPARE(second.numOfAllCachedEffects(), 1);
    // Creating again on a file that holds the tables changes nothing.
    QVERIFY(second.createLocalDB());
    QCOMPARE(second.numOfAllCachedEffects(), 1);
    QVERIFY(!QFileInfo::exists(folder.dbPath() + QStringLiteral(".damaged")));
}

void PresetDbFileTest::newRecordHasDefaults()
{
    // Numbers and flags have no value of their own unless the type sets one, so code that fills
    // only some fields depends on these defaults.
    const VXDBModuleEffect r;
    QCOMPARE(r.effectID + r.creatorID + r.numRatings + r.numApplied + r.forAppID + r.packID, 0);
    QCOMPARE(r.price + r.avgrating + r.lumVariance + r.colorVariance, 0.0f);
    QCOMPARE(r.dominantColorR1 + r.dominantColorG1 + r.dominantColorB1 + r.dominantColorR2 + r.dominantColorG2
                 + r.dominantColorB2,
             0);
    QVERIFY(!r.isDemo);
    for (const QString &text : {r.creatorName, r.name, r.description, r.xml, r.keywords, r.category, r.genre,
                                r.forAppName, r.locale, r.colorPalette, r.colorWeights, r.colorModel, r.fileName})
        QVERIFY(text.isEmpty());
    QVERIFY(r.params.isEmpty());
    QVERIFY(r.beforeImg.isNull() && r.afterImg.isNull() && r.beforeImgTiny.isNull() && r.afterImgTiny.isNull());
}

void PresetDbFileTest::brokenFileIsMadeAnew_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<bool>("keptAside");
    // An empty file holds nothing worth keeping, so neither a copy nor a warning is expected.
    QTest::newRow("empty file") << Breakage::Empty << false;
    QTest::newRow("truncated database") << Breakage::Truncated << true;
    QTest::newRow("not a database") << Breakage::Garbage << true;
    QTest::newRow("foreign table only") << Breakage::ForeignTable << true;
    QTest::newRow("presets table of other columns") << Breakage::AlteredTable << true;
}

void PresetDbFileTest::brokenFileIsMadeAnew()
{
    QFETCH(Breakage, breakage);
    QFETCH(bool, keptAside);
    PresetDbFolder folder;
    // No module has run yet, so the folder must be made before a file can be put into it.
    QVERIFY(QDir().mkpath(folder.folder()));
    switch (breakage) {
    case Breakage::Empty:
        writeFile(folder.dbPath(), QByteArray());
        break;
    case Breakage::Truncated: {
        {
            // This module has to be closed before the file is cut, hence the scope around it.
            VXDBModule filled(QStringLiteral("OrvaneFacetra"), folder.folder());
            QVector<VXDBModuleEffect> rows;
            for (int i = 0; i < 300; ++i) {
                rows << presetRow(i, QStringLiteral("Preset %1").arg(i), QStringLiteral("Painting"));
                rows.last().xml = QString(400, QLatin1Char('x'));
            }
            // The entries point into rows, so they are made only after rows has its full size;
            // adding more rows later could move the records and leave the pointers dangling.
            QVector<VXDBPresetEntry> entries;
            for (const VXDBModuleEffect &row : rows)
                entries << VXDBPresetEntry{&row, QByteArray()};
            QString error;
            // The batch call returns the number of rows recorded, whereas the call for a single
            // row returns 0 on success.
            QCOMPARE(filled.recordPresetsInLocalDB(entries, error), 300);
        }
        QFile file(folder.dbPath());
        // 300 rows with 400 characters of xml each come to 120000 characters, so half of the file
        // still starts with a valid header but lacks many of its pages.
        QVERIFY(file.size() > 8192);
        QVERIFY(file.resize(file.size() / 2));
        break;
    }
    case Breakage::Garbage:
        writeFile(folder.dbPath(), QByteArray(5000, 'z'));
        break;
    case Breakage::ForeignTable:
        folder.column(QStringLiteral("CREATE TABLE shopping (item TEXT)"));
        break;
    case Breakage::AlteredTable:
        // The table has the right name but only two of the columns, so looking for the name alone
        // would not reveal the damage.
        folder.column(QStringLiteral("CREATE TABLE effects_cache_t (effectID INTEGER PRIMARY KEY, name TEXT)"));
        break;
    }
    QVERIFY(QFileInfo::exists(folder.dbPath()));

    if (keptAside)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved aside")));
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    QVERIFY2(db.isReady(), qPrintable(db.lastError()));
    QCOMPARE(folder.tableStatements(), expectedTables());
    // Nothing is carried over from the broken file, not even from the truncated one that held 300
    // rows.
    QCOMPARE(db.numOfAllCachedEffects(), 0);
    verifyWorks(db, 99);
    QCOMPARE(QFileInfo::exists(folder.dbPath() + QStringLiteral(".damaged")), keptAside);
    QCOMPARE(db.movedAsidePath(), keptAside ? folder.dbPath() + QStringLiteral(".damaged") : QString());
}

void PresetDbFileTest::busyFileIsLeftAsItIs()
{
    PresetDbFolder folder;
    QVector<VXDBModuleEffect> rows;
    for (int i = 1; i <= 9; ++i)
        rows << presetRow(i, QStringLiteral("Favourite %1").arg(i), QStringLiteral("Sketch"));
    QCOMPARE(recordRows(folder.folder(), rows), 9);
    {
        VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
        // A rating of 5 makes each row a favourite, which is what numOfMyFavEffects counts further
        // down.
        for (int i = 1; i <= 9; ++i)
            QVERIFY(db.updatePresetRating(i, 5));
    }
    // Read after the module above is closed, so the later comparison shows whether starting on a
    // locked file changed a single byte.
    const QByteArray before = [&] {
        QFile file(folder.dbPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Another program holds the file locked while the program starts.
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(folder.dbPath());
        QVERIFY(holder.open());
        QSqlQuery lock(holder);
        // An exclusive lock keeps other connections from reading too, so the module cannot even
        // look at the tables.
        QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));

        VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
        // A locked file is not a broken one. Moving it aside here would take the user's nine
        // favourites out of sight.
        QVERIFY(!db.isReady());
        QVERIFY2(db.lastError().contains(QLatin1String("database is locked")), qPrintable(db.lastError()));
        QVERIFY2(db.lastError().contains(QLatin1String("left as it is")), qPrintable(db.lastError()));
        QVERIFY(db.movedAsidePath().isEmpty());
        QVERIFY(!QFileInfo::exists(folder.dbPath() + QStringLiteral(".damaged")));

        // Once the other program lets go, the same module reads every row.
        QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        // The query has to let go of its statement before the connection is closed.
        lock.finish();
        holder.close();
        // The module was not ready after its start, so this call must try the file again by
        // itself; no new module is made.
        QCOMPARE(db.numOfMyFavEffects(), 9);
        QVERIFY(db.isReady());
    }
    // Comes after the scope because Qt warns that a connection is still in use while a
    // QSqlDatabase or QSqlQuery on it exists.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    QFile file(folder.dbPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == before);
    // Neither a journal nor a copy moved aside may be left next to the database.
    QCOMPARE(QDir(folder.folder()).entryList(QDir::Files), QStringList{QStringLiteral("OrvanePresetsDB")});
}

void PresetDbFileTest::everyCopyMovedAsideIsKept()
{
    PresetDbFolder folder;
    QVERIFY(QDir().mkpath(folder.folder()));
    const QStringList asides = {QStringLiteral("OrvanePresetsDB.damaged"), QStringLiteral("OrvanePresetsDB.damaged-2"),
                                QStringLiteral("OrvanePresetsDB.damaged-3")};
    // Round 0 writes a file of 'a' and expects the plain name, round 1 writes 'b' and expects -2,
    // round 2 writes 'c' and expects -3. Each round overwrites the sound database that the round
    // before has made.
    for (int start = 0; start < asides.size(); ++start) {
        const QByteArray garbage(5000, char('a' + start));
        writeFile(folder.dbPath(), garbage);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved aside as .*") + asides.at(start)));
        VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
        QVERIFY2(db.isReady(), qPrintable(db.lastError()));
        // The names are joined without a separator, so folder() must end with a slash.
        QCOMPARE(db.movedAsidePath(), folder.folder() + asides.at(start));
        // Reads all copies again in every round, so a later move that overwrote an earlier copy
        // would be caught.
        for (int earlier = 0; earlier <= start; ++earlier) {
            QFile copy(folder.folder() + asides.at(earlier));
            QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(asides.at(earlier)));
            QCOMPARE(copy.readAll(), QByteArray(5000, char('a' + earlier)));
        }
    }
}

void PresetDbFileTest::fileRemovedWhileRunningIsMadeAnew()
{
    PresetDbFolder folder;
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    verifyWorks(db, 1);
    // On Unix an open file can be removed and stays readable through the open connection. A count
    // of 1 below would mean that the module still reads the lost file; 0 means a new, empty one.
    QVERIFY(QFile::remove(folder.dbPath()));
    // Every operation notices, the searches as well as the writes.
    QCOMPARE(db.numOfAllCachedEffects(), 0);
    QVERIFY(db.isReady());
    QCOMPARE(folder.tableStatements(), expectedTables());
    verifyWorks(db, 2);
}

void PresetDbFileTest::fileReplacedWhileRunningIsNoticed()
{
    PresetDbFolder folder;
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    verifyWorks(db, 1);
    // Another program drops the table behind the module's back.
    folder.column(QStringLiteral("DROP TABLE effects_cache_t"));
    QString error;
    // The first call after the change fails with SQLite's own message and leaves the module not
    // ready. Only the next operation moves the file aside and makes a new one.
    QVERIFY(db.getMyFavorites(error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("no such table")), qPrintable(error));
    QVERIFY(!db.isReady());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved aside")));
    verifyWorks(db, 3);
    QCOMPARE(folder.tableStatements(), expectedTables());
}

void PresetDbFileTest::deleteForgetsFileAndReportsLaterFailures()
{
    PresetDbFolder folder;
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    verifyWorks(db, 1);
    QVERIFY(db.deleteLocalDB());
    QVERIFY(!QFileInfo::exists(folder.dbPath()));
    // Deleting through the module is final, unlike losing the file from outside: later calls fail
    // and do not make it anew.
    QVERIFY(!db.isReady());
    QVERIFY(db.databasePath().isEmpty());
    // The key stays in the settings with an empty value, so both its presence and its value are
    // checked.
    QVERIFY(QSettings().contains(QStringLiteral("VX_LOCALDB_NAME")));
    QCOMPARE(QSettings().value(QStringLiteral("VX_LOCALDB_NAME")).toString(), QString());

    VXDBModuleEffect row = presetRow(2, QStringLiteral("Late"), QStringLiteral("Sketch"));
    QString error;
    QCOMPARE(db.recordPresetInLocalDB(&row, error), -1);
    QVERIFY(!error.isEmpty());
    QVERIFY(!db.removeRecordFromLocalDB(1));
    QVERIFY(!db.lastError().isEmpty());
    // A failed count is -1, which keeps it apart from 0 for an empty table.
    QCOMPARE(db.numOfAllCachedEffects(), -1);
    // None of the failed calls above may have brought the file back.
    QVERIFY(!QFileInfo::exists(folder.dbPath()));
}

void PresetDbFileTest::unopenableFileIsReported()
{
    PresetDbFolder folder;
    // A folder where the file should be cannot be opened as a database.
    QVERIFY(QDir().mkpath(folder.dbPath()));
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    QVERIFY(!db.isReady());
    QVERIFY(!db.lastError().isEmpty());
    VXDBModuleEffect row = presetRow(2, QStringLiteral("Lost"), QStringLiteral("Sketch"));
    // Starts with text so that the check below shows the call has changed the string, even one
    // that was not empty.
    QString error = QStringLiteral("kept? ");
    QCOMPARE(db.recordPresetInLocalDB(&row, error), -1);
    QVERIFY(error != QLatin1String("kept? "));
    QVERIFY(!db.updatePresetRating(2, 5));
    // A string of its own, so that the message left by the failed record cannot pass for one from
    // the search.
    QString searchError;
    QVERIFY(db.getEffectsByDominantColor(searchError, Qt::red).isEmpty());
    QVERIFY(!searchError.isEmpty());
    // The folder in the way must still be there, neither removed nor moved aside.
    QVERIFY(QFileInfo(folder.dbPath()).isDir());
}

void PresetDbFileTest::queryOnAnotherThreadUsesItsOwnConnection()
{
    PresetDbFolder folder;
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    verifyWorks(db, 12);
    QStringList warnings;
    // A message handler is a plain function pointer, so the lambda cannot capture the list and
    // reaches it through this static pointer.
    static QStringList *seen = nullptr;
    seen = &warnings;
    // Qt reports use of a connection from a thread that did not create it as a warning. Collecting
    // all messages lets the test demand that there were none.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        *seen << text;
    });
    QString error;
    QFuture<QVector<VXDBModuleEffect *>> marked =
        QtConcurrent::run([&db, &error] { return db.getEffectsForPUIDs(error, {12, 12}); });
    // The worker holds references to db and error, so nothing may read error or leave the function
    // before it is done.
    marked.waitForFinished();
    // Restored before the first check: a failing check returns at once, and the handler would then
    // write to a list that no longer exists.
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // An id asked for twice gives two rows, one for each entry in the list.
    QCOMPARE(takeNames(marked.result()), (QStringList{QStringLiteral("Probe"), QStringLiteral("Probe")}));
    // The module's own connection still serves its thread.
    QCOMPARE(takeNames(db.getEffectsForPUIDs(error, {12})), QStringList{QStringLiteral("Probe")});
    QVERIFY(!QSqlDatabase::connectionNames().filter(QStringLiteral("orvaneexchangelocal")).isEmpty());
}

void PresetDbFileTest::twoModulesOnOneFileKeepTheirConnections()
{
    PresetDbFolder folder;
    // Held by pointers so that one module can be destroyed while the other goes on working.
    auto panel = std::make_unique<VXDBModule>(QStringLiteral("OrvaneFacetra"), folder.folder());
    auto quickLook = std::make_unique<VXDBModule>(QStringLiteral("OrvaneFacetra"), folder.folder());
    verifyWorks(*panel, 1);
    // Written by one module and read by the other through its own connection, so the rating must
    // really have reached the file.
    QVERIFY(quickLook->updatePresetRating(1, 5));
    QString error;
    QCOMPARE(takeNames(panel->getMyFavorites(error)), QStringList{QStringLiteral("Probe")});
    // If both modules shared one connection name, closing this one would take the panel's
    // connection with it.
    quickLook.reset();
    // The quick look going away leaves the panel's connection working.
    QCOMPARE(takeNames(panel->getMyFavorites(error)), QStringList{QStringLiteral("Probe")});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void PresetDbFileTest::otherModuleFollowsAFileMadeAnew()
{
    PresetDbFolder folder;
    VXDBModule panel(QStringLiteral("OrvaneFacetra"), folder.folder());
    VXDBModule quickLook(QStringLiteral("OrvaneFacetra"), folder.folder());
    verifyWorks(panel, 1);
    // Makes the quick look use its connection now, so that it really holds the old file when the
    // panel replaces it.
    QCOMPARE(quickLook.numOfAllCachedEffects(), 1);
    folder.column(QStringLiteral("DROP TABLE effects_cache_t"));
    // The panel has to fail once to notice the missing table; its next operation makes the file
    // anew.
    QCOMPARE(panel.numOfAllCachedEffects(), -1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("moved aside")));
    verifyWorks(panel, 2);
    // The quick look's open connection still reads the file moved aside: it
    // may fail once, says so, and then reads the new file without moving it.
    QString error;
    QStringList names = takeNames(quickLook.getEffectsForPUIDs(error, {2}));
    if (names.isEmpty()) {
        QVERIFY(!error.isEmpty());
        names = takeNames(quickLook.getEffectsForPUIDs(error, {2}));
    }
    QCOMPARE(names, QStringList{QStringLiteral("Probe")});
    // Row 1 stayed behind in the file moved aside and only row 2 is in the new one. A count of 0
    // would mean that the quick look had replaced the file once more.
    QCOMPARE(panel.numOfAllCachedEffects(), 1);
}

QTEST_MAIN(PresetDbFileTest)
#include "tst_presetdb_file.moc"
