#pragma once

#include <QByteArray>
#include <QSqlError>
#include <QString>
#include <QVariantList>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

// A read statement run straight on the SQLite connection under a Qt
// connection. Long searches read thousands of rows: the driver turns every
// text into UTF-16 inside SQLite and every value into a variant, which cost
// more than the reading itself. Values are bound, never written into the
// statement.
class VXDBStatement {
public:
    // Prepares `sql` on the open connection `db`.
    VXDBStatement(const QSqlDatabase &db, const QString &sql);
    ~VXDBStatement();
    VXDBStatement(const VXDBStatement &) = delete;
    VXDBStatement &operator=(const VXDBStatement &) = delete;

    // Starts the statement anew with `values` bound in order (integers,
    // reals, texts, bytes; null for anything else). False on a failure.
    bool bind(const QVariantList &values);
    // Steps to the next row; false at the end or on a failure (see error()).
    bool next();
    bool failed() const { return m_error.isValid(); }
    // The failure in the driver's terms, with SQLite's result code.
    QSqlError error() const { return m_error; }

    int integer(int column) const;
    float real(int column) const;
    QString text(int column) const;
    QByteArray bytes(int column) const;

private:
    void fail(const QString &what);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QSqlError m_error;
};
