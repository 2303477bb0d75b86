// The exchange listings against one account's rows that would make every
// listing huge: two 16000 x 16000 pictures, a 12 MB effect text, 300 picture
// rows of one effect, and more effects than a page holds. They live in the
// test server's second exchange database (exchange-schema.sql).
#include "ExchangeFixture.h"

#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBModule.h"

#include <QBuffer>
#include <QSet>
#include <QtTest>

namespace {

const QString kHugeText = QStringLiteral("Huge Text");
const QString kHugePictures = QStringLiteral("Huge Pictures");
const QString kManyPictures = QStringLiteral("Many Pictures");
const QString kNoisyPicture = QStringLiteral("Noisy Picture");

QByteArray encoded(const QImage &picture, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return buffer.data();
}

// A few dozen KB that decode to 16000 x 16000 pixels.
QByteArray hugePng()
{
    QImage picture(16000, 16000, QImage::Format_Mono);
    picture.fill(0);
    return encoded(picture, "PNG");
}

// More bytes than a stored picture may have, in fewer pixels than its bound.
QByteArray noisyPng()
{
    QImage picture(700, 700, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < picture.height(); ++y)
        noise.fillRange(reinterpret_cast<quint32 *>(picture.scanLine(y)), picture.width());
    return encoded(picture, "PNG");
}

QByteArray smallJpeg()
{
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 160));
    return encoded(picture, "JPG");
}

// Effects 1 to 4 are the heavy ones, rated highest; 11 to 70 are plain ones
// with ratings from 0.05 to 3, one small picture each. All are account 5's.
// A second run on the same server adds only picture rows, which change
// nothing that is checked.
bool fillTheExchange()
{
    const QString effects = QStringLiteral(
        "INSERT IGNORE INTO effects_t (effectID, name, description, creatorID, xml, avgrating, forApp, keyWords, "
        "category, genre) ");
    const QVariantList small{smallJpeg(), smallJpeg()};
    const QByteArray huge = hugePng();
    return ExchangeServer::run(effects + QStringLiteral(
                                   "VALUES (1, 'Huge Text', 'd', 5, REPEAT('<preset/>', 1400000), 5, 1, 'heavy', "
                                   "'Toned', 'Street'), (2, 'Huge Pictures', 'd', 5, '<preset/>', 4.9, 1, 'heavy', "
                                   "'Toned', 'Street'), (3, 'Many Pictures', 'd', 5, '<preset/>', 4.8, 1, 'heavy', "
                                   "'Toned', 'Street'), (4, 'Noisy Picture', 'd', 5, '<preset/>', 4.7, 1, "
                                   "'heavy', 'Toned', 'Street')"))
           && ExchangeServer::run(effects + QStringLiteral("SELECT 10 + seq, CONCAT('Plain ', seq), 'd', 5, "
                                                           "'<preset/>', seq / 20, 1, 'heavy', 'Toned', 'Street' "
                                                           "FROM seq_1_to_60"))
           && ExchangeServer::run(QStringLiteral("INSERT INTO eximages_t (effectID, beforeImage, afterImage) "
                                                 "VALUES (1, ?, ?)"),
                                  small)
           && ExchangeServer::run(QStringLiteral("INSERT INTO eximages_t (effectID, beforeImage, afterImage) "
                                                 "VALUES (2, ?, ?)"),
                                  {huge, huge})
           && ExchangeServer::run(QStringLiteral("INSERT INTO eximages_t (effectID, beforeImage, afterImage) "
                                                 "VALUES (4, ?, ?)"),
                                  {noisyPng(), smallJpeg()})
           && ExchangeServer::run(QStringLiteral("INSERT INTO eximages_t (effectID, beforeImage, afterImage) "
                                                 "SELECT 3, ?, ? FROM seq_1_to_300"),
                                  small)
           && ExchangeServer::run(QStringLiteral("INSERT INTO eximages_t (effectID, beforeImage, afterImage) "
                                                 "SELECT 10 + seq, ?, ? FROM seq_1_to_60"),
                                  small);
}

bool withinBounds(const QPixmap &picture)
{
    return qMax(picture.width(), picture.height()) <= VXExchangeLimits::PictureSide;
}

} // namespace

class ExchangeLimitsTest : public QObject {
    Q_OBJECT

private:
    EnvOverride m_database{"FACETRA_EXCHANGE_DATABASE", "facetra_exchange_heavy"};
    QTemporaryDir m_dir;
    VXDBModule m_module{QStringLiteral("Orvane Facetra"), m_dir.filePath(QStringLiteral("Presets/"))};

