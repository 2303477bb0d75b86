#ifndef VXEFFECTDEFAULTS_H
#define VXEFFECTDEFAULTS_H

#include <QMap>
#include <QString>

// Default parameters of every effect, by effect id.
class VXEffectDefaults
{
public:
    // Writes the defaults of the effect into the map, replacing stored values and
    // leaving every other name alone. Unknown ids and ids without parameters add nothing.
    static void insert(const QString &effectId, QMap<QString, float> &values);
};

#endif
