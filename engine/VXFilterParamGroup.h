#pragma once

#include "engine/VXFilterParamDetails.h"

#include <QMap>
#include <QString>

// One user-interface group of declared parameters, keyed by parameter key
// (parameter number followed by the parameter name).
struct VXFilterParamGroup {
    QString name;
    QString tooltip;
    bool savePreset = true;
    bool needsUndo = true;
    QMap<QString, VXFilterParamDetails> params;
};
