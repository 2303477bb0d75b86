#pragma once

#include <QMap>
#include <QString>

struct VXFilterParamGroup;

// One user-interface category. Its groups are the same objects as in the
// group map, keyed by group key; the category does not own them.
struct VXFilterParamCategory {
    QString name;
    QString tooltip;
    QMap<QString, VXFilterParamGroup *> groups;
};
