#pragma once

#include "presetdb/VXDBSearchCriteria.h"
#include "presetdb/VXDBTypes.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSize>
#include <QStack>
#include <QString>
#include <QVector>

#include <memory>

class PresetItem;
class QGridLayout;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class VXDBModule;
class VXQuickLookHeader;
class VXQuickLookTile;
class VxPresetOwner;
class VxQuickLookPresets;
class VxThumbQueue;
struct VXDBModuleEffect;

// The quick look: a frame over the whole main window showing presets as a
// grid of tiles, each the preset rendered on the current image. Thumbnails
// are rendered lazily, a few tiles ahead of what has been scrolled into view,
// side by side when the owner offers a queue; a new grid or closing drops
// those still to come;
// the header's searches refill the grid from the presets database and are
// kept in a history that the previous-search command walks back. Choosing a
// tile applies its preset through the panel and closes the quick look.
class VXQuickLookWidget : public QFrame {
    Q_OBJECT
public:
    // `presets` are the panel's (not owned); `dbFolder` is the folder of the
    // presets database; `owner` renders the presets the quick look makes from
    // database rows; `panel` may be null (nothing applied or marked then).
    VXQuickLookWidget(QSize size, QVector<PresetItem *> presets, const QString &collection,
                      const QString &workflow, const QString &dbFolder, VxPresetOwner *owner,
                      VxQuickLookPresets *panel, QWidget *parent);
    ~VXQuickLookWidget() override;

    void setBeforeImage(const QImage &image) { m_beforeImage = image; }
    void handleWindowSizeChanged(QSize size);

    // Replaces the grid by one tile per row, in order, and deletes the rows.
    void reCreateUI(QVector<VXDBModuleEffect *> &rows);
    void doClear();

    // Searches: each stops the thumbnail fill and, when it finds rows,
    // replaces the grid and is pushed on the history.
    void doSearch(VXDBCurrentGetStrategy strategy, const QString &text);
    void searchByHue(int hue);
    void searchByPUIDs(const QVector<int> &ids);
    void searchByDominantColor(const QColor &color);
    void searchByWeightedColor(const QMap<float, QColor> &colors);
    // Whether no query nor thumbnail fill is running.
    bool safeToStartSearch() const;

    // For tests and the window: the presets of the grid, in tile order, and
    // the tiles built so far (those that have come into view).
    const QVector<PresetItem *> &presets() const { return m_presets; }
    const QList<VXQuickLookTile *> &tiles() const { return m_tiles; }
    const QStack<VXDBSearchCriteria> &history() const { return m_history; }
    VXQuickLookHeader *header() const { return m_header; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    int tileSize() const { return m_tileSize; }
    int thumbsInARow() const { return m_thumbsInARow; }
    int fillBound() const { return m_fillBound; }
    int lastFilled() const { return m_lastFilled; }
    bool isSelectingForSimilar() const { return m_selectForSimilar; }
    QLabel *originalOverlay() const { return m_origLabel; }

signals:
    void presetClicked(int puid, QString aWorkflow, QString aCollection);
    void quicklookClosed();

public slots:
    void closeQuicklook();
    void rePopulateImages();
    void showOriginalImage();
    void searchByKeywords(const QString &text);
    void searchByCollection(const QString &text);
    void searchRandom();
    void showFavorites();
    void showHistoryItems();
    void handleMarkedItems();
    void gotoLastSearch();
    void handleViewFilter(int index);
    void pickItemForSimilarSearch();
    void pickColorToSearch();
    void doStop();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void handleTileChosen(int index);
    void handleFavClicked(int index);
    void findSimilarClicked(int index);
    void handleScroll(int value);
    void handleScrollSlider();
    void reAllowTextSearch();
    void delayedSearchByWeightedColor();
    void delayedSearchByDominantColor();
    void placeThumbnail(int index, const QImage &image);

private:
    // Tells the user why a search could not run: a box over the window, or
    // the log when there is no window.
    void tellSearchFailed(const QString &why);
    void connectHeader();
    // Tiles are built as they come into view, so that a search of thousands
    // of rows lays out only what can be seen.
    void buildTiles(int last);
    void buildVisibleTiles();
    // The first and last tiles with a part in view; -1 as the last before
    // the first tile gives the row height.
    int firstTileInView() const;
    int lastTileInView() const;
    // Makes the grid as tall as all its rows will be.
    void reserveGridHeight(int tileHeight);
    void newGrid();
    int initialFillBound() const;
    // Asks the owner's queue for the thumbnails up to the fill bound, and a
    // row beyond it; they are placed as they arrive (those beyond once the
    // bound reaches them), and the window's thread renders none.
    void requestThumbnails();
    void growFillBound();
    // Fills the tiles from the event loop: at once when the render threads
    // render them, after inTurnDelayMs when this thread does.
    void scheduleFill(int inTurnDelayMs);
    PresetItem *itemForRow(const VXDBModuleEffect &row, int index);
    // The first step of every search: the thumbnail fill stops.
    void stopFilling();
    // Stops the fill; while a query or a fill runs, schedules `retry` for a
    // little later and answers true.
    bool retryWhenBusy(void (VXQuickLookWidget::*retry)());
    // Replaces the grid by the rows and records the search; false (the grid
    // and the history unchanged) when there are none.
    bool showRows(QVector<VXDBModuleEffect *> rows, const VXDBSearchCriteria &search);
    // The ids' rows, with `m_searching` set while the query runs.
    QVector<VXDBModuleEffect *> rowsForIds(const QVector<int> &ids);
    void enterPresetSelectForSearchMode();
    void exitPresetSelectForSearchMode();
    void setupOrigAnimation();

    int m_thumbsInARow;
    int m_tileSize;
    QSize m_size;
    bool m_filling = false;
    bool m_selectForSimilar = false;
    bool m_textSearchAllowed = true;
    VXQuickLookHeader *m_header = nullptr;
    QList<VXQuickLookTile *> m_tiles;
    QScrollArea *m_scrollArea;
    QFrame *m_gridFrame = nullptr;
    QGridLayout *m_grid = nullptr;
    int m_rowHeight = 0;
    QImage m_beforeImage;
    QPropertyAnimation *m_origAnimation = nullptr;
    QLabel *m_origLabel = nullptr;
    int m_lastScrollValue = 0;
    int m_fillBound;
    int m_lastFilled = -1;
    // The last tile asked of the queue: up to a row beyond the fill bound.
    int m_lastRequested = -1;
    bool m_populating = false;
    bool m_searching = false;
    VxPresetOwner *m_owner;
    VxQuickLookPresets *m_panel;
    QVector<PresetItem *> m_presets;
    QStack<VXDBSearchCriteria> m_history;
    QMap<float, QColor> m_pendingWeightedColors;
    QColor m_pendingColor;
    std::unique_ptr<VXDBModule> m_db;
    // Renders side by side when the owner offers it; null renders in turn on this thread.
    std::unique_ptr<VxThumbQueue> m_thumbs;
    // Presets made from database rows, by id; reused by later rebuilds.
    QHash<int, PresetItem *> m_rowItems;
};
