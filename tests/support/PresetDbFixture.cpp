/*
 * Lets tests write preset rows through the database module and check the resulting file with plain
 * SQL. Each PresetDbFolder has a temporary directory and a Qt connection name of its own; column
 * does the reading, and value and tableStatements are built on it. It opens the file for one
 * statement and closes it again, so the test's connection is not left open between queries.
 */
#include "PresetDbFixture.h"

#include "presetdb/VXDBModule.h"

#include <QAtomicInt>
#include <QMap>
#include <QSqlQuery>

namespace {
// Qt registers connections by name for the whole process, so a serial number keeps two folders
// from sharing one.
QAtomicInt g_serial;
}

PresetDbFolder::PresetDbFolder()
    : m_connection(QStringLiteral("presetdb-test-%1").arg(g_serial.fetchAndAddRelaxed(1)))
{
}

PresetDbFolder::~PresetDbFolder()
{
    // The connection is registered by the first call of column; a folder that was never queried
    // has nothing to remove.
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString PresetDbFolder::folder() const
{
    return m_dir.path() + QStringLiteral("/Presets/");
}

QString PresetDbFolder::dbPath() const
{
    return folder() + QStringLiteral("OrvanePresetsDB");
}

QVariantList PresetDbFolder::column(const QString &sql)
{
    // The inner block destroys the query and the database handle before the connection is closed
    // below.
    QVariantList values;
    {
        QSqlDatabase db = QSqlDatabase::contains(m_connection)
                              ? QSqlDatabase::database(m_connection, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(dbPath());
        if (!db.open())
            return values;
        QSqlQuery q(db);
        if (q.exec(sql))
            while (q.next())
                values << q.value(0);
    }
    QSqlDatabase::database(m_connection, false).close();
    return values;
}

QVariant PresetDbFolder::value(const QString &sql)
{
    // An empty result gives an invalid QVariant, not an error.
    return column(sql).value(0);
}

QMap<QString, QString> PresetDbFolder::tableStatements()
{
    QMap<QString, QString> statements;
    // Names and statements come from two queries and are paired by position, so both must keep the
    // same filter and row order.
    const QVariantList names = column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    const QVariantList sql = column(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table'"));
    for (int i = 0; i < names.size() && i < sql.size(); ++i)
        statements.insert(names.at(i).toString(), sql.at(i).toString());
    return statements;
}

int recordRows(const QString &folder, const QVector<VXDBModuleEffect> &rows, VXPresetColorData *colours)
{
    QVector<VXDBPresetEntry> entries;
    // Each entry holds the address of an element of `rows`, so the loop must go by reference and
    // `rows` must outlive the recording.
    for (const VXDBModuleEffect &row : rows)
        entries << VXDBPresetEntry{&row, QByteArray()};
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder);
    db.setColorData(colours);
    QString error;
    return db.recordPresetsInLocalDB(entries, error);
}

VXDBModuleEffect presetRow(int id, const QString &name, const QString &collection)
{
    VXDBModuleEffect row;
    row.effectID = id;
    row.name = name;
    row.genre = collection;
    row.creatorName = QStringLiteral("Orvane Works");
    row.forAppName = QStringLiteral("OrvaneFacetra");
    row.avgrating = 1;
    row.locale = QStringLiteral("en_GB");
    return row;
}

QStringList takeNames(QVector<VXDBModuleEffect *> rows)
{
    QStringList names;
    for (VXDBModuleEffect *row : rows)
        names << row->name;
    qDeleteAll(rows);
    return names;
}
