#pragma once

#include "presets/PresetItem.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VXQuickLookWidget.h"

#include <QScrollArea>
#include <QStringList>

// What the quick look shows: the names of its presets in tile order, how
// many of its tiles have their thumbnail, and how many with a part in view
// still lack it.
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

inline int unfilledInView(const VXQuickLookWidget &look)
{
    const QWidget *view = look.scrollArea()->viewport();
    int unfilled = 0;
    for (const VXQuickLookTile *tile : look.tiles()) {
        const QRect shown(tile->mapTo(view, QPoint(0, 0)), tile->size());
        unfilled += shown.intersects(view->rect()) && !tile->hasThumbnail();
    }
    return unfilled;
}
