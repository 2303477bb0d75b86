#pragma once

#include "presetdb/VXDBModuleEffect.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

// A presets folder in a temporary directory, and a look into its database
// file through a connection of the test's own.
class PresetDbFolder {
public:
    PresetDbFolder();
    ~PresetDbFolder();

    // The folder as the module takes it, with the trailing "/".
    QString folder() const;
    QString dbPath() const;

    // Runs one statement on the file; rows of the first column as variants.
    QVariantList column(const QString &sql);
    QVariant value(const QString &sql);
    // The CREATE statements the file keeps, by table name.
    QMap<QString, QString> tableStatements();

private:
    QTemporaryDir m_dir;
    QString m_connection;
};

class VXPresetColorData;

// Records the rows, with their own settings, in the database of `folder` (with
// its trailing "/"); with `colours`, their colour data too. The rows written.
int recordRows(const QString &folder, const QVector<VXDBModuleEffect> &rows, VXPresetColorData *colours = nullptr);

// A record with the fields the searches read.
VXDBModuleEffect presetRow(int id, const QString &name, const QString &collection);
// Names of the records, and frees them.
QStringList takeNames(QVector<VXDBModuleEffect *> rows);
