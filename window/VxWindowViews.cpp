/*
 * Builds and steers the one or two canvases that show the picture, with their zoom, split, loupe
 * and side panes. The document composes into one view image at a time, the one targetView last
 * gave it; updateView paints that view and, when split, asks for the other. m_activeView,
 * m_viewCount and the two view modes guide this pass. Changes of zoom or region end in
 * doViewChanged, which runs the filter only if a processed view is showing. The preview area, the
 * navigator and the view image must be in place before resetCanvases builds a canvas.
 */
#include "window/VxWindowViews.h"

#include "window/VxWindowRuns.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/NavView.h"
#include "window/VxPreviewArea.h"
#include "window/VxMainWindowShared.h"
#include "window/VxImage.h"
#include "window/VxToolController.h"
#include "window/VxViewHost.h"
#include "window/VxWindowRuns.h"
#include "window/VxWindowWidgets.h"
#include "window/VxZoomSteps.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

using VxMainWindowShared::trace;

namespace {

const int kUnattendedPreviewSide = 256;
// Panes of the main splitter; the preview is the one between them.
const int kLeftPane = 0;
const int kCentrePane = 1;
const int kRightPane = 2;

} // namespace

VxWindowViews::VxWindowViews(VxViewHost *host, VxWindowWidgets &ui, VxToolController &tools, VxWindowRuns &runs)
    : m_host(host)
    , m_ui(ui)
    , m_tools(tools)
    , m_runs(runs)
{
}

VxWindowViews::~VxWindowViews() = default;

MyImageData *VxWindowViews::document() const
{
    return m_host->viewDocument();
}

void VxWindowViews::setViewImage(std::unique_ptr<QImage> image)
{
    // The first canvas was built on a raw pointer to the image freed here, so resetCanvases has to
    // follow before that canvas is used again.
    m_viewImage = std::move(image);
}

QWidget *VxWindowViews::createPreviewArea(QWidget *parent)
{
    m_ui.previewArea = new VxPreviewArea(parent);
    m_ui.previewGrid = m_ui.previewArea->grid();
    return m_ui.previewArea;
}

NavView *VxWindowViews::createNavigator(QWidget *parent)
{
    m_ui.navView = new NavView(nullptr, parent);
    connect(m_ui.navView, &NavView::panningCompleted, this, &VxWindowViews::doViewChanged);
    connect(m_ui.navView, &NavView::tabSelectionChanged, this, &VxWindowViews::handeTabSelection);
    return m_ui.navView;
}

// Needs the navigator, so createNavigator comes first. A region change goes both to the
// navigator's rectangle and to the document, by way of viewRectChanged.
void VxWindowViews::connectCanvas(VxImage *canvas)
{
    connect(canvas, &VxImage::viewRectChanged, m_ui.navView, &NavView::displayImageRect);
    connect(canvas, &VxImage::viewRectChanged, this, &VxWindowViews::viewRectChanged);
    connect(canvas, &VxImage::viewChanged, this, &VxWindowViews::doViewChanged);
    connect(canvas, &VxImage::mousePressedOnImage, this, &VxWindowViews::doDisplayOriginal);
    m_tools.attachCanvas(canvas);
}

void VxWindowViews::resetCanvases()
{
    // Each canvas goes before the image it was built on, and the state returns to a single view
    // even when there is no new picture to show.
    delete m_views[1];
    m_views[1] = nullptr;
    m_secondViewImage.reset();
    m_viewCount = 1;
    m_activeView = 0;
    delete m_views[0];
    m_views[0] = nullptr;
    // Planes the document refused give no picture to show.
    const bool shown = m_viewImage && document() && document()->fullImage();
    m_ui.previewArea->showDropZone(!shown);
    if (!shown)
        return;

    auto *canvas = new VxImage(m_viewImage.get(), m_ui.previewArea);
    canvas->setObjectName(QStringLiteral("ImageView"));
    canvas->m_mouseMode = m_mouseMode;
    // Whole-number halving: a brush size of 21 gives a width of 10, and a size of 1 gives 0.
    canvas->setLineWidth((m_brushSize - 1) / 2);
    canvas->setMyCursor(m_mouseMode, canvas->m_tmValue);
    m_views[0] = canvas;
    m_ui.previewGrid->addWidget(canvas, 0, 0);
    connectCanvas(canvas);
    // Only the first canvas gets these connections. Qt drops them when the canvas is deleted, so
    // repeated resets do not pile them up.
    connect(canvas, &VxImage::setRoi, m_ui.navView, &NavView::setRoi);
    connect(canvas, &VxImage::setRoi, document(), &MyImageData::setRoi);
    connect(m_ui.navView, &NavView::moveOrig, canvas, &VxImage::updateOrigPositionWithOffset);
    // Laid out at once, so that its fit zoom and region are those of the window.
    m_ui.previewArea->layout()->activate();
    // Zero asks the canvas for its fit zoom.
    canvas->setZoom(0);
    showInNavigator();
}

