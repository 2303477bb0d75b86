/*
 * Checks what a VXDBModule writes to its local database and how it lists, rates and removes those
 * rows. Each test run gets a new PresetDbFolder and a module opened on it, so no rows carry over
 * between runs. The tests write through the module, then look either at the raw tables, with SQL
 * sent through the folder object, or at the effects that the module reads back. Input rows come
 * from presetRow, with the fields under test changed afterwards. Product names and the wait dialog
 * are checked without storing rows.
 */
#include "PresetDbFixture.h"

#include "app/VxAnimatedWaitDialog.h"
#include "presetdb/VXDBModule.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// A new QPixmap has undefined pixels until it is filled, so the fill comes before the picture is
// handed out. QPixmap also needs a GUI application object, which QTEST_MAIN at the end supplies.
QPixmap filled(int width, int height, QColor colour)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// Decodes the stored bytes as an image, so a test compares the size that was really written. Empty
// or undecodable bytes give a null QImage, whose size is 0 x 0.
QSize sizeOf(const QVariant &bytes)
{
    return QImage::fromData(bytes.toByteArray()).size();
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without that ending, which
// then runs once per row. QFETCH finds a column by its name, so the string given to addColumn and
// the variable in the test have to agree.
class PresetDbRowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordWithoutPicturesHasEmptyPictureValues();
    void recordingAnExistingIdAddsNothing();
    void manyRowsInOneCall();
    void smallPicturesFollowTheBeforePicture_data();
    void smallPicturesFollowTheBeforePicture();
    void hueFiguresOfDominantColours_data();
    void hueFiguresOfDominantColours();
    void figuresThatAreNotFiniteAreStoredAsZero();
    void textsAreStoredAsGiven();
    void removingACollectionRemovesExactlyIt_data();
    void removingACollectionRemovesExactlyIt();
    void ratingAndParamsOfUnknownIdChangeNothing();
    void ownedProductsRoundTrip();
    void photosAreWritten();

    void listingsByRatingAndName_data();
    void listingsByRatingAndName();
    void listingOfProductAndSmallPictures();
    void favouritePagesAndCounts();
    void productNames_data();
    void productNames();
    void secondWaitDialogReplacesTheFirst();

private:
    void record(const QVector<VXDBModuleEffect> &rows);

    // Declared before m_db because members are destroyed in reverse order: the module goes first
    // and its folder after it.
    std::unique_ptr<PresetDbFolder> m_folder;
    std::unique_ptr<VXDBModule> m_db;
};

// QtTest calls this before each test function and again for each data row, which is why tests can
// reuse ids such as 1 to 5. If the QVERIFY fails, the test function is not run.
void PresetDbRowsTest::init()
{
    m_folder = std::make_unique<PresetDbFolder>();
    m_db = std::make_unique<VXDBModule>(QStringLiteral("OrvaneFacetra"), m_folder->folder());
    QVERIFY(m_db->isReady());
}

// The reverse of init: the module is destroyed while the folder it was opened on still exists.
void PresetDbRowsTest::cleanup()
{
    m_db.reset();
    m_folder.reset();
}

