// The presets panel's side of the presets database: the synchronisation at
// start, loading a collection into tiles, and recording presets.
#include "presets/VxPresets.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresetNameCheck.h"
#include "presets/VxPresetRecord.h"
#include "presets/VxPresetsHost.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScrollArea>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Fills the panel from the presets database, and the database from the preset files. The first
// load of a collection reads its .vxp files and records them in one batch; later loads take the
// rows already there. Either way the rows go through rePopulatePresetsUi, which turns them into
// cached PresetItem objects and puts each on a tile. An item's m_tileIndex is used as its position
// in m_tiles, so items are filled before their tiles are added. The database module is made on
// first use by database(), and code that must not create one tests m_database instead.
const QString kSyncKey = QStringLiteral("DB_SYNC_REQUIRED");
const QString kDbNameKey = QStringLiteral("VX_LOCALDB_NAME");
const QString kDbAppName = QStringLiteral("OrvaneFacetra");
const QString kCollectionView = QStringLiteral("Collection");

} // namespace

QString VxPresets::plainStarIcon()
{
    return QStringLiteral(":/images/icons/221Icons/BWIcons221_0000s_0003_star_48.png");
}

QString VxPresets::favoriteStarIcon()
{
    return QStringLiteral(":/images/icons/140Icons/BWIcons140_0000s_0003_star_48.png");
}

QString VxPresets::snapshotIcon()
{
    return QStringLiteral(":/images/Camera.png");
}

QIcon VxPresets::icon(const QString &path)
{
    // Read once: a thousand tiles share three pictures.
    auto known = m_icons.constFind(path);
    if (known == m_icons.constEnd())
        known = m_icons.insert(path, QIcon(path));
    return *known;
}

VXDBModule *VxPresets::database()
{
    if (!m_database) {
        m_database = new VXDBModule(kDbAppName, m_presetsRoot + QLatin1Char('/'));
        m_database->setColorData(m_colorData);
    }
    // Asked on every call, not just after creation, so a file moved aside later is reported at the
    // next use.
    tellMovedAside();
    return m_database;
}

// Reports each path once: asking again with the same path is silent, while a second move to
// another path is told anew. The path counts as told even when there is no window to show the box.
void VxPresets::tellMovedAside()
{
    const QString aside = m_database->movedAsidePath();
    if (aside.isEmpty() || aside == m_toldMovedAside)
        return;
    // Noted first: the box's event loop may reach the database again.
    m_toldMovedAside = aside;
    if (!m_host || !m_host->showsWindow())
        return; // the module's warning went to the log
    QMessageBox box(QMessageBox::Warning, tr("Presets Database"),
                    tr("The presets database could not be read and was moved aside as\n%1\n"
                       "A new one is made from your preset files.")
                        .arg(QDir::toNativeSeparators(aside)),
                    QMessageBox::Ok);
    box.exec();
}

// Loads every listed collection when a synchronisation is due. The result is the stored flag as it
// was on entry, not whether anything ran: with force set and the flag false, the collections are
// loaded and false is returned.
bool VxPresets::dbSync(bool force)
{
    QSettings settings;
    const bool required = settings.value(kSyncKey, true).toBool();
    const QString dbPath = settings.value(kDbNameKey).toString();
    // A flag never stored reads as true, so a first run is due. An empty name or a missing file
    // makes it due even when the flag says otherwise.
    const bool due = force || required || dbPath.isEmpty() || !QFileInfo::exists(dbPath);
    const int n = m_collectionNames.size();
    if (due && n > 0) {
        QProgressDialog dialog;
        dialog.setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog.setWindowTitle(tr("One time setup for presets"));
        dialog.setFixedWidth(480);
        dialog.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        dialog.setModal(true);
        dialog.show();
        dialog.raise();
        dialog.setRange(0, n - 1);
        for (int i = 0; i < n; ++i) {
            // Cancelling takes effect between collections; the one being loaded is finished first.
            if (dialog.wasCanceled()) {
                dialog.setValue(n - 1);
                break;
            }
            // The dialog is modal, so setValue also handles pending events, which is how a cancel
            // gets noticed.
            dialog.setValue(i);
            const QString &name = m_collectionNames.at(i);
            dialog.setLabelText(QStringLiteral("[%1/%2]  ").arg(i + 1).arg(n) + tr("Processing Collection")
                                + QStringLiteral(": ") + name + QStringLiteral(" ... ") + tr("Please Wait !"));
            // This is the ordinary load, so a collection already recorded is taken from its rows
            // and its files are not read again, even under force.
            loadPresetsOfCollection(name, m_workflow);
        }
    }
    settings.setValue(kSyncKey, false);
    return required;
}

