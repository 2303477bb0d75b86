#pragma once

#include "presets/VxThumbQueue.h"

#include <memory>

class VxPresetThumbRenderer;

// One view's thumbnails, rendered side by side on the renderer's threads.
// cancel(), a new photograph or a new effect makes every answer still to
// come stale: stale answers are never delivered, and requests not started
// are skipped.
class VxThumbBatch : public VxThumbQueue {
    Q_OBJECT
public:
    explicit VxThumbBatch(VxPresetThumbRenderer *renderer);
    ~VxThumbBatch() override;

    bool request(PresetItem *item, int ticket, int side) override;
    void cancel() override;

    // What the render threads and this batch share.
    struct Channel;

private:
    void deliver(int generation, int sourceGeneration, int ticket, const QImage &image);

    VxPresetThumbRenderer *m_renderer;
    std::shared_ptr<Channel> m_channel;
};
