/*
 * Keeps presets, photos and owned products in one SQLite file and answers the searches over them.
 * A typical operation clears the last error, lets ensureReady() check or make the file, takes a
 * connection for the calling thread through VXDBConnection::Use and runs its SQL on it. SQL
 * failures go through noteFailure(), which drops m_ready when the file looks damaged, so that the
 * next operation inspects the file again. A file found unusable is moved aside and replaced by a
 * new one. Preset rows are returned as pointers that nothing here keeps.
 */
#include "presetdb/VXDBModule.h"

#include "app/VxAnimatedWaitDialog.h"
#include "presetdb/VXDBRows.h"
#include "presetdb/VXDBSchema.h"
#include "presetdb/VXDBSql.h"
#include "presetdb/VXDBStatement.h"
#include "presetdb/VXPresetColorData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace {

// Favourites are the rows marked above this.
const int kFavouriteAbove = 4;

// The longest LIKE pattern SQLite takes.
const int kLongestPatternBytes = 50000;

const char kDbFileName[] = "OrvanePresetsDB";
const char kDbNameKey[] = "VX_LOCALDB_NAME";

// Luma and chroma as the colour searches weigh them, truncated toward zero.
struct Yuv {
    int y, u, v;
};

// Pure red (255, 0, 0) gives 76.5, -37.485 and 156.825, cut to 76, -37 and 156. The factors are
// repeated as SQL in nearestSql(); both places must change together, or targets and rows are
// measured on different scales.
Yuv yuvOf(const QColor &colour)
{
    const double r = colour.red(), g = colour.green(), b = colour.blue();
    return {int(0.3 * r + 0.58 * g + 0.11 * b), int(-0.147 * r - 0.288 * g + 0.436 * b),
            int(0.615 * r - 0.51 * g - 0.1 * b)};
}

// The 16 rows of least distance, nearest first. `distance` reads y1, u1, v1
// (and y2, u2, v2): each row's differences in luma and both chromas between
// its dominant colour 1 (2) and the targets bound in that order. The
// differences are worked out once a row, the ranking reads only the key and
// the colours, and the search columns are fetched for the winners alone.
QString nearestSql(const QString &distance, int colours)
{
    // For n = 1 the first term reads "0.3 * dominantColorR1 + 0.58 * dominantColorG1 + 0.11 *
    // dominantColorB1 - ? AS y1". The placeholders thus run y, u, v for colour 1, then y, u, v for
    // colour 2. Any placeholder inside `distance` stands earlier in the finished text and has to
    // be bound before them.
    QStringList differences;
    for (int n = 1; n <= colours; ++n) {
        const QString r = QStringLiteral("dominantColorR%1").arg(n);
        const QString g = QStringLiteral("dominantColorG%1").arg(n);
        const QString b = QStringLiteral("dominantColorB%1").arg(n);
        differences << QStringLiteral("0.3 * %1 + 0.58 * %2 + 0.11 * %3 - ? AS y%4").arg(r, g, b).arg(n)
                    << QStringLiteral("-0.147 * %1 - 0.288 * %2 + 0.436 * %3 - ? AS u%4").arg(r, g, b).arg(n)
                    << QStringLiteral("0.615 * %1 - 0.51 * %2 - 0.1 * %3 - ? AS v%4").arg(r, g, b).arg(n);
    }
    // LIMIT -1 keeps the differences a query of their own rather than
    // repeated inside every term that reads them.
    return QStringLiteral("SELECT %1 FROM (SELECT id, %2 AS distance FROM (SELECT effectID AS id, %3 FROM "
                          "effects_cache_t LIMIT -1) ORDER BY distance LIMIT 16) AS nearest JOIN effects_cache_t "
                          "ON effectID = nearest.id ORDER BY nearest.distance")
        .arg(VXDBRows::searchColumns(), distance, differences.join(QStringLiteral(", ")));
}

