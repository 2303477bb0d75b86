/*
 * Shows an image through a child label, rendering it at most once for each setImage call. The
 * first paint afterwards fills the label and makes the frame its own event filter, which swallows
 * its later paint events until setImage removes the filter again.
 */
#include "panel/VXVisualFeedbackFrame.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

VXVisualFeedbackFrame::VXVisualFeedbackFrame(QWidget *parent, int width, int height)
    : QFrame(parent), m_label(new QLabel(this))
{
    setFixedSize(width, height);
    m_label->setFixedSize(width, height);
    m_label->setWindowOpacity(1.0);
}

void VXVisualFeedbackFrame::setImage(const QImage *image, bool scaleToFit)
{
    m_scaleToFit = scaleToFit;
    m_image = image ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    removeEventFilter(this);
}

void VXVisualFeedbackFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_image.width() > 0) {
        if (m_scaleToFit) {
            m_label->setPixmap(QPixmap::fromImage(
                m_image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        } else {
            // For a 300 x 150 image w is 100 and h is 50, so the copy takes x 100 to 199 and y 50
            // to 99.
            const int w = m_image.width() / 3;
            const int h = m_image.height() / 3;
            m_label->setPixmap(QPixmap::fromImage(m_image.copy(w, h, w, h)));
        }
    }
    // Rendering a large preview on every paint would cost more than it shows.
    installEventFilter(this);
}

bool VXVisualFeedbackFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Paint)
        return true;
    return QFrame::eventFilter(watched, event);
}
