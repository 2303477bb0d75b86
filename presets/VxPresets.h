#pragma once

#include "presets/VxPresetCollections.h"
#include "presets/VxQuickLookPresets.h"

#include <QHash>
#include <QIcon>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <memory>

class PresetItem;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class VXDBModule;
class VXPresetColorData;
class VXPresetItemWidget;
class VxPresetInfoBox;
class VxThumbQueue;
class VxSavePresetDialog;
class VxPresetsHost;
struct VXDBModuleEffect;

// The preset browser in the main window's left panel: the collections (one
// folder each under the presets root) and the presets of the chosen one as
// a column of tiles, built from the presets database, which a collection's
// preset files fill the first time it is met.
class VxPresets : public QWidget, public VxPresetCollections, public VxQuickLookPresets {
    Q_OBJECT
public:
    explicit VxPresets(QWidget *parent = nullptr);
    ~VxPresets() override;

    void setMainWindow(VxPresetsHost *host) { m_host = host; }
    // Learns the colours of the presets it records; not owned, may be null.
    void setColorData(VXPresetColorData *colorData) { m_colorData = colorData; }

    // Lists the collections under root, records them in the database when a
    // synchronisation is due and shows the last used collection.
    void loadPresets(const QString &root, const QString &workflow);
    void populateCollectionList();
    // True when a synchronisation was due ("DB_SYNC_REQUIRED" before the call).
    bool dbSync(bool force);
    // The number of preset files read: 0 when the database served it.
    int loadPresetsOfCollection(const QString &collection, const QString &workflow);
    bool collectionRecordedInDB(const QString &collection, const QString &workflow);
    // Replaces the tiles by one per row; the rows are deleted.
    void rePopulatePresetsUi(const QVector<VXDBModuleEffect *> &rows, const QString &viewName);
    // False when the database refused the row (the reason went to a box).
    bool recordPresetInDB(PresetItem *item);
    void updatePresetIcon(PresetItem *item);
    void removeSnapshotsFromDB();

    // Makes the collection's folder and lists it; false when the name is
    // refused or the folder cannot be made.
    bool addCollection(const QString &name);
    // Why the name cannot be a new collection; empty when it can.
    QString collectionNameProblem(const QString &name) const;

    // A view name is never the current collection.
    void setCurrentCollection(const QString &name);
    void reloadCurrentCollection() override;
    void doClear();

    QStringList collectionNames() const override { return m_collectionNames; }
    QString currentCollection() const override { return m_currentCollection; }
    // What the quick look shows and applies through (VxPresetsQuickLook.cpp).
    QVector<PresetItem *> presetItems() override { return getPresetItems(); }
    void applyPreset(int presetId, const QString &workflow, const QString &collection) override;
    QVector<int> appliedPresetIds() const override;
    QVector<int> markedPresetIds() const override;
    QString shownViewName() const { return m_shownViewName; }
    const QVector<VXPresetItemWidget *> &tiles() const { return m_tiles; }
    QVector<PresetItem *> getPresetItems() const;
    PresetItem *getFirstItem() const;
    int currentTileIndex() const { return m_currentTileIndex; }
    int hoveredTileIndex() const { return m_hoveredTileIndex; }
    int presetCount() const { return m_presetCount; }
    bool showsPreviews() const { return m_showPreviews; }
    bool isBusy() const { return m_presetsDisabled; }
    QListWidget *collectionList() const { return m_collectionList; }
    QComboBox *viewFilter() const { return m_viewFilter; }
    QToolButton *snapshotButton() const { return m_snapshotButton; }
    QToolButton *gridViewButton() const { return m_gridViewButton; }
    QToolButton *infoButton() const { return m_infoButton; }
    VxPresetInfoBox *infoBox() const { return m_infoBox; }
    // The preset of the selected tile; null when none is selected.
    PresetItem *currentPresetItem() const;
    // The colour data of the preset's database row; both stay as they were
    // when it has none.
    void getHistogram(int presetId, QString &xmlText, QString &colourModelText);
    // Hands the first selected tile's colour data to the window.
    void clearHistogram();
    VXDBModule *database();

