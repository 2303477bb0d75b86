/*
 * Lays out the centre pane and turns a drop of an image file anywhere on it into fileDropped.
 * Drags are judged by the same two conditions at each stage: drops are switched on and the data
 * yields an image path. The drop zone's browse click is passed on as openFileClicked.
 */
#include "window/VxPreviewArea.h"

#include "window/VxDropZone.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>

VxPreviewArea::VxPreviewArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewArea"));
    setMinimumSize(460, 490);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(2);
    m_dropZone = new VxDropZone(this);
    m_grid->addWidget(m_dropZone, 0, 0, Qt::AlignCenter);
    connect(m_dropZone, &VxDropZone::browseClicked, this, &VxPreviewArea::openFileClicked);
    acceptFileDrops(false);
}

void VxPreviewArea::showDropZone(bool show)
{
    m_dropZone->setVisible(show);
}

void VxPreviewArea::acceptFileDrops(bool accept)
{
    setAcceptDrops(accept);
}

void VxPreviewArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends move and drop events only after the enter event is accepted, so both share one
    // test.
    dragMoveEvent(event);
}

void VxPreviewArea::dragMoveEvent(QDragMoveEvent *event)
{
    // The whole pane is one target, canvases included.
    if (acceptDrops() && !VxDropZone::imageFileOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void VxPreviewArea::dropEvent(QDropEvent *event)
{
    // An empty path stands for both refusals, drops switched off and no usable image file.
    const QString path = acceptDrops() ? VxDropZone::imageFileOf(event->mimeData()) : QString();
    if (path.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(path);
}
