#include "window/VxStyledButtons.h"

#include "panel/VxPanelResources.h"

#include <QPainter>
#include <QPixmap>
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

QIcon VxStyledButtons::diceIcon()
{
    const int side = 30;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(221, 221, 221));
    painter.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 6, 6);
    painter.setBrush(QColor(40, 40, 40));
    const double pip = side / 9.0;
    for (const QPointF &centre : {QPointF(0.27, 0.27), QPointF(0.73, 0.27), QPointF(0.5, 0.5), QPointF(0.27, 0.73),
                                  QPointF(0.73, 0.73)})
        painter.drawEllipse(QPointF(centre.x() * side, centre.y() * side), pip, pip);
    painter.end();
    return QIcon(picture);
}
