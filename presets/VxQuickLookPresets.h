#pragma once

#include <QString>
#include <QVector>

class PresetItem;

// What the quick look and the window's side of it need of the presets panel:
// the presets on show, applying one, the panel's reload after the quick look,
// and the presets applied or marked during this run.
class VxQuickLookPresets {
public:
    virtual ~VxQuickLookPresets() = default;

    // The presets of the tiles on show, in tile order; the panel keeps them.
    virtual QVector<PresetItem *> presetItems() = 0;
    virtual QString currentCollection() const = 0;
    // Shows the collection when it is not on show and applies its preset.
    virtual void applyPreset(int presetId, const QString &workflow, const QString &collection) = 0;
    virtual void reloadCurrentCollection() = 0;
    virtual QVector<int> appliedPresetIds() const = 0;
    virtual QVector<int> markedPresetIds() const = 0;
};
