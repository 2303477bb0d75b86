#ifndef VXENGINELIBRARY_H
#define VXENGINELIBRARY_H

#include <QLibrary>
#include <QString>

// The processing engine (or another library of our lib folder) bound for one
// operation: loaded on construction, its functions resolved by name. Nothing
// of the binding outlives the object, and dropping the object leaves the
// library loaded.
class VXEngineLibrary
{
public:
    explicit VXEngineLibrary(const QString &path = enginePath());
    VXEngineLibrary(const VXEngineLibrary &) = delete;
    VXEngineLibrary &operator=(const VXEngineLibrary &) = delete;

    bool isLoaded() const;

    template <typename Fn>
    Fn resolve(const char *name)
    {
        return reinterpret_cast<Fn>(m_library.resolve(name));
    }

    // Undoes this object's load of the engine.
    void unload();

    // Turns an engine result into a filter status; a failed call undoes the load.
    int status(int engineResult);

    // The engine in the lib folder beside the plug-in's own folder; an absolute
    // path, so no search path can put another library in its place.
    static QString enginePath();
    // The mask-loading library, from the same lib folder.
    static QString maskLibraryPath();

private:
    QLibrary m_library;
};

#endif
