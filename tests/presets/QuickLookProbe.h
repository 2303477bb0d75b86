#pragma once

#include "presets/PresetItem.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"

#include <QStringList>

// What the quick look shows: the names of its presets in tile order, and how
// many of its tiles have their thumbnail.
inline QStringList tileNames(const VXQuickLookWidget &look)
{
    QStringList names;
    for (const PresetItem *preset : look.presets())
        names << preset->m_name;
    return names;
}

inline int filledCount(const VXQuickLookWidget &look)
{
    int count = 0;
    for (const VXQuickLookTile *tile : look.tiles())
        count += tile->hasThumbnail();
    return count;
}
