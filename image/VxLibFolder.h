#pragma once

#include <QString>

// Our own lib folder, where the processing engine sits. Libraries the program
// loads itself are taken from there by absolute path, so no search path can
// put another one in their place.
class VxLibFolder {
public:
    // The named file of that folder; empty when the engine's folder is unknown.
    static QString filePath(const QString &name);
};
