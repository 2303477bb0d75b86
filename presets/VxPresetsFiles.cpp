// Saving, editing and deleting presets: the files under the presets root
// and the database rows that follow them.
#include "presets/VxPresets.h"

#include "engine/VXFilterParamGroup.h"
#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "presets/PresetWriter.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresetNameCheck.h"
#include "presets/VxPresetPaths.h"
#include "presets/VxPresetsHost.h"
#include "presets/VxSavePresetDialog.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

const QString kWorkflow = QStringLiteral("OrvaneFacetra");
const QString kBuiltInAuthor = QStringLiteral("Orvane Works");

bool isBuiltIn(const PresetItem &preset)
{
    return !preset.m_userPreset || preset.m_author == kBuiltInAuthor;
}

// Sets a flag for the length of a flow, whichever way the flow ends.
class FlagScope {
public:
    explicit FlagScope(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

// A preset that a save would replace: the file at the target path, or a
// preset of the same name elsewhere in the target collection.
struct Replaced {
    int id = PresetItem::NoId;
    QString path;
    bool builtIn = false;
};

} // namespace

PresetItem *VxPresets::currentPresetItem() const
{
    if (m_currentTileIndex < 0 || m_currentTileIndex >= m_tiles.size())
        return nullptr;
    return m_tiles.at(m_currentTileIndex)->presetItem();
}

PresetItem *VxPresets::readPresetFile(const QString &path, QString *problem)
{
    PresetReader reader(kWorkflow, m_host);
    if (reader.readFile(path) > 0)
        return reader.currentPreset();
    if (problem)
        *problem = reader.problem();
    return nullptr;
}

bool VxPresets::recordPresetFile(const QString &path, const QString &collection)
{
    const std::unique_ptr<PresetItem> preset(readPresetFile(path));
    if (!preset)
        return false;
    preset->m_collection = collection;
    preset->m_filePath = path;
    preset->m_mainWindow = m_host;
    return recordPresetInDB(preset.get());
}

void VxPresets::refreshShownView()
{
    // The views are listed in the order of the view menu.
    const int view = VxPresetNameCheck::reservedViewNames().indexOf(m_shownViewName);
    if (view > 0) {
        handleViewFilter(view);
        return;
    }
    doClear();
    reloadCurrentCollection();
}

bool VxPresets::writeCurrentSettings(PresetItem *item, const QString &path)
{
    // The groups are copies made for this write alone.
    QMap<QString, VXFilterParamGroup *> groups = m_host->feParams();
    item->setParamsMap(groups);
    m_host->saveCurrentSettings();
    item->setParams(&m_host->currentParams());
    item->m_filterName = m_host->currentEffectName();
    item->m_filePath = path;
    PresetWriter writer;
    const bool written = writer.writeXmlFile(path, item);
    item->setParamsMap({});
    qDeleteAll(groups);
    return written;
}

void VxPresets::doSavePreset()
{
    if (!m_host)
        return;
    clearHistogram();
    const FlagScope busy(m_presetsDisabled);
    for (;;) {
        VxSavePresetDialog dialog(this);
        m_host->setSpaceEnabled(false);
        const int answer = dialog.exec();
        m_host->setSpaceEnabled(true);
        if (answer != QDialog::Accepted || saveFromDialog(dialog))
            return;
    }
}

bool VxPresets::saveFromDialog(const VxSavePresetDialog &dialog)
{
    const QString collection = dialog.m_collection;
    if (dialog.m_newCollection && !collection.isEmpty() && !m_collectionNames.contains(collection)
        && !addCollection(collection)) {
        message(tr("<p>The collection \"%1\" could not be made.").arg(collection));
        return true;
    }
    const QString name = dialog.m_presetName.simplified();
    if (name.isEmpty()) {
        message(tr("<p>The preset name is empty. Please enter a preset name."));
        return false;
    }
    if (collection.isEmpty()) {
        message(tr("<p>Collection has not been selected. Please setect a collection."));
        return false;
    }
    const QString path = VxPresetPaths::filePath(m_presetsRoot, collection, name);
    if (path.isEmpty()) {
        message(tr("<p>The preset cannot be saved under this name. Please use another name."));
        return false;
    }

    // A collection the database has not met yet is read first: one row
    // would otherwise pass for the whole collection.
    if (!collectionRecordedInDB(collection, m_workflow))
        recordCollectionFiles(collection, m_workflow);
    // What the new preset would replace: the file at its path, and any
    // preset of the same name in its collection.
    QVector<Replaced> replaced;
    if (QFileInfo::exists(path)) {
        const std::unique_ptr<PresetItem> existing(readPresetFile(path));
        // A file that reads as no preset is still the user's to keep or give up.
        replaced.append({existing ? existing->m_presetID : int(PresetItem::NoId), path,
                         existing && isBuiltIn(*existing)});
    }
    const QVector<VXDBModuleEffect *> rows = database()->getCachedEffects(GetByCollection, collection);
    for (VXDBModuleEffect *row : rows) {
        if (row->name == name && row->fileName != path)
            replaced.append({row->effectID, row->fileName, row->creatorName == kBuiltInAuthor});
    }
    qDeleteAll(rows);
    for (const Replaced &old : qAsConst(replaced)) {
        if (old.builtIn) {
            message(tr("<p>The preset name you entered is a predefined preset. Please use another name."));
            return false;
        }
    }
    if (!replaced.isEmpty()
        && message(tr("<p>The preset name already exists. Do you want to overwrite it?"),
                   QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return true;

    m_host->doProgressProc(0, 4);
    PresetItem item;
    item.m_mainWindow = m_host;
    item.m_name = name;
    item.m_listName = name;
    item.m_creationDate = QDate::currentDate().toString(Qt::ISODate);
    item.m_userPreset = true;
    item.m_myRating = 1;
    item.m_sharedRating = 1;
    item.m_category = collection;
    item.setDataFromDlg(&dialog);
    item.m_collection = collection;
    m_host->doProgressProc(1, 4);
    const bool written = writeCurrentSettings(&item, path);
    m_host->doProgressProc(2, 4);
    if (!written) {
        m_host->doProgressProc(4, 4);
        message(tr("<h3>Save Preset Failed</h3><p>Failed to save the preset."));
        return true;
    }
    // The new file stands: only now do the presets it replaces go.
    for (const Replaced &old : qAsConst(replaced)) {
        if (old.id != PresetItem::NoId && old.id != item.m_presetID) {
            database()->removeRecordFromLocalDB(old.id);
            VXPresetsCache::instance()->removePreset(old.id);
            VXPreviewCache::instance()->remove(old.id);
        }
        if (old.path != path && VxPresetPaths::isInsideCollection(m_presetsRoot, old.path))
            QFile::remove(old.path);
    }
    m_host->doProgressProc(3, 4);
    // The row is made from the file as written, so that it carries the
    // values the file holds.
    database()->removeRecordFromLocalDB(item.m_presetID);
    VXPreviewCache::instance()->remove(item.m_presetID);
    recordPresetFile(path, collection);
    m_host->doProgressProc(4, 4);
    if (collection == m_currentCollection || !replaced.isEmpty())
        refreshShownView();
    return true;
}

void VxPresets::doEditPreset()
{
    PresetItem *selected = currentPresetItem();
    if (!m_host || !selected)
        return;
    const FlagScope busy(m_presetsDisabled);
    // A snapshot has no file to edit.
    if (VXPresetsCache::instance()->snapshotExists(selected->m_presetID))
        return;
    const QString path = selected->m_filePath;
    const std::unique_ptr<PresetItem> fromFile(
        VxPresetPaths::isInsideCollection(m_presetsRoot, path) ? readPresetFile(path) : nullptr);
    if (!fromFile) {
        message(tr("<h3>Edit Preset Failed</h3><p>The preset file cannot be read."));
        return;
    }
    if (isBuiltIn(*fromFile)) {
        message(tr("<h3>Edit Preset Failed</h3><p>You cannot change a predefined preset."));
        return;
    }
    const QString collection = selected->m_collection.isEmpty() ? m_currentCollection : selected->m_collection;
    VxSavePresetDialog dialog(this);
    dialog.setItemsToEdit(fromFile->m_name, fromFile->m_author, fromFile->m_description, fromFile->m_goodFor,
                          collection);
    m_host->setSpaceEnabled(false);
    const int answer = dialog.exec();
    m_host->setSpaceEnabled(true);
    if (answer != QDialog::Accepted)
        return;
    const QString name = dialog.m_presetName.simplified();
    if (name.isEmpty()) {
        // A preset stored without a name is saved anew under one.
        message(tr("<p>The preset name is empty. Please enter a preset name."));
        doSavePreset();
        return;
    }
    // The file is rewritten where it lies, under its own id, so that its
    // row, its favourite mark and its place in the applied list follow.
    PresetItem edited(*fromFile);
    edited.m_mainWindow = m_host;
    edited.m_name = name;
    edited.m_listName = name;
    edited.m_creationDate = QDate::currentDate().toString(Qt::ISODate);
    edited.m_userPreset = true;
    edited.m_category = collection;
    edited.setDataFromDlg(&dialog);
    edited.m_collection = collection;
    if (!writeCurrentSettings(&edited, path)) {
        message(tr("<h3>Save Edit Failed</h3><p>Failed to save the preset."));
        return;
    }
    database()->removeRecordFromLocalDB(fromFile->m_presetID);
    VXPreviewCache::instance()->remove(fromFile->m_presetID);
    recordPresetFile(path, collection);
    refreshShownView();
}

void VxPresets::doDeletePreset()
{
    qDebug() << "Presets::doDeletePreset called, " << m_currentTileIndex;
    PresetItem *item = currentPresetItem();
    if (!item)
        return;
    const int id = item->m_presetID;
    VXPresetsCache *cache = VXPresetsCache::instance();
    // The snapshot store, not a name or a view, tells a snapshot: deleting
    // one only forgets it.
    if (cache->snapshotExists(id)) {
        cache->removeSnapshot(id);
        database()->removeRecordFromLocalDB(id);
        refreshShownView();
        return;
    }
    const QString path = item->m_filePath;
    if (!VxPresetPaths::isInsideCollection(m_presetsRoot, path)) {
        message(tr("<h3>Delete Preset Failed</h3><p>Failed to delete the file."));
        return;
    }
    const std::unique_ptr<PresetItem> fromFile(readPresetFile(path));
    if (!fromFile && QFileInfo::exists(path)) {
        message(tr("<h3>Delete Preset Failed</h3><p>The preset file cannot be read."));
        return;
    }
    if (fromFile && isBuiltIn(*fromFile)) {
        message(tr("<h3>Delete Preset Failed</h3><p>You cannot delete a predefined preset."));
        return;
    }
    // A file gone already leaves only its row to drop.
    if (fromFile) {
        if (message(tr("<p>Do you want to delete the preset \"%1\"?").arg(item->m_name.toHtmlEscaped()),
                    QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
            return;
        if (!QFile::remove(path)) {
            message(tr("<h3>Delete Preset Failed</h3><p>Failed to delete the file."));
            return;
        }
    }
    database()->removeRecordFromLocalDB(id);
    refreshShownView();
}