void VxWindowViews::showInNavigator()
{
    VxImage *canvas = m_views[0];
    // A canvas is built only when there is a document with a full image, so the document itself is
    // not tested again here.
    if (!canvas || !document()->fullImage())
        return;
    m_ui.navView->setImage(document()->fullImage());
    m_ui.navView->displayImageRect(canvas->getViewImageRect(), canvas->getViewImageDec(), 0);
}

VxImage *VxWindowViews::canvas(int index) const
{
    return index >= 0 && index < 2 ? m_views[index] : nullptr;
}

QImage *VxWindowViews::viewImage(int index) const
{
    // Every index but 0 means the second image, which is null unless the view is split.
    return index == 0 ? m_viewImage.get() : m_secondViewImage.get();
}

void VxWindowViews::targetView(int index)
{
    m_activeView = index;
    if (!document())
        return;
    // The document keeps writing to this image until the next call, so an image must not be freed
    // while it is the target; see unsplit.
    document()->setViewImage(viewImage(index));
    // Split, each view shows its own picture: the document composes the targeted one's.
    if (m_viewCount == 2)
        document()->setPreviewMode(index == 0 ? m_viewMode : m_secondViewMode);
}

QRect VxWindowViews::previewRegion() const
{
    // Before the first canvas exists the whole picture counts as the region.
    if (m_views[0])
        return m_views[0]->getViewImageRect();
    return QRect(QPoint(0, 0), m_host->viewImageSize());
}

int VxWindowViews::previewDecimation() const
{
    // Nobody sees the preview of a run without a window: a small one will do.
    if (m_host->isNoWindow())
        return VxImage::decimation(VxImage::fitZoom(m_host->viewImageSize(),
                                                    QSize(kUnattendedPreviewSide, kUnattendedPreviewSide)));
    if (m_views[0])
        return m_views[0]->getViewImageDec();
    return VxImage::decimation(VxImage::fitZoom(m_host->viewImageSize(), m_ui.previewArea->size()));
}

// ---- view switching ---------------------------------------------------------

void VxWindowViews::setViewMode(int mode)
{
    m_viewMode = mode;
    // Split, both buttons stay hidden as updateSplitButtons left them, and only the mode is
    // remembered.
    if (m_viewCount == 1) {
        m_ui.originalButton->setVisible(mode == OriginalView);
        m_ui.processedButton->setVisible(mode == ProcessedView);
    }
}

void VxWindowViews::switchViewZero(int mode)
{
    if (!document())
        return;
    QRect rect = document()->imageRect();
    // Targeted even if the mode already matches, so that after this call the document composes for
    // the first view in either case.
    targetView(0);
    if (m_viewMode == mode)
        return;
    // The button of the mode being left goes here; setViewMode shows the other one, but only in a
    // single view.
    if (mode == OriginalView)
        m_ui.processedButton->hide();
    else
        m_ui.originalButton->hide();
    setViewMode(mode);
    m_host->changeDocumentMode(rect, mode);
}

void VxWindowViews::showOriginal()
{
    switchViewZero(OriginalView);
}

void VxWindowViews::showProcessed()
{
    switchViewZero(ProcessedView);
}

void VxWindowViews::previewButtonPressed(int id)
{
    // The visible button names what is shown; pressing it shows the other.
    if (id == OriginalView)
        showProcessed();
    else if (id == ProcessedView)
        showOriginal();
}

void VxWindowViews::doDisplayOriginal(bool pressed)
{
    // The original shows while the mouse is held on the picture, and the processed picture returns
    // on release.
    if (pressed)
        showOriginal();
    else
        showProcessed();
}