// Turns user text into a LIKE pattern that finds it anywhere in a column: 50%_a becomes %50\%\_a%.
// It works only in a query that says ESCAPE '\'.
QString likePattern(const QString &text)
{
    QString escaped = text;
    // The backslash goes first; done later, it would double the backslashes that the next two
    // lines put in.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

// ---- file and schema -------------------------------------------------------

VXDBModule::VXDBModule(QString appName, QString dataDir) : QObject(nullptr), m_dbFolder(std::move(dataDir))
{
    m_appName = appName.trimmed().remove(QLatin1Char(' '));
    determineLocalDBName();
    // A failure here does not stop the construction: m_ready stays false and the next operation
    // tries again.
    ensureReady();
}

VXDBModule::~VXDBModule() = default;

// Folder and file name are joined as they stand, so the folder has to end with a separator:
// "/data/" gives "/data/OrvanePresetsDB". The path is also written to the settings, where
// deleteLocalDB() blanks it.
void VXDBModule::determineLocalDBName()
{
    m_dbPath = m_dbFolder + QLatin1String(kDbFileName);
    QSettings().setValue(QLatin1String(kDbNameKey), m_dbPath);
}

bool VXDBModule::cacheExists() const
{
    return !m_dbPath.isEmpty() && QFileInfo::exists(m_dbPath);
}

// Called by the operations before they open a connection. The flag alone is not enough, since the
// file can vanish while the program runs; the inspection in makeReady() is therefore skipped only
// when the file is still there too.
bool VXDBModule::ensureReady()
{
    if (m_ready && cacheExists())
        return true;
    return createLocalDB();
}

bool VXDBModule::createLocalDB()
{
    QString error;
    const bool ready = makeReady(&error);
    if (ready)
        m_ready = true;
    else
        fail(error);
    return ready;
}

// Brings the file at m_dbPath into a usable state, or says in *error why it could not. A sound
// file is kept, an empty one gets its tables, an unreadable one is left for a later try, and a
// foreign or damaged one is moved aside before a new one is made.
bool VXDBModule::makeReady(QString *error)
{
    // The path is empty after deleteLocalDB(); without this test the operations that follow would
    // try to bring a deleted database back.
    if (m_dbPath.isEmpty()) {
        *error = QStringLiteral("The presets database has been deleted");
        return false;
    }
    if (!QDir().mkpath(m_dbFolder)) {
        *error = QStringLiteral("Cannot make the folder %1").arg(m_dbFolder);
        return false;
    }
    // An open connection may still read a file that has since been removed or
    // replaced; the file at the path is the one to look at.
    m_connection.close();
    QString problem;
    {
        // SQLite makes a missing file by itself, so a first start needs no step of its own. The
        // block ends this Use before the rename below; on a thread other than the owner's that
        // closes the connection.
        VXDBConnection::Use use(m_connection, m_dbPath);
        if (!use.isOpen()) {
            *error = use.error();
            return false;
        }
        switch (VXDBSchema::inspect(use.db(), &problem)) {
        case VXDBSchema::State::Ready:
            return true;
        case VXDBSchema::State::Empty:
            return VXDBSchema::create(use.db(), error);
        case VXDBSchema::State::Unavailable:
            // Waited for as long as the connection waits for a lock; the
            // rows stay where they are and a later operation tries again.
            *error = QStringLiteral("The presets database %1 cannot be read now (%2); it is left as it is")
                         .arg(QDir::toNativeSeparators(m_dbPath), problem);
            return false;
        // These two alone go on to the code that replaces the file; the other states have
        // returned.
        case VXDBSchema::State::Foreign:
        case VXDBSchema::State::Damaged:
            break;
        }
    }
    // On the owner's thread the end of a Use leaves the connection open, so it is closed here:
    // Windows does not rename an open file, and elsewhere the connection would go on with the
    // renamed one.
    m_connection.close();
    // Every copy moved aside is kept: the user may want the rows back.
    QString aside = m_dbPath + QStringLiteral(".damaged");
    // The names tried are .damaged, .damaged-2, .damaged-3 and so on. exists() follows links and
    // answers false for one whose target is gone, hence the second test. The loop must end on a
    // free name because QFile::rename() does not overwrite.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = m_dbPath + QStringLiteral(".damaged-%1").arg(n);
    if (!QFile::rename(m_dbPath, aside)) {
        *error = QStringLiteral("The presets database %1 is damaged and cannot be moved aside")
                     .arg(QDir::toNativeSeparators(m_dbPath));
        return false;
    }
    qWarning("The presets database %s is unusable (%s); it is moved aside as %s and made anew",
             qPrintable(m_dbPath), qPrintable(problem), qPrintable(aside));
    m_movedAside = aside;
    // Opens the same path again, which now makes a new file, since the old one has been renamed.
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        *error = use.error();
        return false;
    }
    return VXDBSchema::create(use.db(), error);
}

