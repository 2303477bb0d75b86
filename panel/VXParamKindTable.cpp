/*
 * Ties each parameter kind to the functions that build its widget, show a pushed value in it and
 * reset it. A caller fetches a row through rowOf and calls through its pointers. The show
 * functions check the value's form and, where they use a widget, its class; on a mismatch they do
 * nothing and report nothing. Most resets write the default into the live parameter and then
 * update the widget, while the colour reset takes its default from the picker and copies it into
 * the parameter.
 */
#include "panel/VXParamKindTable.h"

#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXFilterUI.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxMaskingToolWidget.h"
#include "panel/VxSlider.h"
#include "panel/VxSmartBrushWidget.h"

#include "engine/VXFilterParamDetails.h"
#include "engine/VXFiltersAndEffectsModule.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Numbers below this are "no value" and never reach the special values.
const double kNoSpecialValue = -2000000.0;

// Strips leading digits only: "12radius2" becomes "radius2", and a key made up of digits alone
// becomes empty.
QString withoutNumberPrefix(const QString &key)
{
    int digits = 0;
    while (digits < key.size() && key.at(digits).isDigit())
        ++digits;
    return key.mid(digits);
}

// ---- showing a pushed value ---------------------------------------------------

void showSlider(VXFilterUI &panel, QWidget *widget, const QString &, const VXPushedValue &value)
{
    auto *slider = qobject_cast<VxSlider *>(widget);
    if (value.form != VXPushedValue::Number || !slider)
        return;
    slider->updateSlider(value.number);
    panel.forceSliderUpdate(slider);
}

void showCheckbox(VXFilterUI &, QWidget *widget, const QString &, const VXPushedValue &value)
{
    auto *box = qobject_cast<VXFilterCheckbox *>(widget);
    if (value.form == VXPushedValue::Number && box)
        box->setChecked(value.number != 0.0);
}

// The pushed number is just a trigger. The label takes its coordinates from the module, for
// example " : (120,80)" after the translated name, so the module must hold the new centre before
// the push.
void showCenter(VXFilterUI &panel, QWidget *widget, const QString &, const VXPushedValue &value)
{
    auto *button = qobject_cast<QPushButton *>(widget);
    if (value.form != VXPushedValue::Number || !button)
        return;
    const VXFiltersAndEffectsModule *module = panel.module();
    button->setText(panel.translation(panel.parts().centerParam) + QLatin1String(" : (")
                    + QString::number(module->centerX()) + QLatin1Char(',') + QString::number(module->centerY())
                    + QLatin1Char(')'));
}

template <typename ToolWidget>
void showTool(VXFilterUI &, QWidget *widget, const QString &, const VXPushedValue &value)
{
    // qobject_cast gives null for a missing widget as well as for one of another class, so one
    // test covers both.
    auto *tools = qobject_cast<ToolWidget *>(widget);
    if (value.form == VXPushedValue::ToolSetting && tools)
        tools->updateTool(value.id, value.number);
}

void showColor(VXFilterUI &, QWidget *widget, const QString &, const VXPushedValue &value)
{
    auto *picker = qobject_cast<VXFilterColorPicker *>(widget);
    if (value.form != VXPushedValue::Color || !picker)
        return;
    picker->setColor(value.color);
    picker->update();
}

