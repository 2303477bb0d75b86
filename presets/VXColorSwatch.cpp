/*
 * Fills the label's whole area with bgColor(), in place of QLabel's own painting.
 */
#include "presets/VXColorSwatch.h"

#include <QPainter>

VXColorSwatch::VXColorSwatch(QWidget *parent)
    : VXClickableLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void VXColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), bgColor());
}
