#pragma once

#include "handover/piParam.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// The built-in presets as the repository keeps them: a small table of named
// looks and, per collection, each preset's look and the settings it changes.
// The preset files that ship with the program are written from it.
class VxPresetTable {
public:
    struct Entry {
        QString collection;
        QString name;
        QString category;
        QString keywords;
        QString description;
        piParam params;
    };

    // False, with the reason in error(), when the file cannot be read or a
    // preset names a look, a parameter or a choice the product does not have.
    bool load(const QString &path);
    bool parse(const QByteArray &json);

    QString author() const { return m_author; }
    QString creationDate() const { return m_creationDate; }
    const QVector<Entry> &entries() const { return m_entries; }
    QStringList collections() const;
    QString error() const { return m_error; }

    // The file a preset is kept in under its collection folder: its name with
    // blanks as "_", as the presets panel names the files it saves.
    static QString fileName(const QString &presetName);

private:
    // Defaults, then the look (and the looks it builds on), then the settings.
    bool applyLook(const QString &look, piParam *params, int depth);
    bool applySettings(const QJsonObject &settings, piParam *params, const QString &where);

    QJsonObject m_looks;
    QString m_author;
    QString m_creationDate;
    QVector<Entry> m_entries;
    QString m_error;
};
