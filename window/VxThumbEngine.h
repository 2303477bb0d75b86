#pragma once

#include "handover/piParam.h"

#include <QFileInfo>
#include <QImage>

#include <atomic>
#include <memory>

class VXFiltersAndEffectsModule;
class VxThumbSource;

// One render thread's own effect module (with its own plug-in instance), so
// that thumbnails run side by side and never touch the window's module. It
// lives and dies on the thread that made it.
class VxThumbEngine {
public:
    // While *paused holds, a render waits at its next progress report.
    explicit VxThumbEngine(const std::atomic<bool> *paused);
    ~VxThumbEngine();

    // The record's values applied to the source's reduced photograph, in
    // display colours; null when the effect cannot run.
    QImage render(const VxThumbSource &source, const piParam &record);

private:
    bool setUp(const VxThumbSource &source);

    const std::atomic<bool> *m_paused;
    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
    QFileInfo m_script;
};
