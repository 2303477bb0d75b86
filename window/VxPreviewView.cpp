#include "window/VxPreviewView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

VxPreviewView::VxPreviewView(QWidget *parent)
    : QGraphicsView(parent)
{
    setObjectName(QStringLiteral("ImageView"));
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setBackgroundBrush(QColor(100, 100, 100));
    setMinimumSize(460, 490);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pixmapItem = scene()->addPixmap(QPixmap());
    m_pixmapItem->setTransformationMode(Qt::SmoothTransformation);

    m_hint = new QLabel(tr("Drag & Drop an image here to start"), viewport());
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(viewport());
    layout->addWidget(m_hint);
}

void VxPreviewView::setImage(const QImage *image)
{
    m_image = image;
    m_hint->setVisible(!image);
    updateView();
}

void VxPreviewView::updateView(const QRect &rect)
{
    Q_UNUSED(rect)
    m_pixmapItem->setPixmap(m_image ? QPixmap::fromImage(*m_image) : QPixmap());
    m_pixmapItem->setTransform(QTransform());
    m_pixmapItem->setPos(0, 0);
    scene()->setSceneRect(m_pixmapItem->boundingRect());
    fit();
}

void VxPreviewView::showPreview(const QImage &preview, const QRect &rect)
{
    if (!m_image || preview.isNull() || rect.isEmpty()) {
        updateView(rect);
        return;
    }
    m_pixmapItem->setPixmap(QPixmap::fromImage(preview));
    m_pixmapItem->setTransform(QTransform::fromScale(double(rect.width()) / preview.width(),
                                                     double(rect.height()) / preview.height()));
    m_pixmapItem->setPos(rect.topLeft());
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(m_image->size())));
    fit();
}

int VxPreviewView::fitDecimation(const QSize &image, const QSize &area)
{
    if (image.isEmpty() || area.isEmpty())
        return 1;
    const double ratio = std::max(double(image.width()) / area.width(), double(image.height()) / area.height());
    return std::max(1, int(std::floor(ratio)));
}

int VxPreviewView::fitDecimation() const
{
    return m_image ? fitDecimation(m_image->size(), viewport()->size()) : 1;
}

void VxPreviewView::fit()
{
    const QRectF bounds = scene()->sceneRect();
    if (bounds.isEmpty() || m_pixmapItem->pixmap().isNull())
        return;
    // Large pictures are fitted into the view; small ones are never enlarged.
    if (bounds.width() > viewport()->width() || bounds.height() > viewport()->height())
        fitInView(bounds, Qt::KeepAspectRatio);
    else
        resetTransform();
    centerOn(bounds.center());
}

void VxPreviewView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fit();
}

void VxPreviewView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    fit();
}
