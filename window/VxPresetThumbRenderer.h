#pragma once

#include "handover/piParam.h"
#include "presets/VxPresetOwner.h"

#include <QSize>

#include <map>
#include <memory>
#include <optional>

class VxThumbPool;
class VxThumbSource;
class VxThumbWindow;

// Renders presets for the main window: a preset's values run through the
// effect on a reduced copy of the current image. Thumbnail queues run them
// side by side on threads of their own, each with its own effect module, so
// the window's module and its next run are never touched; the window's own
// procPresetThumbView renders one at a time on the window's thread.
class VxPresetThumbRenderer : public VxPresetOwner {
public:
    VxPresetThumbRenderer(VxPresetOwner *owner, VxThumbWindow *window);
    ~VxPresetThumbRenderer() override;

    int previewSize() const override;
    QImage procPresetThumbView(PresetItem *item) override;
    std::unique_ptr<VxThumbQueue> newThumbQueue() override;
    void prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination) override;
    bool showsWindow() const override;

    // The window tells when its photograph or effect changes: every
    // thumbnail under way becomes stale.
    void sourceChanged();

    // For the queues. The values a preset renders with: the defaults and the
    // preset's file, or a snapshot's record; none when its file is gone.
    std::optional<piParam> recordFor(PresetItem *item) const;
    // What thumbnails shown side pixels along their longer edge render from
    // now; null without a photograph or effect.
    std::shared_ptr<const VxThumbSource> source(int side);
    // How much the photograph is reduced for a thumbnail of that side.
    int decimationFor(const QSize &photo, int side) const;
    int sourceGeneration() const { return m_sourceGeneration; }
    VxThumbPool &pool();

private:
    VxPresetOwner *m_owner;
    VxThumbWindow *m_window;
    struct Reduced {
        std::shared_ptr<const VxThumbSource> source;
        // The window has run since the source's masks were sampled.
        bool masksStale = false;
    };
    // One reduced copy per decimation: a size's first request makes it, the
    // rest of that size share it.
    std::map<int, Reduced> m_sources;
    int m_sourceGeneration = 0;
    // Last: its threads end before the rest goes.
    std::unique_ptr<VxThumbPool> m_pool;
};