// Stores the rows in one call and expects all of them to be new, so a repeated id fails here. A
// failed check leaves only this helper; the calling test is marked as failed but goes on.
void PresetDbRowsTest::record(const QVector<VXDBModuleEffect> &rows)
{
    QVector<VXDBPresetEntry> entries;
    // The loop variable has to be a reference: each entry keeps a pointer to its row, and the
    // address of a loop copy would dangle by the time the entries are recorded.
    for (const VXDBModuleEffect &row : rows)
        entries << VXDBPresetEntry{&row, QByteArray()};
    QString error;
    QCOMPARE(m_db->recordPresetsInLocalDB(entries, error), rows.size());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

// Uses a negative id as well, which has to work as a key like other numbers.
void PresetDbRowsTest::recordWithoutPicturesHasEmptyPictureValues()
{
    VXDBModuleEffect row = presetRow(-5, QStringLiteral("Negative"), QStringLiteral("Sketch"));
    QString error;
    QCOMPARE(m_db->recordPresetInLocalDB(&row, error), 0);
    QVERIFY(error.isEmpty());
    // Column names cannot be bound as SQL parameters, so they are put into the query text.
    for (const char *column : {"beforeImg", "afterImg", "beforeImgTiny", "afterImgTiny", "params"})
        QCOMPARE(m_folder->value(QStringLiteral("SELECT length(%1) FROM effects_cache_t WHERE effectID = -5")
                                     .arg(QLatin1String(column)))
                     .toInt(),
                 0);
}

// The single-row call returns 0 for a stored row and -1 for a refused one. The name still being
// "First" shows that the second call neither replaced nor updated the row.
void PresetDbRowsTest::recordingAnExistingIdAddsNothing()
{
    VXDBModuleEffect first = presetRow(3, QStringLiteral("First"), QStringLiteral("Sketch"));
    VXDBModuleEffect again = presetRow(3, QStringLiteral("Again"), QStringLiteral("Painting"));
    QString error;
    QCOMPARE(m_db->recordPresetInLocalDB(&first, error), 0);
    QCOMPARE(m_db->recordPresetInLocalDB(&again, error), -1);
    QCOMPARE(error, QStringLiteral("already exists"));
    QCOMPARE(m_folder->column(QStringLiteral("SELECT name FROM effects_cache_t")),
             QVariantList{QStringLiteral("First")});
    // addRecordToLocalDB reports the refused row too.
    QVERIFY(!m_db->addRecordToLocalDB(&again));
}

// A refused row does not stop the batch. Row 1 is already there, so of the four entries only 2 and
// 3 are added: the call returns 2 and the table ends with 3 rows.
void PresetDbRowsTest::manyRowsInOneCall()
{
    VXDBModuleEffect a = presetRow(1, QStringLiteral("A"), QStringLiteral("Sketch"));
    VXDBModuleEffect b = presetRow(2, QStringLiteral("B"), QStringLiteral("Sketch"));
    QString error;
    QCOMPARE(m_db->recordPresetInLocalDB(&a, error), 0);
    VXDBModuleEffect c = presetRow(3, QStringLiteral("C"), QStringLiteral("Sketch"));
    // The null entry is passed over: it is not in the returned count, and the error text is about
    // the existing row alone.
    const QVector<VXDBPresetEntry> entries = {{&a, {}}, {&b, {}}, {&c, {}}, {nullptr, {}}};
    QCOMPARE(m_db->recordPresetsInLocalDB(entries, error), 2);
    QCOMPARE(error, QStringLiteral("already exists 1"));
    QCOMPARE(m_db->numOfAllCachedEffects(), 3);
}

// The before picture decides which side becomes 80 for both small pictures: the width if it is
// wider than tall, otherwise the height. The other side follows from each picture's own
// proportions, so a small after picture can be longer than 80.
void PresetDbRowsTest::smallPicturesFollowTheBeforePicture_data()
{
    QTest::addColumn<QSize>("before");
    QTest::addColumn<QSize>("after");
    QTest::addColumn<QSize>("tinyBefore");
    QTest::addColumn<QSize>("tinyAfter");
    QTest::newRow("wide") << QSize(400, 300) << QSize(400, 300) << QSize(80, 60) << QSize(80, 60);
    QTest::newRow("tall") << QSize(300, 400) << QSize(300, 400) << QSize(60, 80) << QSize(60, 80);
    // A square before picture counts as not wide, so heights become 80: 200 x 200 gives 80 x 80,
    // and 400 x 100 gives 400 * 80 / 100 = 320 by 80.
    QTest::newRow("square") << QSize(200, 200) << QSize(400, 100) << QSize(80, 80) << QSize(320, 80);
    // Here widths become 80: 400 x 200 gives 80 x 40, and 100 x 400 gives 80 by 400 * 80 / 100 =
    // 320.
    QTest::newRow("after follows a wide before") << QSize(400, 200) << QSize(100, 400) << QSize(80, 40)
                                                 << QSize(80, 320);
}

void PresetDbRowsTest::smallPicturesFollowTheBeforePicture()
{
    QFETCH(QSize, before);
    QFETCH(QSize, after);
    QFETCH(QSize, tinyBefore);
    QFETCH(QSize, tinyAfter);
    VXDBModuleEffect row = presetRow(8, QStringLiteral("Pictured"), QStringLiteral("Sketch"));
    row.beforeImg = filled(before.width(), before.height(), Qt::red);
    row.afterImg = filled(after.width(), after.height(), Qt::blue);
    QVERIFY(m_db->addRecordToLocalDB(&row));
    // No WHERE is needed, because the table holds just the one row added above.
    const auto size = [this](const char *column) {
        return sizeOf(m_folder->value(QStringLiteral("SELECT %1 FROM effects_cache_t").arg(QLatin1String(column))));
    };
    QCOMPARE(size("beforeImg"), before);
    QCOMPARE(size("afterImg"), after);
    QCOMPARE(size("beforeImgTiny"), tinyBefore);
    QCOMPARE(size("afterImgTiny"), tinyAfter);
}

// The stored figures mix two colour models: saturation is that of HSV, lightness that of HSL, the
// mean of the largest and smallest channel. A colour without hue is stored with hue -1, as QColor
// reports it.
void PresetDbRowsTest::hueFiguresOfDominantColours_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("saturation");
    QTest::addColumn<int>("lightness");
    QTest::newRow("grey") << QColor(128, 128, 128) << -1 << 0 << 128;
    QTest::newRow("red") << QColor(255, 0, 0) << 0 << 255 << 128;
    QTest::newRow("dark teal") << QColor(0, 100, 100) << 180 << 255 << 50;
    // HSV saturation is (255 - 200) / 255 of 255, which is 55, while HSL would give 255. Lightness
    // is (200 + 255) / 2 = 227.5, expected as 227, although red's 127.5 is expected as 128.
    QTest::newRow("pale blue: hsv, not hsl, saturation") << QColor(200, 200, 255) << 240 << 55 << 227;
}

