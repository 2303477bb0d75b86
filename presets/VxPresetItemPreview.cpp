#include "presets/VxPresetItemPreview.h"

#include "presets/PresetItem.h"
#include "presets/PresetReader.h"

#include <memory>

VxPresetItemPreview::VxPresetItemPreview(const PresetItem *item)
    : m_item(item)
{
}

QString VxPresetItemPreview::collectionName() const
{
    return m_item ? m_item->m_collection : QString();
}

QMap<QString, QMap<QString, QString>> VxPresetItemPreview::values() const
{
    if (!m_item)
        return {};
    if (!m_item->m_groupMap.isEmpty() || m_item->m_filePath.isEmpty())
        return m_item->m_groupMap;
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    if (reader.readFile(m_item->m_filePath) == 0)
        return {};
    const std::unique_ptr<PresetItem> read(reader.currentPreset());
    return read->m_groupMap;
}
