#pragma once

#include "engine/VXParamKind.h"
#include "panel/VXFilterUICreator.h"

#include <QColor>
#include <QPolygon>
#include <QString>

class QWidget;
class VXFilterUI;
struct VXFilterParamDetails;

// A value the module pushes to a parameter's widget, in the form that one of
// the panel's update calls carries.
struct VXPushedValue {
    enum Form { Number, ToolSetting, Color, Choice, Curve };
    Form form = Number;
    double number = 0.0;
    int id = 0;
    QColor color;
    QString listStyle;
    QString choice;
    QPolygon points;
};

// What each parameter kind is on the panel, one row per kind: the widget it
// is built as, how that widget shows a value the module pushes, and how a
// reset puts the parameter back. How its value turns to and from text is the
// kind's row in the engine (VXParamKind). A kind without a row shows nothing.
class VXParamKindTable {
public:
    using Build = void (VXFilterUICreator::*)(const QString &paramKey, const VXFilterParamDetails &param,
                                              const VXFilterUICreator::Place &place);
    // The widget is the one registered under the group and parameter keys, or null.
    using Show = void (*)(VXFilterUI &panel, QWidget *widget, const QString &paramKey, const VXPushedValue &value);
    // Puts the live parameter back to its default and shows it; true when the
    // kind makes a group resettable. Only a global reset resets checkboxes.
    using Reset = bool (*)(VXFilterUI &panel, const QString &groupKey, const QString &paramKey,
                           VXFilterParamDetails &param, bool global);

    struct Row {
        VXParamKind::Type type;
        Build build;
        Show show;
        Reset reset;
    };

    // Null for a kind the panel has no row for.
    static const Row *rowOf(VXParamKind::Type type);
};
