/*
 * Runs one finished statement at a time and serves its rows to Qt. reset() sends the text and
 * stores the whole answer, fetch() moves to a row, and data() and isNull() read columns of that
 * current row. The row and length pointers belong to the stored answer, so they live no longer
 * than it does and are cleared together with it in release().
 */
#include "exchange/VXExchangeSqlResult.h"

#include "exchange/VXExchangeSqlDriver.h"

#include <QSqlError>

#include <mysql.h>

namespace {

// The character set number of binary columns.
const unsigned int kBinary = 63;

} // namespace

VXExchangeSqlResult::VXExchangeSqlResult(const VXExchangeSqlDriver *driver) : QSqlResult(driver), m_driver(driver)
{
}

VXExchangeSqlResult::~VXExchangeSqlResult()
{
    release();
}

void VXExchangeSqlResult::release()
{
    if (m_rows)
        mysql_free_result(m_rows);
    m_rows = nullptr;
    m_row = nullptr;
    m_lengths = nullptr;
    m_affected = -1;
    m_insertId = 0;
}

bool VXExchangeSqlResult::reset(const QString &query)
{
    // The previous answer goes first, so a failed statement leaves no old rows, counts or insert
    // id to be read.
    release();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    MYSQL *mysql = m_driver->connection();
    const QByteArray statement = query.toUtf8();
    const bool ran = m_driver->isOpen() && mysql_real_query(mysql, statement.constData(), statement.size()) == 0;
    if (ran) {
        m_rows = mysql_store_result(mysql);
        // A null answer has two meanings, and the field count separates them: 0 columns means a
        // statement such as UPDATE that returns no rows, otherwise reading the rows failed.
        if (m_rows || mysql_field_count(mysql) == 0) {
            m_affected = int(mysql_affected_rows(mysql));
            m_insertId = mysql_insert_id(mysql);
            setSelect(m_rows != nullptr);
            setActive(true);
            return true;
        }
    }
    setLastError(QSqlError(QStringLiteral("The statement failed"),
                           mysql ? QString::fromUtf8(mysql_error(mysql)) : QString(), QSqlError::StatementError,
                           mysql ? QString::number(mysql_errno(mysql)) : QString()));
    return false;
}

bool VXExchangeSqlResult::fetch(int row)
{
    // An empty answer refuses every row; fetchLast() then asks for row -1 and gets false.
    if (!m_rows || row < 0 || quint64(row) >= mysql_num_rows(m_rows))
        return false;
    // Rows are walked forward; a jump seeks.
    if (row != at() + 1)
        mysql_data_seek(m_rows, quint64(row));
    // The lengths belong to the row fetched last, so they must be asked for after it.
    m_row = mysql_fetch_row(m_rows);
    m_lengths = mysql_fetch_lengths(m_rows);
    if (!m_row)
        return false;
    setAt(row);
    return true;
}

bool VXExchangeSqlResult::fetchFirst()
{
    return fetch(0);
}

bool VXExchangeSqlResult::fetchLast()
{
    return m_rows && fetch(int(mysql_num_rows(m_rows)) - 1);
}

QVariant VXExchangeSqlResult::data(int column)
{
    // Also guards the indexing below, as a missing row or a column out of range counts as null.
    if (isNull(column))
        return QVariant();
    const MYSQL_FIELD *field = mysql_fetch_field_direct(m_rows, unsigned(column));
    // Values arrive as text, "42" for the number 42. The explicit length keeps zero bytes inside
    // binary data.
    const QByteArray bytes(m_row[column], int(m_lengths[column]));
    switch (field->type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
        // The largest unsigned 64-bit value, 18446744073709551615, does not fit the signed type.
        return (field->flags & UNSIGNED_FLAG) ? QVariant(bytes.toULongLong()) : QVariant(bytes.toLongLong());
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        return bytes.toDouble();
    default:
        return field->charsetnr == kBinary ? QVariant(bytes) : QVariant(QString::fromUtf8(bytes));
    }
}

bool VXExchangeSqlResult::isNull(int column)
{
    return !m_row || column < 0 || column >= int(mysql_num_fields(m_rows)) || !m_row[column];
}

int VXExchangeSqlResult::size()
{
    // Qt reads -1 as size unknown, here for statements without rows.
    return m_rows ? int(mysql_num_rows(m_rows)) : -1;
}

int VXExchangeSqlResult::numRowsAffected()
{
    return m_affected;
}

QVariant VXExchangeSqlResult::lastInsertId() const
{
    // The library answers 0 when the statement generated no id, which becomes an invalid QVariant.
    return m_insertId ? QVariant(m_insertId) : QVariant();
}
