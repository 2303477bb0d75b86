/*
 * Builds the editor window, gives it an image and ties the document, the effect module and the
 * helper objects for tools, runs, views, files, commands and hand-back together. With host planes
 * the constructor goes from setImageData through the module and its connections to
 * initOnImageLoaded; without them the window starts with its controls disabled. Both end in init,
 * which leaves the rest to init2, directly without a window and by timer otherwise.
 * doPreProcessing comes after that and needs a document and a module. m_noWindow decides along the
 * way whether display images, timers and tips are used.
 */
#include "window/VxMainWindow.h"

#include "app/VxImProc.h"
#include "app/VxWindowDelegate.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "image/VxLargeImage.h"
#include "image/VxPreviewPreset.h"
#include "panel/VXFilterUI.h"
#include "presetdb/VXModuleLookRenderer.h"
#include "presetdb/VXPresetColorData.h"
#include "presets/VxBuildStamp.h"
#include "presets/VxPresetInstaller.h"
#include "presets/VxPresets.h"
#include "window/VxEditorImage.h"
#include "window/VxEffectList.h"
#include "window/VxImage.h"
#include "window/VxMainWindowShared.h"
#include "window/VxPresetXmlReader.h"
#include "window/VxWindowRuns.h"
#include "window/VxUnattendedBoxCloser.h"
#include "window/VxWindowCommands.h"
#include "window/VxWindowFiles.h"
#include "window/VxWindowTools.h"
#include "window/VxWindowHandBack.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstring>
#include <functional>
#include <utility>

using namespace VxMainWindowShared;

namespace {

const int kStandAloneCheckMs = 1000;
const int kSecondInitMs = 100;
const int kLoupeRefreshMs = 10;
// Counted from the end of init2, so without a held-back start the tips come about 100 + 1000 =
// 1100 ms after init.
const int kFirstRunTipsMs = 1000;
const char *const kGeometryKey = "geometry";
const char *const kBrushSizeKey = "brushSize";
const char *const kBrushHardnessKey = "brushHardness";
const char *const kBrushOpacityKey = "brushOpacity";
const char *const kBrushEdgeKey = "brushEdgeAwareness";

// Empty means not set, and the paths are then derived from the application's folder.
// setupFilterEngine asks for both while a window is being constructed, so setFolders has to come
// first.
QString g_pluginDir;
QString g_resourcesDir;

// Runs a call right after the widget's first paint, which comes once the
// window is on screen; at once when the widget is not shown.
class AfterFirstPaint : public QObject {
public:
    static void run(QWidget *widget, std::function<void()> call)
    {
        // A hidden widget may never be painted, so its call is not left waiting.
        if (!widget || !widget->isVisible()) {
            call();
            return;
        }
        // The filter is a child of the widget: if the widget is destroyed before its first paint,
        // the filter goes with it and the call is dropped.
        widget->installEventFilter(new AfterFirstPaint(widget, std::move(call)));
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // Further paints can arrive before the queued call runs; the flag keeps them from queuing
        // it again.
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // Queued: behind the paint and the screen update it belongs to.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_call();
                    // Deferred because the object is still in use by the running lambda; its
                    // deletion also takes the filter off the widget.
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        // False lets the event go on to the widget, which still has to paint itself.
        return false;
    }

private:
    AfterFirstPaint(QWidget *widget, std::function<void()> call)
        : QObject(widget)
        , m_call(std::move(call))
    {
    }

    std::function<void()> m_call;
    bool m_painted = false;
};

} // namespace

void VxMainWindow::setFolders(const QString &pluginDir, const QString &resourcesDir)
{
    g_pluginDir = pluginDir;
    g_resourcesDir = resourcesDir;
}

QString VxMainWindow::pluginsPath()
{
    return g_pluginDir.isEmpty() ? QCoreApplication::applicationDirPath() : g_pluginDir;
}

// Joins the name to the resources folder without checking that the result exists.
QString VxMainWindow::DirectoryPathOf(const QString &name)
{
    if (!g_resourcesDir.isEmpty())
        return g_resourcesDir + QLatin1Char('/') + name;
    // With the program in /opt/app/bin, "Filters" gives /opt/app/Resources/Filters.
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    return dir.absolutePath() + QStringLiteral("/Resources/") + name;
}

