/*
 * Shows a borrowed picture through one lasting pixmap item and scales it down to fit the viewport.
 * setImage stores the pointer and calls updateView, which copies the pixels into the item and
 * refits; resizing and showing only refit. While the pointer is null, the drop zone over the
 * viewport is visible instead.
 */
#include "window/VxPreviewView.h"

#include "window/VxDropZone.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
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
    // The item starts empty and stays for the life of the scene; updateView only exchanges its
    // pixmap.
    m_pixmapItem = scene()->addPixmap(QPixmap());
    m_pixmapItem->setTransformationMode(Qt::SmoothTransformation);

    m_dropZone = new VxDropZone(viewport());
    auto *layout = new QVBoxLayout(viewport());
    layout->addWidget(m_dropZone, 0, Qt::AlignCenter);
    connect(m_dropZone, &VxDropZone::browseClicked, this, &VxPreviewView::openFileClicked);
    // Only the window that opens files switches drops on.
    acceptFileDrops(false);
}

void VxPreviewView::acceptFileDrops(bool accept)
{
    setAcceptDrops(accept);
    // A scroll area receives its drag events through the viewport, so the switch has to be set
    // there as well.
    viewport()->setAcceptDrops(accept);
}

void VxPreviewView::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void VxPreviewView::dragMoveEvent(QDragMoveEvent *event)
{
    // The scene takes no drops; the whole view is one target.
    if (acceptDrops() && !VxDropZone::imageFileOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void VxPreviewView::dropEvent(QDropEvent *event)
{
    const QString path = acceptDrops() ? VxDropZone::imageFileOf(event->mimeData()) : QString();
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(path);
}

void VxPreviewView::setImage(const QImage *image)
{
    // Only the pointer is kept, so the picture must outlive its use here, or setImage must be
    // called again before it goes.
    m_image = image;
    m_dropZone->setVisible(!image);
    updateView();
}

void VxPreviewView::updateView(const QRect &rect)
{
    // The whole picture is converted whatever the rectangle says. The pixmap is a copy, so later
    // changes to the image show only after another call.
    Q_UNUSED(rect)
    m_pixmapItem->setPixmap(m_image ? QPixmap::fromImage(*m_image) : QPixmap());
    // Set explicitly because a scene's automatic rectangle grows but never shrinks, which would
    // leave a smaller picture with the old extent.
    scene()->setSceneRect(m_pixmapItem->boundingRect());
    fit();
}

int VxPreviewView::fitDecimation(const QSize &image, const QSize &area)
{
    if (image.isEmpty() || area.isEmpty())
        return 1;
    // The tighter direction decides: 6000 x 4000 in 900 x 700 gives 6.67 and 5.71, so the result
    // is 6 and the preview is 1000 pixels wide, still no narrower than the area. Pictures smaller
    // than the area give 1.
    const double ratio = std::max(double(image.width()) / area.width(), double(image.height()) / area.height());
    return std::max(1, int(std::floor(ratio)));
}

int VxPreviewView::fitDecimation() const
{
    return m_image ? fitDecimation(m_image->size(), viewport()->size()) : 1;
}

void VxPreviewView::fit()
{
    const QRectF bounds = m_pixmapItem->boundingRect();
    // Without a picture there is nothing to scale, and the transform stays as it is.
    if (bounds.isEmpty())
        return;
    // Large pictures are fitted into the view; small ones are never enlarged.
    if (bounds.width() > viewport()->width() || bounds.height() > viewport()->height())
        fitInView(m_pixmapItem, Qt::KeepAspectRatio);
    else
        resetTransform();
    centerOn(m_pixmapItem);
}

void VxPreviewView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fit();
}

void VxPreviewView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // Fitted again because the viewport may not have had its final size when the picture was set.
    fit();
}
