#pragma once

#include "presets/VxQuickLookPresets.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class VXPresetColorData;
class VxPresetOwner;

// The presets panel as the quick look and the window see it: the presets of
// installed collections, and a log of what the window asks of it.
class InstalledCollectionPanel : public VxQuickLookPresets {
public:
    InstalledCollectionPanel();
    ~InstalledCollectionPanel() override;

    // Adds the presets of an installed collection (the build's Resources),
    // rendered by `owner`; the first collection read is the current one.
    void readCollection(const QString &collection, VxPresetOwner *owner);
    void clear();

    QVector<PresetItem *> presetItems() override;
    QString currentCollection() const override { return m_collection; }
    void applyPreset(int presetId, const QString &workflow, const QString &collection) override;
    void reloadCurrentCollection() override;
    QVector<int> appliedPresetIds() const override { return {}; }
    QVector<int> markedPresetIds() const override { return {}; }

    const std::vector<std::unique_ptr<PresetItem>> &presets() const { return m_presets; }
    QStringList calls;

private:
    QString m_collection;
    std::vector<std::unique_ptr<PresetItem>> m_presets;
};

// Records the presets of an installed collection, with their file texts and
// settings, in the presets database of `folder`; with `colours`, their colour
// data too. The number of rows written.
int recordInstalledCollection(const QString &folder, const QString &collection,
                              VXPresetColorData *colours = nullptr);

// The build's folder of installed presets, with a trailing "/".
QString installedPresetsFolder();