VxMainWindow::VxMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_delegate(VxWindowDelegate::Inst())
    , m_piParam(m_delegate->getDefaultParams())
{
    trace("VQ-MainWindow::MainWindow()", "begin");
    createRoles();
    buildUi();
    m_files->acceptImageFiles();
    init();
    setEnableGUI(false);
    connect(this, &VxMainWindow::imageLoaded, this, &VxMainWindow::onImageLoaded);
    connect(this, &VxMainWindow::editorModeChanged, this, &VxMainWindow::onEditorModeChanged);
    // Started in any case; exitStandAlone looks at EditorMode when the timer fires, so a mode
    // changed within that second keeps the window open.
    QTimer::singleShot(kStandAloneCheckMs, this, &VxMainWindow::exitStandAlone);
    trace("VQ-MainWindow::mainWindow()  - end", QString::asprintf("%p", static_cast<void *>(this)));
}

// The parameters are copied, and null takes the delegate's defaults. An invalid document leaves
// the constructor without a module, which doPreProcessing later answers with errorCode 1 and a
// closed window.
VxMainWindow::VxMainWindow(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes,
                           int width, int height, int sampleMode, const piParam *params, bool noWindow,
                           QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , EditorMode(HostMode)
    , m_delegate(VxWindowDelegate::Inst())
    , m_piParam(params ? *params : m_delegate->getDefaultParams())
    , m_noWindow(noWindow)
{
    trace("VQ-MainWindow::MainWindow()", "begin");
    createRoles();
    // Boxes the effect engine raises while loading must not stall a run
    // that nobody watches.
    if (m_noWindow)
        setUnattended();
    buildUi();
    unsigned char *planes[3] = {plane0, plane1, plane2};
    // APPLY works on a copy, made when it first writes; only OK writes the host's planes.
    if (!m_noWindow)
        m_handBack->workOnCopyOf(planes, rowBytes, height);
    // Reads the pointers from the array workOnCopyOf was given, so it has to follow that call for
    // a replaced pointer to reach the document.
    setImageData(width, height, planes, rowBytes, sampleMode);
    if (m_imageData->isValid()) {
        // The module comes after the document here, so setImageData could not attach it and
        // setModule does so now. setupConnections needs both, as it connects one to the other.
        setupFilterEngine();
        m_imageData->setModule(m_module.get());
        setupConnections();
        initOnImageLoaded();
    }
    init();
    trace("VQ-MainWindow::mainWindow()  - end", QString::asprintf("%p", static_cast<void *>(this)));
}

// The order follows the dependencies: the views need the tools' controller and the runs, the
// commands need views, files and tools. Tools and views need each other, so the tools get the
// views afterwards through attachViews.
void VxMainWindow::createRoles()
{
    m_tools = std::make_unique<VxWindowTools>(this, static_cast<VxToolsWindow *>(this), m_ui);
    m_runs = std::make_unique<VxWindowRuns>(static_cast<VxRunHost *>(this), m_ui);
    m_preview = std::make_unique<VxWindowViews>(static_cast<VxViewHost *>(this), m_ui, m_tools->controller(), *m_runs);
    m_tools->attachViews(m_preview.get());
    m_files = std::make_unique<VxWindowFiles>(this, static_cast<VxFilesHost *>(this), *m_runs, m_ui);
    m_commands = std::make_unique<VxWindowCommands>(this, static_cast<VxCommandsHost *>(this), m_ui, *m_preview,
                                                    *m_files, *m_tools);
    m_handBack = std::make_unique<VxWindowHandBack>(static_cast<VxHandBackHost *>(this), *m_preview);
}

void VxMainWindow::init()
{
    readSettings();
    m_ui.undoButton->setEnabled(false);
    m_ui.redoButton->setEnabled(false);
    m_ui.unsplitButton->setEnabled(false);
    if (m_noWindow)
        init2();
    else
        QTimer::singleShot(kSecondInitMs, this, &VxMainWindow::init2);
}

void VxMainWindow::init2()
{
    // A held-back start leaves before it changes anything; the lambda repeats init2 from the top
    // once the run is over.
    if (m_runs->heldBackByRun("init2", [this] { init2(); }))
        return;
    // The state at start is the first step of the history, unless a selection has recorded it already.
    if (m_tools->dispatch().history().undoCount() == 0)
        m_tools->recordStep();
    if (m_module)
        m_delegate->forceOpenDefaults(m_module.get());
    m_startedUp = true;
    // Nobody would see the tips of a run without a window.
    if (!m_noWindow)
        QTimer::singleShot(kFirstRunTipsMs, this, &VxMainWindow::showFirstTimeUI);
}

void VxMainWindow::readSettings()
{
    // A missing key falls back to the value the tools already hold, so a first start keeps their
    // defaults.
    QSettings settings;
    const QByteArray geometry = settings.value(QLatin1String(kGeometryKey)).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    VxToolController &tools = m_tools->controller();
    // The size goes to the views first and is read back from them for the tools, so both work with
    // the same number.
    m_preview->setBrushSizeValue(settings.value(QLatin1String(kBrushSizeKey), tools.brushSize()).toInt());
    tools.setBrushSettings(m_preview->brushSize(), settings.value(QLatin1String(kBrushHardnessKey), tools.brushHardness()).toFloat(),
                           settings.value(QLatin1String(kBrushOpacityKey), tools.brushOpacity()).toFloat(),
                           settings.value(QLatin1String(kBrushEdgeKey), tools.brushEdgeAware()).toFloat());
    copyInstalledPresets();
}

void VxMainWindow::writeSettings()
{
    QSettings settings;
    settings.setValue(QLatin1String(kGeometryKey), saveGeometry());
    const VxToolController &tools = m_tools->controller();
    settings.setValue(QLatin1String(kBrushSizeKey), tools.brushSize());
    settings.setValue(QLatin1String(kBrushOpacityKey), tools.brushOpacity());
    settings.setValue(QLatin1String(kBrushHardnessKey), tools.brushHardness());
    settings.setValue(QLatin1String(kBrushEdgeKey), tools.brushEdgeAware());
}

// Null keeps the present values. The copy is byte by byte, so piParam has to stay a plain struct
// without members that manage memory.
void VxMainWindow::initWithParameters(const piParam *params)
{
    if (params)
        std::memcpy(&m_piParam, params, sizeof m_piParam);
}

// The order is written out because members left alone would be destroyed after this body, in
// reverse order of their declaration.
VxMainWindow::~VxMainWindow()
{
    // The panel calls back into the window; it goes while the window is whole.
    delete m_presets;
    m_presets = nullptr;
    clearSettingsSnapshot();
    // The module holds the document's records; it goes first.
    m_module.reset();
    m_imageData.reset();
}

void VxMainWindow::setupFilterEngine()
{
    m_progress.portion = kProgressTotal;
    m_progress.total = kProgressTotal;
    m_progress.callback = progProc;
    // With several base classes the VxProgressTarget part can have another address than the window
    // itself, so progProc has to take the context as exactly this type.
    m_progress.context = static_cast<VxProgressTarget *>(this);
    m_module = std::make_unique<VXFiltersAndEffectsModule>(this, DirectoryPathOf(QStringLiteral("Filters")),
                                                           pluginsPath(), DirectoryPathOf(QStringLiteral("Masks")),
                                                           DirectoryPathOf(QStringLiteral("Grain")), &m_progress);
    VXFilterUI::attachTo(m_module.get());
    m_filterMap = m_module->getFilterMap();
    m_ui.effectList = new VxEffectList(this);
    m_ui.effectList->fill(m_module->getFilterPriorityMap());
    VXFiltersAndEffectsModule *module = m_module.get();
    connect(module, &VXFiltersAndEffectsModule::updateProgressBar, this, &VxMainWindow::updateProgressBar);
    connect(module, &VXFiltersAndEffectsModule::showUserInfo, this, &VxMainWindow::showUserInfo);
    connect(module, &VXFiltersAndEffectsModule::selectFilterItem, this, &VxMainWindow::onSelectFilterItem);
    m_tools->attachModule(module);
    // A finished change of the panel reaches the loupe once its own run has been asked for.
    m_ui.loupeTimer = new QTimer(this);
    // Each filterUIUpdated restarts the timer, so a burst ends in one refresh: signals at 0, 4 and
    // 8 ms give a single timeout at about 18 ms.
    m_ui.loupeTimer->setSingleShot(true);
    m_ui.loupeTimer->setInterval(kLoupeRefreshMs);
    connect(m_ui.loupeTimer, &QTimer::timeout, this, &VxMainWindow::redoLoupe);
    connect(module, &VXFiltersAndEffectsModule::filterUIUpdated, m_ui.loupeTimer, QOverload<>::of(&QTimer::start));
    // Queued: the requests run once the call that ran the module has returned.
    connect(module, &VXFiltersAndEffectsModule::runFinished, m_runs.get(), &VxWindowRuns::runHeldBackRequests,
            Qt::QueuedConnection);
}

// A missing module or document counts as idle, so this can be asked before an image is loaded.
bool VxMainWindow::runUnderWay() const
{
    // The document is busy from before the module starts until it has taken the result.
    return (m_module && m_module->isRunning()) || (m_imageData && m_imageData->isBusy());
}

// Needs both the document and the module. The connections belong to this one document and have to
// be made again after setImageData has replaced it.
void VxMainWindow::setupConnections()
{
    MyImageData *data = m_imageData.get();
    connect(data, &MyImageData::updateView, this, &VxMainWindow::updateView);
    connect(data, &MyImageData::modeChanged, this, &VxMainWindow::doModeChanged);
    connect(this, &VxMainWindow::modeChange, data, &MyImageData::modeChange);
    connect(data, &MyImageData::filterDone, this, &VxMainWindow::onFilterDone);
    connect(data, &MyImageData::computeCompleted, this, &VxMainWindow::onMaskComputed);
    // The module's result goes to the document, not to the window, which listens to the document's
    // filterDone instead.
    connect(m_module.get(), &VXFiltersAndEffectsModule::filterProcessingDone, data, &MyImageData::handleFilterDone);
}

void VxMainWindow::initOnImageLoaded()
{
    m_maskPresent = false;
    setPresetsFolder();
    // The view mode is set before the region and decimation are asked for, and the document gets
    // both before it sets up its input and output images.
    m_preview->setViewMode(OriginalView);
    QRect region = m_preview->previewRegion();
    m_imageData->setInRectDec(region, m_preview->previewDecimation());
    m_imageData->setupIOImages();
    initPresetPreview();
}

void VxMainWindow::setPresetsFolder()
{
    m_presetsFolder = m_delegate->newPresetsRoot();
}

void VxMainWindow::copyInstalledPresets()
{
    QSettings settings;
    VxPresetInstaller installer(DirectoryPathOf(QStringLiteral("Presets")), m_delegate->newPresetsRoot());
    const VxPresetInstaller::Outcome outcome = installer.installForBuild(settings, VxBuildStamp::text());
    // Thrown as a plain string, so a handler has to catch const char *. init runs in both
    // constructors, so the throw leaves the window's construction.
    if (outcome == VxPresetInstaller::RootUnavailable)
        throw "Cannot create local app data folder!";
    // Old user presets are imported only when the installer had something to do, not at every
    // start.
    if (outcome != VxPresetInstaller::UpToDate)
        m_delegate->importUserPresetsFromOldVersion();
}

void VxMainWindow::setImageData(int width, int height, unsigned char **planes, int rowBytes, int sampleMode)
{
    // Cuts this signal from all its receivers, the old document among them; the module reports to
    // no document until setupConnections runs again.
    if (m_module)
        disconnect(m_module.get(), &VXFiltersAndEffectsModule::filterProcessingDone, nullptr, nullptr);
    // The new document is constructed before the old one is destroyed, so both exist for a moment.
    m_imageData = std::make_unique<MyImageData>(this);
    m_thumbRenderer.sourceChanged();
    if (m_noWindow)
        m_imageData->setUnshown();
    m_width = width;
    m_height = height;
    // A canvas holds a bare pointer to its view image, so the canvases are reset with no image
    // here and again below with the new one. At 4 bytes a pixel, a 6000 x 4000 view image takes
    // 96,000,000 bytes.
    m_preview->setViewImage(nullptr);
    m_preview->resetCanvases();
    // A run without a window shows nothing: no display images.
    if (width > 0 && height > 0 && !m_noWindow)
        m_preview->setViewImage(std::make_unique<QImage>(VxLargeImage::make(width, height, QImage::Format_ARGB32)));
    // The document writes into the main view image, so that image has to be made first.
    m_imageData->setup(planes[0], planes[1], planes[2], rowBytes, sampleMode, width, height,
                       m_preview->mainViewImage());
    // Before the canvases, which paint into the tools' document.
    if (m_imageData->isValid())
        m_tools->attachDocument(m_imageData.get());
    m_preview->resetCanvases();
    if (m_module)
        m_imageData->setModule(m_module.get());
}

// Mode 0 runs unattended: it selects the first effect, passes the parameters on and saves the
// settings without a preview. Other modes process a preview if the list has an effect, and mode 3
// then turns unattended. False means the window was closed with errorCode 1.
bool VxMainWindow::doPreProcessing(int mode)
{
    trace("VQ-MainWindow::doPreProcessing()", "begin");
    if (!m_imageData || !m_imageData->doPreProc() || !m_module) {
        errorCode = 1;
        close();
        return false;
    }
    raise();
    QListWidgetItem *first = m_ui.effectList->item(0);
    if (mode == 0) {
        setUnattended();
        // The product's main effect (priority 0) rather than an empty selection.
        m_processingEnabled = false;
        filterItemSelected(first);
        m_processingEnabled = true;
        updateFEWithParams();
        // Nobody would see a preview: the hand-back's final run is the only one.
        saveCurrentSettings();
    } else {
        m_noWindow = false;
        if (first) {
            // The flag is down during the selection because the window's parameters reach the
            // module only in updateFEWithParams; doFilter has to come after that.
            m_processingEnabled = false;
            filterItemSelected(first);
            m_processingEnabled = true;
            updateFEWithParams();
            m_imageData->doFilter(m_currentEffectFile);
            m_delegate->forceOpenDefaults(m_module.get());
        }
        // Mode 3 gets here with its preview already requested, then goes unattended and selects
        // the first effect again.
        if (mode == 3) {
            m_processingEnabled = false;
            setUnattended();
            filterItemSelected(first);
            m_processingEnabled = true;
        }
    }
    // Set before the presets load: when they wait for the first paint, the method returns true
    // with the panel still to be filled.
    m_ready = true;
    // The host's user waits for the first processed preview, which a window
    // not yet on screen paints once it is: the presets fill their panel after it.
    const QWindow *native = windowHandle();
    // A window without a native handle counts as not yet on screen. If the canvas is not visible
    // either, AfterFirstPaint calls at once, so the panel is loaded in each case.
    if (mode == 1 && EditorMode == HostMode && !(native && native->isExposed()))
        AfterFirstPaint::run(canvas(0), [this] { loadPresetsPanel(); });
    else
        loadPresetsPanel();
    trace("VQ-MainWindow::doPreProcessing()", "end");
    return true;
}

void VxMainWindow::exitStandAlone()
{
    if (EditorMode != StandAloneMode)
        return;
    const QString title = QString::fromLatin1(kProductName);
    QMessageBox box(QMessageBox::Critical, title,
                    tr("%1 is not a stand-alone application.\nPlease invoke it through Photoshop or Lightroom.")
                        .arg(title),
                    QMessageBox::Ok);
    // Blocks until the box is dismissed; only then does the window close.
    box.exec();
    close();
}

// Replaces the whole map rather than adding to it; setDefaultParams later applies it to the
// window's parameters.
void VxMainWindow::readPreset(QString xml)
{
    VxPresetXmlReader reader;
    reader.readPreset(xml);
    m_presetMap = reader.presetMap();
}

void VxMainWindow::reReadPresetAndUpdateFEParams(VxPreviewPreset *preset)
{
    if (!preset || !m_module)
        return;
    // From the defaults, as applying the preset does: the picture shows what applying gives.
    piParam values = m_delegate->getDefaultParams();
    // Works on a local copy, so m_piParam stays as it was. A preset that sets one value leaves the
    // others at their defaults.
    m_delegate->setParamsFromPreset(preset->values(), &values);
    m_delegate->updateFEWithParams(m_module.get(), values);
}

void VxMainWindow::setDefaultParams()
{
    // Lays the preset over m_piParam as it stands, not over fresh defaults, so readPreset has to
    // have filled the map before.
    m_delegate->setParamsFromPreset(m_presetMap, &m_piParam);
    setUnattended();
}

void VxMainWindow::setUnattended()
{
    m_noWindow = true;
    // Repeated calls keep the first closer, as when the constructor and then mode 0 of
    // doPreProcessing both ask for it.
    if (!m_boxCloser)
        m_boxCloser = std::make_unique<VxUnattendedBoxCloser>();
}
