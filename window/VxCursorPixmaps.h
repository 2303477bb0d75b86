#pragma once

#include <QColor>

class QPixmap;

// Brush cursors of the preview: a cross and, for brushes big enough to see,
// a circle, each drawn in the given colour over a white halo.
void createCursorPixmap(QPixmap *pixmap, int size, int crossLength, int diameter, const QColor &color);

// The smart-brush and edge-brush cursor: a cross and the inner circle in
// black over white, and the outer extent as a dotted ring in the colour.
int createSmartBrushCursorPixmap(QPixmap *pixmap, int size, int crossLength, int inner, const QColor &color);
