/*
 * Runs the presets panel: collections above, the tiles of the current list below. Selecting a
 * collection clears the tiles and loads others. A click on a tile goes through doPresetClicked()
 * to applyByView(), which chooses between stored values and the preset's file; hovering tries the
 * preview cache, then a render queue, then rendering on the spot. The current and hovered tile are
 * remembered as positions in m_tiles, so both are reset when that list is cleared. Applying and
 * rendering are done by m_host, which may be null.
 */
#include "presets/VxPresets.h"

#include "app/VxWindowDelegate.h"
#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"
#include "presets/VxPresetInfoBox.h"
#include "presets/VxPresetNameCheck.h"
#include "presets/VxPresetsHost.h"
#include "presets/VxPresetsResources.h"
#include "presets/VxThumbQueue.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

const QString kShowPreviewsKey = QStringLiteral("SHOW_PRESET_PREVIEWS");
const QString kLastCollectionKey = QStringLiteral("LAST_USED_COLLECTION");
constexpr int kButtonSide = 22;
constexpr int kHeaderWidth = 265;
constexpr int kHeaderHeight = 31;

// On unless the user's settings say otherwise. Read at construction and again in leaveEvent(), so
// a change made meanwhile takes effect once the pointer has left the panel.
bool showPreviewsSetting()
{
    return QSettings().value(kShowPreviewsKey, true).toBool();
}

