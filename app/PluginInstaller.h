#pragma once

#include "app/PluginInstallReport.h"

#include <QMap>
#include <QString>

namespace Orvane {

// Links the host-side plug-in and the external-editor preset, installed in
// the program's "../Resources", into the image editors' folders. Every folder
// it reads or links in lies below one root, which stands for both the top of
// the file system and the user's home; no link is made outside it.
class PluginInstaller {
public:
    // True once per installed copy: the first call after each installation.
    static bool isFirstRun();
    // Host folder name to its plug-ins path, from the editors' "Adobe * Paths" files.
    static QMap<QString, QString> detectHost();
    static PluginInstallReport installPlugins(QMap<QString, QString> hosts, const QString &productName);

    static void setRootPath(const QString &path);
    static QString rootPath();
    static void setApplicationPath(const QString &path);
    static QString applicationPath();
};

} // namespace Orvane
