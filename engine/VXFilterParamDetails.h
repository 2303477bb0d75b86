#pragma once

#include "engine/VXParamKind.h"

#include <QString>
#include <QStringList>

// One declared parameter of an effect script. A value type that groups hold by
// value; callers change it in place through the group's map.
// Colours keep their three components in min/max/value, centre points x/y in
// min/max.
struct VXFilterParamDetails {
    QString name;
    VXParamKind kind;
    QString special;
    QStringList choices;
    QString choice;
    QString defaultChoice;
    QString tooltip;
    QString format;
    float min = 0.0f;
    float max = 0.0f;
    float value = 0.0f;
    float defaultValue = 0.0f;
};