void PresetDbRowsTest::hueFiguresOfDominantColours()
{
    QFETCH(QColor, colour);
    QFETCH(int, hue);
    QFETCH(int, saturation);
    QFETCH(int, lightness);
    // Only colour 2 is set; colour 1 keeps the black that presetRow gives it, which the last check
    // relies on.
    VXDBModuleEffect row = presetRow(4, QStringLiteral("Hued"), QStringLiteral("Sketch"));
    row.dominantColorR2 = colour.red();
    row.dominantColorG2 = colour.green();
    row.dominantColorB2 = colour.blue();
    QVERIFY(m_db->addRecordToLocalDB(&row));
    QCOMPARE(m_folder->value(QStringLiteral("SELECT hueColor2 FROM effects_cache_t")).toInt(), hue);
    QCOMPARE(m_folder->value(QStringLiteral("SELECT satColor2 FROM effects_cache_t")).toInt(), saturation);
    QCOMPARE(m_folder->value(QStringLiteral("SELECT lumColor2 FROM effects_cache_t")).toInt(), lightness);
    // Black colour 1: hue -1.
    QCOMPARE(m_folder->value(QStringLiteral("SELECT hueColor1 FROM effects_cache_t")).toInt(), -1);
}

// SQLite turns a bound NaN into NULL, so the module has to replace such figures before it binds
// them.
void PresetDbRowsTest::figuresThatAreNotFiniteAreStoredAsZero()
{
    VXDBModuleEffect row = presetRow(5, QStringLiteral("Odd"), QStringLiteral("Sketch"));
    row.lumVariance = std::numeric_limits<float>::quiet_NaN();
    row.colorVariance = std::numeric_limits<float>::infinity();
    row.avgrating = -std::numeric_limits<float>::infinity();
    QVERIFY(m_db->addRecordToLocalDB(&row));
    QCOMPARE(m_folder->value(QStringLiteral("SELECT lumVariance + colorVariance + avgrating FROM effects_cache_t"))
                 .toDouble(),
             0.0);
    QCOMPARE(m_folder->value(QStringLiteral("SELECT typeof(lumVariance) FROM effects_cache_t")).toString(),
             QStringLiteral("real"));
}

