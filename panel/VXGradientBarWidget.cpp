/*
 * Paints a raised frame and, inside its border, a gradient from transparent to the full colour of
 * the current channel. The vertical bar grows stronger from bottom to top, the horizontal one from
 * left to right.
 */
#include "panel/VXGradientBarWidget.h"

#include <QLinearGradient>
#include <QPainter>

VXGradientBarWidget::VXGradientBarWidget(bool vertical, QWidget *parent) : QFrame(parent), m_vertical(vertical)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(3);
}

void VXGradientBarWidget::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const int line = lineWidth();
    // Insets by the frame's line width so that the fill does not cover the border just drawn.
    const QRect inner = rect().adjusted(line, line, -line, -line);
    QLinearGradient gradient = m_vertical ? QLinearGradient(inner.bottomLeft(), inner.topLeft())
                                          : QLinearGradient(inner.topLeft(), inner.topRight());
    // White stays for the value and alpha channels.
    QColor full(255, 255, 255);
    if (m_channel == VXRedChannel)
        full = QColor(255, 0, 0);
    else if (m_channel == VXGreenChannel)
        full = QColor(0, 255, 0);
    else if (m_channel == VXBlueChannel)
        full = QColor(0, 0, 255);
    gradient.setColorAt(0.0, QColor(0, 0, 0, 0));
    gradient.setColorAt(1.0, full);
    QPainter(this).fillRect(inner, gradient);
}