void showChoice(VXFilterUI &, QWidget *widget, const QString &, const VXPushedValue &value)
{
    if (value.form != VXPushedValue::Choice)
        return;
    if (value.listStyle == QLatin1String("combobox")) {
        // The match is exact and case-sensitive. A text the box does not contain gives index -1,
        // which clears its selection.
        if (auto *box = qobject_cast<VxFilterGroupCombo *>(widget))
            box->getQComboBox()->setCurrentIndex(box->getQComboBox()->findData(
                value.choice, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (value.listStyle == QLatin1String("radio button")) {
        // The choice text is not compared here: the widget passed in must already be the button
        // that stands for the choice.
        if (auto *button = qobject_cast<VXFilterPushButton *>(widget))
            button->setChecked(true);
    }
}

// A special value has no widget: a number is filed under the parameter's name.
void showSpecial(VXFilterUI &panel, QWidget *widget, const QString &paramKey, const VXPushedValue &value)
{
    if (value.form == VXPushedValue::Choice) {
        showChoice(panel, widget, paramKey, value);
        return;
    }
    if (value.form == VXPushedValue::Number && value.number >= kNoSpecialValue)
        panel.module()->storeSpecialValue(withoutNumberPrefix(paramKey), static_cast<float>(value.number));
}

void showCurve(VXFilterUI &panel, QWidget *widget, const QString &, const VXPushedValue &value)
{
    auto *curve = qobject_cast<VXFilterCurveWidget *>(widget);
    if (value.form == VXPushedValue::Curve && curve)
        panel.showCurve(curve, value.points);
}

// ---- resets ------------------------------------------------------------------------

bool resetCheckbox(VXFilterUI &panel, const QString &groupKey, const QString &paramKey, VXFilterParamDetails &param,
                   bool global)
{
    if (!global)
        return false;
    param.value = param.defaultValue;
    panel.updateWidget(groupKey, paramKey, param.kind, double(param.defaultValue));
    return false;
}

bool resetSlider(VXFilterUI &panel, const QString &groupKey, const QString &paramKey, VXFilterParamDetails &param,
                 bool)
{
    param.value = param.defaultValue;
    panel.updateWidget(groupKey, paramKey, param.kind, double(param.defaultValue));
    return true;
}

// The "noreset" mark holds back a global reset only; a reset of the group still restores the
// default choice. Both paths return true, so the list counts as resettable either way.
bool resetList(VXFilterUI &panel, const QString &groupKey, const QString &paramKey, VXFilterParamDetails &param,
               bool global)
{
    if (global && param.special.contains(QLatin1String("noreset")))
        return true;
    param.choice = param.defaultChoice;
    panel.updateWidget(groupKey, paramKey, param.kind, param.format, param.defaultChoice);
    return true;
}

bool resetColor(VXFilterUI &panel, const QString &groupKey, const QString &paramKey, VXFilterParamDetails &param,
                bool)
{
    // Without its swatch the colour has no default to go back to.
    auto *picker = qobject_cast<VXFilterColorPicker *>(panel.parts().widgets.value(groupKey + paramKey));
    if (!picker)
        return true;
    picker->resetColor();
    picker->update();
    const QColor colour = picker->color();
    // A colour is spread over three number fields, so min and max are not bounds for this kind.
    // Red 200, green 100 and blue 50 are stored as min 200, max 100 and value 50.
    param.min = static_cast<float>(colour.red());
    param.max = static_cast<float>(colour.green());
    param.value = static_cast<float>(colour.blue());
    picker->setColor(colour);
    return true;
}

} // namespace

// The table is static, so the returned pointer stays valid and must not be deleted. Rows are found
// by their type, not by position, so their order is free. Build, show or reset may be null in a
// row, as build is for special values and reset for curves; callers must test each pointer before
// using it.
const VXParamKindTable::Row *VXParamKindTable::rowOf(VXParamKind::Type type)
{
    using C = VXFilterUICreator;
    static const Row rows[] = {
        {VXParamKind::Slider, &C::addSlider, &showSlider, &resetSlider},
        {VXParamKind::Checkbox, &C::addCheckbox, &showCheckbox, &resetCheckbox},
        {VXParamKind::UsageCheckbox, &C::addUsageCheckbox, &showCheckbox, &resetCheckbox},
        {VXParamKind::List, &C::addList, &showChoice, &resetList},
        {VXParamKind::CurveTool, &C::addCurveTool, &showCurve, nullptr},
        {VXParamKind::ColorButton, &C::addColorButton, &showColor, &resetColor},
        {VXParamKind::ColorPicker, &C::addColorPicker, nullptr, nullptr},
        {VXParamKind::CenterSelect, &C::addCenterSelect, &showCenter, nullptr},
        {VXParamKind::Special, nullptr, &showSpecial, nullptr},
        {VXParamKind::MaskTools, &C::addMaskTools, &showTool<VxMaskingToolWidget>, nullptr},
        {VXParamKind::SmartMaskTool, &C::addSmartMaskTool, &showTool<VxSmartBrushWidget>, nullptr},
        {VXParamKind::BrushTool, &C::addBrushTool, &showTool<VxBrushToolWidget>, nullptr},
        {VXParamKind::MaskPreview, &C::addMaskPreview, nullptr, nullptr},
        {VXParamKind::VisualFeedback, &C::addVisualFeedback, nullptr, nullptr},
        {VXParamKind::FileSelect, &C::addFileSelect, nullptr, nullptr},
        {VXParamKind::ColorSelectFromImage, &C::addColorSelectFromImage, nullptr, nullptr},
        {VXParamKind::Dial, &C::addDial, nullptr, nullptr},
    };
    for (const Row &row : rows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}
