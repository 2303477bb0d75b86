#pragma once

#include "presetdb/VXDBModuleEffect.h"

#include <QByteArray>
#include <QString>

class PresetItem;
class VxPresetOwner;

// A preset as a row of the presets database, and a row back as the preset a
// tile shows. Rows carry no pictures and no values: a preset's values are
// read from its file when it is used.
class VxPresetRecord {
public:
    // The preset's id is made (or kept) by PresetItem::getPUID().
    static VXDBModuleEffect fromPreset(PresetItem *item, const QString &workflow);
    // Fills the members a row holds; the others keep their values.
    static void fillPreset(PresetItem *item, const VXDBModuleEffect &row, VxPresetOwner *owner, int tileIndex);
    // The preset's values as the 976-byte settings record, over the defaults;
    // the database learns the preset's colours from it.
    static QByteArray values(const PresetItem *item);
};
