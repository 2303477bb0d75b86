/*
 * Paints two kinds of brush cursor into a pixmap the caller supplies. Both functions clear it,
 * take the cross from one geometry helper and draw cross and circle twice, first with a wide white
 * pen and then with a thin one, so that a white rim remains. The size argument only sets the
 * geometry; the caller chooses the pixmap's real side.
 */
#include "window/VxCursorPixmaps.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace {

struct CrossGeometry {
    int centre;
    int from;
    int to;
};

// Mirrors from about the centre to get to. For size 20 and crossLength 10 the centre is 11, from
// is 7 and to is 22 - 7 = 15.
CrossGeometry crossGeometry(int size, int crossLength)
{
    const int centre = size / 2 + 1;
    const int from = centre - crossLength / 2 + 1;
    return {centre, from, size + 2 - from};
}

void drawCross(QPainter &painter, const CrossGeometry &g)
{
    painter.drawLine(g.from, g.centre, g.to, g.centre);
    painter.drawLine(g.centre, g.from, g.centre, g.to);
}

QPen cursorPen(const QColor &color, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(color), width, style, Qt::RoundCap, Qt::BevelJoin);
}

} // namespace

void createCursorPixmap(QPixmap *pixmap, int size, int crossLength, int diameter, const QColor &color)
{
    pixmap->fill(Qt::transparent);
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const CrossGeometry g = crossGeometry(size, crossLength);
    const QRect circle(g.centre - diameter / 2, g.centre - diameter / 2, diameter, diameter);
    for (const QPen &pen : {cursorPen(Qt::white, 3.0), cursorPen(color, 1.0)}) {
        painter.setPen(pen);
        drawCross(painter, g);
        if (diameter > 10)
            painter.drawEllipse(circle);
    }
}

int createSmartBrushCursorPixmap(QPixmap *pixmap, int size, int crossLength, int inner, const QColor &color)
{
    pixmap->fill(Qt::transparent);
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const CrossGeometry g = crossGeometry(size, crossLength);
    const int h = inner / 2;
    for (const QPen &pen : {cursorPen(Qt::white, 3.0), cursorPen(Qt::black, 1.0)}) {
        painter.setPen(pen);
        drawCross(painter, g);
        if (inner > 10)
            painter.drawEllipse(g.centre - h, g.centre - h, 2 * h, 2 * h);
    }
    if (size > 10) {
        // For size 20 the radius is 9 about centre 11, so the ring runs from 2 to 20.
        const int r = size / 2 - 1;
        painter.setPen(cursorPen(color, 1.0, Qt::DotLine));
        painter.drawEllipse(g.centre - r, g.centre - r, 2 * r, 2 * r);
    }
    return 0;
}
