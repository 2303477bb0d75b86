#include "presets/VxPresets.h"

#include "presets/PresetItem.h"
#include "presets/VXPresetsCache.h"

void VxPresets::applyPreset(int presetId, const QString &, const QString &collection)
{
    // Choosing the collection's row loads its tiles, as a click on it would.
    if (!collection.isEmpty() && collection != m_currentCollection)
        selectCollectionRow(collection);
    const QVector<PresetItem *> items = getPresetItems();
    for (PresetItem *item : items) {
        if (item->m_presetID == presetId) {
            doPresetClicked(item);
            return;
        }
    }
}

QVector<int> VxPresets::appliedPresetIds() const
{
    return VXPresetsCache::instance()->getAppliedPUIDs();
}

// The quick look's marked view shows the snapshots, the presets marked in
// this run.
QVector<int> VxPresets::markedPresetIds() const
{
    return VXPresetsCache::instance()->getSnapshotPUIDs();
}
