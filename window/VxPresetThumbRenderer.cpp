/*
 * Supplies thumbnail queues with what they render from: a preset's parameter record, a reduced
 * copy of the current photograph and the pool that runs the work. Plain preview requests are
 * passed on to the owner instead. Reduced copies are cached by decimation; a finished window run
 * only marks their masks stale, while sourceChanged throws the copies away and raises the
 * generation number. The pool is made at its first use and is tied to the window's module, whose
 * runs take precedence.
 */
#include "window/VxPresetThumbRenderer.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "image/Workspace.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetsCache.h"
#include "presets/VxPresetItemPreview.h"
#include "window/VxThumbBatch.h"
#include "window/VxThumbPool.h"
#include "window/VxThumbSource.h"
#include "window/VxThumbWindow.h"

#include <QPointer>

#include <algorithm>

VxPresetThumbRenderer::VxPresetThumbRenderer(VxPresetOwner *owner, VxThumbWindow *window)
    : m_owner(owner), m_window(window)
{
}

// Defined here because destroying the pool and the sources needs their complete types, which the
// header only declares.
VxPresetThumbRenderer::~VxPresetThumbRenderer() = default;

int VxPresetThumbRenderer::previewSize() const
{
    return m_owner->previewSize();
}

QImage VxPresetThumbRenderer::procPresetThumbView(PresetItem *item)
{
    return m_owner->procPresetThumbView(item);
}

std::unique_ptr<VxThumbQueue> VxPresetThumbRenderer::newThumbQueue()
{
    return std::make_unique<VxThumbBatch>(this);
}

void VxPresetThumbRenderer::prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination)
{
    // The converter works on images, so the four bytes travel through a one-pixel picture. That
    // also lets source and destination be the same buffer.
    QImage pixel(1, 1, QImage::Format_ARGB32);
    std::copy(source, source + 4, pixel.bits());
    Workspace::m_colorManagementSystem.convert(pixel);
    std::copy(pixel.constBits(), pixel.constBits() + 4, destination);
}

bool VxPresetThumbRenderer::showsWindow() const
{
    return m_owner->showsWindow();
}

void VxPresetThumbRenderer::sourceChanged()
{
    ++m_sourceGeneration;
    // Retiring comes before clearing: jobs may still share a source, and emptying the map only
    // gives up this object's reference to it.
    for (const auto &made : m_sources)
        made.second.source->retire();
    m_sources.clear();
    if (m_pool)
        m_pool->clear();
}

std::optional<piParam> VxPresetThumbRenderer::recordFor(PresetItem *item) const
{
    if (!item)
        return std::nullopt;
    const VXPresetsCache *cache = VXPresetsCache::instance();
    // A snapshot's stored record wins over the preset's file, which is then not read at all.
    if (cache->snapshotExists(item->m_presetID))
        return cache->getSnapshotParams(item->m_presetID);
    const VxPresetItemPreview preview(item);
    const auto values = preview.values();
    if (values.isEmpty())
        return std::nullopt;
    // Starting from the defaults gives a value to parameters that the preset does not mention.
    piParam record = VxWindowDelegate::Inst()->getDefaultParams();
    VxWindowDelegate::Inst()->setParamsFromPreset(values, &record);
    return record;
}

int VxPresetThumbRenderer::decimationFor(const QSize &photo, int side) const
{
    // The hover preview is the picture the window's own pass makes; a tile
    // shows its picture at its own size, so that picture covers the tile
    // rather than be enlarged to it.
    if (side == previewSize())
        return MyImageData::presetPreviewDecimation(photo, side);
    // Rounding down keeps the result at least as large as the tile: 6000 pixels for a side of 180
    // give 33, so about 181 pixels remain. A photograph smaller than the tile gives 0, raised to
    // 1, and stays unreduced.
    return qMax(1, qMax(photo.width(), photo.height()) / qMax(1, side));
}

std::shared_ptr<const VxThumbSource> VxPresetThumbRenderer::source(int side)
{
    const MyImageData *document = m_window->imageData();
    const VXFiltersAndEffectsModule *module = m_window->module();
    const VXPImage *photo = document ? document->inputImage() : nullptr;
    if (!photo || !module || module->currentFilter().filePath().isEmpty())
        return nullptr;
    const int decimation = decimationFor(QSize(photo->width, photo->height), side);
    // Sides that lead to the same decimation share one copy: with a 6000-pixel edge, tiles of 178
    // and 180 both give 33.
    const auto found = m_sources.find(decimation);
    if (found != m_sources.end()) {
        Reduced &made = found->second;
        // Fresh masks go into a new source built from the old one. The old object is left as it
        // was, since jobs under way may still be reading it.
        if (made.masksStale)
            made.source = std::make_shared<const VxThumbSource>(*made.source, document->maskRecords());
        made.masksStale = false;
        return made.source;
    }
    auto source = std::make_shared<const VxThumbSource>(
        *photo, document->maskRecords(), decimation, document->iccInfo(), module->currentFilter(),
        VxThumbSource::Folders{module->filtersDir(), module->pluginDir(), module->masksDir(), module->grainDir()});
    // A failed source is not cached, so the next request tries again.
    if (!source->isValid())
        return nullptr;
    m_sources[decimation] = Reduced{source, false};
    return source;
}

VxThumbPool &VxPresetThumbRenderer::pool()
{
    if (!m_pool) {
        // The window's own run comes first: thumbnails wait until it ends.
        const QPointer<VXFiltersAndEffectsModule> module = m_window->module();
        // The guarded pointer turns null if the module is destroyed, and the pool is then no
        // longer held back.
        m_pool = std::make_unique<VxThumbPool>([module] { return module && module->isRunning(); });
        if (module) {
            QObject::connect(module, &VXFiltersAndEffectsModule::updateProgressBar, m_pool.get(),
                             &VxThumbPool::windowRunning);
            QObject::connect(module, &VXFiltersAndEffectsModule::runFinished, m_pool.get(), &VxThumbPool::resume);
            // A run follows every painted stroke: the next request samples the masks afresh.
            QObject::connect(module, &VXFiltersAndEffectsModule::runFinished, m_pool.get(), [this] {
                for (auto &made : m_sources)
                    made.second.masksStale = true;
            });
        }
    }
    return *m_pool;
}
