/*
 * Turns the ids and values sent by the effect's tool panels into canvas modes, brush settings and
 * mask changes, and writes the resulting state back to the panels. A signal first selects the
 * current tool parameter, whose kind decides what the paint ids do. Strokes go from the canvas
 * straight to the document, which is given the chosen slot's mask and reports back here for the
 * preview and the undo buttons. The document must therefore be attached before the canvas, or
 * strokes are not connected to it.
 */
#include "window/VxToolController.h"

#include "app/VxTrace.h"
#include "engine/VXFilterModuleInterace.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/VxCursorPixmaps.h"
#include "window/VxImage.h"
#include "window/VxToolHost.h"

#include <QCursor>
#include <QPixmap>

namespace {

// kSlotOfTool is indexed by the id minus this bound, so the range and the table must keep the same
// length: id 23 gives slot 3, id 26 gives slot 4.
constexpr int kFirstSlotTool = 23;
constexpr int kLastSlotTool = 28;
// Mask slots of the radio rows' ids 23 to 28: Color, Dodge, Burn, Detail, Smooth, Brush Out.
constexpr int kSlotOfTool[] = {3, 1, 2, 4, 5, 6};
// Tool panel ids written back to the panel.
enum PanelId { BrushButton = 0, UndoButton = 6, RedoButton = 7, SizeSlider = 8, ValueSlider = 9, HardnessSlider = 13,
               EdgeAwareSlider = 14, OpacitySlider = 15 };
// Mask value picks return here: the click selection.
constexpr int kAfterValuePick = 6;
constexpr int kAfterGradientValuePick = 7;
constexpr int kSmartBrushTool = 3;
constexpr int kCursorCross = 10;
const char *const kFocalPlane = "Select Focal Plane";

void trace(const char *label, const char *value)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, value);
}

} // namespace

VxToolController::VxToolController(VxToolHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
}

VxToolController::~VxToolController() = default;

// Meant to run once for a module: a plain connect() adds a second connection when repeated, and
// each panel signal would then be acted on twice.
void VxToolController::attachModule(VXFiltersAndEffectsModule *module)
{
    setModule(module);
    connect(module, &VXFiltersAndEffectsModule::filterUISignaled, this, &VxToolController::onFilterUISignaled);
    connect(module, &VXFiltersAndEffectsModule::filterGroupClicked, this, &VxToolController::onFilterUIGroupChanged);
    connect(module, &VXFiltersAndEffectsModule::selectCenter, this, &VxToolController::onSelectCenter);
    connect(module, &VXFiltersAndEffectsModule::selectColor, this, &VxToolController::onSelectColor);
    connect(module, &VXFiltersAndEffectsModule::freeMask, this, &VxToolController::onFreeMask);
}

void VxToolController::attachDocument(MyImageData *document)
{
    setDocument(document);
    connect(document, &MyImageData::trimapHistoryStatusChange, this, &VxToolController::setEnableTrimapUndoReDo);
    connect(document, &MyImageData::paintCirclesCompleted, this, &VxToolController::onPaintCirclesCompleted);
}

void VxToolController::attachCanvas(VxImage *canvas)
{
    if (m_document) {
        connect(canvas, &VxImage::paintCircle, m_document, &MyImageData::onPaintCircle);
        connect(canvas, &VxImage::drawAlphaLine, m_document, &MyImageData::drawAlphaLine);
        connect(canvas, &VxImage::drawAlphaFlood, m_document, &MyImageData::drawAlphaFlood);
    }
    // These two come here rather than to the document because they need state kept in this class:
    // the gradient's two values, and the pending pick with its target.
    connect(canvas, &VxImage::drawGradientLine, this, &VxToolController::onDrawGradientLine);
    connect(canvas, &VxImage::positionSelected, this, &VxToolController::onPositionSelected);
}