// The connection is closed first, because Windows refuses to remove an open file. A file that is
// already gone counts as removed.
bool VXDBModule::deleteLocalDB()
{
    m_connection.close();
    bool removed = true;
    if (cacheExists()) {
        removed = QFile::remove(m_dbPath);
        if (!removed)
            fail(QStringLiteral("Cannot remove %1").arg(m_dbPath));
    }
    if (removed)
        m_ready = false;
    // Cleared even when the removal failed. From then on cacheExists() answers false, and
    // ensureReady() ends at makeReady()'s refusal of an empty path.
    m_dbPath.clear();
    QSettings().setValue(QLatin1String(kDbNameKey), QString());
    return removed;
}

// Keeps the text for the caller and decides whether the file is still to be relied on. After
// damage or a lost table m_ready is dropped, so the next ensureReady() inspects the file; after
// other errors, such as a refused value, it stays.
void VXDBModule::noteFailure(const QSqlError &error)
{
    m_lastError = error.text();
    if (VXDBSchema::showsDamage(error) || error.text().contains(QLatin1String("no such table")))
        m_ready = false;
}

// ---- writing rows ----------------------------------------------------------

bool VXDBModule::addRecordToLocalDB(VXDBModuleEffect *record)
{
    if (!record) {
        fail(QStringLiteral("No record to add"));
        return false;
    }
    QString error;
    return recordPresetInLocalDB(record, error) == 0;
}

// Answers 0 only when the row was written. A preset whose id is already stored gives -1 with
// AlreadyExists in `error`, which tells it apart from a database failure.
int VXDBModule::recordPresetInLocalDB(VXDBModuleEffect *record, QString &error, const QByteArray &values)
{
    if (!record) {
        error = QStringLiteral("No record to add");
        fail(error);
        return -1;
    }
    const int written = recordPresetsInLocalDB({VXDBPresetEntry{record, values}}, error);
    return written == 1 ? 0 : -1;
}

// Answers how many rows were written, or -1 when the batch failed. Presets already stored are
// skipped and do not fail the batch, so a count of 0 or more can come together with a filled
// `error`; callers have to look at both.
int VXDBModule::recordPresetsInLocalDB(const QVector<VXDBPresetEntry> &entries, QString &error)
{
    m_lastError.clear();
    if (!ensureReady()) {
        error = m_lastError;
        return -1;
    }
    // Looks are rendered before the transaction starts, so that the file is
    // not held locked while they are made.
    QVector<VXDBModuleEffect> coloured;
    QVector<VXDBPresetEntry> rows = entries;
    if (m_colorData) {
        // The entries are about to point into this vector. Room for all of them is reserved up
        // front, because a reallocation during the loop would leave the earlier pointers dangling.
        coloured.reserve(entries.size());
        for (VXDBPresetEntry &entry : rows) {
            // A record that brings its own palette keeps it.
            if (!entry.record || !entry.record->colorPalette.isEmpty())
                continue;
            // Values handed over with the entry win over the parameters inside the record.
            const QByteArray &values = entry.values.isEmpty() ? entry.record->params : entry.values;
            VXPresetColors colours;
            QString why;
            // Missing colours do not stop the preset: it is stored as it came. The warning appears
            // only when a reason was given, so a preset without values passes silently.
            if (values.isEmpty() || !m_colorData->colorsFor(entry.record->effectID, values, &colours, &why)) {
                if (!why.isEmpty())
                    qWarning("No colour data for preset %d: %s", entry.record->effectID, qPrintable(why));
                continue;
            }
            // The colours go into a copy, which leaves the caller's record as it was; only the
            // local entry is pointed at the copy.
            coloured.append(*entry.record);
            colours.applyTo(&coloured.last());
            entry.record = &coloured.last();
        }
    }
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        error = use.error();
        fail(error);
        return -1;
    }
    int written = 0;
    QStringList present;
    // The work runs as one transaction: a false answer from the function, or a failure of the
    // transaction itself, makes the whole batch fail. noteFailure() has then already stored the
    // reason that is handed on below.
    const bool committed = VXDBSql::inTransaction(use.db(), [&] {
        QSqlQuery exists(use.db());
        QSqlQuery insert(use.db());
        if (!exists.prepare(QStringLiteral("SELECT effectID FROM effects_cache_t WHERE effectID = ? LIMIT 1"))
            || !insert.prepare(VXDBRows::insertSql())) {
            // The second prepare runs only if the first succeeded, so a valid error on `exists`
            // means that this one failed.
            noteFailure(exists.lastError().isValid() ? exists.lastError() : insert.lastError());
            return false;
        }
        for (const VXDBPresetEntry &entry : rows) {
            if (!entry.record)
                continue;
            // The look-up sees rows inserted earlier in the same transaction. An id that occurs
            // twice in the batch is therefore written once and its second entry reported as
            // present.
            exists.addBindValue(entry.record->effectID);
            if (!exists.exec()) {
                noteFailure(exists.lastError());
                return false;
            }
            const bool found = exists.next();
            // Ends the read before the insert and makes the statement ready for the next id.
            exists.finish();
            if (found) {
                present << QString::number(entry.record->effectID);
                continue;
            }
            VXDBRows::bindRecord(insert, *entry.record);
            if (!insert.exec()) {
                noteFailure(insert.lastError());
                return false;
            }
            ++written;
        }
        return true;
    }, [this](const QSqlError &failure) { noteFailure(failure); });
    if (!committed) {
        error = m_lastError;
        return -1;
    }
    // With three entries of which 7 and 9 are stored already, the message is AlreadyExists
    // followed by " 7 9" and the answer is 1.
    if (!present.isEmpty()) {
        // One row's message stays the plain text that callers look for.
        error = rows.size() == 1 ? QString::fromLatin1(AlreadyExists)
                                 : QLatin1String(AlreadyExists) + QLatin1Char(' ') + present.join(QLatin1Char(' '));
        fail(error);
    }
    return written;
}

