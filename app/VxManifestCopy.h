#pragma once

#include <QJsonObject>
#include <QString>

// Copies files into a folder the user also edits, deciding by content, never
// by time: a manifest file remembers the content of every file as this copier
// last put it there, and a file is replaced only while it still holds exactly
// that. Anything else at the target (a user's edit, a file of the user's own
// under the same name, a link) is the user's and stays.
class VxManifestCopy {
public:
    enum Result {
        Copied,    // the target now holds the source
        Unchanged, // the target already held the source
        Kept,      // the target is the user's and was left alone
        Failed     // the source could not be read or the target not written
    };

    // A missing or unreadable manifest knows no file: existing targets are then kept.
    explicit VxManifestCopy(QString manifestPath);

    // `key` names the file in the manifest (stable across runs).
    Result copy(const QString &key, const QString &from, const QString &to);
    // Writes the manifest whole; false when it could not be.
    bool save() const;

private:
    QString m_path;
    QJsonObject m_manifest;
};
