#pragma once

#include <QString>

// Where a preset's file lies under the presets root. Names from dialogs and
// files become paths only through here, so that no name reaches outside the
// root or a collection's own folder.
class VxPresetPaths {
public:
    // root/collection/name with blanks as "_" and ".vxp"; empty when the
    // collection or the name could lead anywhere else.
    static QString filePath(const QString &root, const QString &collection, const QString &name);
    // Whether path names a file right inside a collection folder of root
    // (links followed), so that writing or removing it touches only presets.
    static bool isInsideCollection(const QString &root, const QString &path);
};
