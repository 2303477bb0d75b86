/*
 * Runs one SQL statement through SQLite's C interface on the connection that Qt already holds
 * open. The constructor borrows the raw handle and prepares the text; a caller then binds values,
 * steps until a step returns false, and reads the columns of the current row between steps. A
 * failure on the way is stored as one error, which blocks further stepping until a later bind
 * succeeds. The handle stays Qt's, so the object has to be destroyed before that connection
 * closes.
 */
#include "presetdb/VXDBStatement.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The variant holds a sqlite3 pointer only under Qt's SQLite driver, so its type name is
    // checked before the data is read as one.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

VXDBStatement::VXDBStatement(const QSqlDatabase &db, const QString &sql) : m_db(handleOf(db))
{
    if (!m_db) {
        m_error = QSqlError(QStringLiteral("No open SQLite connection"), QString(), QSqlError::ConnectionError);
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), text.size(), &m_statement, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Unable to execute statement"));
}

bool VXDBStatement::bind(const QVariantList &values)
{
    // Returning before the error is cleared keeps the constructor's message for error().
    if (!m_statement)
        return false;
    m_error = QSqlError();
    // SQLite refuses to bind on a statement that was stepped and not reset, and a reset alone
    // keeps the old values. Clearing them leaves parameters beyond the end of `values` NULL.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int result = SQLITE_OK;
        switch (value.userType()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            result = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            result = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
            break;
        case QMetaType::QString: {
            const QByteArray bound = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, as `bound` is gone before the first
            // step.
            result = sqlite3_bind_text(m_statement, i + 1, bound.constData(), bound.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bound = value.toByteArray();
            result = sqlite3_bind_blob(m_statement, i + 1, bound.constData(), bound.size(), SQLITE_TRANSIENT);
            break;
        }
        default:
            result = sqlite3_bind_null(m_statement, i + 1);
        }
        if (result != SQLITE_OK) {
            fail(QStringLiteral("Unable to bind parameters"));
            return false;
        }
    }
    return true;
}

VXDBStatement::~VXDBStatement()
{
    sqlite3_finalize(m_statement);
}

bool VXDBStatement::next()
{
    if (!m_statement || failed())
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        fail(QStringLiteral("Unable to fetch row"));
    return false;
}

void VXDBStatement::fail(const QString &what)
{
    // The low byte of an extended code is the primary one: 517 (SQLITE_BUSY_SNAPSHOT) becomes 5
    // (SQLITE_BUSY).
    m_error = QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_db)), QSqlError::StatementError,
                        QString::number(sqlite3_extended_errcode(m_db) & 0xff));
}

int VXDBStatement::integer(int column) const
{
    return sqlite3_column_int(m_statement, column);
}

float VXDBStatement::real(int column) const
{
    return float(sqlite3_column_double(m_statement, column));
}

QString VXDBStatement::text(int column) const
{
    // The text is fetched before its length, since fetching may convert the value and change the
    // byte count. NULL gives a null string.
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return utf8 ? QString::fromUtf8(utf8, sqlite3_column_bytes(m_statement, column)) : QString();
}

QByteArray VXDBStatement::bytes(int column) const
{
    const void *data = sqlite3_column_blob(m_statement, column);
    return data ? QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_statement, column)) : QByteArray();
}