bool VxPresets::collectionRecordedInDB(const QString &collection, const QString &workflow)
{
    return database()->getAllCollectionsForWorkflow(workflow).contains(collection);
}

// Returns the number of presets read from files, which is 0 when the collection came from its
// rows. m_presetsDisabled stays set while the tiles are being replaced.
int VxPresets::loadPresetsOfCollection(const QString &collection, const QString &workflow)
{
    const bool recorded = collectionRecordedInDB(collection, workflow);
    m_presetsDisabled = true;
    int read = 0;
    if (recorded) {
        const QVector<VXDBModuleEffect *> rows = database()->getCachedEffects(GetByCollection, collection);
        m_presetCount = rows.size();
        rePopulatePresetsUi(rows, kCollectionView);
    } else {
        read = recordCollectionFiles(collection, workflow);
        m_presetCount += read;
        rePopulatePresetsUi(database()->getCachedEffects(GetByCollection, collection), kCollectionView);
    }
    // Needs the finished m_tiles, because updatePresetIcon looks the tile up by index. It replaces
    // the plain star that every tile was given when built.
    for (VXPresetItemWidget *tile : qAsConst(m_tiles))
        updatePresetIcon(tile->presetItem());
    m_presetsDisabled = false;
    m_deletePresetButton->setEnabled(false);
    m_editPresetButton->setEnabled(false);
    return read;
}

// Returns the sum of the reader's counts. Files that yield 0 are skipped, and a database error is
// reported without changing the result.
int VxPresets::recordCollectionFiles(const QString &collection, const QString &workflow)
{
    const QDir folder(m_presetsRoot + QDir::separator() + collection);
    m_fileList = folder.entryList(QStringList{QStringLiteral("*.vxp")}, QDir::Files, QDir::Unsorted);
    qDebug() << "VxPresets::loadPresetsOfCollection, m_fileList.isEmpty()=" << m_fileList.isEmpty();
    const int n = m_fileList.size();
    // The progress shown runs a fifth ahead of the work. With 10 files s is 2, so file 1 shows 3
    // of 10 and files 8 to 10 show 10 of 10. Below 5 files s is 0 and the display is full from the
    // start.
    const int s = int(n * 0.2);
    PresetReader reader(workflow, m_host);
    // Every file is read first, then all are written in one transaction.
    std::vector<std::unique_ptr<PresetItem>> presets;
    std::vector<VXDBModuleEffect> rows;
    std::vector<QByteArray> values;
    QVector<VXDBPresetEntry> entries;
    int read = 0;
    for (int k = 1; k <= n; ++k) {
        if (m_host) {
            if (s >= 1 && k <= n - s)
                m_host->doProgressProc(k + s, n);
            else
                m_host->doProgressProc(n, n);
        }
        const QString path = folder.filePath(m_fileList.at(k - 1));
        const int count = reader.readFile(path);
        if (count == 0)
            continue;
        // The vector takes ownership of the preset just read. Its collection and path are set
        // before fromPreset builds the row from it.
        presets.emplace_back(reader.currentPreset());
        PresetItem *preset = presets.back().get();
        preset->m_collection = collection;
        preset->m_filePath = path;
        rows.push_back(VxPresetRecord::fromPreset(preset, workflow));
        values.push_back(VxPresetRecord::values(preset));
        read += count;
    }
    entries.reserve(int(rows.size()));
    // The entries point into rows, so they are made only once rows has stopped growing; an earlier
    // push_back could move the elements and leave the pointers dangling.
    for (size_t i = 0; i < rows.size(); ++i)
        entries.append(VXDBPresetEntry{&rows[i], values[i]});
    if (!entries.isEmpty()) {
        QString error;
        database()->recordPresetsInLocalDB(entries, error);
        if (!error.isEmpty())
            reportDatabaseError(error, 0, collection);
    }
    return read;
}

void VxPresets::rePopulatePresetsUi(const QVector<VXDBModuleEffect *> &rows, const QString &viewName)
{
    // The rows are this call's to delete, whatever happens.
    std::vector<std::unique_ptr<VXDBModuleEffect>> owned(rows.begin(), rows.end());
    // An empty view shows no tiles rather than those of the list before.
    m_shownViewName = viewName;
    doClear();
    if (m_currentCollection != viewName) {
        setCurrentCollection(viewName);
        selectCollectionRow(viewName);
    }
    const int viewIndex = VxPresetNameCheck::reservedViewNames().indexOf(viewName);
    if (viewIndex >= 0)
        m_viewFilter->setProperty("currentIndex", viewIndex);
    VXPresetsCache *cache = VXPresetsCache::instance();
    // Built hidden, the tiles are laid out once, when the frame shows again.
    m_tilesFrame->hide();
    for (int i = 0; i < rows.size(); ++i) {
        const VXDBModuleEffect &row = *rows.at(i);
        // An item known under this effectID is reused and refilled from the row, so one id keeps
        // one PresetItem across views.
        PresetItem *item = cache->getPresetItem(row.effectID);
        if (!item) {
            item = new PresetItem;
            cache->insertPreset(row.effectID, item);
        }
        VxPresetRecord::fillPreset(item, row, m_host, i);
        addTile(item, row.name)->setIcon(icon(plainStarIcon()));
    }
    m_tilesFrame->show();
    m_tilesScrollArea->ensureVisible(0, 0, 0, 0);
}

