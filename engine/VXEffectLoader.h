#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class VXEffectInterface;
class VXFiltersAndEffectsModule;

// Loads the effect plug-ins found in the module's plug-in folder and maps each
// effect id they serve to the plug-in. Plug-ins stay loaded until the process ends.
class VXEffectLoader : public QObject {
    Q_OBJECT
public:
    explicit VXEffectLoader(VXFiltersAndEffectsModule *module);

    void loadPlugins();
    // Ids are looked up in lower case.
    VXEffectInterface *getPluginForEffect(const QString &effectId) const;

private:
    QMap<QString, VXEffectInterface *> m_effects;
    VXFiltersAndEffectsModule *m_module;
};
