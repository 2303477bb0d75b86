#pragma once

#include "presetdb/VXPresetLookRenderer.h"

#include <QFileInfo>
#include <QString>

#include <memory>

class VXFiltersAndEffectsModule;

// Renders looks with an effect module of its own: the product's main effect,
// set from the settings record by the product profile, run by the plug-in and
// the engine over the picture. GUI thread only, as the profile is.
class VXModuleLookRenderer : public VXPresetLookRenderer {
public:
    VXModuleLookRenderer(const QString &filtersDir, const QString &pluginDir, const QString &masksDir,
                         const QString &grainDir);
    ~VXModuleLookRenderer() override;

    QImage render(const QImage &picture, const QByteArray &values, QString *error) override;

private:
    bool setUp(QString *error);

    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
    QFileInfo m_script;
    bool m_setUp = false;
};
