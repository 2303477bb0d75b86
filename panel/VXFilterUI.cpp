#include "panel/VXFilterUI.h"
#include "panel/VxEffectWizard.h"

#include "engine/VXEffect.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QColor>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>

namespace {
// Colour of the picker group's "Tool" parameter on the engine's 16-bit scale.
const double kToolColorScale = 128.49;
// Numbers below this are "no value" and never reach the special values.
const double kNoSpecialValue = -2000000.0;

QString withoutNumberPrefix(const QString &key)
{
    int digits = 0;
    while (digits < key.size() && key.at(digits).isDigit())
        ++digits;
    return key.mid(digits);
}
} // namespace

VXFilterUI::VXFilterUI(VXFiltersAndEffectsModule *module) : QObject(nullptr), m_module(module) {}

VXFilterUI *VXFilterUI::attachTo(VXFiltersAndEffectsModule *module)
{
    auto *panel = new VXFilterUI(module);
    module->attachPanel(std::unique_ptr<VXFilterPanel>(panel));
    return panel;
}

bool VXFilterUI::generateFilterUI(QFrame *panel, QVBoxLayout *layout, int width)
{
    Q_UNUSED(panel)
    Q_UNUSED(layout)
    Q_UNUSED(width)
    m_widgets.clear();
    m_noCategoryExpanded = true;
    return m_module->effect()->getAllowTuning();
}

void VXFilterUI::registerWidget(const QString &key, QWidget *widget)
{
    m_widgets.insert(key, widget);
}

QString VXFilterUI::translation(const QString &text) const
{
    return m_module->effect()->getTranslationFor(text);
}

void VXFilterUI::handlePluginError(int status)
{
    QString message;
    switch (status) {
    case VXStatusPluginNotFound:
        message = QStringLiteral("Effect Plugin not found");
        break;
    case VXStatusEngineNotLoaded:
        message = QStringLiteral("Unable to load Image Proc DLL");
        break;
    case VXStatusEngineFunctionMissing:
        message = QStringLiteral("Unable to resolve Image Proc function");
        break;
    case VXStatusEngineError:
        message = QStringLiteral("Error occurred in Image Proc function");
        break;
    case VXStatusEngineNoMemory:
        message = QStringLiteral("Image Proc DLL - No Memory");
        break;
    case VXStatusMismatch:
        message = QStringLiteral("Error detected while processing filter");
        break;
    case VXStatusNoResult:
        m_module->updateFEState(4);
        return;
    default:
        return;
    }
    QMessageBox box(QMessageBox::Warning, m_module->filterName(), message, QMessageBox::Ok);
    box.exec();
}

void VXFilterUI::doFilter(bool changed)
{
    m_module->updateFEState(3);
    if (changed)
        m_module->filterWidgetsUpdated();
    const int status = m_module->doFilter(m_module->currentFilter());
    m_module->filterDone(status);
    handlePluginError(status);
}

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

void VXFilterUI::doMaskPreviews(QImage *image, QString name)
{
    // Only a panel with a mask preview frame shows masks; this one has none.
    Q_UNUSED(image)
    Q_UNUSED(name)
}

void VXFilterUI::doGrainPreview(QImage *image, QString name)
{
    Q_UNUSED(image)
    Q_UNUSED(name)
}

void VXFilterUI::setHistogramImage(QImage *image)
{
    m_histogramImage = image ? image->scaledToWidth(100) : QImage();
}

void VXFilterUI::handleGlobalUndo(bool run)
{
    m_controlPoints = {QPoint(0, 0), QPoint(255, 255)};
    VXEffect *effect = m_module->effect();
    const auto categories = m_module->uiCategories();
    for (const VXFilterParamCategory *category : categories) {
        for (VXFilterParamGroup *group : category->groups) {
            const QString groupKey = effect->getKeyForGroup(group->name);
            for (auto param = group->params.begin(); param != group->params.end(); ++param) {
                const QString paramKey = effect->getKeyForParam(param->name);
                const VXParamKind kind = param->kind;
                switch (kind.type()) {
                case VXParamKind::Slider:
                case VXParamKind::UsageCheckbox:
                case VXParamKind::Checkbox:
                    param->value = param->defaultValue;
                    updateWidget(groupKey, paramKey, kind, param->defaultValue);
                    break;
                case VXParamKind::List:
                    if (!param->special.contains(QLatin1String("noreset"))) {
                        param->choice = param->defaultChoice;
                        updateWidget(groupKey, paramKey, kind, param->format, param->defaultChoice);
                    }
                    break;
                default:
                    break;
                }
            }
        }
    }
    m_module->setNeedUpdateFlag();
    if (run)
        doFilter(true);
}

