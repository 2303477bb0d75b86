/*
 * Opens, watches and closes one MariaDB session behind Qt's SQL driver interface. open() sets the
 * security options on a fresh handle, connects, and reports success only once a TLS cipher is in
 * use. Results made by createResult() run their statements on the same handle, so they depend on
 * the driver staying open. Errors are read from the handle, which is why each failure path
 * collects its text before the handle is closed.
 */
#include "exchange/VXExchangeSqlDriver.h"

#include "exchange/VXExchangeSqlResult.h"

#include <QFile>
#include <QSqlError>
#include <QSqlField>

#include <errmsg.h>
#include <mysql.h>

namespace {

// Login methods that prove the password without handing it over.
const char kLoginMethods[] = "mysql_native_password,client_ed25519";
const unsigned int kConnectSeconds = 10;

// An error of the client library's own (the server's are below 2000) leaves
// the session in doubt: a dropped or broken line, a failed TLS read.
bool broken(unsigned int error)
{
    // For example 1062, a duplicate key reported by the server, leaves the session usable, while
    // 2006, server has gone away, counts as broken.
    return (error >= CR_MIN_ERROR && error <= CR_MAX_ERROR) || (error >= CER_MIN_ERROR && error <= CER_MAX_ERROR);
}

} // namespace

VXExchangeSqlDriver::VXExchangeSqlDriver(const QString &caFile) : m_caFile(caFile)
{
}

VXExchangeSqlDriver::~VXExchangeSqlDriver()
{
    close();
}

// Prepared queries are not offered, so Qt's QSqlResult writes bound values into the statement text
// by way of formatValue() and passes the finished text to reset().
bool VXExchangeSqlDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case Unicode:
    case LastInsertId:
        return true;
    default:
        return false;
    }
}

bool VXExchangeSqlDriver::open(const QString &database, const QString &user, const QString &password,
                               const QString &host, int port, const QString &)
{
    // Reopening drops the old session first. The options below must be set between mysql_init()
    // and mysql_real_connect(), since the login already relies on them.
    close();
    m_mysql = mysql_init(nullptr);
    const my_bool on = 1;
    const my_bool off = 0;
    const unsigned int noLocalFiles = 0;
    const QByteArray ca = QFile::encodeName(m_caFile);
    // An option the library refuses would leave that door open: no login then.
    const bool set = m_mysql && mysql_options(m_mysql, MYSQL_OPT_SSL_ENFORCE, &on) == 0
                     && mysql_options(m_mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on) == 0
                     && mysql_options(m_mysql, MYSQL_OPT_SSL_CA, ca.constData()) == 0
                     && mysql_options(m_mysql, MARIADB_OPT_RESTRICTED_AUTH, kLoginMethods) == 0
                     && mysql_options(m_mysql, MYSQL_OPT_RECONNECT, &off) == 0
                     && mysql_options(m_mysql, MYSQL_OPT_LOCAL_INFILE, &noLocalFiles) == 0
                     && mysql_options(m_mysql, MYSQL_OPT_CONNECT_TIMEOUT, &kConnectSeconds) == 0
                     && mysql_options(m_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4") == 0;
    // A null handle from mysql_init() ends here too; fail() then has no library text to add.
    if (!set)
        return fail(QStringLiteral("The exchange connection cannot be made safe"));
    // Updates report the rows they matched, also when the values stayed the same.
    if (!mysql_real_connect(m_mysql, host.toUtf8().constData(), user.toUtf8().constData(),
                            password.toUtf8().constData(), database.toUtf8().constData(), unsigned(port), nullptr,
                            CLIENT_FOUND_ROWS | CLIENT_INTERACTIVE))
        return fail(QStringLiteral("Unable to connect to the exchange"));
    if (!mysql_get_ssl_cipher(m_mysql))
        return fail(QStringLiteral("The exchange server did not encrypt the connection"));
    setOpen(true);
    setOpenError(false);
    return true;
}

void VXExchangeSqlDriver::close()
{
    if (m_mysql)
        mysql_close(m_mysql);
    // Cleared so that a repeated close(), such as the destructor's after a failed open(), does not
    // free the handle twice.
    m_mysql = nullptr;
    setOpen(false);
    setOpenError(false);
}

bool VXExchangeSqlDriver::isOpen() const
{
    // mysql_errno() speaks of the latest call on the handle. The transaction steps and the
    // result's reset() ask here first, so they send nothing more once the line broke.
    return QSqlDriver::isOpen() && m_mysql && !broken(mysql_errno(m_mysql));
}

QSqlResult *VXExchangeSqlDriver::createResult() const
{
    return new VXExchangeSqlResult(this);
}

bool VXExchangeSqlDriver::beginTransaction()
{
    // The && keeps the library from being called with a null handle when the driver is closed.
    return transactionStep(isOpen() && mysql_query(m_mysql, "START TRANSACTION") == 0, "begin");
}

bool VXExchangeSqlDriver::commitTransaction()
{
    return transactionStep(isOpen() && mysql_commit(m_mysql) == 0, "commit");
}

bool VXExchangeSqlDriver::rollbackTransaction()
{
    return transactionStep(isOpen() && mysql_rollback(m_mysql) == 0, "roll back");
}

// The step has already run when its outcome arrives here as an argument, so mysql_error() still
// describes that step.
bool VXExchangeSqlDriver::transactionStep(bool done, const char *step)
{
    if (!done)
        setLastError(QSqlError(QStringLiteral("Unable to %1 a transaction").arg(QLatin1String(step)),
                               m_mysql ? QString::fromUtf8(mysql_error(m_mysql)) : QString(),
                               QSqlError::TransactionError));
    return done;
}

QString VXExchangeSqlDriver::formatValue(const QSqlField &field, bool trimStrings) const
{
    if (field.isNull() || !m_mysql)
        return QStringLiteral("NULL");
    // Hex digits need no escaping: the bytes 01 and AB become X'01ab'.
    if (field.type() == QVariant::ByteArray)
        return QStringLiteral("X'%1'").arg(QLatin1String(field.value().toByteArray().toHex()));
    if (field.type() != QVariant::String)
        return QSqlDriver::formatValue(field, trimStrings);
    // The library escapes for the connection's character set and the
    // server's quoting mode.
    const QByteArray text = field.value().toString().toUtf8();
    // Every byte may grow to two, and the library adds a closing zero byte: O'Neil has 6 bytes,
    // gets a buffer of 13 and comes out as 7.
    QByteArray escaped(text.size() * 2 + 1, Qt::Uninitialized);
    escaped.truncate(int(mysql_real_escape_string(m_mysql, escaped.data(), text.constData(), text.size())));
    return QLatin1Char('\'') + QString::fromUtf8(escaped) + QLatin1Char('\'');
}

bool VXExchangeSqlDriver::fail(const QString &what)
{
    // Built before close(), which frees the handle holding the reason and also resets the
    // open-error flag; that is why the flag is set again afterwards.
    const QSqlError error(what, m_mysql ? QString::fromUtf8(mysql_error(m_mysql)) : QString(), QSqlError::ConnectionError,
                          m_mysql ? QString::number(mysql_errno(m_mysql)) : QString());
    close();
    setLastError(error);
    setOpenError(true);
    return false;
}
