#include "window/VxRandomSliders.h"

#include "engine/VXFilterModuleInterace.h"
#include "engine/VXFilterParamGroup.h"

#include <QRandomGenerator>

#include <cmath>

VxRandomSliders::VxRandomSliders(Draw draw)
    : m_draw(std::move(draw))
{
}

VxRandomSliders::VxRandomSliders()
    : VxRandomSliders([] { return QRandomGenerator::global()->generateDouble(); })
{
}

double VxRandomSliders::valueFor(const VXFilterParamDetails &slider)
{
    // A slider whose default is its minimum always goes up.
    const bool upper = m_draw() > 0.5 || slider.min > slider.defaultValue - 0.0001f;
    const double value = upper ? slider.defaultValue + m_draw() * double(slider.max - slider.defaultValue)
                               : slider.min + m_draw() * double(slider.defaultValue - slider.min);
    return std::floor(value * 100.0 + 0.5) / 100.0;
}

void VxRandomSliders::apply(VXFilterModuleInterace *module)
{
    // The panel skips its group-usage side effects while the values change.
    module->setEnableGroup(false);
    const QMap<QString, VXFilterParamGroup *> groups = module->uiGroups();
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        if (!group.value() || !group.value()->savePreset)
            continue;
        // Copied: the module rewrites the group's map with each value.
        const QMap<QString, VXFilterParamDetails> params = group.value()->params;
        for (auto param = params.constBegin(); param != params.constEnd(); ++param) {
            if (param.value().kind == VXParamKind::Slider)
                module->updateParamValue(group.key(), param.key(), valueFor(param.value()));
        }
    }
    module->setEnableGroup(true);
}
