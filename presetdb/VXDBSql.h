#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// The statement steps the presets database and the exchange share.
namespace VXDBSql {

// Prepares `sql` on `q`, binds `values` in order and runs it; false on a
// failure, which `q` keeps.
bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &values);

// Runs `work` inside one transaction on `db`. What it wrote stays only when it
// returns true and the commit goes through; otherwise all of it is rolled
// back. When the transaction itself cannot begin or commit, `failed` hears the
// database's error; the work reports its own failures. Queries the work made
// must be finished or gone when it returns.
bool inTransaction(QSqlDatabase &db, const std::function<bool()> &work,
                   const std::function<void(const QSqlError &)> &failed);

} // namespace VXDBSql
