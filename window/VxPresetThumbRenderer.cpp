#include "window/VxPresetThumbRenderer.h"

#include "image/MyImageData.h"
#include "image/VxPreviewPreset.h"
#include "image/Workspace.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetsCache.h"
#include "window/VxMainWindow.h"
#include "window/VxPresetXmlReader.h"

#include <algorithm>

namespace {

// A preset as the image document reads it: the values read from its file,
// or, for a preset known only from the database, those of its stored text.
class ItemPreview : public VxPreviewPreset {
public:
    explicit ItemPreview(const PresetItem &item) : m_item(item) {}

    QString collectionName() const override { return m_item.m_collection; }
    QMap<QString, QMap<QString, QString>> values() const override
    {
        if (!m_item.m_groupMap.isEmpty() || m_item.m_xml.isEmpty())
            return m_item.m_groupMap;
        VxPresetXmlReader reader;
        reader.readPreset(m_item.m_xml);
        return reader.presetMap();
    }

private:
    const PresetItem &m_item;
};

} // namespace

int VxPresetThumbRenderer::previewSize() const
{
    return m_window->previewSize();
}

QImage VxPresetThumbRenderer::procPresetThumbView(PresetItem *item)
{
    MyImageData *document = m_window->imageData();
    if (!item || !document)
        return QImage();
    // A snapshot has no values of its own to read, only the record the
    // window keeps for it.
    if (VXPresetsCache::instance()->snapshotExists(item->m_presetID))
        return m_window->procPresetThumbView(item);
    ItemPreview preview(*item);
    const QImage picture = document->procPresetThumbView(&preview);
    m_window->updateFEWithParams();
    return picture;
}

void VxPresetThumbRenderer::prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    std::copy(source, source + 4, pixel.bits());
    Workspace::m_colorManagementSystem.convert(pixel);
    std::copy(pixel.constBits(), pixel.constBits() + 4, destination);
}

bool VxPresetThumbRenderer::showsWindow() const
{
    return !m_window->isNoWindow();
}