void VxWindowViews::doModeChanged(QRect &rect)
{
    if (VxImage *view = canvas(m_activeView == 1 ? 1 : 0))
        view->updateView(rect);
}

void VxWindowViews::updateView(QRect &rect)
{
    trace("VxMainWindow - updateView(), BEGIN, view = ", m_activeView);
    if (VxImage *view = canvas(m_activeView))
        view->updateView(rect);
    // Split, the first call paints view 0, raises the counter to 1 and requests view 1; the second
    // paints view 1, reaches 2 and resets to 0. With a single view the counter reaches 1, which is
    // not below 1, and the pass ends at once.
    if (++m_viewUpdateCounter < m_viewCount) {
        targetView((m_activeView + 1) % m_viewCount);
        document()->requestUpdate(rect);
    } else {
        m_viewUpdateCounter = 0;
    }
    trace("VxMainWindow - updateView(), END, state = ", m_viewUpdateCounter);
}

QImage *VxWindowViews::getViewImagePtr() const
{
    // The second image is the answer for any split view except one where the first view is
    // processed and the second is not. Just after a split, with the original on the first and
    // processed on the second, it is the second.
    if (m_viewCount == 2 && !(m_viewMode == ProcessedView && m_secondViewMode != ProcessedView))
        return m_secondViewImage.get();
    return m_viewImage.get();
}

VxImage *VxWindowViews::getImageViewPtr() const
{
    // The extra test on the second image keeps two null pointers from matching and choosing the
    // missing second canvas.
    return getViewImagePtr() == m_secondViewImage.get() && m_secondViewImage ? m_views[1] : m_views[0];
}

QImage *VxWindowViews::repaintProcessedView(const QRect &imageRect)
{
    if (VxImage *view = getImageViewPtr())
        view->updateView(imageRect);
    return getViewImagePtr();
}

void VxWindowViews::previewInView(const QImage &preview, const QRect &imageRect)
{
    // A null preview matches no view, so the loop takes the preview off both. Otherwise the view
    // that does not show it gets an empty image, which drops an older one.
    VxImage *shows = preview.isNull() ? nullptr : getImageViewPtr();
    for (VxImage *view : m_views) {
        if (view)
            view->showPreview(view == shows ? preview : QImage(), imageRect);
    }
    // On screen now, not after the rest of the run's end.
    if (shows)
        shows->repaintPreview();
}

void VxWindowViews::viewRectChanged(const QRect &rect, int dec, int id)
{
    trace("VxMainWindow - viewRectChanged(), BEGIN", id);
    // During the final apply the document keeps its region: moves of the view must not change it
    // midway.
    if (!document() || m_host->finalApplyRunning())
        return;
    QRect region = rect;
    document()->setInRectDec(region, dec);
    // The label speaks for the first view only, as zoom() does.
    if (id == 0 && !VxZoomSteps::equals(m_labelZoom, zoom())) {
        // The canvas changed its own zoom (a resize): the label follows.
        m_labelZoom = zoom();
        m_ui.zoomOptionsButton->setText(VxZoomSteps::label(m_labelZoom));
    }
    // The other view's own report while it follows is not passed back.
    if (m_viewCount == 2 && !m_syncingViews) {
        // The id is the reporting canvas's index, so 1 - id is the other one: 0 gives 1, and 1
        // gives 0.
        VxImage *source = m_views[id];
        VxImage *other = m_views[1 - id];
        if (source && other) {
            // Moving the other canvas makes it report its own region, which lands here again.
            // Without the flag the two would keep adjusting each other.
            m_syncingViews = true;
            other->setZoom(source->zoom());
            other->setOrigin(source->origin());
            other->updateView(region);
            m_syncingViews = false;
        }
        // A count of 1 left by an unfinished pass would end the new one after the first view and
        // leave the second unpainted.
        m_viewUpdateCounter = 0;
        // The pass starts at the first view and goes on to the second.
        targetView(0);
        // The pictures are only composed again for the new region; running the filter is left to
        // doViewChanged.
        document()->setSuppressFilter(true);
        document()->requestUpdate(region);
        document()->setSuppressFilter(false);
    }
    trace("VxMainWindow - viewRectChanged(), END", id);
}

