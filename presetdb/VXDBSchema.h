#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The three tables of the presets database: their statements, and whether an
// open file holds exactly them.
namespace VXDBSchema {

// The CREATE statements, in the order they run.
QStringList createStatements();
// The columns of the presets table, in declared order.
QStringList effectColumns();

enum class State {
    Ready,   // all three tables, as this program makes them
    Empty,   // a sound file without tables
    Foreign, // a sound file whose tables are not (all) ours
    Damaged, // not a database, or one that fails its integrity check
};
State inspect(QSqlDatabase &db, QString *problem);
// Creates the three tables in one transaction.
bool create(QSqlDatabase &db, QString *error);

} // namespace VXDBSchema