// Writes texts with quotes, SQL and characters beyond ASCII, then reads them back through the
// module, so both directions have to keep them unchanged.
void PresetDbRowsTest::textsAreStoredAsGiven()
{
    // Pasted into a statement, these quotes would end the string early and the rest would run as
    // SQL. They have to arrive as plain data.
    VXDBModuleEffect row = presetRow(6, QStringLiteral("Bob's \"best\"); DROP TABLE effects_cache_t; --"),
                                     QStringLiteral("O'Neil"));
    row.description = QString(300, QLatin1Char('d'));
    row.params = QByteArray(976, '\x7f');
    row.isDemo = true;
    // Texts beyond ASCII come back as they went in.
    row.keywords = QStringLiteral("caf\u00e9 \u30cd\u30aa\u30f3 \U0001F3A8");
    row.xml = QStringLiteral("<look name=\"\u00dcn\u00efcode \u2713\"/>");
    QVERIFY(m_db->addRecordToLocalDB(&row));
    QString error;
    const QVector<VXDBModuleEffect *> rows = m_db->getEffectsForPUIDs(error, {6});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->name, row.name);
    QCOMPARE(rows.first()->genre, row.genre);
    QCOMPARE(rows.first()->keywords, row.keywords);
    QCOMPARE(rows.first()->xml, row.xml);
    QCOMPARE(rows.first()->description.size(), 300);
    QCOMPARE(rows.first()->params, row.params);
    // The returned effects are heap objects that the caller has to delete.
    qDeleteAll(rows);
    QCOMPARE(m_folder->value(QStringLiteral("SELECT isDemo FROM effects_cache_t")).toInt(), 1);
}

// The column "left" lists the presets that remain, by name. Matching has to be exact: removing
// "Ann's Inks" takes only b and leaves "Ann" (a) and "Ann's Inks2" (c). A different case matches
// nothing.
void PresetDbRowsTest::removingACollectionRemovesExactlyIt_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("apostrophe") << QStringLiteral("Ann's Inks") << QStringList{"a", "c", "d", "e"};
    QTest::newRow("percent") << QStringLiteral("100%") << QStringList{"a", "b", "c", "e"};
    QTest::newRow("case differs") << QStringLiteral("ann's inks") << QStringList{"a", "b", "c", "d", "e"};
    QTest::newRow("quote and SQL") << QStringLiteral("x' OR '1'='1") << QStringList{"a", "b", "c", "d"};
}

void PresetDbRowsTest::removingACollectionRemovesExactlyIt()
{
    QFETCH(QString, collection);
    QFETCH(QStringList, left);
    record({presetRow(1, QStringLiteral("a"), QStringLiteral("Ann")),
            presetRow(2, QStringLiteral("b"), QStringLiteral("Ann's Inks")),
            presetRow(3, QStringLiteral("c"), QStringLiteral("Ann's Inks2")),
            presetRow(4, QStringLiteral("d"), QStringLiteral("100%")),
            presetRow(5, QStringLiteral("e"), QStringLiteral("x' OR '1'='1"))});
    // True is expected even when no collection matches, as in the "case differs" row, so it does
    // not mean that something was removed.
    QVERIFY(m_db->removeAllRecordsFor(collection));
    QStringList names;
    for (const QVariant &name : m_folder->column(QStringLiteral("SELECT name FROM effects_cache_t ORDER BY name")))
        names << name.toString();
    QCOMPARE(names, left);
}

// For an id that is not stored, both updates return true and leave the table as it was. Success
// means that the statement ran, not that a row changed.
void PresetDbRowsTest::ratingAndParamsOfUnknownIdChangeNothing()
{
    record({presetRow(1, QStringLiteral("a"), QStringLiteral("Sketch"))});
    QVERIFY(m_db->updatePresetRating(77, 5));
    QVERIFY(m_db->updatePresetParams(77, QByteArray(976, 'p')));
    QCOMPARE(m_folder->value(QStringLiteral("SELECT avgrating FROM effects_cache_t")).toDouble(), 1.0);
    QCOMPARE(m_folder->value(QStringLiteral("SELECT length(params) FROM effects_cache_t")).toInt(), 0);

    QString error;
    // The same kinds of change on the stored id 1 do take effect: the rating goes from 1 to 5 and
    // params from 0 to 976 bytes.
    QVERIFY(m_db->addEffectRating(error, 1, 5));
    QVERIFY(m_db->updatePresetParams(1, QByteArray(976, 'p')));
    QCOMPARE(m_folder->value(QStringLiteral("SELECT avgrating FROM effects_cache_t")).toDouble(), 5.0);
    QCOMPARE(m_folder->value(QStringLiteral("SELECT params FROM effects_cache_t")).toByteArray(),
             QByteArray(976, 'p'));
    QVERIFY(m_db->removeRecordFromLocalDB(1));
    QCOMPARE(m_db->numOfAllCachedEffects(), 0);
}

