#pragma once

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class VXEffectInterface;
class VXFiltersAndEffectsModule;

// Loads the effect plug-ins found in the module's plug-in folder and maps each
// effect id they serve to the plug-in. Plug-ins stay loaded until the process ends.
// A plug-in keeps the values and engine state of its steps, so each loader
// makes its own instance where the plug-in allows it: modules on different
// threads then never share one.
class VXEffectLoader : public QObject {
    Q_OBJECT
public:
    explicit VXEffectLoader(VXFiltersAndEffectsModule *module);

    void loadPlugins();
    // Ids are looked up in lower case.
    VXEffectInterface *getPluginForEffect(const QString &effectId) const;

private:
    QMap<QString, VXEffectInterface *> m_effects;
    std::vector<std::unique_ptr<QObject>> m_ownInstances;
    VXFiltersAndEffectsModule *m_module;
};
