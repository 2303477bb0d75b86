// The window's side of the preview: which image each view shows, zoom steps
// and label, keeping a second view in step, the split, the loupe and the
// background. The canvases draw; the image document writes their pixels.
#include "window/VxMainWindow.h"

#include "window/VxWindowRuns.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/NavView.h"
#include "window/VxPreviewArea.h"
#include "window/VxMainWindowShared.h"
#include "window/VxImage.h"
#include "window/VxWindowTools.h"
#include "window/VxZoomSteps.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

using VxMainWindowShared::trace;

namespace {

const int kResizeRunMs = 1000;
const int kUnattendedPreviewSide = 256;
// Panes of the main splitter; the preview is the one between them.
const int kLeftPane = 0;
const int kCentrePane = 1;
const int kRightPane = 2;

} // namespace

QWidget *VxMainWindow::createPreviewArea(QWidget *parent)
{
    m_ui.previewArea = new VxPreviewArea(parent);
    m_ui.previewGrid = m_ui.previewArea->grid();
    return m_ui.previewArea;
}

NavView *VxMainWindow::createNavigator(QWidget *parent)
{
    m_ui.navView = new NavView(nullptr, parent);
    m_ui.navView->installEventFilter(this);
    connect(m_ui.navView, &NavView::panningCompleted, this, &VxMainWindow::doViewChanged);
    connect(m_ui.navView, &NavView::tabSelectionChanged, this, &VxMainWindow::handeTabSelection);
    return m_ui.navView;
}

void VxMainWindow::connectCanvas(VxImage *canvas)
{
    connect(canvas, &VxImage::viewRectChanged, m_ui.navView, &NavView::displayImageRect);
    connect(canvas, &VxImage::viewRectChanged, this, &VxMainWindow::viewRectChanged);
    connect(canvas, &VxImage::viewChanged, this, &VxMainWindow::doViewChanged);
    connect(canvas, &VxImage::mousePressedOnImage, this, &VxMainWindow::doDisplayOriginal);
    m_tools->controller().attachCanvas(canvas);
}

void VxMainWindow::resetCanvases()
{
    delete m_views[1];
    m_views[1] = nullptr;
    m_secondViewImage.reset();
    m_viewCount = 1;
    m_activeView = 0;
    delete m_views[0];
    m_views[0] = nullptr;
    // Planes the document refused give no picture to show.
    const bool shown = m_viewImage && m_imageData && m_imageData->fullImage();
    m_ui.previewArea->showDropZone(!shown);
    if (!shown)
        return;

    auto *canvas = new VxImage(m_viewImage.get(), m_ui.previewArea);
    canvas->setObjectName(QStringLiteral("ImageView"));
    canvas->m_mouseMode = m_mouseMode;
    canvas->setLineWidth((m_brushSize - 1) / 2);
    canvas->setMyCursor(m_mouseMode, canvas->m_tmValue);
    m_views[0] = canvas;
    m_ui.previewGrid->addWidget(canvas, 0, 0);
    connectCanvas(canvas);
    connect(canvas, &VxImage::setRoi, m_ui.navView, &NavView::setRoi);
    connect(canvas, &VxImage::setRoi, m_imageData.get(), &MyImageData::setRoi);
    connect(m_ui.navView, &NavView::moveOrig, canvas, &VxImage::updateOrigPositionWithOffset);
    // Laid out at once, so that its fit zoom and region are those of the window.
    m_ui.previewArea->layout()->activate();
    canvas->setZoom(0);
    showInNavigator();
}

void VxMainWindow::showInNavigator()
{
    VxImage *canvas = m_views[0];
    if (!canvas || !m_imageData->fullImage())
        return;
    m_ui.navView->setImage(m_imageData->fullImage());
    m_ui.navView->displayImageRect(canvas->getViewImageRect(), canvas->getViewImageDec(), 0);
}

VxImage *VxMainWindow::canvas(int index) const
{
    return index >= 0 && index < 2 ? m_views[index] : nullptr;
}