// The size is only stored here; the canvas takes its line width when a brush is next selected or
// the size slider moves. The other three go to the document at once.
void VxToolController::setBrushSettings(int size, float hardness, float opacity, float edgeAware)
{
    m_brushSize = size;
    m_brushHardness = hardness;
    m_brushOpacity = opacity;
    m_brushEdgeAware = edgeAware;
    if (m_document) {
        m_document->setBrushHardness(hardness);
        m_document->setBrushOpacity(opacity);
        m_document->setBrushEdgeAware(edgeAware);
    }
}

// Starts the list of tools over with this one as the current parameter, so it has to come before
// addToolParameter(), whose entries it would clear. An empty kind leaves the list empty.
void VxToolController::setToolParameter(const QString &group, const QString &param, const QString &kind)
{
    m_toolGroup = group;
    m_toolParam = param;
    m_toolKind = kind;
    m_toolParameters.clear();
    if (!kind.isEmpty())
        m_toolParameters.append({group, param, kind});
    m_savedToolState = NoTool;
    m_selectedMask = 0;
}

void VxToolController::addToolParameter(const QString &group, const QString &param, const QString &kind)
{
    m_toolParameters.append({group, param, kind});
}

// The first match wins, and an empty param matches on the group alone. Without a match the current
// parameter stays as it was, so an id that names no tool still acts on the last one.
void VxToolController::selectToolParameter(const QString &group, const QString &param)
{
    for (const ToolParameter &tool : qAsConst(m_toolParameters)) {
        if (tool.group == group && (param.isEmpty() || tool.param == param)) {
            m_toolGroup = tool.group;
            m_toolParam = tool.param;
            m_toolKind = tool.kind;
            return;
        }
    }
}

// The point is written as fractions of the image's sides: (50, 25) in a 200 by 100 image gives
// "POS(0.25, 0.25)". An empty side gives 0 instead of a division by zero.
QString VxToolController::positionText(const QPoint &point, const QSize &image)
{
    const double x = image.width() > 0 ? double(point.x()) / image.width() : 0.0;
    const double y = image.height() > 0 ? double(point.y()) / image.height() : 0.0;
    return QStringLiteral("POS(%1, %2)").arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6));
}

// A mask value of 128 gives "FOCUS(128)". Values from maskValueAt() lie in 0 to 255, so six digits
// do not round them.
QString VxToolController::focusText(int value)
{
    return QStringLiteral("FOCUS(%1)").arg(QString::number(double(value), 'g', 6));
}

// ---- canvas selections ------------------------------------------------------

void VxToolController::brushSelection(int mode, int toolValue)
{
    m_mouseMode = mode;
    m_host->setCanvasMouseMode(mode);
    m_host->setCanvasBrushMode(0);
    m_host->setCanvasToolValue(toolValue);
    // brushToolSelection() leaves the hardness as the ratio on the canvas; without this line it
    // would carry over to the brushes selected here.
    m_host->setCanvasSmartBrushRatio(1.0);
    m_host->setCanvasLineWidth(lineWidth());
    m_host->setCanvasCursor(mode, toolValue);
}

void VxToolController::fillSelection(int toolValue)
{
    m_mouseMode = FillMode;
    m_host->setCanvasMouseMode(FillMode);
    m_host->setCanvasToolValue(toolValue);
    m_host->setCanvasCursor(FillMode, toolValue);
}

void VxToolController::brushToolSelection()
{
    m_mouseMode = BrushToolMode;
    m_host->setCanvasMouseMode(BrushToolMode);
    m_host->setCanvasBrushMode(0);
    m_host->setCanvasToolValue(kSmartBrushTool);
    // The canvas holds its own copy of the hardness, so each change of m_brushHardness by the
    // slider has to be passed on as well, as id 13 does.
    m_host->setCanvasSmartBrushRatio(m_brushHardness);
    m_host->setCanvasLineWidth(lineWidth());
    m_host->setCanvasCursor(BrushToolMode, kSmartBrushTool);
}

