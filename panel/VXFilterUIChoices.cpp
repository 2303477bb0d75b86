// The panel's radio choices, shared sliders and list selections.
#include "panel/VXFilterUI.h"

#include "panel/VXFilterPushButton.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxChoicePresets.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxSharedTargets.h"
#include "panel/VxSlider.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"

#include <QTimer>

#include <algorithm>

namespace {

// A tool choice is handled again this much later, with the choice recorded.
const int kRadioReclickMs = 20;
// What a pushed slider holds the slider handling off for.
const int kForcedThrottleMs = 60;

// Both names serve as parameter names in lookups and, for the strength, in a comparison with
// slider->name(). They must therefore stay untranslated and spelt as the scripts declare them.
const QString kStrength = QStringLiteral("Overall Strength");
const QString kMaskTools = QStringLiteral("Mask Tools");

// One marked parameter makes the whole group count as grouped. The test looks for a substring, so
// "groupedvertical" satisfies it as well.
bool isGrouped(const VXFilterParamGroup &group)
{
    return std::any_of(group.params.cbegin(), group.params.cend(), [](const VXFilterParamDetails &param) {
        return param.special.contains(QLatin1String("grouped"));
    });
}

} // namespace

VXFilterParamDetails *VXFilterUI::findParam(const QString &groupKey, const QString &name) const
{
    return m_module->findParam(groupKey, name);
}

// Builds the same key the panel builder registers under, the group key followed directly by the
// parameter key. An unknown name stops here, because the lookup would otherwise run on the bare
// group key.
QWidget *VXFilterUI::paramWidget(const QString &groupKey, const QString &name) const
{
    const QString key = m_module->paramKey(name);
    return key.isEmpty() ? nullptr : m_parts.widgets.value(groupKey + key);
}

// ---- usage switch and lists ----------------------------------------------------

void VXFilterUI::selectUsageComboForGroup(const QString &groupKey)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(groupKey);
    if (!group)
        return;
    for (auto param = group->params.begin(); param != group->params.end(); ++param) {
        if (param->kind != VXParamKind::UsageCheckbox)
            continue;
        VXFilterParamDetails *usage = findParam(groupKey, param->name);
        if (!usage)
            continue;
        // The live record and the checkbox are set together, so what a run reads and what the
        // panel shows agree.
        usage->value = 1.0f;
        updateWidget(groupKey, m_module->paramKey(param->name), VXParamKind::UsageCheckbox, 1.0);
    }
}

void VXFilterUI::filterComboParamSelected(QString choice, VxFilterGroupCombo *combo)
{
    const QString groupKey = combo->group();
    const QString name = combo->name();
    // Both helpers check the list's name themselves and do nothing for other lists. They come
    // before doFilter so that one run takes up the choice together with the grain or curve values
    // it brings.
    checkForGrain(groupKey, name, choice);
    setCurveControlPoints(choice, groupKey, name);
    if (!m_module->uiGroups().contains(groupKey))
        return;
    selectUsageComboForGroup(groupKey);
    VXFilterParamDetails *param = findParam(groupKey, name);
    if (!param)
        return;
    param->choice = choice;
    // This choice asks for a mask instead of starting a run here. The choice is already in the
    // record by then.
    if (choice == QLatin1String("Load Mask"))
        doSelectMask();
    else
        doFilter(true);
}

void VXFilterUI::setPresetValue(const QString &groupKey, const QString &name, float value)
{
    // The slider is moved first and the record written last, so the record ends with the exact
    // preset value. No run starts here; filterComboParamSelected starts one after the presets are
    // in place.
    updateWidget(groupKey, m_module->paramKey(name), VXParamKind::Slider, double(value));
    if (VXFilterParamDetails *param = findParam(groupKey, name))
        param->value = value;
}

void VXFilterUI::checkForGrain(const QString &groupKey, const QString &paramName, const QString &choice)
{
    if (paramName != QLatin1String("Grain"))
        return;
    const VxChoicePresets::Grain grain = VxChoicePresets::grainFor(choice);
    setPresetValue(groupKey, QStringLiteral("Grain Contrast"), grain.contrast);
    setPresetValue(groupKey, QStringLiteral("Grain Size"), grain.size);
}

void VXFilterUI::setCurveControlPoints(const QString &choice, const QString &groupKey, const QString &paramName)
{
    if (!paramName.contains(QLatin1String("Curve")))
        return;
    const QPolygon points =
        VxChoicePresets::curveFor(choice, [this](const QString &name) { return translation(name); });
    const QString pointsName = QStringLiteral("Control Points");
    updateCurve(groupKey, m_module->paramKey(pointsName), VXParamKind::CurveTool, points);
    // Kept next to the widget's own curve, because controlPoints() answers from this member.
    m_controlPoints = points;
    // The curve text follows, so snapshots, presets and the host's record bring this curve back.
    if (VXFilterParamDetails *curve = findParam(groupKey, pointsName)) {
        // A script may use this name for a parameter of another kind, whose choice text must not
        // be overwritten with curve points.
        if (curve->kind == VXParamKind::CurveTool)
            curve->choice = VXValueText::curveText(points);
    }
}

// ---- radio choices -------------------------------------------------------------

