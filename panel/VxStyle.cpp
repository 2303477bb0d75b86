/*
 * Overrides two hooks of the wrapped platform style, a slider hint and the palette set-up, and
 * lets the rest pass through.
 */
#include "panel/VxStyle.h"

#include <QPalette>

VxStyle::VxStyle() : QProxyStyle(static_cast<QStyle *>(nullptr)) {}

int VxStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                       QStyleHintReturn *returnData) const
{
    // The hint is a mask of mouse buttons, hence the combined value.
    if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton | Qt::MiddleButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void VxStyle::polish(QPalette &palette)
{
    // The base goes first so that it cannot overwrite the roles set below.
    QProxyStyle::polish(palette);
    const QColor panel(68, 73, 77);
    const QColor text(221, 221, 221);
    const QColor accent(232, 140, 48);
    palette.setColor(QPalette::ToolTipBase, panel);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, QColor(20, 20, 20));
}
