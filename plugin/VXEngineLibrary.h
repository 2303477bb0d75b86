#ifndef VXENGINELIBRARY_H
#define VXENGINELIBRARY_H

#include <QLibrary>
#include <QString>

// The processing engine bound for one operation: loaded on construction, its
// functions resolved by name. Nothing of the binding outlives the object, and
// dropping the object leaves the engine loaded.
class VXEngineLibrary
{
public:
    VXEngineLibrary();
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

private:
    QLibrary m_library;
};

#endif
