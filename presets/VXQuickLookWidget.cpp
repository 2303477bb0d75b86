/*
 * Shows presets as a scrolling grid of tiles and fills in their thumbnails bit by bit. The
 * constructor or reCreateUI sets m_presets, buildTiles makes tiles for the part in view, and
 * rePopulateImages gives them pictures up to m_fillBound, which scrolling pushes further down.
 * Pictures arrive from a render queue in placeThumbnail, or are rendered in turn on this thread
 * when there is no queue. One index serves m_presets, m_tiles and the queue, so doClear resets
 * lists and counters together. m_populating switches the fill on; stopping or closing switches it
 * off.
 */
#include "presets/VXQuickLookWidget.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXQuickLookHeader.h"
#include "presets/VXQuickLookTile.h"
#include "presets/VxPresetOwner.h"
#include "presets/VxPresetRecord.h"
#include "presets/VxQuickLookPresets.h"
#include "presets/VxThumbQueue.h"
#include "presets/VXPreviewCache.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The preferences offer 2 to 5 columns; anything else stored is brought back
// into that range, so that no count of 0 or less reaches a division.
int columnsFromSettings()
{
    // An unset key gives 4 columns; stored text that is no number converts to 0 and so ends up as
    // 2.
    return qBound(2, QSettings().value(QStringLiteral("THUMBS_IN_A_ROW"), 4).toInt(), 5);
}

// A name without a translation in the "QObject" context comes back unchanged.
QString shownName(const QString &name)
{
    return QCoreApplication::translate("QObject", name.toUtf8().constData());
}

} // namespace

// The initialisers rely on the order in which the members are declared: the column count before
// the tile size that divides by it, and m_size before the bound that reads it. A width of 1600 in
// 4 columns gives tiles of 1600 / 4 - 40 = 360 pixels.
VXQuickLookWidget::VXQuickLookWidget(QSize size, QVector<PresetItem *> presets, const QString &collection,
                                     const QString &workflow, const QString &dbFolder, VxPresetOwner *owner,
                                     VxQuickLookPresets *panel, QWidget *parent)
    : QFrame(parent), m_thumbsInARow(columnsFromSettings()),
      m_tileSize(qBound(40, size.width() / m_thumbsInARow - 40, 575)), m_size(size),
      m_scrollArea(new QScrollArea(this)), m_fillBound(initialFillBound()), m_owner(owner), m_panel(panel),
      m_db(std::make_unique<VXDBModule>(QStringLiteral("OrvaneFacetra"), dbFolder + QLatin1Char('/')))
{
    // Qt needs this call when the resources sit in a static library, as the linker may otherwise
    // leave them out.
    Q_INIT_RESOURCE(quicklook);
    setFixedSize(size);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("background-color: rgb(68,73,77);border-color: rgb(68,73,77);"));
    m_scrollArea->setWidgetResizable(true);
    QScrollBar *bar = m_scrollArea->verticalScrollBar();
    bar->setTracking(true);
    connect(bar, &QScrollBar::valueChanged, this, &VXQuickLookWidget::handleScroll);
    connect(bar, &QScrollBar::sliderPressed, this, &VXQuickLookWidget::handleScrollSlider);
    newGrid();
    m_presets = presets;

    m_header = new VXQuickLookHeader(m_db->getAllCollectionsForWorkflow(workflow), collection, workflow, this);
    connectHeader();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 1, 5, 1);
    layout->addWidget(m_header);
    layout->addWidget(m_scrollArea);

    m_thumbs = owner ? owner->newThumbQueue() : nullptr;
    if (m_thumbs)
        connect(m_thumbs.get(), &VxThumbQueue::thumbnailReady, this, &VXQuickLookWidget::placeThumbnail);
    buildVisibleTiles();
    // Must be set before the timer fires, since rePopulateImages returns at once without it.
    m_populating = true;
    scheduleFill(10);
}

VXQuickLookWidget::~VXQuickLookWidget()
{
    // The tiles go with the frame; the presets made from rows are this widget's.
    qDeleteAll(m_rowItems);
}

