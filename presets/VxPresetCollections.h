#pragma once

#include <QString>
#include <QStringList>

// The collections a preset can be saved in, as the presets panel lists them.
// The panel implements it; the save-preset dialog only reads it.
class VxPresetCollections {
public:
    virtual ~VxPresetCollections() = default;

    // Folder names under the presets root, in the panel's order, followed
    // by the collections made since the presets were loaded.
    virtual QStringList collectionNames() const = 0;
    // The collection whose presets are on show; empty before one is chosen.
    virtual QString currentCollection() const = 0;
};