void VxWindowViews::doViewChanged()
{
    trace("VQ-MainWindow::doViewChanged()", "begin");
    // With only the original on screen a run would change nothing visible, so none is started.
    if (m_host->viewsReady() && (m_viewMode == ProcessedView || (m_viewCount == 2 && m_secondViewMode == ProcessedView)))
        m_host->callDoFilter();
    trace("VQ-MainWindow::doViewChanged() - end", m_host->viewsReady());
}

// ---- zoom -------------------------------------------------------------------

double VxWindowViews::zoom() const
{
    return m_views[0] ? m_views[0]->zoom() : 1.0;
}

void VxWindowViews::applyZoomStep(double zoom)
{
    // The callers have checked that the first canvas exists.
    VxImage *view = m_views[0];
    view->setZoom(zoom);
    zoomChanged();
    // zoomChanged has just written the plain label; a named step replaces it and is remembered for
    // toggleZoom. The name is looked up from the zoom the canvas really took.
    const QString named = VxZoomSteps::namedStep(view->zoom(), view->getFitZoom());
    if (!named.isEmpty()) {
        m_zoomText = named;
        m_ui.zoomOptionsButton->setText(m_zoomText);
    }
}

void VxWindowViews::zoomIn()
{
    if (!m_views[0] || zoom() >= VxImage::kMaxZoom)
        return;
    applyZoomStep(VxZoomSteps::zoomIn(zoom()));
}

void VxWindowViews::zoomOut()
{
    // Zooming out ends at the fit zoom, below which the picture would no longer fill the view.
    if (!m_views[0] || zoom() <= m_views[0]->getFitZoom())
        return;
    applyZoomStep(VxZoomSteps::zoomOut(zoom(), m_views[0]->getFitZoom()));
}

void VxWindowViews::zoomTo(double value, const QString &text)
{
    // Already at this zoom, nothing runs and the remembered text stays as it was.
    if (!m_views[0] || VxZoomSteps::equals(zoom(), value))
        return;
    m_views[0]->setZoom(value);
    m_zoomText = text;
    m_ui.zoomOptionsButton->setText(m_zoomText);
    zoomChanged();
}

void VxWindowViews::zoom400()
{
    zoomTo(4.0, QStringLiteral("400%"));
}

void VxWindowViews::zoom300()
{
    zoomTo(3.0, QStringLiteral("300%"));
}

void VxWindowViews::zoom200()
{
    zoomTo(2.0, QStringLiteral("200%"));
}

void VxWindowViews::zoom100()
{
    zoomTo(1.0, QStringLiteral("100%"));
}

void VxWindowViews::zoom50()
{
    zoomTo(0.5, QStringLiteral("50%"));
}

void VxWindowViews::zoomFit()
{
    if (!m_views[0] || VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom()))
        return;
    // m_zoomText is not changed here, so toggleZoom can find its way back to the last step.
    m_views[0]->setZoom(0);
    m_ui.zoomOptionsButton->setText(m_zoomText);
    zoomChanged();
}

void VxWindowViews::toggleZoom()
{
    if (!m_views[0])
        return;
    // From 200% the first toggle fits the picture and leaves "200%" in m_zoomText; the next finds
    // that text in the table and calls zoom200. A text not in the table, "100%" among them, leads
    // to zoom100.
    if (!VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom())) {
        zoomFit();
        return;
    }
    const struct {
        const char *text;
        void (VxWindowViews::*slot)();
    } steps[] = {{"200%", &VxWindowViews::zoom200}, {"300%", &VxWindowViews::zoom300},
                 {"400%", &VxWindowViews::zoom400}, {"50%", &VxWindowViews::zoom50}};
    for (const auto &step : steps) {
        if (m_zoomText == QLatin1String(step.text)) {
            (this->*step.slot)();
            return;
        }
    }
    zoom100();
}

void VxWindowViews::zoomChanged()
{
    trace("VxMainWindow - zoomChanged(), ", "BEGIN");
    // Stored before the filter is asked for, so that viewRectChanged does not take this zoom for
    // one the canvas chose itself.
    m_labelZoom = zoom();
    m_ui.zoomOptionsButton->setText(VxZoomSteps::label(m_labelZoom));
    trace("VxMainWindow - zoomChanged(), END, zoom = ", zoom());
    doViewChanged();
}

void VxWindowViews::handleResizeTimerEvent()
{
    if (m_views[0])
        zoomChanged();
}

// ---- split --------------------------------------------------------------------