// The smart brush paints the chosen tool's mask as the brush tool does, with
// its hardness and edge awareness, but at full strength: 255 where it paints,
// 0 where its eraser goes. The brush tool's own value and opacity are kept for it.
void VxToolController::smartBrushSelection(bool paint)
{
    brushToolSelection();
    m_savedToolState = BrushTool;
    if (!m_document)
        return;
    m_document->setBrushValue(paint ? 255 : 0);
    m_document->setBrushOpacity(1.0f);
}

void VxToolController::clickSelection()
{
    m_mouseMode = ClickMode;
    m_host->setCanvasMouseMode(ClickMode);
    m_host->setCanvasCursor(ClickMode, -1);
}

// Only the mode and the cursor change; tool value, ratio and line width on the canvas stay those
// of the last brush.
void VxToolController::setMouseMode(int mode)
{
    m_mouseMode = mode;
    m_host->setCanvasMouseMode(mode);
    m_host->setCanvasCursor(mode, -1);
}

// Only BrushTool is brought back as a brush. Any other saved state, NoTool included, ends in the
// click selection.
void VxToolController::restoreToolState()
{
    if (m_savedToolState == BrushTool)
        brushToolSelection();
    else
        clickSelection();
}

// Writes to the panel of the current tool parameter, so selectToolParameter() has to run first
// when another panel is meant. Without a module the write is dropped.
void VxToolController::toolPanel(int id, double value)
{
    if (m_module)
        m_module->updateParamValue(m_toolGroup, m_toolParam, id, value);
}

void VxToolController::tip(const char *text)
{
    m_host->updateStatusTip(tr(text), false);
}

// ---- tool ids ---------------------------------------------------------------

