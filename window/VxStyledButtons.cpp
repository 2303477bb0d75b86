/*
 * Makes tool buttons whose look comes from style sheets compiled into the program. Building a
 * button asks for its kind's sheet, and the first such request also registers the resources the
 * sheets are read from.
 */
#include "window/VxStyledButtons.h"

#include "panel/VxPanelResources.h"

#include <QToolButton>

// Outside any namespace: the resource's initialiser is declared where this is called.
static void initWindowResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(window);
        done = true;
    }
}

QString VxStyledButtons::styleSheet(Kind kind)
{
    initWindowResources();
    // Indexed by Kind, so the order must follow the enum: Split is 3 and picks splitbutton.qss.
    static const char *const paths[] = {":/qss/okButton.qss",   ":/qss/tabbutton.qss",      ":/qss/unsplitbutton.qss",
                                        ":/qss/splitbutton.qss", ":/qss/thintoolbutton.qss", ":/qss/toolbutton.qss"};
    return vxPanelStyleSheet(QString::fromLatin1(paths[kind]));
}

QToolButton *VxStyledButtons::make(QWidget *parent, Kind kind, QSize size, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setFixedSize(size);
    button->setStyleSheet(styleSheet(kind));
    button->setToolTip(toolTip);
    return button;
}