QImage *VxMainWindow::viewImage(int index) const
{
    return index == 0 ? m_viewImage.get() : m_secondViewImage.get();
}

void VxMainWindow::targetView(int index)
{
    m_activeView = index;
    if (!m_imageData)
        return;
    m_imageData->setViewImage(viewImage(index));
    // Split, each view shows its own picture: the document composes the targeted one's.
    if (m_viewCount == 2)
        m_imageData->setPreviewMode(index == 0 ? m_viewMode : m_secondViewMode);
}

QRect VxMainWindow::previewRegion() const
{
    if (m_views[0])
        return m_views[0]->getViewImageRect();
    return QRect(0, 0, m_width, m_height);
}

int VxMainWindow::previewDecimation() const
{
    // Nobody sees the preview of a run without a window: a small one will do.
    if (m_noWindow)
        return VxImage::decimation(VxImage::fitZoom(QSize(m_width, m_height),
                                                    QSize(kUnattendedPreviewSide, kUnattendedPreviewSide)));
    if (m_views[0])
        return m_views[0]->getViewImageDec();
    return VxImage::decimation(VxImage::fitZoom(QSize(m_width, m_height), m_ui.previewArea->size()));
}

// ---- view switching ---------------------------------------------------------

void VxMainWindow::setViewMode(int mode)
{
    m_viewMode = mode;
    if (m_viewCount == 1) {
        m_ui.originalButton->setVisible(mode == OriginalView);
        m_ui.processedButton->setVisible(mode == ProcessedView);
    }
}

void VxMainWindow::switchViewZero(int mode)
{
    if (!m_imageData)
        return;
    QRect rect = m_imageData->imageRect();
    targetView(0);
    if (m_viewMode == mode)
        return;
    if (mode == OriginalView)
        m_ui.processedButton->hide();
    else
        m_ui.originalButton->hide();
    setViewMode(mode);
    emit modeChange(rect, mode);
}

void VxMainWindow::showOriginal()
{
    switchViewZero(OriginalView);
}

void VxMainWindow::showProcessed()
{
    switchViewZero(ProcessedView);
}

void VxMainWindow::previewButtonPressed(int id)
{
    // The visible button names what is shown; pressing it shows the other.
    if (id == OriginalView)
        showProcessed();
    else if (id == ProcessedView)
        showOriginal();
}

void VxMainWindow::doDisplayOriginal(bool pressed)
{
    if (pressed)
        showOriginal();
    else
        showProcessed();
}

void VxMainWindow::doModeChanged(QRect &rect)
{
    if (VxImage *view = canvas(m_activeView == 1 ? 1 : 0))
        view->updateView(rect);
}

void VxMainWindow::updateView(QRect &rect)
{
    trace("VxMainWindow - updateView(), BEGIN, view = ", m_activeView);
    if (VxImage *view = canvas(m_activeView))
        view->updateView(rect);
    if (++m_viewUpdateCounter < m_viewCount) {
        targetView((m_activeView + 1) % m_viewCount);
        m_imageData->requestUpdate(rect);
    } else {
        m_viewUpdateCounter = 0;
    }
    trace("VxMainWindow - updateView(), END, state = ", m_viewUpdateCounter);
}

QImage *VxMainWindow::getViewImagePtr() const
{
    if (m_viewCount == 2 && !(m_viewMode == ProcessedView && m_secondViewMode != ProcessedView))
        return m_secondViewImage.get();
    return m_viewImage.get();
}

VxImage *VxMainWindow::getImageViewPtr() const
{
    return getViewImagePtr() == m_secondViewImage.get() && m_secondViewImage ? m_views[1] : m_views[0];
}

void VxMainWindow::updateCanvasView(const QRect &imageRect, QImage *image)
{
    if (VxImage *view = getImageViewPtr())
        view->updateView(imageRect, image);
}

