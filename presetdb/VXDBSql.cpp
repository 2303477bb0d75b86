/*
 * Runs a statement with values bound by position, and wraps a group of statements so that they are
 * kept or undone together.
 */
#include "presetdb/VXDBSql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace VXDBSql {

bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &value : values)
        q.addBindValue(value);
    return q.exec();
}

bool inTransaction(QSqlDatabase &db, const std::function<bool()> &work,
                   const std::function<void(const QSqlError &)> &failed)
{
    if (!db.transaction()) {
        failed(db.lastError());
        return false;
    }
    if (!work()) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        // Reported before the rollback, which could replace the connection's last error.
        failed(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

} // namespace VXDBSql