void VXQuickLookWidget::connectHeader()
{
    VXQuickLookHeader *h = m_header;
    h->historyButton->setEnabled(m_panel && !m_panel->appliedPresetIds().isEmpty());
    h->markedButton->setEnabled(m_panel && !m_panel->markedPresetIds().isEmpty());
    connect(h->historyButton, &QToolButton::clicked, this, &VXQuickLookWidget::showHistoryItems);
    connect(h->lastSearchButton, &QToolButton::clicked, this, &VXQuickLookWidget::gotoLastSearch);
    connect(h->markedButton, &QToolButton::clicked, this, &VXQuickLookWidget::handleMarkedItems);
    connect(h->favoritesButton, &QToolButton::clicked, this, &VXQuickLookWidget::showFavorites);
    connect(h->originalButton, &QToolButton::clicked, this, &VXQuickLookWidget::showOriginalImage);
    connect(h->randomButton, &QToolButton::clicked, this, &VXQuickLookWidget::searchRandom);
    connect(h->colorPickButton, &QToolButton::clicked, this, &VXQuickLookWidget::pickColorToSearch);
    connect(h->similarButton, &QToolButton::clicked, this, &VXQuickLookWidget::pickItemForSimilarSearch);
    connect(h->closeButton, &QToolButton::clicked, this, &VXQuickLookWidget::closeQuicklook);
    connect(h->stopButton, &QToolButton::clicked, this, &VXQuickLookWidget::doStop);
    // textActivated, like textEdited below, fires for the user's actions only, so code can change
    // these fields without starting a search.
    connect(h->workflowBox, &QComboBox::textActivated, this,
            &VXQuickLookWidget::searchByCollection);
    connect(h->collectionBox, &QComboBox::textActivated, this,
            &VXQuickLookWidget::searchByCollection);
    connect(h->viewFilterBox, QOverload<int>::of(&QComboBox::activated), this,
            &VXQuickLookWidget::handleViewFilter);
    connect(h->keywordEdit, &QLineEdit::textEdited, this, &VXQuickLookWidget::searchByKeywords);
}

// The bound is the index of the last tile to fill, not a count: 7 means eight tiles, two rows at 4
// columns.
int VXQuickLookWidget::initialFillBound() const
{
    return m_size.height() < 800 ? 7 : 11;
}

// ---- grid ----------------------------------------------------------------------

void VXQuickLookWidget::newGrid()
{
    m_gridFrame = new QFrame(this);
    m_grid = new QGridLayout(m_gridFrame);
    // Rows not built yet lie below the built ones.
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // The scroll area becomes the frame's owner, and the tiles are the frame's children.
    m_scrollArea->setWidget(m_gridFrame);
}

// Continues from the tiles already built up to and including last, so repeated calls add only what
// is lacking and m_tiles[i] belongs to m_presets[i]. With no presets, last becomes -1 and nothing
// is built. A null preset still gets a nameless tile, which keeps the indexes in step.
void VXQuickLookWidget::buildTiles(int last)
{
    last = qMin(last, m_presets.size() - 1);
    for (int index = m_tiles.size(); index <= last; ++index) {
        const PresetItem *item = m_presets[index];
        auto *tile = new VXQuickLookTile(index, item ? shownName(item->m_name) : QString(),
                                         item && item->m_myRating >= 2, m_tileSize, m_gridFrame);
        connect(tile, &VXQuickLookTile::chosen, this, &VXQuickLookWidget::handleTileChosen);
        connect(tile, &VXQuickLookTile::favouriteClicked, this, &VXQuickLookWidget::handleFavClicked);
        m_grid->addWidget(tile, index / m_thumbsInARow, index % m_thumbsInARow);
        tile->show();
        m_tiles.append(tile);
        if (index == 0)
            reserveGridHeight(tile->sizeHint().height());
    }
}

// Gives the scroll bar its full range before the lower tiles exist; without it the user could not
// scroll to rows yet to be built. The row count rounds up: 10 presets in 4 columns make (10 + 3) /
// 4 = 3 rows.
void VXQuickLookWidget::reserveGridHeight(int tileHeight)
{
    m_rowHeight = tileHeight + qMax(0, m_grid->verticalSpacing());
    const int rows = (m_presets.size() + m_thumbsInARow - 1) / m_thumbsInARow;
    const QMargins margins = m_grid->contentsMargins();
    m_gridFrame->setMinimumHeight(rows * m_rowHeight + margins.top() + margins.bottom());
}

