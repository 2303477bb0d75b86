#include "engine/VXParamKind.h"

#include <QHash>

namespace {
struct KindName {
    VXParamKind::Type type;
    const char *text;
};

const KindName kKindNames[] = {
    {VXParamKind::Slider, "slider"},
    {VXParamKind::Checkbox, "checkbox"},
    {VXParamKind::UsageCheckbox, "usagecheckbox"},
    {VXParamKind::List, "list"},
    {VXParamKind::CurveTool, "curvetool"},
    {VXParamKind::ColorButton, "colorbtn"},
    {VXParamKind::ColorPicker, "colorpicker"},
    {VXParamKind::CenterSelect, "centerselect"},
    {VXParamKind::Special, "special"},
    {VXParamKind::MaskTools, "masktools"},
    {VXParamKind::SmartMaskTool, "smartmasktool"},
    {VXParamKind::BrushTool, "brushtool"},
    {VXParamKind::MaskPreview, "maskpreview"},
    {VXParamKind::VisualFeedback, "visualfeedback"},
    {VXParamKind::FileSelect, "fileselect"},
    {VXParamKind::ColorSelectFromImage, "colorselectfromimage"},
    {VXParamKind::Dial, "dial"},
};

const QHash<QString, VXParamKind::Type> &typesByText()
{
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
    return typesByText().value(text, Other);
}

QString VXParamKind::textOf(Type type)
{
    for (const KindName &kind : kKindNames) {
        if (kind.type == type)
            return QLatin1String(kind.text);
    }
    return QString();
}
