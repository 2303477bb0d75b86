#pragma once

#include <QColor>

class QPixmap;

// Draws the smart-brush cursor into pixmap: a cross of crossLength, an inner
// circle of diameter inner (above 10 only) and a dotted outer circle of
// diameter size (above 10 only) in colour, each line outlined so it shows on
// light and dark pictures. Returns 0.
int createSmartBrushCursorPixmap(QPixmap *pixmap, int size, int crossLength, int inner, QColor colour);
