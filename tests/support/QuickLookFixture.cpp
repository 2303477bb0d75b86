#include "QuickLookFixture.h"

#include "PresetDbFixture.h"
#include "WindowFixture.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"

#include <QDir>
#include <QFile>

namespace {

QStringList presetFiles(const QString &collection)
{
    const QDir dir(installedPresetsFolder() + collection);
    QStringList paths;
    // Sorting by name fixes the order of the presets, whatever order the file system lists them
    // in.
    for (const QString &file : dir.entryList({QStringLiteral("*.vxp")}, QDir::Files, QDir::Name))
        paths << dir.filePath(file);
    return paths;
}

} // namespace

QString installedPresetsFolder()
{
    return buildDir() + QStringLiteral("/Resources/Presets/");
}

// Defined where PresetItem.h is included, since deleting the owned items needs the complete type.
InstalledCollectionPanel::InstalledCollectionPanel() = default;
InstalledCollectionPanel::~InstalledCollectionPanel() = default;

void InstalledCollectionPanel::readCollection(const QString &collection, VxPresetOwner *owner)
{
    // The test is for presets, not for a name: if the first collection yields none, the next one
    // read becomes the current one.
    if (m_presets.empty())
        m_collection = collection;
    PresetReader reader(QStringLiteral("OrvaneFacetra"), owner);
    for (const QString &path : presetFiles(collection)) {
        if (reader.readFile(path) != 1)
            continue;
        // The item the reader hands out is owned from here on and freed by the unique_ptr.
        std::unique_ptr<PresetItem> item(reader.currentPreset());
        item->m_collection = collection;
        item->m_mainWindow = owner;
        m_presets.push_back(std::move(item));
    }
}

void InstalledCollectionPanel::clear()
{
    m_presets.clear();
    m_collection.clear();
    calls.clear();
}

QVector<PresetItem *> InstalledCollectionPanel::presetItems()
{
    QVector<PresetItem *> items;
    for (const auto &item : m_presets)
        items << item.get();
    return items;
}

void InstalledCollectionPanel::applyPreset(int presetId, const QString &workflow, const QString &collection)
{
    calls << QStringLiteral("apply %1 %2 %3").arg(presetId).arg(workflow, collection);
}

void InstalledCollectionPanel::reloadCurrentCollection()
{
    calls << QStringLiteral("reload");
}

int recordInstalledCollection(const QString &folder, const QString &collection, VXPresetColorData *colours)
{
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    QVector<VXDBModuleEffect> rows;
    for (const QString &path : presetFiles(collection)) {
        QFile text(path);
        if (reader.readFile(path) != 1 || !text.open(QIODevice::ReadOnly))
            continue;
        const std::unique_ptr<PresetItem> item(reader.currentPreset());
        VXDBModuleEffect row = presetRow(item->getPUID(), item->m_name, collection);
        row.keywords = item->m_goodFor;
        row.xml = QString::fromUtf8(text.readAll());
        row.fileName = path; // as the program records its files: thumbnails read the values there
        // The settings are stored as the raw bytes of the struct, copied because the item is freed
        // at the end of this pass.
        row.params = QByteArray(reinterpret_cast<const char *>(&item->m_params), sizeof(piParam));
        rows << row;
    }
    // `folder` comes without the trailing slash that recordRows needs.
    return recordRows(folder + QLatin1Char('/'), rows, colours);
}