void VXFilterUI::handleRadioBtn(VXFilterPushButton *button)
{
    // A button that is not checked carries no choice, so its click changes nothing.
    if (!button || !button->isChecked())
        return;
    // A strength the throttle still holds belongs to the target chosen before.
    flushHeldSlider();
    const QString groupKey = button->group();
    const QString text = button->btnName();
    // Recorded before the sliders are refreshed, so that what they file goes
    // under the new target and never over the one chosen before.
    VXFilterParamDetails *list = findParam(groupKey, button->name());
    if (list)
        list->choice = text;
    // A tool takes precedence over a side. A text that names neither loads no shared slider and
    // simply leads to a run.
    const VxToolTarget *tool = VxSharedTargets::toolIn(text);
    if (tool) {
        loadTool(*tool, groupKey, button->name());
    } else {
        const QString side = VxSharedTargets::sideIn(text);
        if (!side.isEmpty())
            loadSide(side, groupKey);
    }
    // Without a record there is nowhere to keep the choice: the shared sliders have been
    // refreshed, but no run starts.
    if (!list)
        return;
    if (!tool) {
        doFilter(true);
        return;
    }
    m_module->setNeedUpdateFlag();
    doFilter(true);
    // A tool choice runs twice: once now and once about 20 ms later through forceClickRadioBtn.
    // The repeat comes back through this method with the flag false, so it schedules no third
    // pass.
    if (m_scheduleRadioReclick) {
        m_reclickRadioButton = button;
        QTimer::singleShot(kRadioReclickMs, this, SLOT(forceClickRadioBtn()));
    }
}

void VXFilterUI::forceClickRadioBtn()
{
    // Timers fire inside a run; the repeat would drop the running script's steps.
    if (m_module->isRunning()) {
        QTimer::singleShot(kRadioReclickMs, this, SLOT(forceClickRadioBtn()));
        return;
    }
    // The flag is down just for the direct call below and goes up again right after it, so the
    // next real click gets its own repeat. The guarded pointer is null if the button was deleted
    // while the timer was pending.
    m_scheduleRadioReclick = false;
    if (m_reclickRadioButton)
        handleRadioBtn(m_reclickRadioButton);
    m_scheduleRadioReclick = true;
}

void VXFilterUI::loadTool(const VxToolTarget &tool, const QString &groupKey, const QString &listName)
{
    // The module learns of the tool before its stored strength is read back and shown, and before
    // a pushed slider files a value.
    m_module->filterWidgetsSignaled(tool.id, tool.mask, groupKey, listName);
    const double strength =
        VxSharedTargets::strengthToShow(tool, m_module->specialValue(QLatin1String(tool.key)));
    // A script may declare these names with other kinds; only the expected widgets are touched.
    if (auto *slider = qobject_cast<VxSlider *>(paramWidget(groupKey, kStrength))) {
        slider->updateSlider(strength);
        if (tool.background)
            slider->setColorBG(QLatin1String(tool.background));
        slider->setVisible(tool.sliderShown);
        // forceSliderUpdate files the strength under the target named by the list's choice, so
        // handleRadioBtn must have recorded that choice already.
        if (tool.pushed)
            forceSliderUpdate(slider);
    }
    if (auto *brush = qobject_cast<VxBrushToolWidget *>(paramWidget(groupKey, kMaskTools)))
        brush->updateTool(tool.id, 0.0);
}

void VXFilterUI::loadSide(const QString &side, const QString &groupKey)
{
    // Reads back through the same sideKey that checkForSliderSpecialCase files under, so returning
    // to a side shows the values last stored for it.
    const QStringList sliders = VxSharedTargets::edgeSliders();
    for (const QString &name : sliders)
        updateWidget(groupKey, m_module->paramKey(name), VXParamKind::Slider,
                     double(m_module->specialValue(VxSharedTargets::sideKey(side, name))));
}

// ---- shared sliders --------------------------------------------------------------

void VXFilterUI::checkForSliderSpecialCase(VxSlider *slider)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(slider->group());
    if (!group || !isGrouped(*group))
        return;
    const float value = static_cast<float>(slider->value());
    // The loop works on copies of the records, so a change to a record has to go through
    // findParam, as it does for the side below.
    const QList<VXFilterParamDetails> params = group->params.values();
    for (const VXFilterParamDetails &param : params) {
        if (const VxToolTarget *tool = VxSharedTargets::toolIn(param.choice)) {
            // Only the strength slider speaks for a tool; another slider of the
            // group would overwrite the tool's strength with its own value.
            if (slider->name() != kStrength)
                continue;
            m_module->storeSpecialValue(QLatin1String(tool->key), value);
            m_module->setNeedUpdateFlag();
            continue;
        }
        const QString side = VxSharedTargets::sideIn(param.choice);
        if (side.isEmpty())
            continue;
        // The key joins the side with this slider's name, which gives each side its own value for
        // the same slider. If a parameter has that key too, its record follows the stored value.
        const QString key = VxSharedTargets::sideKey(side, slider->name());
        m_module->storeSpecialValue(key, value);
        if (VXFilterParamDetails *sideParam = findParam(slider->group(), key))
            sideParam->value = value;
    }
}

void VXFilterUI::forceSliderUpdate(VxSlider *slider)
{
    m_module->clearCache();
    slider->forceDynTouched();
    const QString groupKey = slider->group();
    const float value = static_cast<float>(slider->value());
    checkForSliderSpecialCase(slider);
    if (!m_module->uiGroups().contains(groupKey))
        return;
    // With the throttle already running, the period is not extended and the usage checkboxes stay
    // as they are. The value itself is still written below, and starting a run is left to the
    // caller.
    if (!m_throttle->isActive()) {
        m_throttle->start(kForcedThrottleMs);
        if (m_module->isEnableGroupSet())
            selectUsageComboForGroup(groupKey);
    }
    if (VXFilterParamDetails *param = findParam(groupKey, slider->name()))
        param->value = value;
}
