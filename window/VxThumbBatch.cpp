#include "window/VxThumbBatch.h"

#include "presets/PresetItem.h"
#include "window/VxPresetThumbRenderer.h"
#include "window/VxThumbEngine.h"
#include "window/VxThumbPool.h"
#include "window/VxThumbSource.h"

#include <QMutex>
#include <QMutexLocker>

struct VxThumbBatch::Channel {
    // Guards both fields: the window's thread writes them, render threads read them.
    mutable QMutex mutex;
    // Null once the batch has gone.
    VxThumbBatch *batch = nullptr;
    // Requests made under an older generation are stale.
    int generation = 0;

    int current() const
    {
        QMutexLocker lock(&mutex);
        return generation;
    }
    void drop()
    {
        QMutexLocker lock(&mutex);
        ++generation;
    }
};

VxThumbBatch::VxThumbBatch(VxPresetThumbRenderer *renderer)
    : m_renderer(renderer), m_channel(std::make_shared<Channel>())
{
    m_channel->batch = this;
}

VxThumbBatch::~VxThumbBatch()
{
    // An answer posted before this is dropped with the batch's events.
    QMutexLocker lock(&m_channel->mutex);
    m_channel->batch = nullptr;
    ++m_channel->generation;
}

bool VxThumbBatch::request(PresetItem *item, int ticket, int side)
{
    const std::optional<piParam> record = m_renderer->recordFor(item);
    const std::shared_ptr<const VxThumbSource> source = m_renderer->source(side);
    if (!record || !source)
        return false;
    const int generation = m_channel->current();
    const int sourceGeneration = m_renderer->sourceGeneration();
    std::shared_ptr<Channel> channel = m_channel;
    m_renderer->pool().start([=, values = *record](VxThumbEngine &engine) {
        const auto wanted = [&] { return channel->current() == generation && !source->isRetired(); };
        // A request dropped before its turn is never rendered.
        if (!wanted())
            return true;
        const std::optional<QImage> image = engine.render(*source, values, wanted);
        // One that stopped to give way runs again, unless it was dropped meanwhile.
        if (!image)
            return !wanted();
        // Made to size here, so that the window's thread only places it.
        const QImage sized = image->isNull() ? QImage() : PresetItem::thumbnailSized(*image, side);
        QMutexLocker lock(&channel->mutex);
        VxThumbBatch *batch = channel->batch;
        if (!batch || channel->generation != generation)
            return true;
        QMetaObject::invokeMethod(
            batch, [=] { batch->deliver(generation, sourceGeneration, ticket, sized); }, Qt::QueuedConnection);
        return true;
    });
    return true;
}

void VxThumbBatch::cancel()
{
    m_channel->drop();
}

void VxThumbBatch::deliver(int generation, int sourceGeneration, int ticket, const QImage &image)
{
    if (generation != m_channel->current() || sourceGeneration != m_renderer->sourceGeneration())
        return;
    emit thumbnailReady(ticket, image);
}
