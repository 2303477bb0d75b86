// Values that reach the panel from the module, the picks made outside the
// panel, the tool panels' events and the mask and grain previews.
#include "panel/VXFilterUI.h"

#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXVisualFeedbackFrame.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxMaskingToolWidget.h"
#include "panel/VxSlider.h"
#include "panel/VxSmartBrushWidget.h"

#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"

#include <QColorDialog>
#include <QComboBox>
#include <QPushButton>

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

// ---- values pushed by the module ------------------------------------------------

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
        if (auto *slider = qobject_cast<VxSlider *>(widget)) {
            slider->updateSlider(value);
            forceSliderUpdate(slider);
        }
        break;
    case VXParamKind::Checkbox:
    case VXParamKind::UsageCheckbox:
        if (auto *box = qobject_cast<VXFilterCheckbox *>(widget))
            box->setChecked(value != 0.0);
        break;
    case VXParamKind::CenterSelect:
        if (auto *button = qobject_cast<QPushButton *>(widget))
            button->setText(translation(m_centerParam) + QLatin1String(" : (") + QString::number(m_module->centerX())
                            + QLatin1Char(',') + QString::number(m_module->centerY()) + QLatin1Char(')'));
        break;
    default:
        break;
    }
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double value, int id)
{
    QWidget *widget = m_widgets.value(group + param);
    VxToolPanel *panel = nullptr;
    switch (kind.type()) {
    case VXParamKind::MaskTools:
        panel = qobject_cast<VxMaskingToolWidget *>(widget);
        break;
    case VXParamKind::SmartMaskTool:
        panel = qobject_cast<VxSmartBrushWidget *>(widget);
        break;
    case VXParamKind::BrushTool:
        panel = qobject_cast<VxBrushToolWidget *>(widget);
        break;
    default:
        break;
    }
    if (panel)
        panel->updateTool(id, value);
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double red, double green, double blue)
{
    auto *picker = qobject_cast<VXFilterColorPicker *>(m_widgets.value(group + param));
    if (!picker || kind != VXParamKind::ColorButton)
        return;
    picker->setColor(QColor(qBound(0, VXValueText::truncated(red), 255), qBound(0, VXValueText::truncated(green), 255),
                            qBound(0, VXValueText::truncated(blue), 255), 255));
    picker->update();
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, QString listStyle, QString choice)
{
    const bool combo = listStyle == QLatin1String("combobox");
    const bool radio = listStyle == QLatin1String("radio button");
    QWidget *widget = m_widgets.value(group + param);
    if (!widget) {
        auto *button = radio ? qobject_cast<VXFilterPushButton *>(m_widgets.value(group + choice)) : nullptr;
        if (button)
            button->setChecked(true);
        return;
    }
    if (kind != VXParamKind::List && kind != VXParamKind::Special)
        return;
    if (combo) {
        if (auto *box = qobject_cast<VxFilterGroupCombo *>(widget))
            box->getQComboBox()->setCurrentIndex(box->getQComboBox()->findData(
                choice, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (radio) {
        if (auto *button = qobject_cast<VXFilterPushButton *>(widget))
            button->setChecked(true);
    }
}

// ---- picks and tools --------------------------------------------------------

void VXFilterUI::handleColorPickerBtn()
{
    if (m_colorDialogOpen)
        return;
    auto *dialog = new QColorDialog;
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, SIGNAL(colorSelected(QColor)), this, SLOT(handleColorSelected(QColor)));
    connect(dialog, SIGNAL(rejected()), this, SLOT(handleColorToolCancel()));
    connect(dialog, SIGNAL(finished(int)), this, SLOT(handleColorToolCancel()));
    dialog->setModal(true);
    dialog->setSizeGripEnabled(true);
    m_colorDialogOpen = true;
    dialog->open();
}

void VXFilterUI::handleColorToolCancel()
{
    m_colorDialogOpen = false;
}

void VXFilterUI::handleColorSelected(QColor colour)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(m_colorPickerGroup);
    if (group) {
        selectUsageComboForGroup(m_colorPickerGroup);
        const auto tool = group->params.find(m_module->effect()->getKeyForParam(QStringLiteral("Tool")));
        if (tool != group->params.end()) {
            tool->min = static_cast<float>(colour.red() * kToolColorScale);
            tool->max = static_cast<float>(colour.green() * kToolColorScale);
            tool->value = static_cast<float>(colour.blue() * kToolColorScale);
        }
        doFilter(true);
    }
    m_colorDialogOpen = false;
}

void VXFilterUI::handleMaskSelectBtn()
{
    doSelectMask();
}

void VXFilterUI::handleCenterSelectBtn()
{
    selectUsageComboForGroup(m_centerGroup);
    m_module->emitSelectCenter(m_centerGroup, m_centerParam);
}

void VXFilterUI::handleColorSelectBtn()
{
    selectUsageComboForGroup(m_colorSelectGroup);
    m_module->emitSelectColor();
}

void VXFilterUI::handleMaskWidgetSignal(QWidget *widget, int id, int value)
{
    if (auto *panel = qobject_cast<VxToolPanel *>(widget))
        m_module->filterWidgetsSignaled(id, value, panel->getGroup(), panel->getName());
}

void VXFilterUI::handleSmartBrushWidgetSignal(QWidget *widget, int id, double value)
{
    if (auto *panel = qobject_cast<VxToolPanel *>(widget))
        m_module->filterWidgetsSignaled(id, value, panel->getGroup(), panel->getName());
}

void VXFilterUI::handleBrushWidgetSignal(QWidget *widget, int id, double value)
{
    if (auto *panel = qobject_cast<VxToolPanel *>(widget))
        m_module->filterWidgetsSignaled(id, value, panel->getGroup(), panel->getName());
}
// ---- previews -----------------------------------------------------------------

void VXFilterUI::doMaskPreviews(QImage *image, QString name)
{
    Q_UNUSED(name)
    auto *frame = qobject_cast<VXVisualFeedbackFrame *>(m_widgets.value(QStringLiteral("maskpreview")));
    if (!m_hasMaskPreview || !frame || !image)
        return;
    frame->setImage(image, true);
    frame->update();
}

void VXFilterUI::doGrainPreview(QImage *image, QString name)
{
    Q_UNUSED(name)
    auto *frame = qobject_cast<VXVisualFeedbackFrame *>(m_widgets.value(QStringLiteral("maskpreview")));
    if (!m_hasMaskPreview || !frame || !image)
        return;
    frame->setImage(image, false);
    frame->update();
}