// Each read returns the products in the reverse of the order written: {3, 7} comes back as {7, 3},
// and after the next write and read as {3, 7} again.
void PresetDbRowsTest::ownedProductsRoundTrip()
{
    QVERIFY(m_db->recordCustomerProductsInLocalDB());
    QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM owned_products_cache_t")).toInt(), 0);
    m_db->setOwnedProducts({3, 7});
    QVERIFY(m_db->recordCustomerProductsInLocalDB());
    // Empties the module's own list, so the products that follow have to come from the table. The
    // read also has to refill that list, or the second write would have nothing to store.
    m_db->setOwnedProducts({});
    QCOMPARE(m_db->getMyCachedProducts(), (QVector<int>{7, 3}));
    // Writing again replaces, never adds.
    QVERIFY(m_db->recordCustomerProductsInLocalDB());
    QCOMPARE(m_db->getMyCachedProducts(), (QVector<int>{3, 7}));
}

void PresetDbRowsTest::photosAreWritten()
{
    VXDBPhoto photo;
    photo.photoID = 9;
    photo.photoTitle = QStringLiteral("Harbour's edge");
    photo.artist = QStringLiteral("Someone");
    photo.artistURL = QUrl(QStringLiteral("https://example.org/a"));
    photo.photo = QImage(40, 30, QImage::Format_RGB32);
    photo.photo.fill(Qt::green);
    photo.photoPriority = 2;
    // photos() gives access to the module's own list, so appending here queues the photo for the
    // next write. The list keeps it after a successful write, which is why the second call meets
    // the same id 9 again.
    m_db->photos() << photo;
    QVERIFY(m_db->addNewPhotosToLocalDB());
    QCOMPARE(m_folder->value(QStringLiteral("SELECT photoTitle FROM vellisto_photos_cache_t")).toString(),
             photo.photoTitle);
    QCOMPARE(sizeOf(m_folder->value(QStringLiteral("SELECT photo FROM vellisto_photos_cache_t"))), QSize(40, 30));
    // The same id again fails on the key, and says so.
    QVERIFY(!m_db->addNewPhotosToLocalDB());
    QVERIFY(!m_db->lastError().isEmpty());
}

// The count limits the listing by rating only: 0 gives nothing and a negative number gives all.
// The sort is an int column, turned back into VXDBModuleSortPref in the test.
void PresetDbRowsTest::listingsByRatingAndName_data()
{
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("top two by rating") << int(SortByRating) << 2 << QStringList{"c", "a"};
    QTest::newRow("none by rating") << int(SortByRating) << 0 << QStringList{};
    QTest::newRow("negative count: all") << int(SortByRating) << -1 << QStringList{"c", "a", "b"};
    QTest::newRow("by name, count ignored") << int(SortByName) << 1 << QStringList{"a", "b", "c"};
}

void PresetDbRowsTest::listingsByRatingAndName()
{
    QFETCH(int, sort);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    VXDBModuleEffect a = presetRow(1, QStringLiteral("a"), QStringLiteral("Sketch"));
    VXDBModuleEffect b = presetRow(2, QStringLiteral("b"), QStringLiteral("Sketch"));
    VXDBModuleEffect c = presetRow(3, QStringLiteral("c"), QStringLiteral("Sketch"));
    a.avgrating = 3;
    b.avgrating = 1;
    c.avgrating = 5;
    // Recorded in an order that is neither by rating (c, a, b) nor by name (a, b, c), so an
    // unsorted listing cannot pass.
    record({b, c, a});
    QCOMPARE(takeNames(m_db->getAllCachedEffects(VXDBModuleSortPref(sort), count)), names);
    // SortByNewest ignores the count too: 1 is asked for and 3 come back.
    QCOMPARE(takeNames(m_db->getAllCachedEffects(SortByNewest, 1)).size(), 3);
}