void VxWindowViews::doSplitView(int id)
{
    if (!document() || !m_views[0])
        return;
    document()->setSuppressFilter(true);
    // An id of 1 splits and 0 returns to one view. Asking for the state already in force changes
    // no canvas but still sets the buttons.
    if (id == 1 && m_viewCount == 1) {
        split();
        fitForWholePictureEffect();
    } else if (id == 0 && m_viewCount == 2) {
        unsplit();
    }
    updateSplitButtons(id);
    document()->setSuppressFilter(false);
    // The remaining view now covers another region, so it is processed once the suppression is
    // lifted.
    if (id == 0)
        m_host->callDoFilter();
    document()->setNeedsUpd(true);
}

void VxWindowViews::fitForWholePictureEffect()
{
    // Such an effect is kept at the fit zoom. After a split the first canvas is narrower, so its
    // old fit zoom may no longer be the fitting one.
    if (m_host->viewModule() && m_views[0] && m_host->viewModule()->filterInfo().zoomSupport == kWholePictureZoom
        && !VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom())) {
        m_views[0]->setZoom(0);
        m_ui.zoomOptionsButton->setText(m_zoomText);
        zoomChanged();
    }
}

void VxWindowViews::split()
{
    VxImage *first = m_views[0];
    // A deep copy: the two views show different modes and need pixels of their own.
    m_secondViewImage = std::make_unique<QImage>(m_viewImage->copy());
    auto *second = new VxImage(m_secondViewImage.get(), m_ui.previewArea);
    second->setObjectName(QStringLiteral("ImageView2"));
    second->resize(first->size());
    second->copyFromImage(*first, 1);
    m_views[1] = second;
    m_ui.previewGrid->addWidget(second, 0, 1);
    connectCanvas(second);
    // Set before the zoom and origin below, so that reports from either canvas are already handled
    // as those of a split view.
    m_viewCount = 2;
    m_secondViewMode = ProcessedView;
    // Shown now rather than by the layout's later pass, so that both views
    // take their widths here and not after the pictures were composed.
    second->show();
    m_ui.previewArea->layout()->activate();
    second->setZoom(first->zoom());
    second->setOrigin(first->origin());
    // The pass begins at the first view, and updateView carries it on to the second.
    targetView(0);
    document()->requestUpdate(first->getViewImageRect());
    // The first view turns to the original while the second stays processed, for comparing them
    // side by side.
    switchViewZero(OriginalView);
}

void VxWindowViews::unsplit()
{
    // The document is pointed back at the first image before the second is freed; otherwise it
    // would go on holding a pointer to deleted pixels.
    targetView(0);
    m_viewCount = 1;
    delete m_views[1];
    m_views[1] = nullptr;
    m_secondViewImage.reset();
    // Set directly, not through setViewMode: updateSplitButtons, called next by doSplitView, shows
    // the matching button.
    m_viewMode = ProcessedView;
    // The view takes the whole width before the run that follows, which
    // processes what it then shows.
    m_ui.previewArea->layout()->activate();
}

