/*
 * Draws a brush cursor of two crossing lines and up to two circles, all about one shared centre.
 * Each black stroke goes over a wider white one, while the outer ring is a single dotted stroke.
 */
#include "window/VxBrushCursor.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

int createSmartBrushCursorPixmap(QPixmap *pixmap, int size, int crossLength, int inner, QColor colour)
{
    pixmap->fill(Qt::transparent);
    QPainter painter(pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int c = int(std::floor(size / 2.0)) + 1;
    const int a = c - int(std::floor(crossLength / 2.0)) + 1;
    // With size 20 and crossLength 10, c is 11, a is 7 and b is 15, so both arms reach 4 pixels.
    const int b = size - a + 2;
    const int h = inner / 2;
    auto drawCrossAndInner = [&](const QPen &pen) {
        painter.setPen(pen);
        painter.drawLine(a, c, b, c);
        painter.drawLine(c, a, c, b);
        if (inner > 10)
            painter.drawEllipse(c - h, c - h, 2 * h, 2 * h);
    };
    drawCrossAndInner(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    drawCrossAndInner(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    if (size > 10) {
        painter.setPen(QPen(colour, 1, Qt::DotLine, Qt::RoundCap, Qt::BevelJoin));
        const int r = size / 2 - 1;
        painter.drawEllipse(c - r, c - r, 2 * r, 2 * r);
    }
    return 0;
}