// Runs one changing statement for the small update and delete methods below. True means that the
// statement ran, not that a row matched: removing an id that is not stored succeeds as well.
bool VXDBModule::change(const QString &sql, const QVariantList &values)
{
    m_lastError.clear();
    if (!ensureReady())
        return false;
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        return false;
    }
    QSqlQuery q(use.db());
    if (!VXDBSql::prepareAndRun(q, sql, values)) {
        noteFailure(q.lastError());
        return false;
    }
    return true;
}

bool VXDBModule::removeRecordFromLocalDB(int presetId)
{
    return change(QStringLiteral("DELETE FROM effects_cache_t WHERE effectID = ?"), {presetId});
}

// A collection is the text in the genre column, compared exactly and with regard to case.
bool VXDBModule::removeAllRecordsFor(const QString &collection)
{
    return change(QStringLiteral("DELETE FROM effects_cache_t WHERE genre = ?"), {collection});
}

// The rating is stored unchecked. The favourites read this same column, so a 5 makes the preset a
// favourite and a 4 does not.
bool VXDBModule::updatePresetRating(int presetId, int rating)
{
    return change(QStringLiteral("UPDATE effects_cache_t SET avgrating = ? WHERE effectID = ?"), {rating, presetId});
}

bool VXDBModule::updatePresetParams(int presetId, const QByteArray &params)
{
    return change(QStringLiteral("UPDATE effects_cache_t SET params = ? WHERE effectID = ?"), {params, presetId});
}

// `error` is written on failure only; a caller that reuses the string has to clear it.
bool VXDBModule::addEffectRating(QString &error, int presetId, int rating)
{
    const bool done = updatePresetRating(presetId, rating);
    if (!done)
        error = m_lastError;
    return done;
}