void VxToolController::onFilterUISignaled(int tid, double value, QString grpName, QString paramName)
{
    // Ids of a tool panel make its parameter the current one; the radio rows name no tool parameter.
    selectToolParameter(grpName, paramName);
    // Read after the selection above, because the same ids 0 and 1 mean different things by kind:
    // the keep and cut brushes for masktools, the smart brush and its eraser for smartmasktool,
    // and just a new value and opacity for brushtool.
    const bool masking = m_toolKind == QLatin1String("masktools");
    const bool smart = m_toolKind == QLatin1String("smartmasktool");
    const bool brush = m_toolKind == QLatin1String("brushtool");
    switch (tid) {
    case 0:
    case 1: {
        const bool paint = tid == 0;
        if (masking) {
            m_savedToolState = tid;
            brushSelection(BrushMode, paint ? 1 : 0);
            tip(paint ? "Brush over the area that you want to keep. " : "Brush over the area that you want to cut. ");
        } else if (smart) {
            smartBrushSelection(paint);
        } else if (brush && m_document) {
            // The eraser paints 0 at full opacity; the brush's own value and opacity stay for the next paint.
            m_document->setBrushValue(paint ? m_brushValue : 0);
            m_document->setBrushOpacity(paint ? m_brushOpacity : 1.0f);
            toolPanel(ValueSlider, paint ? m_brushValue : 0);
        }
        break;
    }
    case 2:
        m_savedToolState = 2;
        brushSelection(BrushMode, 2);
        tip("Brush over the area that you want to compute. ");
        break;
    case 3:
    case 4:
    case 5: {
        // Indexed by tid - 3, with the same values the brushes use: id 3 fills with 1 (keep) as id
        // 0 paints, id 4 with 0 (cut) as id 1 does, and id 5 with 2 (compute) as id 2 does.
        static const int fillValue[] = {1, 0, 2};
        static const char *const fillTip[] = {"Fill over the area that you want to keep. ",
                                              "Fill over the area that you want to cut. ",
                                              "Fill over the area that you want to compute. "};
        m_savedToolState = tid;
        fillSelection(fillValue[tid - 3]);
        tip(fillTip[tid - 3]);
        break;
    }
    case 6:
    case 7:
        // Request 2 undoes and request 3 redoes. Either can change the mask's pixels, so the
        // preview is rebuilt afterwards.
        if (m_document)
            m_document->trimapHistoryRequest(tid == 6 ? 2 : 3);
        updateMaskView();
        break;
    case 8:
        m_brushSize = int(value);
        m_host->setCanvasLineWidth(lineWidth());
        // Takes away the cursor that setBrushCursor() may have put on the window, which was drawn
        // for an earlier size.
        m_host->unsetWindowCursor();
        showSizeInOtherPanels();
        break;
    case 9:
        m_brushValue = int(value);
        if (m_document)
            m_document->setBrushValue(m_brushValue);
        break;
    case 10:
        m_gradientEndValue = int(value);
        break;
    case 13:
        m_brushHardness = float(value);
        m_host->setCanvasSmartBrushRatio(value);
        m_host->setCanvasCursor(BrushToolMode, kSmartBrushTool);
        if (m_document)
            m_document->setBrushHardness(m_brushHardness);
        m_host->unsetWindowCursor();
        break;
    case 14:
        m_brushEdgeAware = float(value);
        if (m_document)
            m_document->setBrushEdgeAware(m_brushEdgeAware);
        break;
    case 15:
        m_brushOpacity = float(value);
        if (m_document)
            m_document->setBrushOpacity(m_brushOpacity);
        break;
    case 16:
        // The mask is cleared before the filter is called, so that the run works with the empty
        // mask.
        resetMask(m_selectedMask);
        if (m_document)
            m_document->resetIOImageROI();
        m_host->callDoFilter();
        break;
    case 17:
        fillMaskWith(int(value));
        break;
    case 19:
        // Zero selects the brush and any other value the gradient, whose line is then answered in
        // onDrawGradientLine().
        if (value == 0.0) {
            brushSelection(SmartBrushMode, kSmartBrushTool);
        } else {
            m_host->updateStatusTip(QStringLiteral("Draw a gradient by drawing a line on the mask. Gradient will use "
                                                   "the selected starting & ending values."),
                                    true);
            setMouseMode(GradientMode);
        }
        break;
    case 20:
        // Set before the click can arrive: onPositionSelected() tells a value pick from a centre
        // or colour pick by this flag alone.
        m_valuePick = true;
        // Has to be read before setMouseMode() below replaces m_mouseMode with the pick mode;
        // after that a gradient under way could no longer be recognised.
        m_returnToolState = m_mouseMode == GradientMode ? kAfterGradientValuePick : kAfterValuePick;
        setMouseMode(PickPositionMode);
        m_host->updateStatusTip(QStringLiteral("Click on a point on the depth-map/mask to choose a depth-value."),
                                true);
        break;
    case 21:
        // Here the value is a size and the inner circle follows from the hardness: size 80 at
        // hardness 0.5 gives an inner size of 40. Nothing is stored; id 8 does that.
        setBrushCursor(BrushToolMode, int(value), int(m_brushHardness * value), m_host->canvasZoom());
        break;
    case 22:
        // Here the value is a hardness and the size stays: 0.25 with a brush of 80 gives an inner
        // size of 20.
        setBrushCursor(BrushToolMode, m_brushSize, int(m_brushSize * value), m_host->canvasZoom());
        break;
    default:
        if (tid >= kFirstSlotTool && tid <= kLastSlotTool) {
            const int slot = kSlotOfTool[tid - kFirstSlotTool];
            // The slot on show chosen again (the panel repeats a choice a
            // moment later) keeps its history: strokes made meanwhile stay undoable.
            const bool onShow = m_document && slot == m_selectedMask && m_document->maskImage() == m_masks.image(slot);
            if (!onShow)
                switchSlot(slot);
        }
        break;
    }
}

