/*
 * Reports left presses through labelClicked() and shows a 15 × 15 picture as the pointer while it
 * is over the label.
 */
#include "presets/VXClickableLabel.h"

#include <QMouseEvent>
#include <QPixmap>

VXClickableLabel::VXClickableLabel(QWidget *parent)
    : QLabel(parent)
{
}

// The event stays accepted, so the parent widget does not get the press.
void VXClickableLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit labelClicked(this);
}

void VXClickableLabel::enterEvent(QEvent *)
{
    if (m_cursorImagePath.isEmpty())
        return;
    unsetCursor();
    const QPixmap picture = QPixmap(m_cursorImagePath).scaled(15, 15, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    setCursor(QCursor(picture));
}

void VXClickableLabel::leaveEvent(QEvent *)
{
    if (!m_cursorImagePath.isEmpty())
        setCursor(Qt::ArrowCursor);
}
