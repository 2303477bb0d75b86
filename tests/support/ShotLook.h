#pragma once

#include <QString>

class QApplication;
class QWidget;

// What the screenshot programs share: the program's look, and one widget's
// picture.
namespace ShotLook {

// How much of the program's identity a screenshot program takes on: its
// widget style alone, or its names, icon and style as the program sets them.
enum Identity { StyleOnly, ProgramIdentity };

// The program's resources, style, style sheet (the compiled-in one unless
// `sheetPath` names another) and font on `app`, in the order the program
// sets them.
void apply(QApplication &app, Identity identity,
           const QString &sheetPath = QStringLiteral(":/qss/vxstylesheet_mac.qss"));

// Shows `widget`, lets it paint, saves its picture as `path` and hides it;
// prints what it wrote.
bool shoot(QWidget *widget, const QString &path);

} // namespace ShotLook