void VxMainWindow::viewRectChanged(const QRect &rect, int dec, int id)
{
    trace("VxMainWindow - viewRectChanged(), BEGIN", id);
    if (!m_imageData || m_finalApply)
        return;
    QRect region = rect;
    m_imageData->setInRectDec(region, dec);
    if (id == 0 && !VxZoomSteps::equals(m_labelZoom, zoom())) {
        // The canvas changed its own zoom (a resize): the label follows.
        m_labelZoom = zoom();
        m_ui.zoomOptionsButton->setText(VxZoomSteps::label(m_labelZoom));
    }
    // The other view's own report while it follows is not passed back.
    if (m_viewCount == 2 && !m_syncingViews) {
        VxImage *source = m_views[id];
        VxImage *other = m_views[1 - id];
        if (source && other) {
            m_syncingViews = true;
            other->setZoom(source->zoom());
            other->setOrigin(source->origin());
            other->updateView(region);
            m_syncingViews = false;
        }
        m_viewUpdateCounter = 0;
        // The pass starts at the first view and goes on to the second.
        targetView(0);
        m_imageData->setSuppressFilter(true);
        m_imageData->requestUpdate(region);
        m_imageData->setSuppressFilter(false);
    }
    trace("VxMainWindow - viewRectChanged(), END", id);
}

void VxMainWindow::doViewChanged()
{
    trace("VQ-MainWindow::doViewChanged()", "begin");
    if (m_ready && (m_viewMode == ProcessedView || (m_viewCount == 2 && m_secondViewMode == ProcessedView)))
        callDoFilter();
    trace("VQ-MainWindow::doViewChanged() - end", m_ready);
}

// ---- zoom -------------------------------------------------------------------

double VxMainWindow::zoom() const
{
    return m_views[0] ? m_views[0]->zoom() : 1.0;
}

void VxMainWindow::applyZoomStep(double zoom)
{
    VxImage *view = m_views[0];
    view->setZoom(zoom);
    zoomChanged();
    const QString named = VxZoomSteps::namedStep(view->zoom(), view->getFitZoom());
    if (!named.isEmpty()) {
        m_zoomText = named;
        m_ui.zoomOptionsButton->setText(m_zoomText);
    }
}

void VxMainWindow::zoomIn()
{
    if (!m_views[0] || zoom() >= VxImage::kMaxZoom)
        return;
    applyZoomStep(VxZoomSteps::zoomIn(zoom()));
}

void VxMainWindow::zoomOut()
{
    if (!m_views[0] || zoom() <= m_views[0]->getFitZoom())
        return;
    applyZoomStep(VxZoomSteps::zoomOut(zoom(), m_views[0]->getFitZoom()));
}

void VxMainWindow::zoomTo(double value, const QString &text)
{
    if (!m_views[0] || VxZoomSteps::equals(zoom(), value))
        return;
    m_views[0]->setZoom(value);
    m_zoomText = text;
    m_ui.zoomOptionsButton->setText(m_zoomText);
    zoomChanged();
}

void VxMainWindow::zoom400()
{
    zoomTo(4.0, QStringLiteral("400%"));
}

void VxMainWindow::zoom300()
{
    zoomTo(3.0, QStringLiteral("300%"));
}

void VxMainWindow::zoom200()
{
    zoomTo(2.0, QStringLiteral("200%"));
}

void VxMainWindow::zoom100()
{
    zoomTo(1.0, QStringLiteral("100%"));
}

void VxMainWindow::zoom50()
{
    zoomTo(0.5, QStringLiteral("50%"));
}

void VxMainWindow::zoomFit()
{
    if (!m_views[0] || VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom()))
        return;
    m_views[0]->setZoom(0);
    m_ui.zoomOptionsButton->setText(m_zoomText);
    zoomChanged();
}