void VxToolController::onFilterUIGroupChanged(QString grpName, bool newState)
{
    if (newState)
        selectToolParameter(grpName);
    // Closing a group selects nothing above, so closing one that is not the current tool's ends
    // here and leaves the canvas as it is. Opening a group without a tool parameter ends here too.
    if (grpName != m_toolGroup)
        return;
    if (!newState) {
        clickSelection();
        if (m_document)
            m_document->resetIOImageROI();
        m_savedToolState = NoTool;
        return;
    }
    if (m_toolKind == QLatin1String("brushtool")) {
        brushToolSelection();
        if (m_document) {
            // The eraser may have left 0 and full opacity on the document, so the brush's own
            // value and opacity are given to it again.
            m_document->setBrushValue(m_brushValue);
            m_document->setBrushOpacity(m_brushOpacity);
        }
        updateMaskView();
        toolPanel(BrushButton, 1.0);
        showBrushSettings();
        m_savedToolState = BrushTool;
        m_returnToolState = BrushTool;
        // Slot 0 holds the default mask, so a brush opened while it is selected goes to slot 1
        // instead. The filter is called after the switch, when the document already has the new
        // slot's mask.
        switchSlot(m_selectedMask == 0 ? 1 : m_selectedMask);
        m_host->callDoFilter();
        m_host->unsetWindowCursor();
    }
}

void VxToolController::showSizeInOtherPanels()
{
    // Every tool of the effect paints with the one brush size.
    for (const ToolParameter &tool : qAsConst(m_toolParameters)) {
        // The current panel is left out because it already shows the size: either its own slider
        // sent it or showBrushSettings() has just written it.
        if (m_module && (tool.group != m_toolGroup || tool.param != m_toolParam))
            m_module->updateParamValue(tool.group, tool.param, SizeSlider, m_brushSize);
    }
}

void VxToolController::showBrushSettings()
{
    const bool smart = m_toolKind == QLatin1String("smartmasktool");
    const bool brush = m_toolKind == QLatin1String("brushtool");
    toolPanel(SizeSlider, m_brushSize);
    showSizeInOtherPanels();
    if (smart || brush)
        toolPanel(ValueSlider, m_brushValue);
    if (brush) {
        toolPanel(HardnessSlider, m_brushHardness);
        toolPanel(OpacitySlider, m_brushOpacity);
        toolPanel(EdgeAwareSlider, m_brushEdgeAware);
    }
}

void VxToolController::setEnableTrimapUndoReDo(int histStatus)
{
    m_maskHistoryStatus = histStatus;
    // The feedback must not mark the module's input changed nor drop its cached steps.
    if (m_module)
        m_module->setEnableDoFilter(false);
    // Bit 0 stands for undo and bit 1 for redo: status 3 sends 1.0 to the undo button and 2.0 to
    // the redo button, status 1 sends 1.0 and 0.0. A non-zero value means there is a step to take.
    toolPanel(UndoButton, (histStatus & 1) ? 1.0 : 0.0);
    toolPanel(RedoButton, double(histStatus & 2));
    if (m_module)
        m_module->setEnableDoFilter(true);
}

void VxToolController::setBrushCursor(int mode, int size, int inner, double zoom)
{
    m_host->unsetWindowCursor();
    // The window cursor is already gone at this point, so calling this with another mode just
    // removes it.
    if (mode != BrushToolMode)
        return;
    // Sizes are scaled to the zoom of the view: size 40 with inner 20 at zoom 0.5 gives circles of
    // 20 and 10. At zoom 0.4 the inner one comes to 8, below 10, and is passed as 0.
    const int s = int(size * zoom);
    QPixmap pixmap(s + 2, s + 2);
    int i = int(inner * zoom);
    if (i < 10)
        i = 0;
    createSmartBrushCursorPixmap(&pixmap, s, kCursorCross, i, Qt::white);
    // With -1 for both coordinates Qt puts the hot spot at the centre of the pixmap, so the circle
    // sits around the pointer.
    m_host->setWindowCursor(QCursor(pixmap, -1, -1));
}

void VxToolController::onDrawGradientLine(const QPoint &startPos, const QPoint &endPos, int width)
{
    if (!m_document)
        return;
    // The gradient runs from the brush value, set by id 9, to the end value, set by id 10, so
    // moving the value slider also changes where the next gradient starts.
    m_document->computeGradient(startPos, endPos, width, m_brushValue, m_gradientEndValue);
    // Shown and undoable as a stroke is.
    m_document->finishMaskChange();
}

// ---- masks ------------------------------------------------------------------