bool VXDBModule::addNewPhotosToLocalDB()
{
    m_lastError.clear();
    if (!ensureReady())
        return false;
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        return false;
    }
    return VXDBSql::inTransaction(use.db(), [&] {
        QSqlQuery q(use.db());
        bool done = q.prepare(QStringLiteral(
            "INSERT INTO vellisto_photos_cache_t (photoID, photoTitle, artist, artistURL, photo, photoPriority) "
            "VALUES (:photoID, :photoTitle, :artist, :artistURL, :photo, :photoPriority)"));
        // The statement is prepared once and given new values for each photo. `done` ends the loop
        // at the first failure, so that lastError() below still belongs to the photo that failed.
        for (int i = 0; done && i < m_photos.size(); ++i) {
            const VXDBPhoto &photo = m_photos.at(i);
            q.bindValue(QStringLiteral(":photoID"), photo.photoID);
            q.bindValue(QStringLiteral(":photoTitle"), photo.photoTitle);
            q.bindValue(QStringLiteral(":artist"), photo.artist);
            q.bindValue(QStringLiteral(":artistURL"), photo.artistURL.toString());
            q.bindValue(QStringLiteral(":photo"), VXDBRows::jpeg(photo.photo));
            q.bindValue(QStringLiteral(":photoPriority"), photo.photoPriority);
            done = q.exec();
        }
        if (!done)
            noteFailure(q.lastError());
        return done;
    }, [this](const QSqlError &failure) { noteFailure(failure); });
}

// Replaces the stored list with m_ownedProducts; an empty list empties the table. Deletion and
// inserts share one transaction, because the old list must not be lost to an insert that fails.
bool VXDBModule::recordCustomerProductsInLocalDB()
{
    m_lastError.clear();
    if (!ensureReady())
        return false;
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        return false;
    }
    return VXDBSql::inTransaction(use.db(), [&] {
        QSqlQuery q(use.db());
        bool done = q.exec(QStringLiteral("DELETE FROM owned_products_cache_t"))
                    && q.prepare(QStringLiteral("INSERT INTO owned_products_cache_t (productID) VALUES (?)"));
        for (int i = 0; done && i < m_ownedProducts.size(); ++i) {
            q.addBindValue(m_ownedProducts.at(i));
            done = q.exec();
        }
        if (!done)
            noteFailure(q.lastError());
        return done;
    }, [this](const QSqlError &failure) { noteFailure(failure); });
}

// ---- searches --------------------------------------------------------------

QVector<VXDBModuleEffect *> VXDBModule::search(const QString &sql, const QVariantList &values, QString *error)
{
    // Shared by the searches that run one statement. `error` may be null, in which case the reason
    // is left in m_lastError alone. An empty result without an error means that nothing matched.
    QVector<VXDBModuleEffect *> rows;
    m_lastError.clear();
    if (!ensureReady()) {
        if (error)
            *error = m_lastError;
        return rows;
    }
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        if (error)
            *error = m_lastError;
        return rows;
    }
    VXDBStatement q(use.db(), sql);
    q.bind(values);
    while (q.next())
        rows.append(VXDBRows::readSearchRow(q));
    // next() answers false at the end of the rows and on a failure alike, so the two are told
    // apart here. Rows read before a failure are deleted, and the caller gets a full result or
    // none.
    if (q.failed()) {
        qDeleteAll(rows);
        rows.clear();
        noteFailure(q.error());
        if (error)
            *error = m_lastError;
    }
    return rows;
}

