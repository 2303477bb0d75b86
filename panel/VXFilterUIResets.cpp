// The panel's resets and its list of applied effects.
#include "panel/VXFilterUI.h"

#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterPushButton.h"

#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"

#include <QListWidget>

// ---- resets -------------------------------------------------------------------

void VXFilterUI::handleGlobalUndo(bool run)
{
    m_controlPoints = {QPoint(0, 0), QPoint(255, 255)};
    VXEffect *effect = m_module->effect();
    const auto categories = m_module->uiCategories();
    for (const VXFilterParamCategory *category : categories) {
        for (VXFilterParamGroup *group : category->groups)
            resetGroup(effect->getKeyForGroup(group->name), *group, true);
    }
    m_module->setNeedUpdateFlag();
    if (run)
        doFilter(true);
}

void VXFilterUI::handleUndoButton(VXFilterPushButton *button)
{
    const QString groupKey = button->group();
    VXFilterParamGroup *group = m_module->uiGroups().value(groupKey);
    if (group && resetGroup(groupKey, *group, false))
        doFilter(true);
}

bool VXFilterUI::resetGroup(const QString &groupKey, VXFilterParamGroup &group, bool global)
{
    // A reset puts values back; the sliders it pushes must not switch stages on.
    const bool stagesFollow = m_module->isEnableGroupSet();
    m_module->setEnableGroup(false);
    bool resettable = false;
    const QList<QString> keys = group.params.keys();
    for (const QString &paramKey : keys) {
        VXFilterParamDetails &param = group.params[paramKey];
        const QString key = m_module->effect()->getKeyForParam(param.name);
        switch (param.kind.type()) {
        case VXParamKind::Checkbox:
        case VXParamKind::UsageCheckbox:
            if (!global)
                break;
            param.value = param.defaultValue;
            updateWidget(groupKey, key, param.kind, double(param.defaultValue));
            break;
        case VXParamKind::Slider:
            resettable = true;
            param.value = param.defaultValue;
            updateWidget(groupKey, key, param.kind, double(param.defaultValue));
            break;
        case VXParamKind::List:
            resettable = true;
            if (global && param.special.contains(QLatin1String("noreset")))
                break;
            param.choice = param.defaultChoice;
            updateWidget(groupKey, key, param.kind, param.format, param.defaultChoice);
            break;
        case VXParamKind::ColorButton:
            resettable = true;
            // Without its swatch the colour has no default to go back to.
            if (auto *picker = qobject_cast<VXFilterColorPicker *>(m_widgets.value(groupKey + key))) {
                picker->resetColor();
                picker->update();
                const QColor colour = picker->color();
                param.min = static_cast<float>(colour.red());
                param.max = static_cast<float>(colour.green());
                param.value = static_cast<float>(colour.blue());
                picker->setColor(colour);
            }
            break;
        default:
            break;
        }
    }
    m_module->setEnableGroup(stagesFollow);
    return resettable;
}

// ---- applied-filter history -------------------------------------------------

void VXFilterUI::updateHistoryWidget(QString name, bool checked)
{
    if (!m_historyList)
        return;
    auto *item = new QListWidgetItem(name, m_historyList);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_historyList->setVisible(true);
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
    if (!m_historyList || !m_historyList->currentItem())
        return;
    const QString name = m_historyList->currentItem()->text();
    delete m_historyList->currentItem();
    m_module->applied().remove(name);
    doUpdateHistFromUI();
    m_module->emitSelectFilterItem(name);
    doFilter(true);
}

void VXFilterUI::doUpdateHistFromUI()
{
    QStringList names;
    for (int row = 0; m_historyList && row < m_historyList->count(); ++row)
        names << m_historyList->item(row)->text();
    m_module->applied().setOrder(names);
}
