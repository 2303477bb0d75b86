// The quick look's searches, their history and the modes that pick what to
// search with.
#include "presets/VXQuickLookWidget.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VXQuickLookHeader.h"
#include "presets/VxPresetOwner.h"
#include "presets/VxQuickLookPresets.h"

#include <QComboBox>
#include <QCursor>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

namespace {

// Keyword searches wait this long after one another, so that typing does
// not run a query per letter.
const int kKeywordLockoutMs = 1250;
// How long a search that found the quick look busy waits before it tries again.
const int kRetryMs = 50;

} // namespace

// Every search passes this test before its query: there must be a database, and neither a query
// nor a fill may be under way.
bool VXQuickLookWidget::safeToStartSearch() const
{
    return m_db && !m_searching && !m_filling;
}

// The common end of all searches. An empty result answers false and leaves the shown tiles and the
// history as they were, so the history lists only searches that showed something.
bool VXQuickLookWidget::showRows(QVector<VXDBModuleEffect *> rows, const VXDBSearchCriteria &search)
{
    if (rows.isEmpty())
        return false;
    reCreateUI(rows);
    scheduleFill(10);
    m_history.push(search);
    if (m_history.size() >= 2)
        m_header->lastSearchButton->setEnabled(true);
    return true;
}

void VXQuickLookWidget::doSearch(VXDBCurrentGetStrategy strategy, const QString &text)
{
    // Comes before the test, because safeToStartSearch refuses while a fill is under way.
    stopFilling();
    if (!safeToStartSearch())
        return;
    m_searching = true;
    QVector<VXDBModuleEffect *> rows = m_db->getCachedEffects(strategy, text);
    // Lowered before the error is told: the message box runs its own event loop, and the query is
    // over by then.
    m_searching = false;
    if (rows.isEmpty() && !m_db->lastError().isEmpty()) {
        // A search that could not run is not one that found nothing.
        tellSearchFailed(m_db->lastError());
        return;
    }
    VXDBSearchCriteria search;
    search.strategy = strategy;
    search.text = text;
    showRows(rows, search);
}

void VXQuickLookWidget::searchByCollection(const QString &text)
{
    // Entry 0 is the "Select Collection" prompt, not a collection. Texts of a single character are
    // ignored as well.
    if (text == m_header->collectionBox->itemText(0) || text.size() < 2)
        return;
    doSearch(GetByCollection, text);
}

void VXQuickLookWidget::searchByKeywords(const QString &text)
{
    if (!m_textSearchAllowed || text.size() < 2)
        return;
    // Closed until the timer calls reAllowTextSearch, whatever the search finds. Text that arrives
    // in between is dropped, not queued.
    m_textSearchAllowed = false;
    QTimer::singleShot(kKeywordLockoutMs, this, &VXQuickLookWidget::reAllowTextSearch);
    doSearch(GetByKeywords, text);
}

void VXQuickLookWidget::reAllowTextSearch()
{
    m_textSearchAllowed = true;
}

// Answers true when the caller must give up for now, having scheduled `retry`. It takes a method
// without arguments, so a search that has one keeps it in a member and retries through a
// delayed... method.
bool VXQuickLookWidget::retryWhenBusy(void (VXQuickLookWidget::*retry)())
{
    stopFilling();
    if (safeToStartSearch())
        return false;
    QTimer::singleShot(kRetryMs, this, retry);
    return true;
}

void VXQuickLookWidget::searchRandom()
{
    if (!retryWhenBusy(&VXQuickLookWidget::searchRandom))
        doSearch(GetRandom, QString());
}

// The hue travels as decimal text, so the history can repeat the search from its strategy and text
// alone.
void VXQuickLookWidget::searchByHue(int hue)
{
    doSearch(GetByHue, QString::number(hue));
}

void VXQuickLookWidget::showFavorites()
{
    stopFilling();
    if (!safeToStartSearch())
        return;
    QString error;
    VXDBSearchCriteria search;
    search.strategy = GetFavorites;
    showRows(m_db->getMyFavorites(error), search);
}

void VXQuickLookWidget::searchByDominantColor(const QColor &color)
{
    if (retryWhenBusy(&VXQuickLookWidget::delayedSearchByDominantColor)) {
        // Setting this after the timer was started is early enough: the retry runs from the event
        // loop, after this method has returned.
        m_pendingColor = color;
        return;
    }
    QString error;
    VXDBSearchCriteria search{GetByDominantColor, QString(), {}, color, {}};
    showRows(m_db->getEffectsByDominantColor(error, color), search);
}

void VXQuickLookWidget::delayedSearchByDominantColor()
{
    searchByDominantColor(m_pendingColor);
}