void VXQuickLookWidget::buildVisibleTiles()
{
    // The first tile built gives the row height, and with it the rows in view.
    buildTiles(m_fillBound);
    buildTiles(lastTileInView());
}

int VXQuickLookWidget::firstTileInView() const
{
    // Dividing first rounds down to a whole row: at scroll value 650 with rows of 300 and 4
    // columns, 650 / 300 = 2, so tile 8 is the first.
    return m_rowHeight <= 0 ? 0 : m_scrollArea->verticalScrollBar()->value() / m_rowHeight * m_thumbsInARow;
}

int VXQuickLookWidget::lastTileInView() const
{
    if (m_rowHeight <= 0)
        return -1;
    // With scroll value 0, a height of 900, rows of 300 and 4 columns, the answer is (900 / 300 +
    // 1) * 4 - 1 = 15. It may lie past the last preset; buildTiles cuts it back.
    const int seen = m_scrollArea->verticalScrollBar()->value() + m_size.height();
    return (seen / m_rowHeight + 1) * m_thumbsInARow - 1;
}

PresetItem *VXQuickLookWidget::itemForRow(const VXDBModuleEffect &row, int index)
{
    // A reference into the hash, so a new preset is stored under its id at once. A known id reuses
    // its object and refills it, which means that two rows with the same id share one preset.
    PresetItem *&item = m_rowItems[row.effectID];
    if (!item)
        item = new PresetItem;
    VxPresetRecord::fillPreset(item, row, m_owner, index);
    item->setParams(row.params);
    return item;
}

void VXQuickLookWidget::reCreateUI(QVector<VXDBModuleEffect *> &rows)
{
    // The old presets must go first, as the loop below appends and tile indexes start again at 0.
    doClear();
    for (int i = 0; i < rows.size(); ++i)
        m_presets.append(itemForRow(*rows[i], i));
    buildVisibleTiles();
    m_populating = !rows.isEmpty();
    qDeleteAll(rows);
    rows.clear();
}

void VXQuickLookWidget::doClear()
{
    // The old grid's thumbnails still to come would land on the new one.
    if (m_thumbs)
        m_thumbs->cancel();
    // Emptied before the frame is replaced: newGrid puts the scroll bar back to 0, which can call
    // handleScroll, and that must find no presets to build and no fill to extend.
    m_presets.clear();
    m_tiles.clear();
    m_pendingWeightedColors.clear();
    m_pendingColor = QColor();
    m_populating = false;
    delete m_gridFrame;
    newGrid();
    m_rowHeight = 0;
    m_lastFilled = -1;
    m_lastRequested = -1;
    m_searching = false;
    m_lastScrollValue = 0;
    m_fillBound = initialFillBound();
    m_filling = false;
    m_scrollArea->ensureVisible(0, 0, 50, 50);
}

// ---- thumbnails ----------------------------------------------------------------

void VXQuickLookWidget::rePopulateImages()
{
    // m_filling keeps a timer or scroll event let through by processEvents below from starting a
    // second loop inside this one.
    if (!m_populating || m_searching || m_filling)
        return;
    if (m_thumbs) {
        requestThumbnails();
        return;
    }
    // Rendering and the events let through below may delete this widget.
    const QPointer<VXQuickLookWidget> alive(this);
    buildTiles(m_fillBound);
    const int last = m_presets.size() - 1;
    // Goes on after the last filled tile: with 11 filled and a bound of 16, it does 12 to 16.
    // m_populating is tested on each turn because a stop or close can arrive while events are
    // processed.
    while (m_lastFilled < last && m_lastFilled < m_fillBound && m_populating) {
        m_filling = true;
        const int k = ++m_lastFilled;
        PresetItem *item = m_presets[k];
        if (!item)
            continue;
        QPixmap *thumbnail = item->getThumbPixmap(m_tileSize);
        if (!alive)
            return;
        // Without a picture the tile keeps its placeholder; it counts as filled and this loop does
        // not return to it.
        if (thumbnail && k < m_tiles.size())
            m_tiles[k]->setThumbnail(*thumbnail);
        // Lets painting and input through once per row, with 4 columns after tiles 1, 5, 9 and so
        // on, so that the window does not freeze for the whole fill.
        if ((k - 1) % m_thumbsInARow == 0) {
            QCoreApplication::processEvents();
            if (!alive)
                return;
        }
    }
    m_filling = false;
}