void VxWindowViews::updateSplitButtons(int id)
{
    if (!m_ui.splitButton || !m_ui.unsplitButton)
        return;
    // Split, no button names the view, since both modes are on screen. An id of 2 only makes both
    // split controls available.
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

void VxWindowViews::setLoupeAt(const QPoint &point, bool reread)
{
    if (!document() || !document()->isValid())
        return;
    // Kept so that redoLoupe can repeat the pass at the same place.
    m_loupePoint = point;
    // The box moves inside the image; a smaller image gives a smaller box.
    const QRect box = document()->loupeRect(point);
    // Sized from the box rather than a fixed size, since the box may be smaller.
    QPixmap pixmap(box.size());
    if (document()->setupIOImagesLoupe(box, 1))
        document()->doFilterForLoupe(m_host->currentEffectFile(), m_appliedPreset, &pixmap, reread);
    m_ui.navView->setLoupeImage(&pixmap);
    // The loupe's setup pointed the document's images at the box. They are set up for the normal
    // view again whether or not the loupe's pass ran.
    document()->setupIOImages();
    // The loupe's pass reported no end of its progress.
    m_runs.hideProgress();
}

void VxWindowViews::setMouseMode(int mode)
{
    m_tools.setMouseMode(mode);
}

void VxWindowViews::enterLoupeMode()
{
    m_loupeMode = true;
    // Worked out before setMouseMode, because switching to picking replaces the mode tested here.
    m_returnToolState = m_mouseMode == VxImage::MM_GRADIENT ? 7 : 6;
    setMouseMode(VxImage::MM_PICK_POSITION);
    const QSize size = m_host->viewImageSize();
    // The loupe starts at the centre: a 400 by 300 picture gives the point (200, 150).
    setLoupeAt(QPoint(size.width() / 2, size.height() / 2), true);
}

void VxWindowViews::exitLoupeMode()
{
    m_loupeMode = false;
    setMouseMode(VxImage::MM_VIEW);
    m_host->updateStatusTip(QString(), true);
}

void VxWindowViews::handeTabSelection(int index)
{
    // m_loupeMode keeps a repeated signal for the same tab from entering or leaving twice.
    if (index == NavView::LoupeTab && !m_loupeMode)
        enterLoupeMode();
    else if (index != NavView::LoupeTab && m_loupeMode)
        exitLoupeMode();
}

// A held-back request calls this method again after the run, and several of them leave just one
// pass. Visibility is tested only then, so a loupe closed meanwhile costs nothing.
void VxWindowViews::redoLoupe()
{
    // The loupe's pass is refused while a run is under way: it follows that run.
    if (m_runs.heldBackByRun("loupe", [this] { redoLoupe(); }))
        return;
    if (m_ui.navView && m_ui.navView->isLoupeVisible())
        setLoupeAt(m_loupePoint, false);
}

// ---- side panes -------------------------------------------------------------------

void VxWindowViews::moveLeftSplitter()
{
    togglePane(kLeftPane);
}

void VxWindowViews::moveRightSplitter()
{
    togglePane(kRightPane);
}

void VxWindowViews::handleMainSplitter(int pos, int index)
{
    Q_UNUSED(pos)
    // A drag reports every step: only the step that shuts its pane hides it,
    // as its button would, so that the button shows it again.
    const int pane = index == kRightPane ? kRightPane : kLeftPane;
    // The index is that of the splitter's handle: 1 stands for the left pane, 2 for the right.
    // Once togglePane has hidden the pane, later steps of the same drag no longer pass the
    // isHidden test, so it is not toggled back.
    if (m_ui.mainSplitter->sizes().value(pane) == 0 && !m_ui.mainSplitter->widget(pane)->isHidden())
        togglePane(pane);
}

void VxWindowViews::togglePane(int index)
{
    QWidget *pane = m_ui.mainSplitter->widget(index);
    const bool hide = !pane->isHidden();
    // Read before the pane changes, because the fit zoom changes with the width of the preview.
    const bool fitted = m_views[0] && VxZoomSteps::equals(zoom(), m_views[0]->getFitZoom());
    pane->setVisible(!hide);
    // The preview takes its new width now, so that the run below is for it.
    m_ui.mainSplitter->refresh();
    QList<int> sizes = m_ui.mainSplitter->sizes();
    if (!hide && sizes.value(index) == 0) {
        // A pane dragged shut opens at the width it asks for.
        const int width = pane->sizeHint().width();
        // The width comes out of the centre, so the total stays the same: sizes of 0, 1000 and 200
        // with a hint of 180 become 180, 820 and 200.
        sizes[kCentrePane] -= width;
        sizes[index] = width;
        m_ui.mainSplitter->setSizes(sizes);
    }
    // The arrow points the way the pane would go.
    QToolButton *button = index == kLeftPane ? m_ui.leftPanelButton : m_ui.rightPanelButton;
    // The left pane gives a left arrow while shown and a right one while hidden; for the right
    // pane it is the reverse.
    button->setArrowType((index == kLeftPane) != hide ? Qt::LeftArrow : Qt::RightArrow);
    // A fitted picture stays fitted in the new width.
    if (fitted)
        m_views[0]->setZoom(0);
    // Even at an unchanged zoom the preview's region is new, so the label and the filter follow.
    if (m_views[0])
        zoomChanged();
}

// ---- background -------------------------------------------------------------------

void VxWindowViews::changePhotoBG()
{
    // Both canvases change together; unsplit, the second entry is null and is passed over.
    for (VxImage *view : m_views) {
        if (view)
            view->changeBGColor();
    }
}
