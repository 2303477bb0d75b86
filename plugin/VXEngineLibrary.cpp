/*
 * Locates libraries relative to the plug-in's own file and binds one of them through QLibrary. The
 * constructor loads it; callers then check isLoaded, resolve functions and pass each result
 * through status.
 */
#include "VXEngineLibrary.h"

#include "VXEffectIds.h"
#include "plugin/interface/VXFilterStatus.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// Internal linkage: with several copies of the plug-in loaded, each finds itself.
void pluginAnchor() {}

QString pluginFolder()
{
    Dl_info info{};
    // Unlike many C calls, dladdr returns 0 on failure.
    if (dladdr(reinterpret_cast<void *>(&pluginAnchor), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

QString libFolderFile(const QString &baseName)
{
    const QString folder = pluginFolder();
    if (folder.isEmpty())
        return QString();
    // A plug-in in /a/bin yields /a/lib/libvxifacetra40.so for the engine.
    return QDir::cleanPath(folder + QStringLiteral("/../lib/lib") + baseName + QStringLiteral(".so"));
}

} // namespace

VXEngineLibrary::VXEngineLibrary(const QString &path)
{
    // With an empty path nothing is loaded and isLoaded stays false.
    if (path.isEmpty())
        return;
    m_library.setFileName(path);
    m_library.load();
}

bool VXEngineLibrary::isLoaded() const
{
    return m_library.isLoaded();
}

void VXEngineLibrary::unload()
{
    m_library.unload();
}

int VXEngineLibrary::status(int engineResult)
{
    if (engineResult == 1)
        return VXStatusSuccess;
    // Functions resolved earlier must not be called after a failed result.
    unload();
    return engineResult == 0 ? VXStatusNoResult : VXStatusEngineError;
}

QString VXEngineLibrary::enginePath()
{
    static const QString path = libFolderFile(FACETDLL);
    return path;
}

QString VXEngineLibrary::maskLibraryPath()
{
    static const QString path = libFolderFile(MASKDLL);
    return path;
}