void VxToolController::reportNoMaskMemory()
{
    // Reported, never thrown: the window goes on with the slot it had.
    if (gVxTrace_p)
        gVxTrace_p->reportError(kNoMaskMemory, tr("Memory Allocation Failure"),
                                tr("Fail to allocate memory for Selective Adjustment mask"));
}

bool VxToolController::createDftMask()
{
    // Slot 0 becomes the selected one even when the memory then cannot be had; in that case the
    // document is not given new masks.
    m_selectedMask = 0;
    if (!m_masks.createDefault(m_host->imageSize())) {
        reportNoMaskMemory();
        return false;
    }
    if (m_document)
        m_document->setMasks(m_masks.image(0), m_masks.record(0), m_masks.records());
    return true;
}

bool VxToolController::switchSlot(int n)
{
    if (n < 0 || n >= VxMaskSlots::Count)
        return false;
    // A slot gets its memory the first time it is chosen. When that fails nothing has been changed
    // yet, so the earlier slot stays selected and stays with the document.
    if (!m_masks.has(n) && !m_masks.make(n)) {
        reportNoMaskMemory();
        return false;
    }
    m_selectedMask = n;
    if (m_document) {
        // The order matters: request 0 ends the history of the slot being left before the new
        // masks arrive, so that an undo cannot bring its strokes into the new slot.
        m_document->trimapHistoryRequest(0);
        m_document->setMasks(m_masks.image(n), m_masks.record(n), m_masks.records());
        // The mask as it is now, painted before or not, is the first state of its
        // history: the next stroke can be undone.
        m_document->trimapHistoryRequest(1);
    }
    updateMaskView();
    if (m_document) {
        m_document->setupIOImages();
        m_document->resetIOImageROI();
    }
    return true;
}

void VxToolController::handMaskToPanel(QImage *image)
{
    if (m_module)
        m_module->setMaskQImage(image, m_toolGroup);
}

void VxToolController::showMaskInPanel()
{
    // Hands over the document's mask itself, not the preview copy that updateMaskView() makes.
    if (m_document)
        handMaskToPanel(m_document->maskImage());
}

void VxToolController::updateMaskView()
{
    // Without a mask, as after onFreeMask() has taken it from the document, the panel keeps the
    // preview it had.
    if (!m_document || !m_document->maskImage())
        return;
    // Kept in a member because the panel is handed a bare pointer; a local image would be gone
    // when this method returns.
    m_maskPreview = std::make_unique<QImage>(VxMaskSlots::preview(*m_document->maskImage()));
    handMaskToPanel(m_maskPreview.get());
}

void VxToolController::resetMask(int n)
{
    // A slot that has no image yet gives null here, and there is nothing to clear.
    if (QImage *image = m_masks.image(n))
        image->fill(0);
    if (!m_document)
        return;
    m_document->setMasks(m_masks.image(n), m_masks.record(n), m_masks.records());
    handMaskToPanel(m_document->maskImage());
    // Recording the cleared mask as a state of the history lets the reset be undone like a stroke.
    m_document->trimapHistoryRequest(1);
}

void VxToolController::resetMasks()
{
    m_masks.clearAll();
    if (!m_document)
        return;
    // The document and the panel are given only the selected slot, so the state recorded below is
    // that slot's.
    m_document->setMasks(m_masks.image(m_selectedMask), m_masks.record(m_selectedMask), m_masks.records());
    handMaskToPanel(m_document->maskImage());
    m_document->trimapHistoryRequest(1);
}

void VxToolController::fillMaskWith(int fillValue)
{
    if (!m_document)
        return;
    m_document->resetMaskTo(VxMaskSlots::fillValue(fillValue));
    handMaskToPanel(m_document->maskImage());
    m_document->setupIOImages();
    const QSize size = m_host->imageSize();
    // A QRect made from two corners includes both, hence the minus one: a 200 by 100 image gives
    // (0, 0) to (199, 99), which is the whole image.
    m_document->requestUpdate(QRect(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)));
}