QVector<VXDBModuleEffect *> VXDBModule::getCachedEffects(VXDBCurrentGetStrategy strategy, const QString &text)
{
    switch (strategy) {
    case GetByCollection:
        // The words "show all" in any case stand for every collection, so a collection of that
        // name cannot be asked for by itself.
        if (text.toLower() == QLatin1String("show all"))
            return search(VXDBRows::searchSql(QString()), {}, nullptr);
        return search(VXDBRows::searchSql(QStringLiteral("WHERE genre = ? ORDER BY name")), {text}, nullptr);
    // Text 200 finds hues 190 to 210, both ends included. Text that is not a number counts as 0.
    // The 20 rows are the lowest hues in that range, not the ones closest to the middle.
    case GetByHue: {
        const int hue = text.toInt();
        return search(VXDBRows::searchSql(QStringLiteral("WHERE hueColor1 BETWEEN ? AND ? ORDER BY hueColor1 LIMIT 20")),
                      {hue - 10, hue + 10}, nullptr);
    }
    // The text "30 200" asks for a first hue of 17 to 43 and a second of 187 to 213. value() gives
    // an empty string for a missing part, so a lone number, or two spaces between the numbers,
    // makes the second hue 0.
    case GetByTwoHues: {
        const QStringList parts = text.split(QLatin1Char(' '));
        const int first = parts.value(0).toInt();
        const int second = parts.value(1).toInt();
        return search(VXDBRows::searchSql(QStringLiteral("WHERE (hueColor1 BETWEEN ? AND ?) AND (hueColor2 BETWEEN ? AND ?) "
                                               "ORDER BY hueColor1 LIMIT 20")),
                      {first - 13, first + 13, second - 13, second + 13}, nullptr);
    }
    // The length is measured on the finished pattern in UTF-8: the two outer wildcards count, and
    // so does each added backslash. Plain ASCII text may thus have 49998 characters. The one-row
    // subquery k lets a single bound value serve all five columns.
    case GetByKeywords:
        // SQLite refuses a longer pattern with a text that would mean nothing to the user.
        if (likePattern(text).toUtf8().size() > kLongestPatternBytes) {
            fail(QStringLiteral("The search text of %1 bytes is too long to search for").arg(text.toUtf8().size()));
            return {};
        }
        // The text is looked for as it stands: its wildcards are escaped.
        return search(QStringLiteral("SELECT %1 FROM effects_cache_t, (SELECT ? AS pattern) AS k WHERE "
                                     "keyWords LIKE k.pattern ESCAPE '\\' OR category LIKE k.pattern ESCAPE '\\' "
                                     "OR genre LIKE k.pattern ESCAPE '\\' OR name LIKE k.pattern ESCAPE '\\' "
                                     "OR description LIKE k.pattern ESCAPE '\\' LIMIT 16")
                          .arg(VXDBRows::searchColumns()),
                      {likePattern(text)}, nullptr);
    case GetRandom:
        return search(VXDBRows::searchSql(QStringLiteral("ORDER BY RANDOM() LIMIT 12")), {}, nullptr);
    // Clears the last error, so that the empty answer is not taken for an earlier operation's
    // failure.
    default:
        m_lastError.clear();
        return {};
    }
}

// Squared distance in which luma counts a quarter: a row that differs by 10 in luma alone scores
// 25, the same as one that differs by 5 in a single chroma.
QVector<VXDBModuleEffect *> VXDBModule::getEffectsByDominantColor(QString &error, const QColor &color)
{
    const Yuv target = yuvOf(color);
    return search(nearestSql(QStringLiteral("0.25 * y1 * y1 + u1 * u1 + v1 * v1"), 1),
                  {target.y, target.u, target.v}, &error);
}

QVector<VXDBModuleEffect *> VXDBModule::getEffectsByWeightedColors(QString &error, const QMap<float, QColor> &palette)
{
    // The two largest finite weights; a missing one weighs 0 with black.
    float weights[2] = {0, 0};
    QColor colours[2] = {Qt::black, Qt::black};
    int taken = 0;
    // A QMap is sorted by key, so walking back from the end meets the largest weights first; the
    // step comes before the read because constEnd() is no element. Weights 0.2, 0.3 and 0.5 yield
    // 0.5, then 0.3. Keys that are infinite or not a number are passed over.
    for (auto it = palette.constEnd(); it != palette.constBegin() && taken < 2;) {
        --it;
        if (!std::isfinite(it.key()))
            continue;
        weights[taken] = it.key();
        colours[taken] = it.value();
        ++taken;
    }
    const Yuv a = yuvOf(colours[0]);
    const Yuv b = yuvOf(colours[1]);
    // The weights come first in the statement, the targets after them.
    const QString sql = nearestSql(
        QStringLiteral("(? * 0.3 * y1 * y1 + u1 * u1 + v1 * v1) + (? * 0.3 * y2 * y2 + u2 * u2 + v2 * v2)"), 2);
    // Eight values for eight placeholders, in the order of the SQL text: two weights, then y, u, v
    // of each colour.
    return search(sql, {double(weights[0]), double(weights[1]), a.y, a.u, a.v, b.y, b.u, b.v}, &error);
}

