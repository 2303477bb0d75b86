// The window's preview slots; the views do the work.
#include "window/VxMainWindow.h"

#include "window/VxWindowViews.h"

#include <QResizeEvent>
#include <QTimer>

namespace {

// Milliseconds of quiet after a resize. Starting a running QTimer restarts its countdown, so
// resizes at 0, 400 and 900 ms lead to a timeout at 1900 ms.
const int kResizeRunMs = 1000;

} // namespace

// Like the forwarding slots below, this needs m_preview to exist, as none of them tests it.
// doResetAll() calls it after the filter run, so a reset ends on the original.
void VxMainWindow::showOriginal()
{
    m_preview->showOriginal();
}

// Applying a preset or snapshot always ends here, the dice only when a single view is open.
void VxMainWindow::showProcessed()
{
    m_preview->showProcessed();
}

void VxMainWindow::previewButtonPressed(int id)
{
    m_preview->previewButtonPressed(id);
}

void VxMainWindow::doDisplayOriginal(bool pressed)
{
    m_preview->doDisplayOriginal(pressed);
}

// The rectangle is passed on as a non-const reference, so a change made by the preview reaches the
// caller.
void VxMainWindow::doModeChanged(QRect &rect)
{
    m_preview->doModeChanged(rect);
}

void VxMainWindow::updateView(QRect &rect)
{
    m_preview->updateView(rect);
}

void VxMainWindow::viewRectChanged(const QRect &rect, int dec, int id)
{
    m_preview->viewRectChanged(rect, dec, id);
}

void VxMainWindow::doViewChanged()
{
    m_preview->doViewChanged();
}

void VxMainWindow::zoomIn()
{
    m_preview->zoomIn();
}

void VxMainWindow::zoomOut()
{
    m_preview->zoomOut();
}

void VxMainWindow::zoom400()
{
    m_preview->zoom400();
}

void VxMainWindow::zoom300()
{
    m_preview->zoom300();
}

void VxMainWindow::zoom200()
{
    m_preview->zoom200();
}

// Reached from both the zoom button's "100%" and the View menu's "Actual Pixels".
void VxMainWindow::zoom100()
{
    m_preview->zoom100();
}

void VxMainWindow::zoom50()
{
    m_preview->zoom50();
}

void VxMainWindow::zoomFit()
{
    m_preview->zoomFit();
}

void VxMainWindow::toggleZoom()
{
    m_preview->toggleZoom();
}

void VxMainWindow::zoomChanged()
{
    m_preview->zoomChanged();
}

void VxMainWindow::handleResizeTimerEvent()
{
    m_preview->handleResizeTimerEvent();
}

void VxMainWindow::doSplitView(int id)
{
    m_preview->doSplitView(id);
}

void VxMainWindow::updateSplitButtons(int id)
{
    m_preview->updateSplitButtons(id);
}

void VxMainWindow::setLoupeAt(const QPoint &point, bool reread)
{
    m_preview->setLoupeAt(point, reread);
}

void VxMainWindow::enterLoupeMode()
{
    m_preview->enterLoupeMode();
}

void VxMainWindow::exitLoupeMode()
{
    m_preview->exitLoupeMode();
}

void VxMainWindow::handeTabSelection(int index)
{
    m_preview->handeTabSelection(index);
}

// Preset and dice changes call this after callDoFilter().
void VxMainWindow::redoLoupe()
{
    m_preview->redoLoupe();
}

void VxMainWindow::changePhotoBG()
{
    m_preview->changePhotoBG();
}

void VxMainWindow::moveLeftSplitter()
{
    m_preview->moveLeftSplitter();
}

void VxMainWindow::moveRightSplitter()
{
    m_preview->moveRightSplitter();
}

void VxMainWindow::handleMainSplitter(int pos, int index)
{
    m_preview->handleMainSplitter(pos, index);
}

// The result can be null; onFilterDone() tests it before reading histograms.
QImage *VxMainWindow::getViewImagePtr() const
{
    return m_preview->getViewImagePtr();
}

VxImage *VxMainWindow::getImageViewPtr() const
{
    return m_preview->getImageViewPtr();
}

QImage *VxMainWindow::repaintProcessedView(const QRect &imageRect)
{
    return m_preview->repaintProcessedView(imageRect);
}

void VxMainWindow::previewInView(const QImage &preview, const QRect &imageRect)
{
    m_preview->previewInView(preview, imageRect);
}

VxImage *VxMainWindow::canvas(int index) const
{
    return m_preview->canvas(index);
}

double VxMainWindow::zoom() const
{
    return m_preview->zoom();
}

// m_imageData keeps ownership, so callers must not delete the pointer, and it is null while no
// image is held.
MyImageData *VxMainWindow::viewDocument() const
{
    return m_imageData.get();
}

// Comes from the window's own fields, not from the preview.
QSize VxMainWindow::viewImageSize() const
{
    return QSize(m_width, m_height);
}

// Unlike its neighbours this emits a signal; the effect depends on what is connected to
// modeChange.
void VxMainWindow::changeDocumentMode(QRect &rect, int mode)
{
    emit modeChange(rect, mode);
}

// Resizes that arrive before m_ready is set start no timer. A visible quick look is closed and
// opened again 100 ms later with the last collection, since handleQuickLook() takes its size from
// the active window at that time. A hidden one stays closed.
void VxMainWindow::resizeEvent(QResizeEvent *event)
{
    // A burst of resizes makes one processing request after the last.
    if (m_ready)
        m_ui.resizeTimer->start(kResizeRunMs);
    QMainWindow::resizeEvent(event);
    // The quick look is made for one size: a new one follows the window.
    if (closeVisibleQuickLook())
        QTimer::singleShot(100, this, &VxMainWindow::doQuickLook);
}
