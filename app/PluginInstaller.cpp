/*
 * Links a plug-in and a preset from the application's Resources folder into folders below a
 * configurable root, and records the outcome of each attempt. The map that detectHost reads from
 * preference files has the form installPlugins takes; each path in it goes through belowRoot and
 * then linkInto, which checks the resolved paths before it creates a link. The root and the
 * application folder are process-wide values, so their setters must run before the calls they are
 * to affect. isFirstRun works apart from this and leaves a marker folder behind.
 */
#include "app/PluginInstaller.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Orvane {

namespace {

// The home folder is looked up on the first call only; the returned reference lets setRootPath
// replace it.
QString &rootSetting()
{
    static QString root = QDir::homePath();
    return root;
}

// While this is empty, applicationPath asks QCoreApplication on each call.
QString &applicationSetting()
{
    static QString path;
    return path;
}

// The added slash keeps siblings apart: "/a/bc" starts with "/a/b" but is not inside it. Both
// paths must be cleaned or canonical already, since this only compares text.
bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// A path as the editors write it, placed below the root; empty when ".." steps lead out.
QString belowRoot(const QString &path)
{
    // With root "/r", the path "/a/../b" becomes "/r/b", while "/../x" becomes "/x" and is
    // answered with an empty string. This is a check on the text alone; linkInto deals with
    // symbolic links.
    const QString root = QDir::cleanPath(PluginInstaller::rootPath());
    const QString placed = QDir::cleanPath(root + QLatin1Char('/') + path);
    return isInside(placed, root) ? placed : QString();
}

// Makes folder/name a link to source unless something stands in the way.
void linkInto(const QString &folder, const QString &name, const QString &sourceFolder,
              PluginInstallReport &report)
{
    // The report names the place as requested, while the link itself is made at realPlace.
    const QString place = folder + QLatin1Char('/') + name;
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir()) {
        report.skipped << place + QStringLiteral(": no such folder");
        return;
    }
    // Resolving links in the folder's path shows where the link would really land.
    const QString realFolder = folderInfo.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing root ends as a
    // failure here.
    const QString realRoot = QFileInfo(PluginInstaller::rootPath()).canonicalFilePath();
    if (realRoot.isEmpty() || !isInside(realFolder, realRoot)) {
        report.failed << place + QStringLiteral(": folder leads outside the root");
        return;
    }
    const QString realPlace = realFolder + QLatin1Char('/') + name;
    const QFileInfo placeInfo(realPlace);
    // exists() follows links and is false for a dangling one, so isSymLink is needed to notice a
    // link whose target is gone.
    if (placeInfo.exists() || placeInfo.isSymLink()) {
        report.skipped << place + QStringLiteral(": already present");
        return;
    }
    const QFileInfo sourceInfo(sourceFolder + QLatin1Char('/') + name);
    const QString realSourceFolder = QFileInfo(sourceFolder).canonicalFilePath();
    if (!sourceInfo.exists() || realSourceFolder.isEmpty()) {
        report.skipped << place + QStringLiteral(": nothing to link in ") + sourceFolder;
        return;
    }
    // Both sides are resolved, so an item in the source folder that is itself a link to somewhere
    // else is refused.
    if (!isInside(sourceInfo.canonicalFilePath(), realSourceFolder)) {
        report.failed << place + QStringLiteral(": the installed item leads outside its folder");
        return;
    }
    if (QFile::link(sourceInfo.absoluteFilePath(), realPlace))
        report.linked << place;
    else
        report.failed << place + QStringLiteral(": cannot create the link");
}

} // namespace

void PluginInstaller::setRootPath(const QString &path)
{
    rootSetting() = path;
}

QString PluginInstaller::rootPath()
{
    return rootSetting();
}

void PluginInstaller::setApplicationPath(const QString &path)
{
    applicationSetting() = path;
}

QString PluginInstaller::applicationPath()
{
    const QString &path = applicationSetting();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() : path;
}

bool PluginInstaller::isFirstRun()
{
    const QString folder = applicationPath();
    const QFileInfo info(folder);
    // Not every file system keeps a creation time; the last change stands in.
    QDateTime made = info.birthTime();
    if (!made.isValid())
        made = info.lastModified();
    QString name = QCoreApplication::applicationName();
    // A slash would make the marker a nested path, and mkdir does not create missing parents.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString marker = folder + QLatin1Char('/') + name + QLatin1Char('-') + made.date().toString(Qt::ISODate);
    if (QFileInfo::exists(marker))
        return false;
    QDir().mkdir(marker);
    return true;
}

QMap<QString, QString> PluginInstaller::detectHost()
{
    QMap<QString, QString> hosts;
    QDir preferences(rootPath() + QStringLiteral("/Library/Preferences"));
    // Files come in name order, so when two of them yield the same host name, the path from the
    // later file replaces the earlier one.
    const QStringList files = preferences.entryList({QStringLiteral("Adobe * Paths")},
                                                    QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString &fileName : files) {
        QFile file(preferences.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            if (line.endsWith('\n'))
                line.chop(1);
            // A line may hold several strings separated by zero bytes; each is tested by itself,
            // so surrounding data does not end up in the path.
            for (const QByteArray &bytes : line.split('\0')) {
                const QString piece = QString::fromUtf8(bytes);
                if (!piece.toUpper().contains(QLatin1String("PLUG-INS")))
                    continue;
                // The leading slash makes part 0 empty: "/Applications/Host/Plug-ins" gives "",
                // "Applications", "Host" and "Plug-ins", so part 2 is the key "Host". Pieces with
                // fewer than three parts are passed over.
                const QStringList parts = piece.split(QLatin1Char('/'));
                if (parts.size() >= 3)
                    hosts.insert(parts.at(2), piece);
            }
        }
    }
    return hosts;
}

PluginInstallReport PluginInstaller::installPlugins(QMap<QString, QString> hosts, const QString &productName)
{
    QString product = productName;
    product.remove(QLatin1Char(' '));
    const QString plugin = product + QStringLiteral(".plugin");
    const QString preset = product + QStringLiteral(".lrtemplate");
    // Cleaning folds the step up, so "/x/Contents/MacOS" leads to "/x/Contents/Resources".
    const QString source = QDir::cleanPath(applicationPath() + QStringLiteral("/../Resources"));

    PluginInstallReport report;
    // A refused host only adds an entry to the report; the remaining hosts are still handled.
    for (auto host = hosts.cbegin(); host != hosts.cend(); ++host) {
        const QString folder = belowRoot(host.value());
        if (folder.isEmpty())
            report.failed << host.value() + QStringLiteral(": outside the root");
        else
            linkInto(folder, plugin, source, report);
    }
    const QString shared = belowRoot(QStringLiteral("/Library/Application Support/Adobe/Plug-ins/CC"));
    // A missing shared folder leaves no entry in the report, whereas a missing preset folder is
    // listed as skipped by linkInto.
    if (QFileInfo(shared).isDir())
        linkInto(shared, plugin, source, report);
    linkInto(belowRoot(QStringLiteral("/Library/Application Support/Adobe/Lightroom/External Editor Presets")),
             preset, source, report);
    return report;
}

} // namespace Orvane