    QVector<VXDBModuleEffect *> list(int which, QString &err, int start, int count)
    {
        switch (which) {
        case 0: return m_module.getAllEffectsInChunks(err, start, count, SortByNewest);
        case 1: return m_module.getAllEffectsInChunks(err, start, count, SortByRating);
        case 2: return m_module.getEffectsByCreatorInChunks(err, 5, start, count);
        case 3: return m_module.getEffectsByKeywordInChunks(err, QStringLiteral("heavy"), start, count);
        case 4: return m_module.getEffectsByRating(err, 0.0f, start, count);
        case 5: return m_module.getEffectsByGenreInChunks(err, QStringLiteral("Street"), start, count);
        case 6: return m_module.getEffectsByCategoryInChunks(err, QStringLiteral("Toned"), start, count);
        default: return m_module.getEffectsForProductInChunks(start, count, OtherProduct);
        }
    }

    static void addListings()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("newest first") << 0;
        QTest::newRow("by rating") << 1;
        QTest::newRow("by creator") << 2;
        QTest::newRow("by keyword") << 3;
        QTest::newRow("rating at least 0") << 4;
        QTest::newRow("by genre") << 5;
        QTest::newRow("by category") << 6;
        QTest::newRow("for a product") << 7;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(fillTheExchange());
        QString err;
        QCOMPARE(m_module.openExchangeDB(err), int(ExchangeOpened));
    }

    void everyListingStaysWithinItsBounds_data() { addListings(); }

    // The heaviest first page each listing can be asked for.
    void everyListingStaysWithinItsBounds()
    {
        QFETCH(int, which);
        QString err;
        const QVector<VXDBModuleEffect *> found = list(which, err, 0, VXExchangeLimits::PageEffects);
        QVERIFY(!found.isEmpty());
        QVERIFY(found.size() <= VXExchangeLimits::PageEffects);
        QSet<int> effects;
        for (const VXDBModuleEffect *record : found) {
            QVERIFY2(!effects.contains(record->effectID), qPrintable(record->name));
            effects << record->effectID;
            QVERIFY(record->xml.toUtf8().size() <= VXExchangeLimits::EffectTextBytes);
            QVERIFY2(withinBounds(record->beforeImg) && withinBounds(record->afterImg), qPrintable(record->name));
        }
        qDeleteAll(found);
    }

    // What each heavy effect becomes: the one with the huge text is left out
    // and said so, the huge pictures are not decoded, the effect with 300
    // picture rows is one record, and a picture of too many bytes is not read.
    void heavyEffectsBecomeBoundedRecords()
    {
        QString err;
        const QVector<VXDBModuleEffect *> found = m_module.getEffectsByRating(err, 4.5f, 0, 10);
        QStringList names;
        for (const VXDBModuleEffect *record : found)
            names << record->name;
        QCOMPARE(names, (QStringList{kHugePictures, kManyPictures, kNoisyPicture}));
        QVERIFY(found[0]->beforeImg.isNull());
        QVERIFY(found[0]->afterImg.isNull());
        QCOMPARE(found[1]->beforeImg.size(), QSize(48, 32));
        QVERIFY(found[2]->beforeImg.isNull());
        QCOMPARE(found[2]->afterImg.size(), QSize(48, 32));
        QVERIFY2(err.contains(QLatin1String("text")), qPrintable(err));
        qDeleteAll(found);
    }

    void pagesOutsideTheBoundsAreRefused_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("count");
        QTest::newRow("one more than a page") << 0 << VXExchangeLimits::PageEffects + 1;
        QTest::newRow("the largest count") << 0 << std::numeric_limits<int>::max();
        QTest::newRow("negative count") << 0 << -1;
        QTest::newRow("negative start") << -1 << 10;
    }

    void pagesOutsideTheBoundsAreRefused()
    {
        QFETCH(int, start);
        QFETCH(int, count);
        for (int which = 0; which < 7; ++which) {
            QString err;
            QVERIFY(list(which, err, start, count).isEmpty());
            QVERIFY(!err.isEmpty());
        }
        QVERIFY(m_module.getEffectsForProductInChunks(start, count, OtherProduct).isEmpty());
    }

    // Walked page by page, the rating listing gives each effect once,
    // highest rating first.
    void theRatingListingIsPaged()
    {
        const int page = 7;
        QSet<int> effects;
        float lastRating = 10.0f;
        for (int start = 0; start < 100 * page; start += page) {
            QString err;
            const QVector<VXDBModuleEffect *> found = m_module.getEffectsByRating(err, 0.0f, start, page);
            QVERIFY(found.size() <= page);
            for (const VXDBModuleEffect *record : found) {
                QVERIFY(!effects.contains(record->effectID));
                effects << record->effectID;
                QVERIFY(record->avgrating <= lastRating);
                lastRating = record->avgrating;
            }
            qDeleteAll(found);
            if (found.isEmpty())
                break;
        }
        // Every effect but the one whose text is too large.
        QCOMPARE(effects.size(), 63);
    }
};

QTEST_MAIN(ExchangeLimitsTest)
#include "tst_exchange_limits.moc"
