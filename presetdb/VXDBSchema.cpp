/*
 * Defines the tables of the presets database, creates them, and judges whether an open file holds
 * them. The column table is the single source for both the CREATE statement and the column names
 * an insert uses. inspect() checks the file's soundness first and only then compares the stored
 * CREATE texts with those built here, so even a changed space makes existing files count as
 * Foreign. create() runs the same texts.
 */
#include "presetdb/VXDBSchema.h"

#include "presetdb/VXDBSql.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

struct Column {
    const char *name;
    const char *type;
};

// The order matters beyond this file: a listing that reads every column takes positions 0 to 17
// from it. INTEGER PRIMARY KEY makes effectID unique. SQLite does not enforce VARCHAR lengths, so
// longer text is stored whole.
const Column kEffectColumns[] = {
    {"effectID", "INTEGER PRIMARY KEY"},
    {"creatorName", "VARCHAR(60)"},
    {"creatorID", "INTEGER"},
    {"name", "VARCHAR(60)"},
    {"description", "VARCHAR(255)"},
    {"price", "FLOAT"},
    {"isDemo", "INTEGER"},
    {"xml", "TEXT"},
    {"avgrating", "FLOAT"},
    {"numRatings", "INTEGER"},
    {"numApplied", "INTEGER"},
    {"forAppID", "INTEGER"},
    {"packID", "INTEGER"},
    {"keywords", "VARCHAR(200)"},
    {"category", "VARCHAR(20)"},
    {"genre", "VARCHAR(20)"},
    {"beforeImg", "BLOB"},
    {"afterImg", "BLOB"},
    {"beforeImgTiny", "BLOB"},
    {"afterImgTiny", "BLOB"},
    {"params", "BLOB"},
    {"fileName", "VARCHAR(200)"},
    {"lumVariance", "FLOAT"},
    {"colorVariance", "FLOAT"},
    {"hueColor1", "INTEGER"},
    {"satColor1", "INTEGER"},
    {"lumColor1", "INTEGER"},
    {"hueColor2", "INTEGER"},
    {"satColor2", "INTEGER"},
    {"lumColor2", "INTEGER"},
    {"dominantColorR1", "INTEGER"},
    {"dominantColorG1", "INTEGER"},
    {"dominantColorB1", "INTEGER"},
    {"dominantColorR2", "INTEGER"},
    {"dominantColorG2", "INTEGER"},
    {"dominantColorB2", "INTEGER"},
    {"forAppName", "VARCHAR(20)"},
    {"locale", "VARCHAR(10)"},
    {"colorModel", "TEXT"},
    {"colorPalette", "TEXT"},
    {"colorWeights", "VARCHAR(999)"},
};

QString effectsStatement()
{
    QStringList columns;
    for (const Column &column : kEffectColumns)
        columns << QLatin1String(column.name) + QLatin1Char(' ') + QLatin1String(column.type);
    return QStringLiteral("CREATE TABLE effects_cache_t (") + columns.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

// No key here, so the same productID can stand in several rows.
const char kProducts[] = "CREATE TABLE owned_products_cache_t (productID INTEGER)";
const char kPhotos[] = "CREATE TABLE vellisto_photos_cache_t (photoID INTEGER PRIMARY KEY, photoTitle VARCHAR(60), "
                       "artist VARCHAR(60), artistURL VARCHAR(80), photo BLOB, photoPriority INTEGER)";

// SQLite's codes for a file that is not a sound database.
const int kSqliteCorrupt = 11;
const int kSqliteNotADb = 26;

// Must be given the query that has just failed, since both the text and the verdict come from its
// last error.
VXDBSchema::State failed(const QSqlQuery &query, QString *problem)
{
    *problem = query.lastError().text();
    return VXDBSchema::showsDamage(query.lastError()) ? VXDBSchema::State::Damaged : VXDBSchema::State::Unavailable;
}

} // namespace

namespace VXDBSchema {

// inspect() pairs these with its table names by index, so both lists must keep the same order.
QStringList createStatements()
{
    return {effectsStatement(), QLatin1String(kProducts), QLatin1String(kPhotos)};
}

QStringList effectColumns()
{
    QStringList names;
    for (const Column &column : kEffectColumns)
        names << QLatin1String(column.name);
    return names;
}

// The code 267 is 11 + 256, so its low byte is 11 and it counts as damage. A busy file reports 5
// and does not. An error without a numeric code converts to 0 and does not either.
bool showsDamage(const QSqlError &error)
{
    // Extended codes keep the primary code in their low byte.
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == kSqliteCorrupt || code == kSqliteNotADb;
}

// The problem text is written only for Foreign, Damaged and Unavailable; Ready and Empty leave it
// untouched.
State inspect(QSqlDatabase &db, QString *problem)
{
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        return failed(check, problem);
    if (!check.next()) {
        *problem = check.lastError().text();
        return State::Damaged;
    }
    if (check.value(0).toString() != QLatin1String("ok")) {
        *problem = check.value(0).toString();
        return State::Damaged;
    }
    QSqlQuery tables(db);
    if (!tables.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'")))
        return failed(tables, problem);
    QMap<QString, QString> found;
    while (tables.next())
        found.insert(tables.value(0).toString(), tables.value(1).toString());
    // A new file of zero length passes the check above and ends here.
    if (found.isEmpty())
        return State::Empty;
    // SQLite keeps each table's CREATE statement as it was written.
    const QStringList wanted = createStatements();
    const QStringList names = {QStringLiteral("effects_cache_t"), QStringLiteral("owned_products_cache_t"),
                               QStringLiteral("vellisto_photos_cache_t")};
    for (int i = 0; i < names.size(); ++i) {
        // A missing table yields an empty string and so differs too. Tables beyond these three are
        // not looked at and do not prevent Ready.
        if (found.value(names.at(i)) != wanted.at(i)) {
            *problem = QStringLiteral("The table %1 is missing or not as expected").arg(names.at(i));
            return State::Foreign;
        }
    }
    return State::Ready;
}

// Needs a file without these tables, because CREATE TABLE fails on an existing name; the rollback
// then also removes those created before it.
bool create(QSqlDatabase &db, QString *error)
{
    return VXDBSql::inTransaction(db, [&] {
        // Declared inside the work so that the query is gone before the commit.
        QSqlQuery query(db);
        for (const QString &statement : createStatements()) {
            if (!query.exec(statement)) {
                *error = query.lastError().text();
                return false;
            }
        }
        return true;
    }, [error](const QSqlError &failure) { *error = failure.text(); });
}

} // namespace VXDBSchema
