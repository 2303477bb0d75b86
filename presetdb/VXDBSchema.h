#pragma once

#include <QSqlDatabase>
#include <QSqlError>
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
    Unavailable, // could not be read now (held busy by another program, a read error): left as it is
};
State inspect(QSqlDatabase &db, QString *problem);
// Whether a failed statement shows a damaged file ("corrupt", "not a
// database"); any other failure (a lock another program holds, a read
// error) says nothing about the file.
bool showsDamage(const QSqlError &error);
// Creates the three tables in one transaction.
bool create(QSqlDatabase &db, QString *error);

} // namespace VXDBSchema