// Takes a spare tile if there is one, otherwise makes one. Signals are connected only on creation,
// since connecting a reused tile again would run each slot twice per click. The item must be
// filled already, as its m_tileIndex is read here.
VXPresetItemWidget *VxPresets::addTile(PresetItem *item, const QString &name)
{
    VXPresetItemWidget *tile = nullptr;
    if (!m_spareTiles.isEmpty()) {
        tile = m_spareTiles.takeLast();
        tile->reuse(name, item->m_tileIndex, item, m_showPreviews);
        tile->show();
    } else {
        tile = new VXPresetItemWidget(200, name, item->m_tileIndex, item, m_tilesFrame, false);
        connect(tile, &VXPresetItemWidget::presetClicked, this, &VxPresets::doPresetClicked);
        connect(tile, &VXPresetItemWidget::presetHoverEntered, this, &VxPresets::doPresetEntered);
        connect(tile, &VXPresetItemWidget::icon1Clicked, this, &VxPresets::doFavorite);
        m_tilesLayout->addWidget(tile);
    }
    m_tiles.append(tile);
    return tile;
}

void VxPresets::updatePresetIcon(PresetItem *item)
{
    // An item with no tile in the present list, such as index -1 or 12 among 12 tiles, is left
    // alone.
    if (!item || item->m_tileIndex < 0 || item->m_tileIndex >= m_tiles.size())
        return;
    VXPresetItemWidget *tile = m_tiles.at(item->m_tileIndex);
    if (m_host && VXPreviewCache::instance()->previewExists(item->m_presetID, m_host->previewSize()))
        tile->showPreviewAvailable();
    const int rating = item->m_myRating;
    // A rating of 1 gives the plain star, 2 or more the favourite star, and 0 or less the camera.
    tile->setIcon(icon(rating == 1 ? plainStarIcon() : rating > 1 ? favoriteStarIcon() : snapshotIcon()));
}

// Records a single preset, where recordCollectionFiles writes a batch. An empty error text means
// success; otherwise the error has been reported by the time false is returned.
bool VxPresets::recordPresetInDB(PresetItem *item)
{
    VXDBModuleEffect row = VxPresetRecord::fromPreset(item, m_workflow);
    QString error;
    database()->recordPresetInLocalDB(&row, error, VxPresetRecord::values(item));
    if (error.isEmpty())
        return true;
    reportDatabaseError(error, row.effectID, row.name);
    return false;
}

// For id 42 and name "Soft", the short code is followed directly by "42Soft". The batch caller
// passes 0 and the collection's name, having no single preset to blame.
void VxPresets::reportDatabaseError(const QString &error, int id, const QString &name)
{
    // The short code for a row already there is followed by the record's id
    // and name as they are; any other error is a sentence and stays one.
    const QString text = error.startsWith(QLatin1String(VXDBModule::AlreadyExists))
        ? error + QString::number(id) + name
        : error + QLatin1Char('\n') + tr("The preset \"%1\" is not recorded.").arg(name);
    if (!m_host || !m_host->showsWindow()) {
        qWarning("DB Error: %s", qPrintable(text));
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("DB Error"), text, QMessageBox::Ok);
    box.exec();
}

void VxPresets::recreateDB()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        nullptr, tr("Re-create Presets Database"),
        tr("This will close") + QLatin1Char(' ') + m_workflow + QStringLiteral(" ... \n") + tr("Do you want to continue?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Nothing is rebuilt here: the flag makes the next dbSync due, and the host is then asked to
    // close.
    QSettings().setValue(kSyncKey, true);
    if (m_database)
        m_database->deleteLocalDB();
    if (m_host)
        m_host->cancelClicked();
}

void VxPresets::removeSnapshotsFromDB()
{
    // With no module open there is nothing to remove, and database() would create one just for
    // this. Only the rows go; the snapshot store is merely read.
    if (!m_database)
        return;
    for (int id : VXPresetsCache::instance()->getSnapshotPUIDs())
        m_database->removeRecordFromLocalDB(id);
}