QVector<VXDBModuleEffect *> VXDBModule::getEffectsBy2DominantColors(QString &error, const QColor &first,
                                                                    const QColor &second)
{
    QVariantList bounds;
    // Gives twelve bounds, low then high, for red, green and blue of the first colour and then of
    // the second; the placeholders below follow that order. A component of 10 gives -10 to 30, and
    // no clamping is needed for a comparison.
    for (const QColor &colour : {first, second})
        for (int component : {colour.red(), colour.green(), colour.blue()})
            bounds << component - 20 << component + 20;
    return search(VXDBRows::searchSql(QStringLiteral(
                      "WHERE dominantColorR1 BETWEEN ? AND ? AND dominantColorG1 BETWEEN ? AND ? AND "
                      "dominantColorB1 BETWEEN ? AND ? AND dominantColorR2 BETWEEN ? AND ? AND "
                      "dominantColorG2 BETWEEN ? AND ? AND dominantColorB2 BETWEEN ? AND ? LIMIT 0, 25")),
                  bounds, &error);
}

// Rows come in the order of `ids`: an unknown id adds nothing, and an id given twice adds two
// rows. Unlike search(), a failure keeps the rows found so far and goes on with the next id, so
// rows and an error can come back together.
QVector<VXDBModuleEffect *> VXDBModule::getEffectsForPUIDs(QString &error, const QVector<int> &ids)
{
    QVector<VXDBModuleEffect *> rows;
    m_lastError.clear();
    if (ids.isEmpty())
        return rows;
    if (!ensureReady()) {
        error = m_lastError;
        return rows;
    }
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        error = m_lastError;
        return rows;
    }
    VXDBStatement q(use.db(), VXDBRows::searchSql(QStringLiteral("WHERE effectID = ?")));
    // A statement that could not be prepared is reported once here instead of once for each id.
    if (q.failed()) {
        noteFailure(q.error());
        error = m_lastError;
        return rows;
    }
    for (int id : ids) {
        q.bind({id});
        while (q.next())
            rows.append(VXDBRows::readSearchRow(q));
        if (q.failed()) {
            noteFailure(q.error());
            error = m_lastError;
        }
    }
    return rows;
}

QVector<VXDBModuleEffect *> VXDBModule::getMyFavorites(QString &error)
{
    return search(VXDBRows::searchSql(QStringLiteral("WHERE avgrating > ?")), {kFavouriteAbove}, &error);
}

// Answers the first column as trimmed texts; a null becomes an empty string. DISTINCT in the
// callers' SQL works on the untrimmed values, so two that differ only in outer spaces both appear.
// A failure gives an empty list, with the reason in m_lastError.
QStringList VXDBModule::textColumn(const QString &sql, const QVariantList &values)
{
    QStringList texts;
    m_lastError.clear();
    if (!ensureReady())
        return texts;
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        return texts;
    }
    QSqlQuery q(use.db());
    if (!VXDBSql::prepareAndRun(q, sql, values)) {
        noteFailure(q.lastError());
        return texts;
    }
    while (q.next())
        texts << q.value(0).toString().trimmed();
    return texts;
}

QStringList VXDBModule::getAllWorkflows()
{
    return textColumn(QStringLiteral("SELECT DISTINCT forAppName FROM effects_cache_t"), {});
}

QStringList VXDBModule::getAllCollectionsForWorkflow(const QString &workflow)
{
    return textColumn(QStringLiteral("SELECT DISTINCT genre FROM effects_cache_t WHERE forAppName = ?"), {workflow});
}

// ---- listings and products -------------------------------------------------

QVector<VXDBModuleEffect *> VXDBModule::listing(const QString &sql, const QVariantList &values, QString *error,
                                                bool fullPictures)
{
    // Counterpart of search() for queries over the listing columns or whole rows; fullPictures is
    // handed on to the row reader. `error` may be null here too.
    QVector<VXDBModuleEffect *> rows;
    m_lastError.clear();
    if (!ensureReady()) {
        if (error)
            *error = m_lastError;
        return rows;
    }
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        if (error)
            *error = m_lastError;
        return rows;
    }
    QSqlQuery q(use.db());
    // Rows are read once from first to last, so Qt need not hold on to the ones already passed;
    // this has to be set before the query runs.
    q.setForwardOnly(true);
    if (!VXDBSql::prepareAndRun(q, sql, values)) {
        noteFailure(q.lastError());
        if (error)
            *error = m_lastError;
        return rows;
    }
    while (q.next())
        rows.append(VXDBRows::readListingRow(q, fullPictures));
    return rows;
}