void VxMainWindow::toggleZoom()
{
    if (!m_views[0])
        return;
    if (!VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom())) {
        zoomFit();
        return;
    }
    const struct {
        const char *text;
        void (VxMainWindow::*slot)();
    } steps[] = {{"200%", &VxMainWindow::zoom200}, {"300%", &VxMainWindow::zoom300},
                 {"400%", &VxMainWindow::zoom400}, {"50%", &VxMainWindow::zoom50}};
    for (const auto &step : steps) {
        if (m_zoomText == QLatin1String(step.text)) {
            (this->*step.slot)();
            return;
        }
    }
    zoom100();
}

void VxMainWindow::zoomChanged()
{
    trace("VxMainWindow - zoomChanged(), ", "BEGIN");
    m_labelZoom = zoom();
    m_ui.zoomOptionsButton->setText(VxZoomSteps::label(m_labelZoom));
    trace("VxMainWindow - zoomChanged(), END, zoom = ", zoom());
    doViewChanged();
}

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

void VxMainWindow::handleResizeTimerEvent()
{
    if (m_views[0])
        zoomChanged();
}

// ---- split --------------------------------------------------------------------

void VxMainWindow::doSplitView(int id)
{
    if (!m_imageData || !m_views[0])
        return;
    m_imageData->setSuppressFilter(true);
    if (id == 1 && m_viewCount == 1) {
        split();
        fitForWholePictureEffect();
    } else if (id == 0 && m_viewCount == 2) {
        unsplit();
    }
    updateSplitButtons(id);
    m_imageData->setSuppressFilter(false);
    if (id == 0)
        callDoFilter();
    m_imageData->setNeedsUpd(true);
}

void VxMainWindow::fitForWholePictureEffect()
{
    if (m_module && m_views[0] && m_module->filterInfo().zoomSupport == kWholePictureZoom
        && !VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom())) {
        m_views[0]->setZoom(0);
        m_ui.zoomOptionsButton->setText(m_zoomText);
        zoomChanged();
    }
}

void VxMainWindow::split()
{
    VxImage *first = m_views[0];
    m_secondViewImage = std::make_unique<QImage>(m_viewImage->copy());
    auto *second = new VxImage(m_secondViewImage.get(), m_ui.previewArea);
    second->setObjectName(QStringLiteral("ImageView2"));
    second->resize(first->size());
    second->copyFromImage(*first, 1);
    m_views[1] = second;
    m_ui.previewGrid->addWidget(second, 0, 1);
    connectCanvas(second);
    m_viewCount = 2;
    m_secondViewMode = ProcessedView;
    // Shown now rather than by the layout's later pass, so that both views
    // take their widths here and not after the pictures were composed.
    second->show();
    m_ui.previewArea->layout()->activate();
    second->setZoom(first->zoom());
    second->setOrigin(first->origin());
    targetView(0);
    m_imageData->requestUpdate(first->getViewImageRect());
    switchViewZero(OriginalView);
}

void VxMainWindow::unsplit()
{
    targetView(0);
    m_viewCount = 1;
    delete m_views[1];
    m_views[1] = nullptr;
    m_secondViewImage.reset();
    m_viewMode = ProcessedView;
    // The view takes the whole width before the run that follows, which
    // processes what it then shows.
    m_ui.previewArea->layout()->activate();
}

void VxMainWindow::updateSplitButtons(int id)
{
    if (!m_ui.splitButton || !m_ui.unsplitButton)
        return;
    if (id == 1) {
        m_ui.unsplitButton->setEnabled(true);
        m_ui.splitButton->setEnabled(false);
        m_ui.originalButton->hide();
        m_ui.processedButton->hide();
    } else if (id == 0) {
        m_ui.unsplitButton->setEnabled(false);
        m_ui.splitButton->setEnabled(true);
        m_ui.originalButton->hide();
        m_ui.processedButton->show();
    } else if (id == 2) {
        m_ui.unsplitButton->setEnabled(true);
        m_ui.splitButton->setEnabled(true);
    }
}

// ---- loupe ----------------------------------------------------------------------

