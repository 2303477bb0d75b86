#pragma once

#include <QString>
#include <QStringList>

// One declared parameter of an effect script. A value type: groups hold it by
// value and callers change it by copying it out and inserting it back.
// Colours keep their three components in min/max/value, centre points x/y in
// min/max.
struct VXFilterParamDetails {
    QString name;
    QString kind;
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
