/*
 * Copies the "*.vxp" files one level below the source folder to the same places below the presets
 * root, while a VxManifestCopy decides for each file whether to write it. installForBuild()
 * compares the stored stamp and calls install(), which passes one shared copier to
 * copyPresetFiles() for each collection and then saves it. The counters describe the latest
 * install() only.
 */
#include "presets/VxPresetInstaller.h"

#include "app/VxManifestCopy.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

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
    // A stamp not stored yet reads as an empty string, so a first start with a non-empty build
    // stamp installs.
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
    VxManifestCopy copier(m_root + QLatin1Char('/') + manifestName());
    bool complete = true;
    const QStringList collections =
        QDir(m_source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // The call stands left of && so that it runs even after an earlier collection failed.
    for (const QString &collection : collections)
        complete = copyPresetFiles(copier, collection) && complete;
    complete = copier.save() && complete;
    return complete ? Installed : Incomplete;
}

bool VxPresetInstaller::copyPresetFiles(VxManifestCopy &copier, const QString &collection)
{
    const QString from = m_source + QLatin1Char('/') + collection;
    const QString to = m_root + QLatin1Char('/') + collection;
    // mkdir() makes a single level, which is enough because install() has already made the root.
    if (!QFileInfo(to).isDir() && !QDir().mkdir(to))
        return false;
    bool complete = true;
    const QStringList names = QDir(from).entryList({QStringLiteral("*.vxp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString key = collection + QLatin1Char('/') + name;
        switch (copier.copy(key, from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) {
        case VxManifestCopy::Copied:
            ++m_copied;
            break;
        case VxManifestCopy::Kept:
            // A kept file leaves `complete` true; otherwise a single user edit would make every
            // later start install again.
            m_kept.append(key);
            break;
        case VxManifestCopy::Unchanged:
            break;
        case VxManifestCopy::Failed:
            complete = false;
            break;
        }
    }
    return complete;
}
