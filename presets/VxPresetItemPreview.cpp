/*
 * Takes a preset's values once, at construction, and hands out that copy afterwards. The
 * collection name is read through the kept pointer at each call, so the preset must outlive this
 * object.
 */
#include "presets/VxPresetItemPreview.h"

#include "presets/PresetItem.h"
#include "presets/PresetReader.h"

#include <memory>

namespace {

QMap<QString, QMap<QString, QString>> readValues(const PresetItem *item)
{
    if (!item)
        return {};
    // Values in memory win over the file.
    if (!item->m_groupMap.isEmpty() || item->m_filePath.isEmpty())
        return item->m_groupMap;
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    if (reader.readFile(item->m_filePath) == 0)
        return {};
    // Owned here, so it is freed on return.
    const std::unique_ptr<PresetItem> read(reader.currentPreset());
    return read->m_groupMap;
}

} // namespace

VxPresetItemPreview::VxPresetItemPreview(const PresetItem *item)
    : m_item(item)
    , m_values(readValues(item))
{
}

QString VxPresetItemPreview::collectionName() const
{
    return m_item ? m_item->m_collection : QString();
}

QMap<QString, QMap<QString, QString>> VxPresetItemPreview::values() const
{
    return m_values;
}
