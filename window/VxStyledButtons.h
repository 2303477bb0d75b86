#pragma once

#include <QSize>
#include <QString>

class QToolButton;
class QWidget;

// The main window's tool buttons, each of a fixed size and styled from its
// kind's compiled-in style sheet (an empty sheet when it cannot be read).
class VxStyledButtons {
public:
    enum Kind { Ok, Tab, Unsplit, Split, Thin, Tool };

    static QToolButton *make(QWidget *parent, Kind kind, QSize size, const QString &toolTip);
    static QString styleSheet(Kind kind);
};
