/*
 * Decides by SHA-256 whether a target may be overwritten. copy() compares source, target and the
 * hash in the manifest, and updates the manifest in memory only; save() has to follow, or the next
 * run takes its own copies for the user's files.
 */
#include "app/VxManifestCopy.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

// The content of a file, empty when it cannot be read.
QByteArray contentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file in pieces. An empty file still gives 64 hex digits, so an empty result can
    // only mean failure.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

// Replaces `to` whole or not at all.
bool copyWhole(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    // Bytes go to a temporary file that replaces the target at commit().
    QSaveFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

VxManifestCopy::VxManifestCopy(QString manifestPath) : m_path(std::move(manifestPath))
{
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        m_manifest = QJsonDocument::fromJson(file.readAll()).object();
}

VxManifestCopy::Result VxManifestCopy::copy(const QString &key, const QString &from, const QString &to)
{
    const QByteArray source = contentHash(from);
    if (source.isEmpty())
        return Failed;
    const QFileInfo target(to);
    // exists() follows links and is false for a dangling one, hence the second test.
    if (target.exists() || target.isSymLink()) {
        const QByteArray current = target.isFile() ? contentHash(to) : QByteArray();
        if (current == source) {
            m_manifest.insert(key, QString::fromLatin1(source));
            return Unchanged;
        }
        // If the manifest holds A and the target B, the user has edited it and it is kept.
        if (current.isEmpty() || m_manifest.value(key).toString() != QString::fromLatin1(current))
            return Kept;
    }
    if (!copyWhole(from, to))
        return Failed;
    m_manifest.insert(key, QString::fromLatin1(source));
    return Copied;
}

bool VxManifestCopy::save() const
{
    QSaveFile file(m_path);
    const QByteArray bytes = QJsonDocument(m_manifest).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