// The state is recorded when the circles are completed, not at each circle, so that one undo takes
// back the whole stroke.
void VxToolController::onPaintCirclesCompleted()
{
    updateMaskView();
    if (m_document)
        m_document->trimapHistoryRequest(1);
}

void VxToolController::onFreeMask(int n)
{
    // Masks are let go only during the final apply; in any other run the request is ignored, since
    // the mask may still be painted on.
    if (!m_host->finalApplyRunning() || !m_masks.image(n))
        return;
    // Nothing may point at the pixels once they are gone: the document lets go first.
    if (m_document && m_document->maskImage() == m_masks.image(n))
        m_document->setMasks(nullptr, m_masks.record(n), m_masks.records());
    m_masks.releaseImage(n);
}

// ---- picks ------------------------------------------------------------------

void VxToolController::onSelectCenter(QString groupName, QString paramName)
{
    // Kept until the click arrives, when onPositionSelected() writes its answer to this parameter.
    m_pickGroup = groupName;
    m_pickParam = paramName;
    setMouseMode(PickPositionMode);
    tip("Click on image to Make a selection of the focus center. ");
}

void VxToolController::onSelectColor(QString groupName, QString paramName)
{
    m_pickGroup = groupName;
    m_pickParam = paramName;
    setMouseMode(PickColorMode);
    tip("Click on image to pick border color");
}

int VxToolController::maskValueAt(const QPoint &pos) const
{
    const QImage *mask = m_document ? m_document->maskImage() : nullptr;
    // No mask, or a point outside it, counts as 0. Inside, a grey pixel gives its own level: (128,
    // 128, 128) gives 128.
    if (!mask || !mask->rect().contains(pos))
        return 0;
    return qGray(mask->pixel(pos));
}

void VxToolController::onPositionSelected(const QPoint &pos)
{
    trace("VQ-MainWindow::onPositionSelected()", "begin");
    // In loupe mode the click only moves the loupe. The pending pick, m_valuePick included, is
    // left as it is, so a later click can still answer it.
    if (m_host->loupeMode() && m_mouseMode == PickPositionMode) {
        m_host->setLoupeAt(pos);
        return;
    }
    if (m_valuePick) {
        // Cleared at once, so that the next click is not taken for a mask value too.
        m_valuePick = false;
        toolPanel(ValueSlider, maskValueAt(pos));
        m_savedToolState = m_returnToolState;
        restoreToolState();
        m_host->updateStatusTip(QString(), false);
    } else {
        // What is sent depends on the names kept with the request, not on the mouse mode: the
        // focal plane parameter gets a mask value, any other full pair of names a position, and a
        // pair with an empty name leads to the colour of the pixel.
        if (m_pickParam == QLatin1String(kFocalPlane)) {
            if (m_module)
                m_module->updateParamValue(m_pickGroup, m_pickParam, focusText(maskValueAt(pos)));
        } else if (!m_pickGroup.isEmpty() && !m_pickParam.isEmpty()) {
            if (m_module)
                m_module->updateParamValue(m_pickGroup, m_pickParam, positionText(pos, m_host->imageSize()));
        } else {
            // The colour as shown: unprocessed or processed, whichever the view holds.
            const QImage *view = m_document ? m_document->viewImage() : nullptr;
            // The alpha bits are forced on, so that a pixel of 0x00336699 is sent as the opaque
            // 0xff336699. A click outside the view sends no colour.
            if (m_module && view && view->rect().contains(pos))
                m_module->setColorForPoint(pos, view->pixel(pos) | 0xff000000u);
        }
        m_host->updateStatusTip(QString(), false);
        // Called after the parameter has been written, so that the run already uses the picked
        // value.
        m_host->callDoFilter();
        m_host->showProcessedAfterPick();
        clickSelection();
    }
    // The selections above have replaced the canvas mode, so a loupe still on show has to be
    // entered again.
    if (m_host->loupeShown())
        m_host->enterLoupeMode();
    trace("VQ-MainWindow::onPositionSelected()", "end");
}
