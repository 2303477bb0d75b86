// New effects entered through the authoring questions: uploaded to the
// exchange or recorded in the presets database.
#include "exchange/VXExchangePicture.h"
#include "exchange/VXExchangePrompter.h"
#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBModule.h"
#include "presetdb/VXDBSql.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QStandardPaths>

#include <climits>
#include <memory>

// Filled in two stages: askEffect sets everything up to the pictures, askCategoryAndGenre the last
// two. After either returns false the struct may be partly filled and is not to be used.
struct VXDBModule::ExchangeAnswers {
    QString name;
    QString description;
    QString keywords;
    int product = OtherProduct;
    QString effectFile;
    QString beforeFile;
    QString afterFile;
    QString category;
    QString genre;
};

namespace {

// Pairs the name shown in the question with the id stored as the effect's product. askEffect lists
// the names in table order and productId searches them again by text.
struct Product {
    const char *name;
    VXDBModuleProductId id;
};

// The maker's products as the product question offers them; this program last.
const Product kProducts[] = {
    {QT_TRANSLATE_NOOP("QObject", "Detailer"), ProductDetailer},
    {QT_TRANSLATE_NOOP("QObject", "Tonara"), ProductTonara},
    {QT_TRANSLATE_NOOP("QObject", "Lumeno"), ProductLumeno},
    {QT_TRANSLATE_NOOP("QObject", "Grainly"), ProductGrainly},
    {QT_TRANSLATE_NOOP("QObject", "Portrio"), ProductPortrio},
    {QT_TRANSLATE_NOOP("QObject", "Skyfix"), ProductSkyfix},
    {QT_TRANSLATE_NOOP("QObject", "Noira"), ProductNoira},
    {QT_TRANSLATE_NOOP("QObject", "Focalis"), ProductFocalis},
    {QT_TRANSLATE_NOOP("QObject", "Chromis"), ProductChromis},
    {QT_TRANSLATE_NOOP("QObject", "Velum"), ProductVelum},
    {QT_TRANSLATE_NOOP("QObject", "Facetra"), ProductFacetra},
};

// The chosen text against the untranslated names: a translated one is no
// product the exchange knows.
int productId(const QString &chosen)
{
    // For example "Tonara" gives ProductTonara, and a text that equals no name in the table falls
    // through to OtherProduct.
    for (const Product &product : kProducts)
        if (chosen == QLatin1String(product.name))
            return product.id;
    return OtherProduct;
}

// An unreadable file and an empty one both give an empty array, so the caller cannot tell them
// apart.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The format is named, so bytes that are not JPEG leave the pixmap null.
QPixmap pixmapOf(const QByteArray &jpeg)
{
    QPixmap pixmap;
    pixmap.loadFromData(jpeg, "JPG");
    return pixmap;
}

} // namespace

// A prompter set in m_prompter wins. Otherwise the one static dialogs object is shared by all
// calls and lives until the program ends, so the returned pointer must not be deleted by callers.
VXExchangePrompter *VXDBModule::prompter()
{
    static VXExchangeDialogs dialogs;
    return m_prompter ? m_prompter : &dialogs;
}

// The questions form one short-circuit chain: the first one cancelled or left empty ends the
// method, and no later question appears.
bool VXDBModule::askEffect(ExchangeAnswers *a, const QString &effectFolder, const QString &pictureFolder)
{
    VXExchangePrompter *ask = prompter();
    QStringList products;
    for (const Product &product : kProducts)
        products << tr(product.name);
    QString product;
    const QString pictures = QStringLiteral("*.jpg *.jpeg");
    // Accepting a text dialog with nothing typed still returns true, hence the separate isEmpty
    // tests. The file questions need none, as the dialogs' askOpenFile already returns false for
    // an empty path.
    if (!ask->askText(tr("Enter effect name"), tr("Enter effect name"), &a->name) || a->name.isEmpty()
        || !ask->askText(tr("Enter effect description"), tr("Enter effect description"), &a->description)
        || a->description.isEmpty()
        || !ask->askText(tr("Enter keywords"), tr("Enter keywords"), &a->keywords) || a->keywords.isEmpty()
        || !ask->askItem(QStringLiteral("Orvane App"), QStringLiteral("Pick app that effect belongs to:"), products,
                         &product)
        || product.isEmpty()
        || !ask->askOpenFile(tr("Enter effect xml or vxp file"), effectFolder, QStringLiteral("*.vxp *.xml"),
                             &a->effectFile)
        || !ask->askOpenFile(tr("Load Before Image"), pictureFolder, pictures, &a->beforeFile)
        || !ask->askOpenFile(tr("Load After Image"), pictureFolder, pictures, &a->afterFile))
        return false;
    // The text chosen is turned into an id only once all questions are answered, so product keeps
    // OtherProduct after a cancel.
    a->product = productId(product);
    return true;
}

