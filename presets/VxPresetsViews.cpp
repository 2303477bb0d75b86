// The presets panel's special views: the snapshots of this run, the
// favourites and the presets applied in this run, and the capture of a
// snapshot and the favourite star that feed them.
#include "presets/VxPresets.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VxPresetsHost.h"

#include <QDate>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QString kSnapshots = QStringLiteral("Snapshots");

// Ids in a fixed order, so a view lists its presets the same way each time.
QVector<int> sorted(QVector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

void VxPresets::handleViewFilter(int index)
{
    switch (index) {
    case 0:
        reloadCurrentCollection();
        break;
    case 1:
        showFavorites();
        break;
    case 2:
        showSnapshots();
        break;
    case 3:
        showPreviouslyApplied();
        break;
    default:
        break;
    }
}

void VxPresets::addSnapshot()
{
    if (!m_host || m_currentTileIndex < 0 || m_currentTileIndex >= m_tiles.size()
        || !m_tiles.at(m_currentTileIndex)->presetItem())
        return;
    VXPresetsCache *cache = VXPresetsCache::instance();
    const int n = cache->getSnapshotPUIDs().size();
    // Lives as long as the program: the cache and the tiles point to it.
    auto *item = new PresetItem;
    item->m_mainWindow = m_host;
    item->m_tileIndex = n;
    item->m_name = tr("Snapshot") + QStringLiteral(" - ") + QString::number(n);
    item->m_listName = item->m_name;
    item->m_creationDate = QDate::currentDate().toString(Qt::ISODate);
    item->m_userPreset = true;
    item->m_myRating = 1;
    item->m_sharedRating = 1;
    item->m_category = QStringLiteral("MyOrvane");
    item->setParams(&m_host->currentParams());
    item->m_collection = kSnapshots;
    // No file: a snapshot lives in memory, and nothing done to it may reach
    // the file of the preset that was selected.
    recordPresetInDB(item);
    cache->insertSnapshot(item->m_presetID, m_host->currentParams());
    cache->insertPreset(item->m_presetID, item);
    showSnapshots();
    m_host->applySnapshot(item);
}

void VxPresets::doFavorite(PresetItem *item)
{
    if (!item)
        return;
    const int rating = item->m_myRating > 1 ? 1 : 5;
    item->m_myRating = rating;
    item->m_sharedRating = rating;
    updatePresetIcon(item);
    database()->updatePresetRating(item->m_presetID, rating);
}

void VxPresets::showView(const QVector<VXDBModuleEffect *> &rows, const QString &viewName)
{
    rePopulatePresetsUi(rows, viewName);
    for (VXPresetItemWidget *tile : qAsConst(m_tiles))
        updatePresetIcon(tile->presetItem());
    m_presetCount = m_tiles.size();
    // No collection is on show; choosing one again must reach doCollectionChanged.
    const QSignalBlocker blocker(m_collectionList);
    m_collectionList->selectionModel()->reset();
    m_collectionList->setCurrentItem(nullptr);
}

void VxPresets::showSnapshots()
{
    QString error;
    showView(database()->getEffectsForPUIDs(error, sorted(VXPresetsCache::instance()->getSnapshotPUIDs())),
             kSnapshots);
}

void VxPresets::showFavorites()
{
    QString error;
    showView(database()->getMyFavorites(error), QStringLiteral("Favorites"));
}

void VxPresets::showPreviouslyApplied()
{
    QString error;
    showView(database()->getEffectsForPUIDs(error, sorted(VXPresetsCache::instance()->getAppliedPUIDs())),
             QStringLiteral("Applied"));
}