void VXQuickLookWidget::requestThumbnails()
{
    // The tiles come first, since fill indexes m_tiles without a check.
    buildTiles(m_fillBound);
    const int last = qMin(m_presets.size() - 1, m_fillBound);
    VXPreviewCache *cache = VXPreviewCache::instance();
    // Uses the cached picture where there is one and otherwise asks the queue, unless an earlier
    // call already asked ahead for that tile. Such a picture is set by placeThumbnail when it
    // arrives.
    const auto fill = [&](int from, int to) {
        for (int k = from; k <= to; ++k) {
            PresetItem *item = m_presets[k];
            if (item && cache->previewExists(item->m_presetID, m_tileSize))
                m_tiles[k]->setThumbnail(*cache->getPreview(item->m_presetID, m_tileSize));
            else if (item && k > m_lastRequested)
                m_thumbs->request(item, k, m_tileSize);
        }
    };
    // After a long scroll the tiles in view go first; those scrolled past
    // wait behind them.
    const int inView = qBound(m_lastFilled + 1, firstTileInView(), last + 1);
    // With tiles up to 11 filled, a bound of 40 and tile 24 first in view, this takes 24 to 40 and
    // the next call 12 to 23.
    fill(inView, last);
    fill(m_lastFilled + 1, inView - 1);
    m_lastFilled = qMax(m_lastFilled, last);
    // A row beyond the bound renders on threads that would otherwise wait
    // for the slowest of the screen, so the next scroll finds it done.
    const int ahead = qMin(m_presets.size() - 1, m_fillBound + m_thumbsInARow);
    // Keeps the count of requests from falling behind the filled tiles. With a bound of 40 and 4
    // columns, the loop then asks for 41 to 44 where they exist.
    m_lastRequested = qMax(m_lastRequested, m_lastFilled);
    while (m_lastRequested < ahead) {
        const int k = ++m_lastRequested;
        PresetItem *item = m_presets[k];
        if (item && !cache->previewExists(item->m_presetID, m_tileSize))
            m_thumbs->request(item, k, m_tileSize);
    }
}

void VXQuickLookWidget::placeThumbnail(int index, const QImage &image)
{
    PresetItem *item = m_presets.value(index);
    const QPixmap *thumbnail = item ? item->keepThumbnail(image, m_tileSize) : nullptr;
    // One rendered ahead waits in the preview cache until its tile is filled.
    if (thumbnail && index <= m_lastFilled && index < m_tiles.size())
        m_tiles[index]->setThumbnail(*thumbnail);
}

void VXQuickLookWidget::growFillBound()
{
    // A row and one more, or as far as the view now reaches when the
    // scroll bar was dragged further.
    m_fillBound = qMax(m_fillBound + m_thumbsInARow + 1, lastTileInView());
    scheduleFill(20);
}

void VXQuickLookWidget::scheduleFill(int inTurnDelayMs)
{
    // Rendering in turn holds this thread up: the grid is painted, or the
    // scrolling settles, first. Asking the render threads takes no time, and
    // every millisecond waited here is one more before the tiles fill.
    QTimer::singleShot(m_thumbs ? 0 : inTurnDelayMs, this, &VXQuickLookWidget::rePopulateImages);
}

void VXQuickLookWidget::handleScroll(int value)
{
    buildVisibleTiles();
    // Only scrolling down counts here. m_lastScrollValue moves on only when the bound grows, so
    // small steps add up until they pass the threshold.
    if (m_populating && !m_filling && value - m_lastScrollValue > qMin(m_tileSize, 400)) {
        m_lastScrollValue = value;
        growFillBound();
    }
}

void VXQuickLookWidget::handleScrollSlider()
{
    const int value = m_scrollArea->verticalScrollBar()->value();
    // Unlike handleScroll, a press needs no minimum distance, and a position further up counts
    // too.
    if (m_populating && !m_filling && value != m_lastScrollValue) {
        m_lastScrollValue = value;
        growFillBound();
    }
}

void VXQuickLookWidget::doStop()
{
    stopFilling();
}

