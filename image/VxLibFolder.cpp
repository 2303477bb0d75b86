/*
 * Asks the dynamic linker which file holds an engine function, and builds paths beside that file.
 */
#include "image/VxLibFolder.h"

#include <vxifacetra40.h>

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

QString VxLibFolder::filePath(const QString &name)
{
    Dl_info info{};
    // dladdr returns 0 on failure.
    if (dladdr(reinterpret_cast<void *>(&vxVXPImageReAlloc), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QLatin1Char('/') + name;
}