// "mine" keeps the product from presetRow, which has to be NoProduct for it to be listed; "other"
// is moved to another product and must stay out.
void PresetDbRowsTest::listingOfProductAndSmallPictures()
{
    VXDBModuleEffect mine = presetRow(1, QStringLiteral("mine"), QStringLiteral("Sketch"));
    mine.beforeImg = filled(400, 300, Qt::red);
    mine.afterImg = filled(400, 300, Qt::blue);
    mine.creatorID = 12;
    mine.price = 2.5f;
    VXDBModuleEffect other = presetRow(2, QStringLiteral("other"), QStringLiteral("Sketch"));
    other.forAppID = ProductFacetra;
    record({mine, other});
    const QVector<VXDBModuleEffect *> rows = m_db->getCachedEffectsForProduct(NoProduct);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->name, QStringLiteral("mine"));
    QCOMPARE(rows.first()->creatorID, 12);
    QCOMPARE(rows.first()->price, 2.5f);
    QCOMPARE(rows.first()->beforeImgTiny.size(), QSize(80, 60));
    QCOMPARE(rows.first()->afterImgTiny.size(), QSize(80, 60));
    // This listing fills in the small pictures only; the full-size one stays null although it was
    // stored.
    QVERIFY(rows.first()->beforeImg.isNull());
    qDeleteAll(rows);
}

// A favourite is a preset rated 5. Five of the six rows qualify, and the one rated 4 counts only
// towards the total.
void PresetDbRowsTest::favouritePagesAndCounts()
{
    QVector<VXDBModuleEffect> rows;
    for (int i = 0; i < 5; ++i) {
        rows << presetRow(i + 1, QStringLiteral("fav %1").arg(i), QStringLiteral("Sketch"));
        rows.last().avgrating = 5;
    }
    rows << presetRow(10, QStringLiteral("four"), QStringLiteral("Sketch"));
    rows.last().avgrating = 4;
    rows.first().beforeImg = filled(40, 30, Qt::red);
    record(rows);
    QCOMPARE(m_db->numOfMyFavEffects(), 5);
    QCOMPARE(m_db->numOfAllCachedEffects(), 6);
    QString error;
    // The first number is a row offset, not a page number: 1 with a size of 2 gives fav 1 and fav
    // 2, where page 1 would give fav 2 and fav 3. A size of -1 means no limit.
    QCOMPARE(takeNames(m_db->getMyFavoriteEffectsInChunks(error, 1, 2)),
             (QStringList{QStringLiteral("fav 1"), QStringLiteral("fav 2")}));
    QCOMPARE(takeNames(m_db->getMyFavoriteEffectsInChunks(error, 0, -1)).size(), 5);
    const QVector<VXDBModuleEffect *> first = m_db->getMyFavoriteEffectsInChunks(error, 0, 1);
    QCOMPARE(first.size(), 1);
    // Unlike the listing by product, a favourites chunk carries the full-size before picture.
    QCOMPARE(first.first()->beforeImg.size(), QSize(40, 30));
    qDeleteAll(first);
    QVERIFY(error.isEmpty());
}

// The name is searched for a known word in either case and at any position. When both words occur,
// Glimmora wins even if it comes second.
void PresetDbRowsTest::productNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("product");
    QTest::newRow("empty") << QString() << int(NoProduct);
    QTest::newRow("first word, any case") << QStringLiteral("My GLIMMORA 2") << int(ProductGlimmora);
    QTest::newRow("second word") << QStringLiteral("vellisto") << int(ProductVellisto);
    QTest::newRow("both words") << QStringLiteral("vellisto glimmora") << int(ProductGlimmora);
    QTest::newRow("unknown") << QStringLiteral("OrvaneFacetra") << int(NoProduct);
}

void PresetDbRowsTest::productNames()
{
    QFETCH(QString, name);
    QFETCH(int, product);
    QCOMPARE(int(VXDBModule::determineAppID(name)), product);
}

// The module keeps one wait dialog at a time, and starting again destroys the old one.
void PresetDbRowsTest::secondWaitDialogReplacesTheFirst()
{
    m_db->startWaitAnim();
    QPointer<VxAnimatedWaitDialog> first = m_db->waitDialog();
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->message(), QStringLiteral("Smart Sync In Progress..."));
    m_db->startWaitAnim();
    // A QPointer becomes null when its object is destroyed. No event loop runs between the two
    // calls, so the old dialog has to be deleted at once; deleteLater would leave it alive here.
    QVERIFY(first.isNull());
    QVERIFY(m_db->waitDialog()->isVisible());
    delete m_db->waitDialog();
}

// Creates the application object that the pixmaps and the dialog need. The .moc include below is
// required because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(PresetDbRowsTest)
#include "tst_presetdb_rows.moc"