void VXQuickLookWidget::stopFilling()
{
    // Rendering in turn ends at its next check of this flag, and scrolling no longer extends the
    // fill.
    m_populating = false;
    if (m_thumbs)
        m_thumbs->cancel();
    m_header->stopButton->setEnabled(false);
}

// ---- original image ------------------------------------------------------------

void VXQuickLookWidget::showOriginalImage()
{
    if (!m_origLabel) {
        m_origLabel = new QLabel(this);
        m_origLabel->setObjectName(QStringLiteral("ORIGINAL"));
        m_origLabel->setFixedSize(m_tileSize, m_tileSize);
    }
    // Set on each call, because the label is kept while setBeforeImage may have changed the image.
    m_origLabel->setPixmap(m_beforeImage.isNull()
                               ? QPixmap()
                               : QPixmap::fromImage(m_beforeImage.scaled(600, 600, Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation)));
    if (m_origLabel->isVisible())
        m_origLabel->hide();
    else
        setupOrigAnimation();
}

void VXQuickLookWidget::setupOrigAnimation()
{
    m_origLabel->show();
    m_origLabel->raise();
    if (!m_origAnimation)
        m_origAnimation = new QPropertyAnimation(m_origLabel, "geometry", this);
    m_origAnimation->setDuration(100);
    m_origAnimation->setStartValue(QRect(0, 32, m_origLabel->width(), m_origLabel->height()));
    m_origAnimation->setEasingCurve(QEasingCurve::OutQuart);
    m_origAnimation->setEndValue(QRect(5, 32, m_origLabel->width() + 5, m_origLabel->height()));
    m_origAnimation->setDirection(QAbstractAnimation::Forward);
    m_origAnimation->start();
}

void VXQuickLookWidget::mousePressEvent(QMouseEvent *event)
{
    // Presses on the quick look never reach the window below; one on the
    // original image puts it away.
    if (m_origLabel && m_origLabel->isVisible() && m_origLabel->geometry().contains(event->pos()))
        m_origLabel->hide();
    event->accept();
}

void VXQuickLookWidget::keyPressEvent(QKeyEvent *event)
{
    const bool space = event->key() == Qt::Key_Space;
    // A space typed into the keywords must not toggle the original image.
    if (space && m_header->keywordEdit->hasFocus())
        return;
    if (space || event->key() == Qt::Key_1) {
        showOriginalImage();
        return;
    }
    QFrame::keyPressEvent(event);
}

// ---- closing and choosing ------------------------------------------------------

void VXQuickLookWidget::closeQuicklook()
{
    if (m_origLabel)
        m_origLabel->hide();
    // A fill already scheduled finds this false and returns, as the widget is only hidden here,
    // not deleted.
    m_populating = false;
    if (m_thumbs)
        m_thumbs->cancel();
    emit quicklookClosed();
    hide();
}

void VXQuickLookWidget::handleWindowSizeChanged(QSize)
{
    // The frame and tile sizes are fixed in the constructor, so a resized window closes the grid
    // instead of laying it out again.
    closeQuicklook();
}

void VXQuickLookWidget::handleTileChosen(int index)
{
    stopFilling();
    // In this mode the click picks the preset to compare with, and the quick look stays open.
    if (m_selectForSimilar) {
        findSimilarClicked(index);
        exitPresetSelectForSearchMode();
        return;
    }
    PresetItem *item = m_presets.value(index);
    if (!item)
        return;
    emit presetClicked(item->m_presetID, item->m_workflow, item->m_collection);
    closeQuicklook();
}

void VXQuickLookWidget::handleFavClicked(int index)
{
    PresetItem *item = m_presets.value(index);
    if (!item)
        return;
    // Reduces the rating to two states: below 2 becomes 5, and 2 or more becomes 1, so a 3 drops
    // to 1. buildTiles lights the star from the same limit of 2.
    const int rating = item->m_myRating < 2 ? 5 : 1;
    item->m_myRating = rating;
    item->m_sharedRating = rating;
    m_tiles[index]->setFavourite(rating == 5);
    // itemForRow refills presets from database rows, so a mark kept only in memory could be lost
    // at the next search.
    m_db->updatePresetRating(item->m_presetID, rating);
}
