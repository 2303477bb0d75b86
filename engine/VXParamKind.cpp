/*
 * Translates between the word a script declares a parameter kind with, the enum value and the form
 * its value takes as text. One table holds all three: lookups by word go through a hash built from
 * it, lookups by type scan its rows. Other has no row, so an unknown word gives Other, and Other
 * gives back an empty word and Text::None.
 */
#include "engine/VXParamKind.h"

#include <QHash>

namespace {
using Text = VXParamKind::ValueText;

// One row per kind: the word a script declares it with and how its value is written as text.
// What the kind is on the panel is its row in the panel's kind table.
struct KindName {
    VXParamKind::Type type;
    const char *text;
    Text valueText;
};

// A new kind needs a row here besides its enum value; without one its word reads as Other. The
// words must stay distinct, as a repeated one would replace the earlier entry in the hash.
const KindName kKindNames[] = {
    {VXParamKind::Slider, "slider", Text::Thousandths},
    {VXParamKind::Checkbox, "checkbox", Text::Whole},
    {VXParamKind::UsageCheckbox, "usagecheckbox", Text::Whole},
    {VXParamKind::List, "list", Text::Choice},
    {VXParamKind::CurveTool, "curvetool", Text::Choice},
    {VXParamKind::ColorButton, "colorbtn", Text::Color},
    {VXParamKind::ColorPicker, "colorpicker", Text::Color},
    {VXParamKind::CenterSelect, "centerselect", Text::Center},
    {VXParamKind::Special, "special", Text::Thousandths},
    {VXParamKind::MaskTools, "masktools", Text::None},
    {VXParamKind::SmartMaskTool, "smartmasktool", Text::None},
    {VXParamKind::BrushTool, "brushtool", Text::None},
    {VXParamKind::MaskPreview, "maskpreview", Text::None},
    {VXParamKind::VisualFeedback, "visualfeedback", Text::None},
    {VXParamKind::FileSelect, "fileselect", Text::None},
    {VXParamKind::ColorSelectFromImage, "colorselectfromimage", Text::None},
    {VXParamKind::Dial, "dial", Text::None},
};

const KindName *rowOf(VXParamKind::Type type)
{
    for (const KindName &kind : kKindNames) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

const QHash<QString, VXParamKind::Type> &typesByText()
{
    // Filled once, at the first call; later calls get the same table by reference.
    static const QHash<QString, VXParamKind::Type> types = [] {
        QHash<QString, VXParamKind::Type> table;
        for (const KindName &kind : kKindNames)
            table.insert(QLatin1String(kind.text), kind.type);
        return table;
    }();
    return types;
}
} // namespace

VXParamKind::Type VXParamKind::typeOf(const QString &text)
{
    // The whole word must match: "slider" gives Slider, "Slider" gives Other.
    return typesByText().value(text, Other);
}

QString VXParamKind::textOf(Type type)
{
    const KindName *kind = rowOf(type);
    return kind ? QLatin1String(kind->text) : QString();
}

VXParamKind::ValueText VXParamKind::valueTextOf(Type type)
{
    const KindName *kind = rowOf(type);
    return kind ? kind->valueText : Text::None;
}