void VXFilterUI::execEffectWizard()
{
    VxEffectWizard wizard;
    wizard.exec();
}

void VXFilterUI::forceCollapseCategories()
{
    m_noCategoryExpanded = true;
}

void VXFilterUI::forceOpenCategory(QString name, bool open)
{
    // Headers exist only once a panel has been built with them.
    Q_UNUSED(name)
    Q_UNUSED(open)
}

void VXFilterUI::forceOpenGroup(QString name, bool open)
{
    Q_UNUSED(name)
    Q_UNUSED(open)
}

void VXFilterUI::handleColorSelected(QColor colour)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(m_colorPickerGroup);
    if (!group)
        return;
    const auto tool = group->params.find(m_module->effect()->getKeyForParam(QStringLiteral("Tool")));
    if (tool != group->params.end()) {
        tool->min = static_cast<float>(colour.red() * kToolColorScale);
        tool->max = static_cast<float>(colour.green() * kToolColorScale);
        tool->value = static_cast<float>(colour.blue() * kToolColorScale);
    }
    doFilter(true);
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double value)
{
    if (kind == VXParamKind::Special) {
        if (value >= kNoSpecialValue)
            m_module->effect()->storeSpecialValue(withoutNumberPrefix(param), static_cast<float>(value));
        return;
    }
    QWidget *widget = m_widgets.value(group + param);
    if (!widget)
        return;
    switch (kind.type()) {
    case VXParamKind::Slider:
        if (auto *slider = qobject_cast<QAbstractSlider *>(widget))
            slider->setValue(VXValueText::truncated(value));
        break;
    case VXParamKind::Checkbox:
    case VXParamKind::UsageCheckbox:
        if (auto *box = qobject_cast<QAbstractButton *>(widget))
            box->setChecked(value != 0.0);
        break;
    case VXParamKind::CenterSelect:
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(translation(m_centerParam) + QLatin1String(" : (") + QString::number(m_module->centerX())
                            + QLatin1Char(',') + QString::number(m_module->centerY()) + QLatin1Char(')'));
        break;
    default:
        break;
    }
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double value, int id)
{
    // The tool panels (masking, smart brush, brush) take these; none is registered yet.
    Q_UNUSED(group)
    Q_UNUSED(param)
    Q_UNUSED(kind)
    Q_UNUSED(value)
    Q_UNUSED(id)
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double red, double green, double blue)
{
    QWidget *widget = m_widgets.value(group + param);
    if (!widget || kind != VXParamKind::ColorButton)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, QColor(qBound(0, VXValueText::truncated(red), 255),
                                              qBound(0, VXValueText::truncated(green), 255),
                                              qBound(0, VXValueText::truncated(blue), 255), 255));
    widget->setPalette(palette);
    widget->update();
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, QString listStyle, QString choice)
{
    const bool combo = listStyle == QLatin1String("combobox");
    const bool radio = listStyle == QLatin1String("radio button");
    QWidget *widget = m_widgets.value(group + param);
    if (!widget) {
        auto *button = radio ? qobject_cast<QAbstractButton *>(m_widgets.value(group + choice)) : nullptr;
        if (button)
            button->setChecked(true);
        return;
    }
    if (kind != VXParamKind::List && kind != VXParamKind::Special)
        return;
    if (combo) {
        auto *box = qobject_cast<QComboBox *>(widget);
        if (!box)
            box = widget->findChild<QComboBox *>();
        if (box)
            box->setCurrentIndex(box->findData(choice, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (radio) {
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setChecked(true);
    }
}

void VXFilterUI::updateCurve(QString group, QString param, VXParamKind kind, QPolygon points)
{
    if (!m_widgets.contains(group + param) || kind != VXParamKind::CurveTool)
        return;
    m_controlPoints = points;
}
