#pragma once

#include "ModalBoxCloser.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "panel/VXFilterUI.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// A module over empty folders with the program's panel, with helpers to set up a script given as text.
class ModuleFixture {
public:
    // Plug-ins come from pluginDir, none when it is empty.
    explicit ModuleFixture(const QString &pluginDir = QString());
    // Writes the script (scrambled as installed) and sets it up; answers the set-up's status.
    int setup(const QString &script);
    QString writeScript(const QString &name, const QString &script);

    VXFiltersAndEffectsModule &module() { return *m_module; }
    VXEffect &effect() { return *m_module->effect(); }
    VXFilterUI &panel() { return *m_panel; }
    ModalBoxCloser boxes;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
    VXFilterUI *m_panel = nullptr;
};
