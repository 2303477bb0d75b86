#pragma once

#include "presetdb/VXDBTypes.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QVector>

// One search of the quick look, kept so that it can be run again: its kind
// and its own argument; the other fields stay empty.
struct VXDBSearchCriteria {
    VXDBCurrentGetStrategy strategy = GetByCollection;
    QString text;
    QVector<int> puids;
    QColor color;
    QMap<float, QColor> weightedColors;
};
