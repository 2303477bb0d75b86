#include "presets/VxPresetInstaller.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSettings>

namespace {

// The content of a file, empty when it cannot be read.
QByteArray contentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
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
    QSaveFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

VxPresetInstaller::VxPresetInstaller(const QString &sourceRoot, const QString &presetsRoot)
    : m_source(sourceRoot)
    , m_root(presetsRoot)
{
}

QString VxPresetInstaller::settingsKey()
{
    return QStringLiteral("BUILD_TIMESTAMP");
}

QString VxPresetInstaller::manifestName()
{
    return QStringLiteral(".shipped-presets.json");
}

VxPresetInstaller::Outcome VxPresetInstaller::installForBuild(QSettings &settings, const QString &buildStamp)
{
    if (settings.value(settingsKey()).toString() == buildStamp)
        return UpToDate;
    const Outcome outcome = install();
    if (outcome == Installed) {
        settings.setValue(settingsKey(), buildStamp);
        settings.sync();
    }
    return outcome;
}

VxPresetInstaller::Outcome VxPresetInstaller::install()
{
    qDebug("MyMainWindow::copyInstalledPresets()");
    m_copied = 0;
    m_kept.clear();
    if (!QDir().mkpath(m_root))
        return RootUnavailable;
    loadManifest();
    bool complete = true;
    const QStringList collections =
        QDir(m_source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &collection : collections)
        complete = copyPresetFiles(collection) && complete;
    complete = saveManifest() && complete;
    return complete ? Installed : Incomplete;
}

bool VxPresetInstaller::copyPresetFiles(const QString &collection)
{
    const QString from = m_source + QLatin1Char('/') + collection;
    const QString to = m_root + QLatin1Char('/') + collection;
    if (!QFileInfo(to).isDir() && !QDir().mkdir(to))
        return false;
    bool complete = true;
    const QStringList names = QDir(from).entryList({QStringLiteral("*.vxp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString key = collection + QLatin1Char('/') + name;
        complete = copyPresetFile(key, from + QLatin1Char('/') + name, to + QLatin1Char('/') + name) && complete;
    }
    return complete;
}

bool VxPresetInstaller::copyPresetFile(const QString &key, const QString &from, const QString &to)
{
    const QByteArray shipped = contentHash(from);
    if (shipped.isEmpty())
        return false;
    const QFileInfo target(to);
    if (target.exists() || target.isSymLink()) {
        const QByteArray current = target.isFile() ? contentHash(to) : QByteArray();
        if (current == shipped) {
            m_manifest.insert(key, QString::fromLatin1(shipped));
            return true;
        }
        // Only a file that is still exactly what an earlier build installed
        // is ours to replace; anything else is the user's.
        if (current.isEmpty() || m_manifest.value(key).toString() != QString::fromLatin1(current)) {
            m_kept.append(key);
            return true;
        }
    }
    if (!copyWhole(from, to))
        return false;
    m_manifest.insert(key, QString::fromLatin1(shipped));
    ++m_copied;
    return true;
}

void VxPresetInstaller::loadManifest()
{
    QFile file(m_root + QLatin1Char('/') + manifestName());
    m_manifest = QJsonObject();
    // A missing or damaged manifest only means that no file is known to be
    // untouched: existing files are then kept, never overwritten.
    if (file.open(QIODevice::ReadOnly))
        m_manifest = QJsonDocument::fromJson(file.readAll()).object();
}

bool VxPresetInstaller::saveManifest() const
{
    QSaveFile file(m_root + QLatin1Char('/') + manifestName());
    const QByteArray bytes = QJsonDocument(m_manifest).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
