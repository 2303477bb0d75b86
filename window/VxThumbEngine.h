#pragma once

#include "handover/piParam.h"

#include <QFileInfo>
#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class VXFiltersAndEffectsModule;
class VxThumbSource;

// One render thread's own effect module (with its own plug-in instance), so
// that thumbnails run side by side and never touch the window's module. It
// lives and dies on the thread that made it.
class VxThumbEngine {
public:
    // While *givingWay holds, a render stops at its next progress report.
    explicit VxThumbEngine(const std::atomic<bool> *givingWay);
    ~VxThumbEngine();

    // The record's values applied to the source's reduced photograph, in
    // display colours; null when the effect cannot run. None when the render
    // stopped before its end: to give way, or because wanted answered false
    // at a progress report.
    std::optional<QImage> render(const VxThumbSource &source, const piParam &record,
                                 const std::function<bool()> &wanted);

private:
    bool setUp(const VxThumbSource &source);
    // At each progress report of a render: asks the module to stop the run
    // when it gives way or is no longer wanted.
    void checkIn();

    const std::atomic<bool> *m_givingWay;
    std::function<bool()> m_wanted;
    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
    QFileInfo m_script;
};