void VxMainWindow::setLoupeAt(const QPoint &point, bool reread)
{
    if (!m_imageData || !m_imageData->isValid())
        return;
    m_loupePoint = point;
    // The box moves inside the image; a smaller image gives a smaller box.
    const QRect box = m_imageData->loupeRect(point);
    QPixmap pixmap(box.size());
    if (m_imageData->setupIOImagesLoupe(box, 1))
        m_imageData->doFilterForLoupe(m_currentEffectFile, m_appliedPreset, &pixmap, reread);
    m_ui.navView->setLoupeImage(&pixmap);
    m_imageData->setupIOImages();
    // The loupe's pass reported no end of its progress.
    m_runs->hideProgress();
}

void VxMainWindow::setMouseMode(int mode)
{
    m_tools->controller().setMouseMode(mode);
}

void VxMainWindow::enterLoupeMode()
{
    m_loupeMode = true;
    m_returnToolState = m_mouseMode == VxImage::MM_GRADIENT ? 7 : 6;
    setMouseMode(VxImage::MM_PICK_POSITION);
    setLoupeAt(QPoint(m_width / 2, m_height / 2), true);
}

void VxMainWindow::exitLoupeMode()
{
    m_loupeMode = false;
    setMouseMode(VxImage::MM_VIEW);
    updateStatusTip(QString(), true);
}

void VxMainWindow::handeTabSelection(int index)
{
    if (index == NavView::LoupeTab && !m_loupeMode)
        enterLoupeMode();
    else if (index != NavView::LoupeTab && m_loupeMode)
        exitLoupeMode();
}

void VxMainWindow::redoLoupe()
{
    // The loupe's pass is refused while a run is under way: it follows that run.
    if (m_runs->heldBackByRun("loupe", [this] { redoLoupe(); }))
        return;
    if (m_ui.navView && m_ui.navView->isLoupeVisible())
        setLoupeAt(m_loupePoint, false);
}

// ---- side panes -------------------------------------------------------------------

void VxMainWindow::moveLeftSplitter()
{
    togglePane(kLeftPane);
}

void VxMainWindow::moveRightSplitter()
{
    togglePane(kRightPane);
}

void VxMainWindow::handleMainSplitter(int pos, int index)
{
    Q_UNUSED(pos)
    // A drag reports every step: only the step that shuts its pane hides it,
    // as its button would, so that the button shows it again.
    const int pane = index == kRightPane ? kRightPane : kLeftPane;
    if (m_ui.mainSplitter->sizes().value(pane) == 0 && !m_ui.mainSplitter->widget(pane)->isHidden())
        togglePane(pane);
}

void VxMainWindow::togglePane(int index)
{
    QWidget *pane = m_ui.mainSplitter->widget(index);
    const bool hide = !pane->isHidden();
    const bool fitted = m_views[0] && VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom());
    pane->setVisible(!hide);
    // The preview takes its new width now, so that the run below is for it.
    m_ui.mainSplitter->refresh();
    QList<int> sizes = m_ui.mainSplitter->sizes();
    if (!hide && sizes.value(index) == 0) {
        // A pane dragged shut opens at the width it asks for.
        const int width = pane->sizeHint().width();
        sizes[kCentrePane] -= width;
        sizes[index] = width;
        m_ui.mainSplitter->setSizes(sizes);
    }
    // The arrow points the way the pane would go.
    QToolButton *button = index == kLeftPane ? m_ui.leftPanelButton : m_ui.rightPanelButton;
    button->setArrowType((index == kLeftPane) != hide ? Qt::LeftArrow : Qt::RightArrow);
    // A fitted picture stays fitted in the new width.
    if (fitted)
        m_views[0]->setZoom(0);
    if (m_views[0])
        zoomChanged();
}

// ---- background -------------------------------------------------------------------

void VxMainWindow::changePhotoBG()
{
    for (VxImage *view : m_views) {
        if (view)
            view->changeBGColor();
    }
}
