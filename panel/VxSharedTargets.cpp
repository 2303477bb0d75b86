#include "panel/VxSharedTargets.h"

#include <QtGlobal>

#include <iterator>

namespace {

// Tested in this order; ids and masks follow the window's mask slots, not the order.
const VxToolTarget kTools[] = {
    {"Dodge", "Dodge", 24, 1.0, "whitebg", true, true, true},
    {"Burn", "Burn", 25, 2.0, "blackbg", true, true, true},
    {"Color", "Color", 23, 3.0, nullptr, false, false, false},
    {"Detail", "Details", 26, 4.0, "custombluebg", true, false, false},
    {"Smooth", "Smooth", 27, 5.0, "yellowbg", true, true, true},
    {"Brush Out", "Brush Out", 28, 6.0, nullptr, false, false, false},
};

// One order for loading and for filing, so a choice naming two sides reads and
// writes the same side.
const char *const kSides[] = {"Left", "Top", "Bottom", "Right"};

const double kUnsetStrength = 0.2;

} // namespace

const VxToolTarget *VxSharedTargets::toolIn(const QString &choice)
{
    for (const VxToolTarget &tool : kTools) {
        if (choice.contains(QLatin1String(tool.word)))
            return &tool;
    }
    return nullptr;
}

QString VxSharedTargets::sideIn(const QString &choice)
{
    for (const char *side : kSides) {
        if (choice.contains(QLatin1String(side)))
            return QLatin1String(side);
    }
    return QString();
}

QStringList VxSharedTargets::edgeSliders()
{
    return {QStringLiteral("Edge Size"), QStringLiteral("Edge Exposure"), QStringLiteral("Edge Transition")};
}

QString VxSharedTargets::sideKey(const QString &side, const QString &sliderName)
{
    return side + QLatin1Char(' ') + sliderName;
}

double VxSharedTargets::strengthToShow(const VxToolTarget &tool, float stored)
{
    const double value = double(stored);
    if (tool.zeroShowsDefault && qFuzzyCompare(1.0 + value, 1.0))
        return kUnsetStrength;
    return value;
}
