// Values that reach the panel from the module, the picks made outside the
// panel, the tool panels' events and the mask and grain previews.
#include "panel/VXFilterUI.h"

#include "panel/VXFilterPushButton.h"
#include "panel/VXParamKindTable.h"
#include "panel/VXVisualFeedbackFrame.h"
#include "panel/VxToolPanel.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"

#include <QColorDialog>

namespace {
// Colour of the picker group's "Tool" parameter on the engine's 16-bit scale.
const double kToolColorScale = 128.49;
} // namespace

// ---- values pushed by the module ------------------------------------------------

void VXFilterUI::showValue(const QString &group, const QString &param, VXParamKind kind, const VXPushedValue &value)
{
    // Dispatches on the parameter kind: a kind without a row or a show handler ignores the value.
    // The handler is called even when no widget is registered under group + param, and then
    // receives null.
    const VXParamKindTable::Row *row = VXParamKindTable::rowOf(kind.type());
    if (row && row->show)
        row->show(*this, m_parts.widgets.value(group + param), param, value);
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double value)
{
    // Only the number is filled in; the form keeps its default, unlike in the overloads below,
    // which each set one.
    VXPushedValue pushed;
    pushed.number = value;
    showValue(group, param, kind, pushed);
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double value, int id)
{
    VXPushedValue pushed;
    // The form tells the handler that the id counts as well as the number.
    pushed.form = VXPushedValue::ToolSetting;
    pushed.number = value;
    pushed.id = id;
    showValue(group, param, kind, pushed);
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double red, double green, double blue)
{
    VXPushedValue pushed;
    pushed.form = VXPushedValue::Color;
    // Each channel is made a whole number first and then clamped, so 300 becomes 255 and -4
    // becomes 0. Alpha is fixed at 255, fully opaque.
    pushed.color = QColor(qBound(0, VXValueText::truncated(red), 255), qBound(0, VXValueText::truncated(green), 255),
                          qBound(0, VXValueText::truncated(blue), 255), 255);
    showValue(group, param, kind, pushed);
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, QString listStyle, QString choice)
{
    // A radio list has no widget of its own: its choices are registered one by one.
    if (!m_parts.widgets.value(group + param)) {
        // A choice's button is registered under the group key followed by the choice, not the
        // parameter. Another list style, an unknown choice or a widget of another class gives
        // null, and the value is dropped.
        auto *button = listStyle == QLatin1String("radio button")
                           ? qobject_cast<VXFilterPushButton *>(m_parts.widgets.value(group + choice))
                           : nullptr;
        if (button)
            button->setChecked(true);
        return;
    }
    VXPushedValue pushed;
    pushed.form = VXPushedValue::Choice;
    pushed.listStyle = listStyle;
    pushed.choice = choice;
    showValue(group, param, kind, pushed);
}

// ---- picks and tools --------------------------------------------------------

void VXFilterUI::handleColorPickerBtn()
{
    // Allows one colour dialog at a time. The flag is set just before opening and cleared by each
    // of the slots connected below.
    if (m_colorDialogOpen)
        return;
    auto *dialog = new QColorDialog;
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    // The dialog has no parent, so it deletes itself when closed. Because open() returns at once,
    // the result arrives only through the connected slots.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, SIGNAL(colorSelected(QColor)), this, SLOT(handleColorSelected(QColor)));
    // A cancelled dialog emits both rejected and finished, so the slot runs twice; it only sets
    // the flag to false, so the second call changes nothing.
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
    // If the current groups do not include the picker's group, the colour is dropped and only the
    // dialog flag is cleared.
    if (m_module->uiGroups().contains(m_parts.colorPickerGroup)) {
        selectUsageComboForGroup(m_parts.colorPickerGroup);
        if (VXFilterParamDetails *tool = findParam(m_parts.colorPickerGroup, QStringLiteral("Tool"))) {
            // The parameter's three numbers carry one colour: min holds red, max green and value
            // blue. A channel of 255 is stored as about 32764.95 and 0 stays 0, so min and max are
            // not limits here.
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
    selectUsageComboForGroup(m_parts.centerGroup);
    // The request names the group and parameter that the centre is for, whereas the colour request
    // below carries neither.
    m_module->emitSelectCenter(m_parts.centerGroup, m_parts.centerParam);
}

void VXFilterUI::handleColorSelectBtn()
{
    selectUsageComboForGroup(m_parts.colorSelectGroup);
    m_module->emitSelectColor();
}

void VXFilterUI::handleMaskWidgetSignal(QWidget *widget, int id, int value)
{
    // The cast gives null for a null widget or one that is not a VxToolPanel, and the signal is
    // then ignored. The panel supplies the group and name, so one slot serves any number of
    // panels; the two slots below work the same way.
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
    auto *frame = qobject_cast<VXVisualFeedbackFrame *>(m_parts.widgets.value(QStringLiteral("maskpreview")));
    // The frame is looked up under a fixed key, so the name plays no part. Nothing is drawn unless
    // the panel has a mask preview, the registered widget is a feedback frame and there is an
    // image.
    if (!m_parts.hasMaskPreview || !frame || !image)
        return;
    frame->setImage(image, true);
    frame->update();
}

void VXFilterUI::doGrainPreview(QImage *image, QString name)
{
    Q_UNUSED(name)
    auto *frame = qobject_cast<VXVisualFeedbackFrame *>(m_parts.widgets.value(QStringLiteral("maskpreview")));
    if (!m_parts.hasMaskPreview || !frame || !image)
        return;
    // Grain goes to the same frame as the mask preview; only the second argument differs.
    frame->setImage(image, false);
    frame->update();
}
