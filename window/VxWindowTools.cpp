/*
 * Connects the painting tools and the undo history to the window's module, document and canvases,
 * and answers their calls on the window's behalf. A change reported by the module goes through
 * recordStep into the history; undo and redo act on that same history and mark the window as
 * changed. Canvas settings from the tools go through forEachCanvas to whichever canvases exist.
 * The views must be attached before a tool reaches for a canvas, because m_views is used untested,
 * while undo, redo and recording do nothing until a document is attached.
 */
#include "window/VxWindowTools.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "window/NavView.h"
#include "window/VxEffectList.h"
#include "window/VxImage.h"
#include "window/VxToolsWindow.h"
#include "window/VxWindowViews.h"
#include "window/VxWindowWidgets.h"

#include <QAction>
#include <QListWidgetItem>
#include <QToolButton>

namespace {

// effectSelected finds an effect's tools by these kinds alone; a painting kind missing here would
// not be handed to the tool controller.
bool isToolKind(const VXParamKind &kind)
{
    return kind == VXParamKind::MaskTools || kind == VXParamKind::SmartMaskTool || kind == VXParamKind::BrushTool;
}

} // namespace

// Members are built in the order of the header, so m_tools exists when m_dispatch takes its
// address. The dispatcher starts without a document and gets one in attachDocument.
VxWindowTools::VxWindowTools(QWidget *window, VxToolsWindow *host, const VxWindowWidgets &ui)
    : QObject(window)
    , m_window(window)
    , m_host(host)
    , m_ui(ui)
    , m_tools(this)
    , m_dispatch(this, &m_tools, nullptr)
{
}

VxWindowTools::~VxWindowTools() = default;

void VxWindowTools::attachViews(VxWindowViews *views)
{
    m_views = views;
}

// Unsplit, the second canvas is null and is skipped. A canvas built later has missed the earlier
// calls and must be given its values when it is made.
template <typename Apply>
void VxWindowTools::forEachCanvas(Apply apply) const
{
    for (int index : {0, 1}) {
        if (VxImage *view = m_views->canvas(index))
            apply(view);
    }
}

// Call it once for each module: a second call would connect again and record every change twice.
void VxWindowTools::attachModule(VXFiltersAndEffectsModule *module)
{
    m_tools.attachModule(module);
    // The panel reports each finished change before it runs.
    connect(module, &VXFiltersAndEffectsModule::filterUIUpdated, this, &VxWindowTools::recordStep);
}

bool VxWindowTools::attachDocument(MyImageData *document)
{
    m_document = document;
    m_tools.attachDocument(document);
    m_dispatch.setDocument(document);
    // The steps of an earlier picture cannot be brought back on this one.
    m_dispatch.history().clearAll();
    // The new document paints with the brush as it was.
    m_tools.setBrushSettings(m_tools.brushSize(), m_tools.brushHardness(), m_tools.brushOpacity(),
                             m_tools.brushEdgeAware());
    connect(document, &MyImageData::paramHistoryStatusChange, this, &VxWindowTools::setEnableUndoRedo);
    // Both controls stay off until the document reports its own status.
    setEnableUndoRedo(0);
    return m_tools.createDftMask();
}

void VxWindowTools::effectSelected(const QMap<QString, VXFilterParamGroup *> &groups, bool showSettings)
{
    QString kind;
    // Clearing first means that an effect without a tool leaves none behind from the effect before
    // it.
    m_tools.setToolParameter(QString(), QString(), QString());
    for (auto g = groups.constBegin(); g != groups.constEnd(); ++g) {
        if (!g.value())
            continue;
        for (auto p = g.value()->params.constBegin(); p != g.value()->params.constEnd(); ++p) {
            if (!isToolKind(p.value().kind))
                continue;
            // The first tool parameter is the effect's tool; the panels of the others reach theirs.
            if (kind.isEmpty()) {
                kind = p.value().kind.text();
                m_tools.setToolParameter(g.key(), p.key(), kind);
            } else {
                m_tools.addToolParameter(g.key(), p.key(), p.value().kind.text());
            }
        }
    }
    // This runs for effects without a tool too, so the mode of the previous tool does not linger.
    m_tools.setMouseMode(VxToolController::ClickMode);
    if (showSettings && !kind.isEmpty())
        m_tools.showBrushSettings();
}

void VxWindowTools::recordStep()
{
    // While a step is being restored, the panel's reports come from the history itself; adding
    // them would make undo grow the history it walks.
    if (m_document && !m_dispatch.isRestoring())
        m_dispatch.onUndoRedoRequest(VxHistory::Add, VxHistory::ParameterEntry);
}