// `count` applies to the order by rating only, where 0 gives no rows; the other orders answer
// every preset.
QVector<VXDBModuleEffect *> VXDBModule::getAllCachedEffects(VXDBModuleSortPref sort, int count)
{
    const QString select = QStringLiteral("SELECT %1 FROM effects_cache_t").arg(VXDBRows::listingColumns());
    switch (sort) {
    case SortByRating:
        // A negative count is no limit to SQLite.
        return listing(select + QStringLiteral(" ORDER BY avgrating DESC LIMIT ?"), {count}, nullptr, false);
    case SortByName:
        return listing(select + QStringLiteral(" ORDER BY name"), {}, nullptr, false);
    default:
        return listing(select, {}, nullptr, false);
    }
}

// Answers -1 on failure, so that 0 remains a true count.
int VXDBModule::count(const QString &sql, const QVariantList &values)
{
    m_lastError.clear();
    if (!ensureReady())
        return -1;
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        return -1;
    }
    QSqlQuery q(use.db());
    if (!VXDBSql::prepareAndRun(q, sql, values) || !q.next()) {
        noteFailure(q.lastError());
        return -1;
    }
    return q.value(0).toInt();
}

int VXDBModule::numOfAllCachedEffects()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM effects_cache_t"), {});
}

QVector<VXDBModuleEffect *> VXDBModule::getCachedEffectsForProduct(VXDBModuleProductId product)
{
    return listing(QStringLiteral("SELECT %1 FROM effects_cache_t WHERE forAppID = ? ORDER BY avgrating DESC")
                       .arg(VXDBRows::listingColumns()),
                   {int(product)}, nullptr, false);
}

// Start 20 with count 10 gives the 21st to the 30th favourite. The id settles the order of equal
// names; without it a preset could show up on two pages or on none. A negative start is read as 0.
QVector<VXDBModuleEffect *> VXDBModule::getMyFavoriteEffectsInChunks(QString &error, int start, int count)
{
    // Pages need a stable order: by name, then id.
    return listing(QStringLiteral("SELECT * FROM effects_cache_t WHERE avgrating > ? ORDER BY name, effectID "
                                  "LIMIT ? OFFSET ?"),
                   {kFavouriteAbove, count, std::max(start, 0)}, &error, true);
}

int VXDBModule::numOfMyFavEffects()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM effects_cache_t WHERE avgrating > ?"), {kFavouriteAbove});
}

// On failure it answers the list already in memory, which is why the list is cleared only after
// the query has run.
QVector<int> VXDBModule::getMyCachedProducts()
{
    m_lastError.clear();
    if (!ensureReady())
        return m_ownedProducts;
    VXDBConnection::Use use(m_connection, m_dbPath);
    if (!use.isOpen()) {
        fail(use.error());
        return m_ownedProducts;
    }
    QSqlQuery q(use.db());
    if (!q.exec(QStringLiteral("SELECT productID FROM owned_products_cache_t"))) {
        noteFailure(q.lastError());
        return m_ownedProducts;
    }
    m_ownedProducts.clear();
    // Prepending turns the order round: rows 3, 5, 8 are answered as 8, 5, 3.
    while (q.next())
        m_ownedProducts.prepend(q.value(0).toInt());
    return m_ownedProducts;
}

// One dialog at most is kept: a second start deletes the first and shows a new one. The text is
// translated in the context "QObject", so translations have to list it there and not under this
// class.
void VXDBModule::startWaitAnim()
{
    delete m_waitDialog;
    m_waitDialog = new VxAnimatedWaitDialog;
    m_waitDialog->setMessage(QCoreApplication::translate("QObject", "Smart Sync In Progress..."));
    m_waitDialog->show();
    m_waitDialog->raise();
    m_waitDialog->activateWindow();
}

// Looks for a product's name anywhere in the text, whatever its case, so additions such as a
// version do no harm. The tests run in order, and a text that holds both names gets the first.
VXDBModuleProductId VXDBModule::determineAppID(const QString &appName)
{
    const QString name = appName.toLower();
    if (name.contains(QLatin1String("glimmora")))
        return ProductGlimmora;
    if (name.contains(QLatin1String("vellisto")))
        return ProductVellisto;
    return NoProduct;
}
