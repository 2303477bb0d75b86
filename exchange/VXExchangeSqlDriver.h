#pragma once

#include <QSqlDriver>

struct st_mysql;

// The exchange's SQL connection, made with the MariaDB client library so that
// the login waits for TLS: the server must offer TLS and prove its name with
// a certificate of the configured CA before a byte of the account goes out;
// a login method that would send the password itself is refused, and a
// connection that drops stays down until it is opened again with the same
// checks. Values bound to a statement are escaped by the client library.
class VXExchangeSqlDriver : public QSqlDriver {
public:
    explicit VXExchangeSqlDriver(const QString &caFile);
    ~VXExchangeSqlDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &database, const QString &user, const QString &password, const QString &host, int port,
              const QString &options) override;
    void close() override;
    // False also once the line broke: nothing reconnects behind the checks.
    bool isOpen() const override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QString formatValue(const QSqlField &field, bool trimStrings) const override;

    st_mysql *connection() const { return m_mysql; }

private:
    // Keeps the reason of a failed open and closes.
    bool fail(const QString &what);
    // Keeps the reason when a transaction step was not done.
    bool transactionStep(bool done, const char *step);

    QString m_caFile;
    st_mysql *m_mysql = nullptr;
};