// A compiled-in style sheet, as Latin-1 text up to its first NUL byte.
QString styleSheetResource(const QString &path)
{
    QFile file(path);
    // A missing resource gives an empty sheet, which leaves the widget in its normal style.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // The length is bounded by the array's size, so a sheet without a NUL byte is taken whole.
    return QString::fromLatin1(bytes.constData(), int(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

QString headerBackground()
{
    return QStringLiteral("background-image: url(:/images/header-left.png);");
}

} // namespace

VxPresets::VxPresets(QWidget *parent)
    : QWidget(parent)
    , m_showPreviews(showPreviewsSetting())
{
    // The resources come first, as setupUi() reads icons and style sheets from them. The
    // connections come last, because they need the widgets to exist.
    vxInitPresetsResources();
    setupUi();
    setupConnections();
    // Lets the panel take the keyboard focus by click or Tab; without it keyReleaseEvent() would
    // not get the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
}

VxPresets::~VxPresets()
{
    // Runs while m_database still exists; the panel owns the database and deletes it next.
    removeSnapshotsFromDB();
    delete m_database;
}

QToolButton *VxPresets::toolButton(const QString &tooltip, const QString &icon, bool iconSized, const QString &style)
{
    auto *button = new QToolButton(this);
    button->setFixedSize(kButtonSide, kButtonSide);
    button->setStyleSheet(style);
    button->setToolTip(tooltip);
    button->setIcon(QIcon(icon));
    // Without this the icon keeps the size that the widget style chooses.
    if (iconSized)
        button->setIconSize(QSize(15, 15));
    return button;
}

void VxPresets::setupUi()
{
    const QString buttonStyle = styleSheetResource(QStringLiteral(":/qss/toolbutton.qss"));
    QGroupBox *toolbar = buildToolbar(buttonStyle);

    QFont headerFont;
    headerFont.setWeight(QFont::Bold);
    headerFont.setPointSize(QApplication::font().pointSize() + 2);
    QFrame *presetsHeader = buildPresetsHeader(buttonStyle, headerFont);

    m_collectionList = new QListWidget(this);
    m_collectionList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_collectionList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_collectionList->setMouseTracking(true);
    // The delegate's height is a factor of 200 pixels, cut to a whole number: 0.75 gives 150.
    m_collectionList->setFixedHeight(int(VxWindowDelegate::Inst()->collectionPanelHeight() * 200.0f));
    m_collectionList->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    QFrame *collectionsHeader = buildCollectionsHeader(buttonStyle, headerFont);

    auto *presetsHeaderRow = new QHBoxLayout;
    presetsHeaderRow->setContentsMargins(0, 0, 0, 0);
    presetsHeaderRow->addWidget(presetsHeader);

    m_tilesLayout = new QVBoxLayout;
    m_tilesLayout->setSpacing(0);
    m_tilesLayout->setAlignment(Qt::AlignTop);
    m_tilesLayout->setContentsMargins(0, 0, 0, 0);
    m_tilesFrame = new QFrame(this);
    m_tilesFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_tilesFrame->setFrameStyle(QFrame::Panel);
    m_tilesFrame->setLayout(m_tilesLayout);
    m_tilesFrame->setStyleSheet(QStringLiteral(
        "background-color: transparent;border-color: transparent;border-width: 0px;border-style: solid;\t"));

    m_tilesScrollArea = new QScrollArea(this);
    m_tilesScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tilesScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The frame follows the width of the visible area, which matters because horizontal scrolling
    // is off.
    m_tilesScrollArea->setWidgetResizable(true);
    m_tilesScrollArea->setAlignment(Qt::AlignTop);
    m_tilesScrollArea->setWidget(m_tilesFrame);
    m_tilesScrollArea->setMinimumWidth(200);

    auto *main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 4);
    main->addWidget(collectionsHeader);
    main->addSpacing(2);
    main->addWidget(m_collectionList);
    main->addLayout(presetsHeaderRow);
    main->addSpacing(3);
    main->setSpacing(0);
    // The only stretch factor above 0, so the tiles take the height left over by the other parts.
    main->addWidget(m_tilesScrollArea, 1);
    // Must come before the next line, which puts m_infoBox into the column.
    setupInfoBox();
    main->addWidget(m_infoBox, 0, Qt::AlignHCenter);
    main->addWidget(toolbar);
    setLayout(main);
}

QGroupBox *VxPresets::buildToolbar(const QString &buttonStyle)
{
    m_savePresetButton = toolButton(tr("Save Preset"), QStringLiteral(":/images/plus.png"), true, buttonStyle);
    m_deletePresetButton = toolButton(tr("Delete Preset"), QStringLiteral(":/images/trash.png"), false, buttonStyle);
    m_importPresetButton = toolButton(
        tr("Import Preset"), QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0024_ic_action_import.png"), true,
        buttonStyle);
    m_exportPresetButton = toolButton(
        tr("Export Preset"), QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0028_ic_action_export.png"), true,
        buttonStyle);
    m_snapshotButton = toolButton(tr("(S) Capture a snapshot of the current settings."),
                                  QStringLiteral(":/images/Camera.png"), true, buttonStyle);
    // The key is translatable like the tooltip that names it, so a translation has to change both
    // together.
    m_snapshotButton->setShortcut(QKeySequence(tr("S")));
    m_editPresetButton = toolButton(tr("Edit Preset"), QString(), true, buttonStyle);
    // This icon comes from the widget style, not from a resource, so toolButton() was given an
    // empty path.
    m_editPresetButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_infoButton = toolButton(tr("Preset Info"), QString(), true, buttonStyle);
    m_infoButton->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    // Being checkable makes the button emit toggled() with its new state, from which
    // setupConnections() opens or closes the box.
    m_infoButton->setCheckable(true);

    auto *row = new QHBoxLayout;
    row->setSizeConstraint(QLayout::SetMaximumSize);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(m_savePresetButton);
    row->addSpacing(0);
    row->addWidget(m_deletePresetButton);
    row->addSpacing(0);
    row->addWidget(m_importPresetButton);
    row->addSpacing(0);
    row->addWidget(m_exportPresetButton);
    row->addSpacing(0);
    row->addWidget(m_editPresetButton);
    row->addSpacing(0);
    row->addWidget(m_infoButton);
    // The stretch pushes the snapshot button to the right edge, apart from the others.
    row->addStretch();
    row->addWidget(m_snapshotButton);

    auto *box = new QGroupBox(this);
    box->setLayout(row);
    box->setFixedHeight(30);
    box->setStyleSheet(QStringLiteral(
        "background: rgb(66,69,73);border-color: rgb(0,0,0);border-width: 1px;border-style: solid;"));
    return box;
}

QFrame *VxPresets::buildPresetsHeader(const QString &buttonStyle, const QFont &headerFont)
{
    auto *header = new QFrame(this);
    header->setStyleSheet(headerBackground());
    header->setFixedSize(kHeaderWidth, kHeaderHeight);

    m_gridViewButton = new QToolButton(header);
    m_gridViewButton->setFixedSize(kButtonSide, kButtonSide);
    m_gridViewButton->setStyleSheet(buttonStyle);
    m_gridViewButton->setToolTip(tr("Click to view all presets in this collection in a grid view"));
    m_gridViewButton->setIconSize(QSize(kButtonSide, kButtonSide));
    m_gridViewButton->setIcon(
        QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0018_ic_action_tiles_small.png")));
    // Stays off until doCollectionChanged() runs, since a click sends the current collection's
    // name.
    m_gridViewButton->setEnabled(false);

    // Made without a parent; it gets the header as its parent through the layout it is added to
    // below.
    m_viewFilter = new QComboBox;
    m_viewFilter->setStyleSheet(styleSheetResource(QStringLiteral(":/qss/batchCombo.qss")));
    // This entry has to stay at index 0, to which doCollectionChanged() returns the filter.
    m_viewFilter->addItem(QIcon(QPixmap(QStringLiteral(":/resources/options.png"))
                                    .scaled(15, 15, Qt::IgnoreAspectRatio, Qt::FastTransformation)),
                          tr("Collection..."));
    m_viewFilter->addItem(QIcon(QStringLiteral(":/images/view-favorited.png")), tr("Favorites"));
    m_viewFilter->addItem(QIcon(QStringLiteral(":/images/view-snapshots.png")), tr("Snapshots"));
    m_viewFilter->addItem(QIcon(QStringLiteral(":/images/view-previous.png")), tr("Applied"));

    auto *label = new QLabel(QStringLiteral("   PRESETS"), header);
    label->setFont(headerFont);
    // As wide as its text: a width fixed for one font cuts the word in another.
    label->setFixedHeight(kHeaderHeight);

    auto *inner = new QHBoxLayout;
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(5);
    inner->addWidget(m_viewFilter, 0, Qt::AlignRight);
    inner->addWidget(m_gridViewButton, 0, Qt::AlignRight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 10, 0);
    row->addWidget(label, 0, Qt::AlignLeft);
    row->addStretch();
    row->addLayout(inner);
    return header;
}

QFrame *VxPresets::buildCollectionsHeader(const QString &buttonStyle, const QFont &headerFont)
{
    auto *header = new QFrame(this);
    header->setStyleSheet(headerBackground());
    header->setFixedSize(kHeaderWidth, kHeaderHeight);

    auto *label = new QLabel(QStringLiteral("  COLLECTIONS"), header);
    label->setFont(headerFont);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    // Leaves room for the options button beside it: 265 - 22 = 243 pixels.
    label->setFixedSize(kHeaderWidth - kButtonSide, kHeaderHeight);

    m_collectionOptionsButton = new QToolButton(header);
    m_collectionOptionsButton->setFixedSize(kButtonSide, kButtonSide);
    m_collectionOptionsButton->setIconSize(QSize(12, 12));
    m_collectionOptionsButton->setIcon(QIcon(QStringLiteral(":/resources/options.png")));
    m_collectionOptionsButton->setToolTip(tr("Collection options"));
    m_collectionOptionsButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_collectionOptionsButton->setAutoRaise(true);
    // A press opens the menu at once; the button has no action of its own.
    m_collectionOptionsButton->setPopupMode(QToolButton::InstantPopup);
    m_collectionOptionsButton->setStyleSheet(buttonStyle);

    m_newCollectionAction = new QAction(tr("New Collection"), this);
    m_newCollectionAction->setStatusTip(tr("Add a new collection."));
    m_deleteCollectionAction = new QAction(tr("Delete Collection"), this);
    m_deleteCollectionAction->setStatusTip(tr("Delete the selected collection."));
    m_renameCollectionAction = new QAction(tr("Rename Collection"), this);
    m_renameCollectionAction->setStatusTip(tr("Rename the selected collection."));
    m_collectionMenu = new QMenu(this);
    m_collectionMenu->addAction(m_newCollectionAction);
    m_collectionMenu->addAction(m_deleteCollectionAction);
    m_collectionMenu->addAction(m_renameCollectionAction);
    m_collectionOptionsButton->setMenu(m_collectionMenu);

    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(5, 0, 10, 0);
    row->addWidget(label, 0, Qt::AlignLeft);
    row->addWidget(m_collectionOptionsButton, 0, Qt::AlignRight);
    return header;
}

void VxPresets::setupConnections()
{
    // This fires for the mouse, the keyboard and setCurrentItem() alike, which is how
    // selectCollectionRow() gets a collection loaded.
    connect(m_collectionList, &QListWidget::currentItemChanged, this, &VxPresets::doCollectionChanged);
    // activated() reports only the user's choices, while currentIndexChanged() would also report
    // the index set in doCollectionChanged() and start a view by itself.
    connect(m_viewFilter, QOverload<int>::of(&QComboBox::activated), this, &VxPresets::handleViewFilter);
    connect(m_snapshotButton, &QToolButton::clicked, this, &VxPresets::addSnapshot);
    // The collection is read at the click, not when the connection is made.
    connect(m_gridViewButton, &QToolButton::clicked, this, [this] { emit quickLookClicked(m_currentCollection); });
    connect(m_newCollectionAction, &QAction::triggered, this, &VxPresets::doAddNewCollection);
    connect(m_deleteCollectionAction, &QAction::triggered, this, &VxPresets::doRemoveCollection);
    connect(m_renameCollectionAction, &QAction::triggered, this, &VxPresets::doRenameCollection);
    connect(m_savePresetButton, &QToolButton::clicked, this, &VxPresets::doSavePreset);
    connect(m_deletePresetButton, &QToolButton::clicked, this, &VxPresets::doDeletePreset);
    connect(m_importPresetButton, &QToolButton::clicked, this, &VxPresets::doImportPreset);
    connect(m_exportPresetButton, &QToolButton::clicked, this, &VxPresets::doExportPreset);
    connect(m_editPresetButton, &QToolButton::clicked, this, &VxPresets::doEditPreset);
    connect(m_infoButton, &QToolButton::toggled, this, [this](bool shown) {
        // The box shows the selected preset, and follows clicks while open.
        displayPresetInfo(shown ? currentPresetItem() : nullptr);
        m_infoBox->setVisible(shown);
    });
}

// ---- collections -------------------------------------------------------------

void VxPresets::loadPresets(const QString &root, const QString &workflow)
{
    // Both members are needed by what follows: the list is filled from the root, and selecting a
    // row loads presets with the workflow.
    m_presetsRoot = root;
    m_workflow = workflow;
    populateCollectionList();
    dbSync(false);
    if (m_collectionNames.isEmpty())
        return;
    // The collection used last, or the delegate's default when none has been stored.
    m_currentCollection =
        QSettings().value(kLastCollectionKey, VxWindowDelegate::Inst()->defaultCollection()).toString();
    // Selecting the row loads its tiles through doCollectionChanged(). If no such collection is
    // listed, nothing is selected or loaded here.
    selectCollectionRow(m_currentCollection);
}

void VxPresets::populateCollectionList()
{
    qDebug() << "VxPresets::populateCollectionList";
    // The loop adds to the names and to the list widget without clearing them, so it counts on
    // both being empty.
    const QStringList folders = QDir(m_presetsRoot).entryList(QDir::AllDirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        // A folder whose name could not be made by the panel, or that would
        // pass for one of its views, is not a collection.
        if (!VxPresetNameCheck::problem(folder, VxPresetNameCheck::CollectionName).isEmpty())
            continue;
        m_collectionNames.append(folder);
        m_collectionList->addItem(folder);
    }
}

void VxPresets::selectCollectionRow(const QString &name)
{
    // Only an exact match in the same case counts; without one the selection stays. Selecting the
    // row that is already current emits no signal, so it does not load the tiles again.
    const QList<QListWidgetItem *> rows = m_collectionList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!rows.isEmpty())
        m_collectionList->setCurrentItem(rows.first());
}

void VxPresets::doCollectionChanged(QListWidgetItem *currItem_p, QListWidgetItem *)
{
    // The list reports a null item when no row is current any more, as after its last one is
    // removed.
    if (!currItem_p)
        return;
    qDebug() << "VxPresets::doCollectionChanged";
    m_gridViewButton->setEnabled(true);
    // The old tiles must go before the load, which fills m_tiles anew and can use them again.
    doClear();
    const QString name = currItem_p->text();
    loadPresetsOfCollection(name, m_workflow);
    m_currentCollection = name;
    // Stored at each change, so that the next loadPresets() opens the same collection.
    QSettings().setValue(kLastCollectionKey, m_currentCollection);
    for (VXPresetItemWidget *tile : qAsConst(m_tiles))
        updatePresetIcon(tile->presetItem());
    // Brings the filter back to its "Collection..." entry after another view was shown.
    m_viewFilter->setProperty("currentIndex", 0);
}

void VxPresets::setCurrentCollection(const QString &name)
{
    // The name of a view is silently ignored and the former collection stays current, so the panel
    // never takes a view for a folder.
    for (const QString &view : VxPresetNameCheck::reservedViewNames()) {
        if (name.compare(view, Qt::CaseInsensitive) == 0)
            return;
    }
    m_currentCollection = name;
}

void VxPresets::reloadCurrentCollection()
{
    loadPresetsOfCollection(m_currentCollection, m_workflow);
}

void VxPresets::doClear()
{
    if (m_host)
        m_host->hidePresetPreview();
    // A preview on its way names a tile of this list.
    if (m_hoverThumbs)
        m_hoverThumbs->cancel();
    // One layout pass afterwards rather than one per tile. The tiles stay,
    // hidden, for the next list: showing a kept tile again costs a fraction
    // of building one. They follow the shown ones in the layout, and the
    // next list takes them in that order.
    m_tilesFrame->hide();
    // Walking backwards stores tiles A, B, C as C, B, A, so that taking spares from the end of the
    // vector gives them back in the order of the layout.
    for (auto tile = m_tiles.crbegin(); tile != m_tiles.crend(); ++tile) {
        (*tile)->hide();
        m_spareTiles.append(*tile);
    }
    m_tilesFrame->show();
    // Index 0 is set although no tile is left, so the index has to be checked against the size of
    // m_tiles before use. For the hovered tile, -1 stands for none.
    m_currentTileIndex = 0;
    m_hoveredTileIndex = -1;
    // Drops only the pointers; the widgets live on in m_spareTiles.
    m_tiles.clear();
    clearInfoBox();
}

QVector<PresetItem *> VxPresets::getPresetItems() const
{
    QVector<PresetItem *> items;
    items.reserve(m_tiles.size());
    for (VXPresetItemWidget *tile : m_tiles)
        items.append(tile->presetItem());
    return items;
}

PresetItem *VxPresets::getFirstItem() const
{
    // Null when no tile is shown.
    return m_tiles.isEmpty() ? nullptr : m_tiles.first()->presetItem();
}

// ---- tiles ---------------------------------------------------------------------

void VxPresets::doPresetClicked(PresetItem *item)
{
    if (!item)
        return;
    // After doClear() or with a shorter list the index may name no tile, and at() must not be
    // called with it.
    const bool currentValid = m_currentTileIndex >= 0 && m_currentTileIndex < m_tiles.size();
    // A click that the host does not accept applies nothing and only takes the mark off the
    // current tile; the index itself stays.
    if (!m_host || !m_host->okToClick()) {
        if (currentValid)
            m_tiles.at(m_currentTileIndex)->setUnSelected();
        return;
    }
    // Sent before applyByView(), so directly connected receivers run while the former settings are
    // still in place.
    emit presetApplied();
    // The former tile is found by the old index, so this must happen before the index is
    // overwritten.
    if (item->m_tileIndex != m_currentTileIndex && currentValid)
        m_tiles.at(m_currentTileIndex)->setUnSelected();
    m_currentTileIndex = item->m_tileIndex;
    m_deletePresetButton->setEnabled(true);
    m_editPresetButton->setEnabled(true);
    if (m_infoBox->isVisible())
        displayPresetInfo(item);
    applyByView(item);
    // Only the applied preset's own tile: another tile of the same name in
    // a view is another preset.
    for (VXPresetItemWidget *tile : qAsConst(m_tiles)) {
        if (tile->presetItem() == item)
            tile->markSelected();
    }
    // Comes after applying, so that the host's parameters already include this preset. The
    // "Applied" view later restores this record and does not read the file.
    VXPresetsCache::instance()->insertApplied(item->m_presetID, m_host->currentParams());
}

void VxPresets::applyByView(PresetItem *item)
{
    // Whether a preset is a snapshot is the snapshot store's to say, never
    // its name's: a user's preset called "My Snapshot" applies its file.
    VXPresetsCache *cache = VXPresetsCache::instance();
    const int id = item->m_presetID;
    // In this view only the stored record counts: a preset without one applies nothing and does
    // not fall back to its file.
    if (m_shownViewName == QLatin1String("Applied")) {
        if (cache->presetApplied(id)) {
            const piParam record = cache->getAppliedParams(id);
            item->setParams(&record);
            m_host->applySnapshot(item);
        }
        return;
    }
    // Asked in every view but "Applied", so a snapshot restores its stored parameters wherever its
    // tile is shown.
    if (cache->snapshotExists(id)) {
        const piParam record = cache->getSnapshotParams(id);
        item->setParams(&record);
        m_host->applySnapshot(item);
        return;
    }
    // A tile in the "Snapshots" view whose snapshot is no longer stored applies nothing; elsewhere
    // the preset itself is applied.
    if (m_shownViewName != QLatin1String("Snapshots"))
        m_host->applyPreset(item);
}

void VxPresets::doPresetEntered(PresetItem *presetItem)
{
    // m_presetsDisabled is true while a preview is being rendered further down, so an enter event
    // that arrives during that time cannot start a second one.
    if (!presetItem || m_presetsDisabled || !m_host || !m_host->okToHover())
        return;
    // Set even when previews are off. placeHoverPreview() compares against it to learn whether a
    // finished picture is still wanted.
    m_hoveredTileIndex = presetItem->m_tileIndex;
    if (!m_showPreviews)
        return;
    VXPreviewCache *cache = VXPreviewCache::instance();
    const int side = m_host->previewSize();
    // The cache is asked by preset id and edge length, so a picture kept at another size does not
    // count.
    if (cache->previewExists(presetItem->m_presetID, side)) {
        showHoverPreview(presetItem->m_tileIndex, *cache->getPreview(presetItem->m_presetID, side));
        return;
    }
    // The empty picture announces the name at once, while the preview is still to be made;
    // showHoverPreview() emits the signal again with the finished picture.
    emit presetEntered(presetItem->m_name, 0, QPixmap());
    if (VxThumbQueue *queue = hoverQueue()) {
        // The newest hover is the one wanted: an older one still to render gives way.
        queue->cancel();
        queue->request(presetItem, presetItem->m_tileIndex, side);
        return;
    }
    // The window renders the preset and puts its own values back.
    m_presetsDisabled = true;
    // Reached only without a queue: the call returns when the picture is done, and a null result
    // leaves just the name announced.
    const QPixmap *picture = presetItem->getThumbPixmap(side);
    if (picture)
        showHoverPreview(presetItem->m_tileIndex, *picture);
    m_presetsDisabled = false;
}

VxThumbQueue *VxPresets::hoverQueue()
{
    // Made on the first hover that needs it. If the host supplies no queue, the result is null,
    // the caller renders directly, and the host is asked again next time.
    if (!m_hoverThumbs && m_host) {
        m_hoverThumbs = m_host->newThumbQueue();
        if (m_hoverThumbs)
            connect(m_hoverThumbs.get(), &VxThumbQueue::thumbnailReady, this, &VxPresets::placeHoverPreview);
    }
    return m_hoverThumbs.get();
}

void VxPresets::placeHoverPreview(int tileIndex, const QImage &image)
{
    // The picture arrives later than its request, when the list may have become shorter, so the
    // index is checked before it is used.
    PresetItem *item = tileIndex >= 0 && tileIndex < m_tiles.size() ? m_tiles.at(tileIndex)->presetItem() : nullptr;
    const QPixmap *picture = item && m_host ? item->keepThumbnail(image, m_host->previewSize()) : nullptr;
    // Kept for the next hover even when the pointer has moved on.
    if (picture && tileIndex == m_hoveredTileIndex)
        showHoverPreview(tileIndex, *picture);
}

void VxPresets::showHoverPreview(int tileIndex, const QPixmap &picture)
{
    // An empty picture must stop here, because presetEntered() uses one to say that the preview is
    // still to come.
    if (picture.isNull() || tileIndex < 0 || tileIndex >= m_tiles.size())
        return;
    emit presetEntered(m_tiles.at(tileIndex)->presetItem()->m_name, 0, picture);
    m_tiles.at(tileIndex)->showPreviewAvailable();
}

void VxPresets::keyReleaseEvent(QKeyEvent *event)
{
    if (m_tiles.isEmpty())
        return;
    const int last = m_tiles.size() - 1;
    int target = -1;
    // Both keys wrap around, and an index past the end leads back into the list. With five tiles,
    // Up goes from 3 to 2 and from 0 to 4, while Down goes from 3 to 4 and from 4 to 0.
    if (event->key() == Qt::Key_Up)
        target = m_currentTileIndex <= 0 || m_currentTileIndex - 1 > last ? last : m_currentTileIndex - 1;
    else if (event->key() == Qt::Key_Down)
        target = m_currentTileIndex >= last || m_currentTileIndex + 1 < 0 ? 0 : m_currentTileIndex + 1;
    // Any other key leaves the target at -1 and goes on to the base class.
    if (target < 0) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // The tile carries out the selection; m_currentTileIndex is not changed here but in
    // doPresetClicked().
    m_tiles.at(target)->setSelectedViaKeyPress();
}

void VxPresets::leaveEvent(QEvent *)
{
    if (m_host)
        m_host->hidePresetPreview();
    // A preview that finishes after this matches no hovered tile, so placeHoverPreview() keeps it
    // without showing it.
    m_hoveredTileIndex = -1;
    m_showPreviews = showPreviewsSetting();
}