// Works without the exchange too, since the getters then give the built-in names; that is what
// lets addNewEffectLocalDB use it offline. A list is empty only when its statement failed, and
// then no question is asked. err may hold a connection error even when this returns true.
bool VXDBModule::askCategoryAndGenre(ExchangeAnswers *a, QString &err)
{
    VXExchangePrompter *ask = prompter();
    const QStringList categories = getCategories(err);
    if (categories.isEmpty()
        || !ask->askItem(QStringLiteral("Category"), QStringLiteral("Pick Effect Category"), categories, &a->category)
        || a->category.isEmpty())
        return false;
    const QStringList genres = getGenres(err);
    return !genres.isEmpty()
           && ask->askItem(QStringLiteral("Genre"), QStringLiteral("Pick Effect Genre"), genres, &a->genre)
           && !a->genre.isEmpty();
}

// Asks about the effect first, then connects, then asks for category and genre, and only then
// writes. Callers must judge the outcome by the return code, since err is filled on success as
// well.
int VXDBModule::addNewEffect(QString &err)
{
    ExchangeAnswers answers;
    if (!askEffect(&answers, QString(), QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)))
        return ExchangeNothingDone;
    QString ignored;
    const int start = checkExchange(ignored);
    if (start == ExchangeOpenFailed)
        return start;
    QString namesError;
    // Cancelling here returns the state of the connection: ExchangeOpened when this call made it,
    // ExchangeNothingDone when it was open before.
    if (!askCategoryAndGenre(&answers, namesError))
        return start;

    // The effect and its pictures go in together or not at all.
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    // The first callable does the inserts and returns false to give up; the second turns an SQL
    // error handed over by inTransaction into the same message form as a failed effect insert.
    // Both write to err by reference.
    const bool added = VXDBSql::inTransaction(db, [&] {
        QSqlQuery q;
        q.prepare(QStringLiteral("INSERT INTO effects_t (creatorID, name, description, price, xml, forApp, keyWords, "
                                 "category, genre) VALUES (:creatorID, :name, :description, :price, :xml, :forApp, "
                                 ":keyWords, :category, :genre)"));
        q.bindValue(QStringLiteral(":creatorID"), m_userId);
        q.bindValue(QStringLiteral(":name"), answers.name);
        q.bindValue(QStringLiteral(":description"), answers.description);
        q.bindValue(QStringLiteral(":price"), 0.0f);
        // The file goes in as raw bytes, unlike in addNewEffectLocalDB, where it is cut at the
        // first zero byte and decoded.
        q.bindValue(QStringLiteral(":xml"), fileBytes(answers.effectFile));
        q.bindValue(QStringLiteral(":forApp"), answers.product);
        q.bindValue(QStringLiteral(":keyWords"), answers.keywords);
        q.bindValue(QStringLiteral(":category"), answers.category);
        q.bindValue(QStringLiteral(":genre"), answers.genre);
        if (!q.exec()) {
            err = QStringLiteral("EFFECT ADD FAILED: ") + q.lastError().text();
            return false;
        }
        QSqlQuery images;
        images.prepare(QStringLiteral("INSERT INTO eximages_t (beforeImage, afterImage, effectID ) VALUES "
                                      "(:beforeImage, :afterImage, :effectID)"));
        images.bindValue(QStringLiteral(":beforeImage"), VXExchangePicture::fromFile(answers.beforeFile));
        images.bindValue(QStringLiteral(":afterImage"), VXExchangePicture::fromFile(answers.afterFile));
        // Ties the pictures to the effect through the key the server generated for the first
        // insert. It must be read from q, the query that ran that insert, and only after its exec
        // succeeded.
        images.bindValue(QStringLiteral(":effectID"), q.lastInsertId().toInt());
        if (!images.exec()) {
            // The effect row goes too: an effect without pictures is not listed.
            err = QStringLiteral("IMAGE ADD FAILED: ") + images.lastError().text();
            return false;
        }
        return true;
    }, [&err](const QSqlError &failure) { err = QStringLiteral("EFFECT ADD FAILED: ") + failure.text(); });
    if (!added)
        return ExchangeEffectNotAdded;
    err = QStringLiteral("IMAGE ADDED ");
    return ExchangeEffectAdded;
}

