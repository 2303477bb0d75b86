#pragma once

#include <QString>

// Style-sheet rules that give the shell dialogs' check boxes a visible box on
// dark backgrounds; the tick is drawn in ":/images/check-mark.png".
inline QString vxCheckBoxIndicatorStyle()
{
    return QStringLiteral(
        "QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid rgb(150,150,150);"
        " border-radius: 2px; background-color: rgb(40,40,40); }"
        "QCheckBox::indicator:checked { border-color: rgb(77,153,38); background-color: rgb(77,153,38);"
        " image: url(:/images/check-mark.png); }"
        "QCheckBox::indicator:indeterminate { background-color: rgb(120,120,120); }"
        "QCheckBox::indicator:disabled { border-color: rgb(90,90,90); }");
}