    // The icons of a tile's star by the preset's own rating.
    static QString plainStarIcon();
    static QString favoriteStarIcon();
    static QString snapshotIcon();

signals:
    void preProcDone();
    void presetEntered(QString name, int, QPixmap picture);
    void presetApplied();
    void quickLookClicked(QString collectionName);

public slots:
    void doPresetEntered(PresetItem *presetItem);
    // Asks, then discards the database and ends the program, so that the
    // next start records every collection again.
    void recreateDB();
    void doPresetClicked(PresetItem *item);
    void doCollectionChanged(QListWidgetItem *currItem_p, QListWidgetItem *prevItem_p);
    // Captures the settings in effect as a snapshot, shows the snapshots and
    // applies the new one.
    void addSnapshot();
    // Toggles the preset's favourite mark (rating 5) and its star.
    void doFavorite(PresetItem *item);
    void showSnapshots();
    void showFavorites();
    void showPreviouslyApplied();
    // 0 the collection, 1 favourites, 2 snapshots, 3 applied presets.
    void handleViewFilter(int index);
    void doAddNewCollection();
    // Removes the current collection's presets and its folder, never a
    // built-in collection, never anything outside its folder.
    void doRemoveCollection();
    void doRenameCollection();
    // Saving never replaces a preset without asking, nor a built-in one at
    // all; the file is written whole before an old one goes.
    void doSavePreset();
    // Rewrites the selected preset's own file with the settings in effect.
    void doEditPreset();
    void doDeletePreset();
    void doImportPreset();
    void doExportPreset();
    void displayPresetInfo(PresetItem *item);
    void clearInfoBox();

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private slots:
    void placeHoverPreview(int tileIndex, const QImage &image);

private:
    // The owner's queue for hover previews, made on first use; null when it
    // renders only on this thread.
    VxThumbQueue *hoverQueue();
    // The tile's preset's preview beside the panel, its tile marked as having one.
    void showHoverPreview(int tileIndex, const QPixmap &picture);
    void setupUi();
    void setupConnections();
    QFrame *buildPresetsHeader(const QString &buttonStyle, const QFont &headerFont);
    QFrame *buildCollectionsHeader(const QString &buttonStyle, const QFont &headerFont);
    QGroupBox *buildToolbar(const QString &buttonStyle);
    QToolButton *toolButton(const QString &tooltip, const QString &icon, bool iconSized, const QString &style);
    VXPresetItemWidget *addTile(PresetItem *item, const QString &name);
    QIcon icon(const QString &path);
    void applyByView(PresetItem *item);
    // Tiles of a special view; no collection is selected meanwhile.
    void showView(const QVector<VXDBModuleEffect *> &rows, const QString &viewName);
    void selectCollectionRow(const QString &name);
    // Reads the collection's files into the database; the number read.
    int recordCollectionFiles(const QString &collection, const QString &workflow);
    void reportDatabaseError(const QString &error, int id, const QString &name);
    // Tells the user once when the database file was found damaged and
    // moved aside.
    void tellMovedAside();
    int message(const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                const QString &informative = QString());
    // Asks until the name is usable or the user gives up (empty).
    QString askCollectionName(const QString &title, const QString &label, const QString &preset);
    QString collectionFolder(const QString &name) const;
    void setupInfoBox();
    // Rebuilds the collection or view on show after a preset changed.
    void refreshShownView();
    // Records the preset of the file in the database as one of the
    // collection; false when the file gives no preset or no row.
    bool recordPresetFile(const QString &path, const QString &collection);
    // The preset the file holds; null when it gives none, with why in
    // `problem` (empty when the user was told already).
    PresetItem *readPresetFile(const QString &path, QString *problem = nullptr);
    // The text that tells the user an import was refused, and why.
    static QString cannotImport(const QString &problem);
    // Writes a new preset of the settings in effect; false when not written.
    bool writeCurrentSettings(PresetItem *item, const QString &path);
    // One save dialog's answer; false when the dialog should come again.
    bool saveFromDialog(const VxSavePresetDialog &dialog);

    QToolButton *m_savePresetButton = nullptr;
    QToolButton *m_deletePresetButton = nullptr;
    QToolButton *m_importPresetButton = nullptr;
    QToolButton *m_exportPresetButton = nullptr;
    QToolButton *m_snapshotButton = nullptr;
    QToolButton *m_gridViewButton = nullptr;
    QToolButton *m_editPresetButton = nullptr;
    QToolButton *m_infoButton = nullptr;
    VxPresetInfoBox *m_infoBox = nullptr;
    QVBoxLayout *m_tilesLayout = nullptr;
    QScrollArea *m_tilesScrollArea = nullptr;
    QFrame *m_tilesFrame = nullptr;
    QVector<VXPresetItemWidget *> m_tiles;
    // Tiles of earlier lists, hidden, in reverse layout order.
    QVector<VXPresetItemWidget *> m_spareTiles;
    QHash<QString, QIcon> m_icons;
    int m_currentTileIndex = 0;
    int m_hoveredTileIndex = -1;
    QComboBox *m_viewFilter = nullptr;
    VxPresetsHost *m_host = nullptr;
    QString m_presetsRoot;
    QStringList m_fileList;
    int m_presetCount = 0;
    bool m_showPreviews = true;
    bool m_presetsDisabled = false;
    // Renders hover previews away from this thread; tickets are tile indexes.
    std::unique_ptr<VxThumbQueue> m_hoverThumbs;
    QListWidget *m_collectionList = nullptr;
    QToolButton *m_collectionOptionsButton = nullptr;
    QAction *m_newCollectionAction = nullptr;
    QAction *m_deleteCollectionAction = nullptr;
    QAction *m_renameCollectionAction = nullptr;
    QMenu *m_collectionMenu = nullptr;
    QStringList m_collectionNames;
    QString m_currentCollection;
    QString m_workflow;
    QString m_shownViewName;
    VXDBModule *m_database = nullptr;
    QString m_toldMovedAside;
    VXPresetColorData *m_colorData = nullptr;
};
