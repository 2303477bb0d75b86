// The panel's resets and its list of applied effects.
#include "panel/VXFilterUI.h"

#include "panel/VXFilterPushButton.h"
#include "panel/VXParamKindTable.h"

#include "engine/VXFiltersAndEffectsModule.h"

#include <QListWidget>

// ---- resets -------------------------------------------------------------------

void VXFilterUI::handleGlobalUndo(bool run)
{
    // Two end points only, which is the straight diagonal from (0, 0) to (255, 255).
    m_controlPoints = {QPoint(0, 0), QPoint(255, 255)};
    const auto categories = m_module->uiCategories();
    for (const VXFilterParamCategory *category : categories) {
        for (VXFilterParamGroup *group : category->groups)
            resetGroup(m_module->groupKey(group->name), *group, true);
    }
    // The update flag is set whether or not run is true. With run, the filter is applied once
    // here, after all the groups are back, not once per group.
    m_module->setNeedUpdateFlag();
    if (run)
        doFilter(true);
}

void VXFilterUI::handleUndoButton(VXFilterPushButton *button)
{
    const QString groupKey = button->group();
    VXFilterParamGroup *group = m_module->uiGroups().value(groupKey);
    // An unknown group key gives a null group and nothing happens. The filter runs again only when
    // some parameter of the group reported that it was reset.
    if (group && resetGroup(groupKey, *group, false))
        doFilter(true);
}

// Calls the reset handler of each parameter's kind and returns true if at least one of them did.
// The global flag is only passed through to the handlers.
bool VXFilterUI::resetGroup(const QString &groupKey, VXFilterParamGroup &group, bool global)
{
    // A reset puts values back; the sliders it pushes must not switch stages on.
    const bool stagesFollow = m_module->isEnableGroupSet();
    m_module->setEnableGroup(false);
    bool resettable = false;
    // The keys are copied before the loop, so the loop does not depend on the map while its
    // entries are changed through the reference below.
    const QList<QString> keys = group.params.keys();
    for (const QString &paramKey : keys) {
        VXFilterParamDetails &param = group.params[paramKey];
        const VXParamKindTable::Row *row = VXParamKindTable::rowOf(param.kind.type());
        // A kind without a row or without a reset handler is skipped. The result is collected in
        // an if, so one success does not stop the later parameters from being reset.
        if (row && row->reset && row->reset(*this, groupKey, m_module->paramKey(param.name), param, global))
            resettable = true;
    }
    // Puts back the setting found on entry, which may have been off, rather than switching it on.
    m_module->setEnableGroup(stagesFollow);
    return resettable;
}

// ---- applied-filter history -------------------------------------------------

void VXFilterUI::updateHistoryWidget(QString name, bool checked)
{
    if (!m_parts.historyList)
        return;
    // Giving the list as parent appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(name, m_parts.historyList);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_parts.historyList->setVisible(true);
}

void VXFilterUI::historyClicked()
{
    m_module->addToHistory();
}

void VXFilterUI::handleHistListUpdated(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString name = item->text();
    const bool checked = item->checkState() == Qt::Checked;
    // A check mark that differs from the stored state means the box was toggled, so the state is
    // stored and the filter runs. If both agree, the item was merely clicked and is announced as
    // selected.
    if (checked != m_module->applied().isEnabled(name)) {
        m_module->applied().setEnabled(name, item->checkState() != Qt::Unchecked);
        doUpdateHistFromUI();
        doFilter(true);
        return;
    }
    doUpdateHistFromUI();
    m_module->emitSelectFilterItem(name);
}

void VXFilterUI::handleRemoveFromHistory()
{
    if (!m_parts.historyList || !m_parts.historyList->currentItem())
        return;
    // The name is copied first because deleting the item destroys its text. Deleting it also takes
    // it out of the list, so the order rebuilt below holds only the remaining rows.
    const QString name = m_parts.historyList->currentItem()->text();
    delete m_parts.historyList->currentItem();
    m_module->applied().remove(name);
    doUpdateHistFromUI();
    m_module->emitSelectFilterItem(name);
    doFilter(true);
}

void VXFilterUI::doUpdateHistFromUI()
{
    // The order is read from the rows, top to bottom. Without a list widget the loop never starts
    // and an empty order is passed on.
    QStringList names;
    for (int row = 0; m_parts.historyList && row < m_parts.historyList->count(); ++row)
        names << m_parts.historyList->item(row)->text();
    m_module->applied().setOrder(names);
}