void VXQuickLookWidget::searchByWeightedColor(const QMap<float, QColor> &colors)
{
    if (retryWhenBusy(&VXQuickLookWidget::delayedSearchByWeightedColor)) {
        m_pendingWeightedColors = colors;
        return;
    }
    QString error;
    VXDBSearchCriteria search{GetByWeightedColors, QString(), {}, QColor(), colors};
    showRows(m_db->getEffectsByWeightedColors(error, colors), search);
}

void VXQuickLookWidget::delayedSearchByWeightedColor()
{
    // A copy, because the search may assign to the member again while it still uses its argument.
    const QMap<float, QColor> colors = m_pendingWeightedColors;
    searchByWeightedColor(colors);
}

// Uses m_db unchecked, so safeToStartSearch must have answered true first.
QVector<VXDBModuleEffect *> VXQuickLookWidget::rowsForIds(const QVector<int> &ids)
{
    QString error;
    m_searching = true;
    QVector<VXDBModuleEffect *> rows = m_db->getEffectsForPUIDs(error, ids);
    m_searching = false;
    return rows;
}

// Unlike the colour searches, it gives up when busy instead of trying again.
void VXQuickLookWidget::searchByPUIDs(const QVector<int> &ids)
{
    stopFilling();
    if (!safeToStartSearch() || ids.isEmpty())
        return;
    VXDBSearchCriteria search;
    search.strategy = GetByPresetIds;
    search.puids = ids;
    showRows(rowsForIds(ids), search);
}

void VXQuickLookWidget::showHistoryItems()
{
    searchByPUIDs(m_panel ? m_panel->appliedPresetIds() : QVector<int>());
}

void VXQuickLookWidget::handleMarkedItems()
{
    searchByPUIDs(m_panel ? m_panel->markedPresetIds() : QVector<int>());
}

void VXQuickLookWidget::findSimilarClicked(int index)
{
    const PresetItem *item = m_presets.value(index);
    searchByWeightedColor(item ? item->weightedColors() : QMap<float, QColor>());
}

void VXQuickLookWidget::gotoLastSearch()
{
    if (m_history.size() < 2)
        return;
    // Takes off the shown search and the one before it; running the latter again puts it back
    // through showRows. From A, B, C the history becomes A, B and B is shown.
    m_history.pop();
    const VXDBSearchCriteria previous = m_history.pop();
    switch (previous.strategy) {
    case GetFavorites:
        showFavorites();
        break;
    case GetByDominantColor:
        searchByDominantColor(previous.color);
        break;
    case GetByWeightedColors:
        searchByWeightedColor(previous.weightedColors);
        break;
    case GetByPresetIds:
        searchByPUIDs(previous.puids);
        break;
    default:
        doSearch(previous.strategy, previous.text);
        break;
    }
    // Going back from A, B leaves only A, so the button has no further step to offer.
    if (m_history.size() <= 1)
        m_header->lastSearchButton->setEnabled(false);
}

// The cases follow the order in which VXQuickLookHeader adds the entries: collection, favorites,
// snapshots, applied. The first goes back one search.
void VXQuickLookWidget::handleViewFilter(int index)
{
    switch (index) {
    case 0:
        gotoLastSearch();
        break;
    case 1:
        showFavorites();
        break;
    case 2:
        handleMarkedItems();
        break;
    case 3:
        showHistoryItems();
        break;
    default:
        break;
    }
}

void VXQuickLookWidget::pickItemForSimilarSearch()
{
    if (m_selectForSimilar)
        exitPresetSelectForSearchMode();
    else
        enterPresetSelectForSearchMode();
}

void VXQuickLookWidget::enterPresetSelectForSearchMode()
{
    m_selectForSimilar = true;
    m_header->similarButton->setChecked(true);
    unsetCursor();
    const QPixmap picture = QPixmap(QStringLiteral(":/images/similar.png"))
                                .scaled(15, 15, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // A negative hot spot makes Qt use the middle of the picture.
    setCursor(QCursor(picture, -1, -1));
}

void VXQuickLookWidget::exitPresetSelectForSearchMode()
{
    m_selectForSimilar = false;
    m_header->similarButton->setChecked(false);
    setCursor(Qt::ArrowCursor);
}

// Without a window there is nobody to close a modal box and exec() would wait for it, so the
// reason goes to the log instead.
void VXQuickLookWidget::tellSearchFailed(const QString &why)
{
    if (!m_owner || !m_owner->showsWindow()) {
        qWarning("The search failed: %s", qPrintable(why));
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("Search"), why, QMessageBox::Ok, this);
    box.exec();
}

void VXQuickLookWidget::pickColorToSearch()
{
    QMessageBox box(QMessageBox::Information, QString(), tr("Color Pick Feature Not Implemented"), QMessageBox::Ok);
    box.exec();
    m_header->colorPickButton->setChecked(false);
}