// Records the answers in the presets database under the next free id. The exchange serves only for
// the category and genre names, and is not written to.
int VXDBModule::addNewEffectLocalDB(QString &err)
{
    ExchangeAnswers answers;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!askEffect(&answers, m_dbFolder, pictures) || !askCategoryAndGenre(&answers, err))
        return ExchangeNothingDone;
    // The pictures take the same way as an upload, through the scaled JPEG and back, so the record
    // holds the reduced picture and not the one in the file.
    const QPixmap before = pixmapOf(VXExchangePicture::fromFile(answers.beforeFile));
    const QPixmap after = pixmapOf(VXExchangePicture::fromFile(answers.afterFile));
    prompter()->showWarning(tr("Glimmora"), m_dbPath);

    // Cleared so that a text copied from m_lastError below comes from this call and not from an
    // earlier one.
    m_lastError.clear();
    if (!ensureReady()) {
        err = m_lastError;
        return ExchangeEffectNotAdded;
    }
    int lastId = 0;
    {
        // The block ends the query and then the Use before addRecordToLocalDB starts its own work
        // on the database; only lastId is carried out. The query is declared second and so is
        // destroyed first.
        VXDBConnection::Use use(m_connection, m_dbPath);
        if (!use.isOpen()) {
            err = use.error();
            return ExchangeEffectNotAdded;
        }
        QSqlQuery q(use.db());
        if (!q.exec(QStringLiteral("SELECT MAX(effectID) FROM effects_cache_t"))) {
            err = q.lastError().text();
            return ExchangeEffectNotAdded;
        }
        // MAX over an empty table still gives one row, holding NULL, which toInt reads as 0; the
        // first record therefore gets id 1.
        if (q.next())
            lastId = q.value(0).toInt();
    }
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined behaviour, so the method
    // stops before building the record.
    if (lastId == INT_MAX) {
        err = QStringLiteral("The presets database has no free effect id");
        return ExchangeEffectNotAdded;
    }
    const QByteArray content = fileBytes(answers.effectFile);
    // The text ends at the first zero byte: for the five bytes "ab", zero, "cd" the index is 2 and
    // "ab" is kept. Without a zero byte indexOf gives -1 and the whole content is used.
    const int end = content.indexOf('\0');

    // The record is owned here and handed on as a bare pointer; it is freed on both returns below.
    auto record = std::make_unique<VXDBModuleEffect>();
    record->effectID = lastId + 1;
    // Local records carry this fixed creator, whereas addNewEffect stores m_userId.
    record->creatorName = QStringLiteral("Orvane Works");
    record->creatorID = 51;
    record->name = answers.name;
    record->description = answers.description;
    record->keywords = answers.keywords;
    record->xml = QString::fromUtf8(content.constData(), end < 0 ? content.size() : end);
    record->forAppID = answers.product;
    record->category = answers.category;
    record->genre = answers.genre;
    record->beforeImg = before;
    record->afterImg = after;
    if (!addRecordToLocalDB(record.get())) {
        err = m_lastError;
        return ExchangeEffectNotAdded;
    }
    return ExchangeNothingDone;
}