void VxWindowTools::startHistoryAfresh()
{
    if (!m_document)
        return;
    // Both histories are emptied before the present state is recorded as the first step; recorded
    // earlier, it would be cleared with the rest.
    m_dispatch.onUndoRedoRequest(VxHistory::Clear, VxHistory::ParameterEntry);
    m_document->paramHistoryRequest(VxHistory::Clear);
    recordStep();
}

void VxWindowTools::setBrushSize(int size)
{
    // The tool controller is told first, then the module's panel under the tool's own group and
    // parameter. Without a module only the controller follows.
    m_tools.onFilterUISignaled(8, size, QString(), QString());
    if (VXFiltersAndEffectsModule *module = m_host->viewModule())
        module->updateParamValue(m_tools.toolGroup(), m_tools.toolParam(), 8, double(size));
}

void VxWindowTools::undo()
{
    if (m_document && m_dispatch.history().undo())
        m_host->setUnsavedChanges();
}

void VxWindowTools::redo()
{
    if (m_document && m_dispatch.history().redo())
        m_host->setUnsavedChanges();
}

void VxWindowTools::setEnableUndoRedo(int status)
{
    // A status of 3 enables both, 2 only redo, 0 neither. The buttons are used untested and must
    // exist before attachDocument, which calls this.
    const bool undo = status & 1;
    const bool redo = status & 2;
    m_ui.undoButton->setEnabled(undo);
    m_ui.redoButton->setEnabled(redo);
    // One test covers both actions, so they have to be created together.
    if (m_ui.undoAct) {
        m_ui.undoAct->setEnabled(undo);
        m_ui.redoAct->setEnabled(redo);
    }
}

// ---- the window's canvases and state ---------------------------------------------

void VxWindowTools::setCanvasMouseMode(int mode)
{
    // The views keep the mode as well, so that the canvas built by the next resetCanvases starts
    // in it.
    m_views->setMouseModeValue(mode);
    forEachCanvas([mode](VxImage *view) { view->m_mouseMode = mode; });
}

void VxWindowTools::setCanvasBrushMode(int mode)
{
    forEachCanvas([mode](VxImage *view) { view->m_brushMode = mode; });
}

void VxWindowTools::setCanvasToolValue(int value)
{
    forEachCanvas([value](VxImage *view) { view->m_tmValue = value; });
}

void VxWindowTools::setCanvasSmartBrushRatio(double ratio)
{
    forEachCanvas([ratio](VxImage *view) { view->m_smartBrushRatio = float(ratio); });
}

void VxWindowTools::setCanvasLineWidth(int width)
{
    // The width follows the brush size, which the window keeps for new canvases and its settings.
    m_views->setBrushSizeValue(m_tools.brushSize());
    forEachCanvas([width](VxImage *view) { view->setLineWidth(width); });
}

void VxWindowTools::setCanvasCursor(int mouseMode, int toolValue)
{
    forEachCanvas([mouseMode, toolValue](VxImage *view) { view->setMyCursor(mouseMode, toolValue); });
}

double VxWindowTools::canvasZoom() const
{
    return m_views->zoom();
}

void VxWindowTools::updateStatusTip(const QString &text, bool show)
{
    m_host->updateStatusTip(text, show);
}

void VxWindowTools::setWindowCursor(const QCursor &cursor)
{
    m_window->setCursor(cursor);
}

void VxWindowTools::unsetWindowCursor()
{
    m_window->unsetCursor();
}

int VxWindowTools::callDoFilter()
{
    return m_host->callDoFilter();
}

void VxWindowTools::showProcessedAfterPick()
{
    // Split, the second view shows the processed picture already and the first keeps what it
    // shows.
    if (m_views->viewCount() == 1)
        m_views->showProcessed();
}

bool VxWindowTools::loupeShown() const
{
    return m_ui.navView && m_ui.navView->isLoupeVisible();
}

bool VxWindowTools::loupeMode() const
{
    return m_views->isLoupeMode();
}

void VxWindowTools::setLoupeAt(const QPoint &point)
{
    m_views->setLoupeAt(point, true);
}

void VxWindowTools::enterLoupeMode()
{
    m_views->enterLoupeMode();
}

bool VxWindowTools::finalApplyRunning() const
{
    return m_host->finalApplyRunning();
}

QSize VxWindowTools::imageSize() const
{
    return m_host->viewImageSize();
}

QString VxWindowTools::currentEffectName() const
{
    return m_host->currentEffectName();
}

void VxWindowTools::selectEffectForHistory(const QString &name)
{
    VxEffectList *list = m_ui.effectList;
    // The whole name must match, though not its case; the first of several matches is taken, and
    // an unknown name leaves the current effect alone.
    const QList<QListWidgetItem *> rows = list ? list->findItems(name, Qt::MatchFixedString) : QList<QListWidgetItem *>();
    if (rows.isEmpty())
        return;
    m_host->filterItemSelected(rows.first());
    list->setCurrentItem(rows.first());
}
