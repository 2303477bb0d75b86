#pragma once

#include "image/VxPreviewPreset.h"

class PresetItem;

// A preset as the image document renders it for a preview. The values are
// the ones the preset was read with, or else read from its file when this is
// made, so a preset shown from the database renders what its file holds;
// none when that file is gone or unreadable.
class VxPresetItemPreview : public VxPreviewPreset {
public:
    explicit VxPresetItemPreview(const PresetItem *item);

    QString collectionName() const override;
    QMap<QString, QMap<QString, QString>> values() const override;

private:
    const PresetItem *m_item;
    QMap<QString, QMap<QString, QString>> m_values;
};
