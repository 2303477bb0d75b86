#include "window/VxMainWindow.h"

#include "app/VxImProc.h"
#include "app/VxTrace.h"
#include "app/VxWindowDelegate.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "image/VxSaveOptionsDialog.h"
#include "image/Workspace.h"
#include "presetdb/VXModuleLookRenderer.h"
#include "presetdb/VXPresetColorData.h"
#include "presets/VxBuildStamp.h"
#include "presets/VxPresetInstaller.h"
#include "presets/VxPresets.h"
#include "image/VxPreviewPreset.h"
#include "panel/VXFilterUI.h"
#include "window/VxEditorImage.h"
#include "window/VxEffectList.h"
#include "window/VxPresetXmlReader.h"
#include "window/VxPreviewView.h"
#include "window/VxUnattendedBoxCloser.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char *const kProductName = "Orvane Facetra 4";
const char *const kGeometryKey = "geometry";
const int kStandAloneCheckMs = 1000;
const int kCloseAfterSaveMs = 1000;
const int kResizeRunMs = 300;
const int kHeldBackRetryMs = 20;
const int kProgressTotal = 100000;
const int kUnattendedPreviewSide = 256;

QString g_pluginDir;
QString g_resourcesDir;

void trace(const char *label, const QVariant &value)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, value);
}

int clampToInt(long value)
{
    return int(qBound(0L, value, long(INT_MAX)));
}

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

QString VxMainWindow::DirectoryPathOf(const QString &name)
{
    if (!g_resourcesDir.isEmpty())
        return g_resourcesDir + QLatin1Char('/') + name;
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
    buildUi();
    connect(this, &VxMainWindow::imageLoaded, this, &VxMainWindow::onImageLoaded);
    connect(this, &VxMainWindow::editorModeChanged, this, &VxMainWindow::onEditorModeChanged);
    QTimer::singleShot(kStandAloneCheckMs, this, &VxMainWindow::exitStandAlone);
    trace("VQ-MainWindow::mainWindow()  - end", QString::asprintf("%p", static_cast<void *>(this)));
}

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
    // Boxes the effect engine raises while loading must not stall a run
    // that nobody watches.
    if (m_noWindow)
        setUnattended();
    buildUi();
    unsigned char *planes[3] = {plane0, plane1, plane2};
    setImageData(width, height, planes, rowBytes, sampleMode);
    if (m_imageData->isValid()) {
        setupFilterEngine();
        m_imageData->setModule(m_module.get());
        setupConnections();
        initOnImageLoaded();
    }
    onEditorModeChanged(HostMode);
    trace("VQ-MainWindow::mainWindow()  - end", QString::asprintf("%p", static_cast<void *>(this)));
}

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

void VxMainWindow::buildUi()
{
    setWindowTitle(QString::fromLatin1(kProductName));
    setObjectName(QStringLiteral("VxMainWindow"));
    resize(1280, 820);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(10);
    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    body->addWidget(buildPresetsPanel(central));
    m_view = new VxPreviewView(central);
    body->addWidget(m_view, 1);

    // Right panel: the effect, its parameters and the image.
    auto *side = new QFrame(central);
    side->setObjectName(QStringLiteral("sidePanel"));
    side->setFixedWidth(300);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(14, 14, 14, 14);
    sideLayout->setSpacing(12);
    auto *title = new QLabel(QString::fromLatin1(kProductName), side);
    title->setObjectName(QStringLiteral("productTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    sideLayout->addWidget(title);
    m_effectLabel = new QLabel(side);
    m_effectLabel->setObjectName(QStringLiteral("effectName"));
    m_effectLabel->setWordWrap(true);
    sideLayout->addWidget(m_effectLabel);
    auto *scroll = new QScrollArea(side);
    scroll->setObjectName(QStringLiteral("parameterScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_parameterFrame = new QFrame(scroll);
    m_parameterFrame->setObjectName(QStringLiteral("parameterFrame"));
    scroll->setWidget(m_parameterFrame);
    sideLayout->addWidget(scroll, 1);
    m_imageLabel = new QLabel(side);
    m_imageLabel->setWordWrap(true);
    sideLayout->addWidget(m_imageLabel);
    body->addWidget(side);
    outer->addLayout(body, 1);

    // Bottom bar: original/processed, progress and status, Cancel and OK.
    auto *bottom = new QHBoxLayout;
    m_originalButton = new QPushButton(tr("ORIGINAL"), central);
    m_processedButton = new QPushButton(tr("PROCESSED"), central);
    m_originalButton->setToolTip(tr("Shows the original image. Click to show the processed preview."));
    m_processedButton->setToolTip(tr("Shows the processed preview. Click to show the original image."));
    m_processedButton->hide();
    m_originalButton->setMinimumWidth(120);
    m_processedButton->setMinimumWidth(120);
    bottom->addWidget(m_originalButton);
    bottom->addWidget(m_processedButton);
    m_progressBar = new QProgressBar(central);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(8);
    m_progressBar->hide();
    bottom->addWidget(m_progressBar, 1);
    m_statusLabel = new QLabel(central);
    m_statusLabel->hide();
    bottom->addWidget(m_statusLabel, 1);
    bottom->addStretch(1);
    m_cancelButton = new QPushButton(tr("CANCEL"), central);
    m_okButton = new QPushButton(tr("OK"), central);
    m_cancelButton->setMinimumWidth(100);
    m_okButton->setMinimumWidth(100);
    m_okButton->setDefault(true);
    bottom->addWidget(m_cancelButton);
    bottom->addWidget(m_okButton);
    outer->addLayout(bottom);
    setCentralWidget(central);

    connect(m_okButton, &QPushButton::clicked, this, &VxMainWindow::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &VxMainWindow::cancelClicked);
    connect(m_originalButton, &QPushButton::clicked, this, &VxMainWindow::toggleOriginal);
    connect(m_processedButton, &QPushButton::clicked, this, &VxMainWindow::toggleOriginal);
    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    connect(m_resizeTimer, &QTimer::timeout, this, &VxMainWindow::handleResizeTimerEvent);

    const QByteArray geometry = QSettings().value(QLatin1String(kGeometryKey)).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    copyInstalledPresets();
    updateImageInfo();
}

void VxMainWindow::setupFilterEngine()
{
    m_progress.portion = kProgressTotal;
    m_progress.total = kProgressTotal;
    m_progress.callback = progProc;
    m_progress.context = static_cast<VxProgressTarget *>(this);
    m_module = std::make_unique<VXFiltersAndEffectsModule>(this, DirectoryPathOf(QStringLiteral("Filters")),
                                                           pluginsPath(), DirectoryPathOf(QStringLiteral("Masks")),
                                                           DirectoryPathOf(QStringLiteral("Grain")), &m_progress);
    VXFilterUI::attachTo(m_module.get());
    m_filterMap = m_module->getFilterMap();
    m_effectList = new VxEffectList(this);
    m_effectList->fill(m_module->getFilterPriorityMap());
    VXFiltersAndEffectsModule *module = m_module.get();
    connect(module, &VXFiltersAndEffectsModule::updateProgressBar, this, &VxMainWindow::updateProgressBar);
    connect(module, &VXFiltersAndEffectsModule::showUserInfo, this, &VxMainWindow::showUserInfo);
    connect(module, &VXFiltersAndEffectsModule::selectFilterItem, this, &VxMainWindow::onSelectFilterItem);
    connect(module, &VXFiltersAndEffectsModule::freeMask, this, &VxMainWindow::onFreeMask);
    // Queued: the requests run once the call that ran the module has returned.
    connect(module, &VXFiltersAndEffectsModule::runFinished, this, &VxMainWindow::runHeldBackRequests,
            Qt::QueuedConnection);
}

bool VxMainWindow::runUnderWay() const
{
    // The document is busy from before the module starts until it has taken the result.
    return (m_module && m_module->isRunning()) || (m_imageData && m_imageData->isBusy());
}

bool VxMainWindow::heldBackByRun(const char *kind, std::function<void()> request)
{
    if (!runUnderWay())
        return false;
    for (auto &waiting : m_heldBack) {
        if (std::strcmp(waiting.first, kind) == 0) {
            waiting.second = std::move(request);
            return true;
        }
    }
    m_heldBack.append(qMakePair(kind, std::move(request)));
    return true;
}

void VxMainWindow::runHeldBackRequests()
{
    // The module's run is over, but the document may still be taking its result.
    if (runUnderWay()) {
        QTimer::singleShot(kHeldBackRetryMs, this, &VxMainWindow::runHeldBackRequests);
        return;
    }
    const auto requests = std::exchange(m_heldBack, {});
    for (const auto &request : requests)
        request.second();
}

void VxMainWindow::setupConnections()
{
    MyImageData *data = m_imageData.get();
    connect(data, &MyImageData::updateView, this, &VxMainWindow::updateView);
    connect(data, &MyImageData::filterDone, this, &VxMainWindow::onFilterDone);
    connect(m_module.get(), &VXFiltersAndEffectsModule::filterProcessingDone, data, &MyImageData::handleFilterDone);
}

void VxMainWindow::initOnImageLoaded()
{
    setPresetsFolder();
    showViewMode(OriginalView);
    m_imageData->setInRectDec(QRect(0, 0, m_width, m_height), previewDecimation());
    m_imageData->setupIOImages();
    updateImageInfo();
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
    if (outcome == VxPresetInstaller::RootUnavailable)
        throw "Cannot create local app data folder!";
    if (outcome != VxPresetInstaller::UpToDate)
        m_delegate->importUserPresetsFromOldVersion();
}

void VxMainWindow::setImageData(int width, int height, unsigned char **planes, int rowBytes, int sampleMode)
{
    if (m_module)
        disconnect(m_module.get(), &VXFiltersAndEffectsModule::filterProcessingDone, nullptr, nullptr);
    m_view->setImage(nullptr);
    m_imageData = std::make_unique<MyImageData>(this);
    for (int k = 0; k < 3; ++k)
        m_planes[k] = planes[k];
    m_rowBytes = rowBytes;
    m_sampleMode = sampleMode;
    m_width = width;
    m_height = height;
    m_viewImage.reset();
    if (width > 0 && height > 0)
        m_viewImage = std::make_unique<QImage>(width, height, QImage::Format_ARGB32);
    m_imageData->setup(planes[0], planes[1], planes[2], rowBytes, sampleMode, width, height, m_viewImage.get());
    if (m_module)
        m_imageData->setModule(m_module.get());
}

void VxMainWindow::updateImageInfo()
{
    const bool loaded = m_imageData && m_imageData->isValid();
    m_okButton->setEnabled(loaded);
    m_imageLabel->setText(loaded ? tr("%1 x %2 pixels, %3 bits per channel")
                                       .arg(m_width)
                                       .arg(m_height)
                                       .arg(m_sampleMode == MyImageData::Sample16 ? 16 : 8)
                                 : tr("No image open"));
}

// ---- start-up and effect selection ----------------------------------------

bool VxMainWindow::doPreProcessing(int mode)
{
    trace("VQ-MainWindow::doPreProcessing()", "begin");
    if (!m_imageData || !m_imageData->doPreProc() || !m_module) {
        errorCode = 1;
        close();
        return false;
    }
    raise();
    QListWidgetItem *first = m_effectList->item(0);
    if (mode == 0) {
        setUnattended();
        // The product's main effect (priority 0) rather than an empty selection.
        m_processingEnabled = false;
        filterItemSelected(first);
        m_processingEnabled = true;
        updateFEWithParams();
        callDoFilter();
    } else {
        m_noWindow = false;
        if (first) {
            m_processingEnabled = false;
            filterItemSelected(first);
            m_processingEnabled = true;
            updateFEWithParams();
            m_imageData->doFilter(m_currentEffectFile);
            m_delegate->forceOpenDefaults(m_module.get());
        }
        if (mode == 3) {
            m_processingEnabled = false;
            setUnattended();
            filterItemSelected(first);
            m_processingEnabled = true;
        }
    }
    m_ready = true;
    loadPresetsPanel();
    trace("VQ-MainWindow::doPreProcessing()", "end");
    return true;
}

void VxMainWindow::remakeParameterPanel()
{
    delete m_effectPanelFrame;
    delete m_parameterLayout;
    m_parameterLayout = new QVBoxLayout;
    m_parameterLayout->setContentsMargins(0, 0, 0, 0);
    m_parameterLayout->setSpacing(0);
    m_parameterLayout->setAlignment(Qt::AlignTop);
    m_effectPanelFrame = new QFrame(m_parameterFrame);
    m_effectPanelFrame->setFrameStyle(QFrame::StyledPanel);
    m_parameterLayout->addWidget(m_effectPanelFrame);
    m_parameterFrame->setLayout(m_parameterLayout);
}

void VxMainWindow::filterItemSelected(QListWidgetItem *item)
{
    if (heldBackByRun("select", [this, item] { filterItemSelected(item); }))
        return;
    qDebug() << "VxMainWindow::filterItemSelected";
    remakeParameterPanel();
    if (item)
        m_currentEffectName = m_effectList->effectName(item->text());
    m_currentEffectFile = m_filterMap.value(m_currentEffectName);
    m_module->setupFilter(m_currentEffectFile);
    m_effectList->setToolTip(
        QCoreApplication::translate("RezodavUdezodarov", m_module->filterInfo().about.toUtf8().constData()));
    m_effectLabel->setText(m_currentEffectName);
    m_processingEnabled = true;
    m_module->setProgressBar(&m_progress);
    m_module->getFilterUI(m_effectPanelFrame, m_parameterLayout, 0);
    if (!m_ready)
        m_imageData->setInRectDec(QRect(0, 0, m_width, m_height), previewDecimation());
    m_groupMap = m_module->uiGroups();
    m_imageData->setupIOImages();
    if (m_ready)
        showViewMode(ProcessedView);
    if (m_ready)
        callDoFilter();
    m_imageData->resetIOImageROI();
    m_imageData->setupIOImages();
}

void VxMainWindow::onSelectFilterItem(QString effectName)
{
    if (!m_effectList || !m_effectList->knows(effectName))
        return;
    const QString name = m_effectList->effectName(effectName);
    if (name == m_currentEffectName)
        return;
    const QList<QListWidgetItem *> rows = m_effectList->findItems(name, Qt::MatchExactly);
    if (rows.isEmpty())
        return;
    m_processingEnabled = false;
    filterItemSelected(rows.first());
    m_processingEnabled = true;
}

// ---- processing requests and progress -------------------------------------

int VxMainWindow::callDoFilter()
{
    if (heldBackByRun("run", [this] { callDoFilter(); }))
        return VXStatusNotReady;
    if (!m_processingEnabled || !m_imageData)
        return 1;
    setCursor(Qt::BusyCursor);
    const int status = m_imageData->doFilter(m_currentEffectFile);
    saveCurrentSettings();
    // A finished run restores the cursor in onFilterDone; a refused or
    // failed one does not get there.
    if (status != VXStatusSuccess)
        unsetCursor();
    return status;
}

void VxMainWindow::doProgressProc(long done, long total)
{
    if (m_noWindow)
        return;
    if (!m_progressShown) {
        m_progressShown = true;
        m_progressBar->setRange(0, clampToInt(total));
        m_progressBar->show();
    }
    m_progressBar->setValue(clampToInt(done));
    // While the presets panel loads or renders, no input may reach it.
    if (m_ready && !(m_presets && m_presets->isBusy()))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (done >= total) {
        m_progressShown = false;
        m_progressBar->hide();
    }
}

bool VxMainWindow::doProgressDlgProc(long done, long total, bool close)
{
    if (m_progressDialog && m_progressDialog->wasCanceled()) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
        return false;
    }
    if (done < total) {
        if (!m_progressDialog) {
            m_progressDialog = new QProgressDialog(nullptr, Qt::WindowTitleHint | Qt::CustomizeWindowHint);
            m_progressDialog->setWindowTitle(tr("Orvane Plug-in Pre-processing"));
            m_progressDialog->setLabelText(tr("The plug-in is analyzing the image ..."));
            m_progressDialog->setFixedWidth(480);
            m_progressDialog->setRange(0, clampToInt(total));
            m_progressDialog->setModal(true);
            m_progressDialog->show();
            m_progressDialog->raise();
        }
        if (m_progressShown) {
            m_progressDialog->setRange(0, clampToInt(total));
            m_progressShown = false;
        } else {
            m_progressDialog->setValue(clampToInt(done));
        }
    } else if (close) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
    } else {
        m_progressShown = true;
    }
    return true;
}

void VxMainWindow::updateProgressBar(int done, int total)
{
    doProgressProc(done, total);
}

void VxMainWindow::updateStatusTip(const QString &text, bool show)
{
    QFont font;
    font.setPointSize(12);
    font.setItalic(true);
    m_statusLabel->setFont(font);
    m_statusLabel->setText(text);
    if (show)
        m_statusLabel->show();
}

void VxMainWindow::showUserInfo(QString text)
{
    updateStatusTip(text, true);
}

void VxMainWindow::updateView(QRect &rect)
{
    if (m_viewMode == ProcessedView)
        m_view->updateView(rect);
}

void VxMainWindow::updateCanvasView(const QRect &imageRect, QImage *image)
{
    // The view shows the whole view image, which the document has just written.
    Q_UNUSED(image)
    if (m_viewMode == ProcessedView)
        m_view->updateView(imageRect);
}

void VxMainWindow::reReadPresetAndUpdateFEParams(VxPreviewPreset *preset)
{
    if (!preset || !m_module)
        return;
    piParam values = m_piParam;
    m_delegate->setParamsFromPreset(preset->values(), &values);
    m_delegate->updateFEWithParams(m_module.get(), values);
}

void VxMainWindow::onFilterDone()
{
    unsetCursor();
    if (m_viewImage)
        m_module->setHistogramQImage(m_viewImage.get());
    m_applied = false;
    if (m_viewMode == OriginalView)
        showViewMode(ProcessedView);
    saveCurrentSettings();
    doProgressProc(0, 0);
}

void VxMainWindow::showViewMode(int mode)
{
    m_viewMode = mode;
    const bool processed = mode == ProcessedView && m_imageData && m_imageData->processedImage();
    m_view->setImage(processed ? m_viewImage.get() : (m_imageData ? m_imageData->fullImage() : nullptr));
    m_originalButton->setVisible(!processed);
    m_processedButton->setVisible(processed);
}

void VxMainWindow::toggleOriginal()
{
    showViewMode(m_viewMode == ProcessedView ? OriginalView : ProcessedView);
}

void VxMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_ready)
        m_resizeTimer->start(kResizeRunMs);
}

int VxMainWindow::previewDecimation() const
{
    // Nobody sees the preview of a run without a window: a small one will do.
    if (m_noWindow)
        return VxPreviewView::fitDecimation(QSize(m_width, m_height),
                                            QSize(kUnattendedPreviewSide, kUnattendedPreviewSide));
    return m_view->fitDecimation();
}

void VxMainWindow::handleResizeTimerEvent()
{
    if (heldBackByRun("resize", [this] { handleResizeTimerEvent(); }))
        return;
    if (!m_imageData || !m_imageData->isValid() || !m_viewImage || m_finalApply)
        return;
    // A preview at the decimation that fits the view as it is now.
    const int decimation = previewDecimation();
    if (decimation == m_imageData->decimation())
        return;
    m_imageData->setInRectDec(QRect(0, 0, m_width, m_height), decimation);
    callDoFilter();
}

int VxMainWindow::procWholeImage(bool dropPreview)
{
    m_imageData->setupIOImagesForFinalApply(dropPreview);
    m_module->setFinal();
    const int status = m_module->doFilter(m_currentEffectFile);
    int result = -6;
    if (status == VXStatusSuccess && m_imageData->copyVXPImageOutToIn())
        result = 1;
    // Only a result that reached the planes counts as applied.
    m_applied = result == 1;
    m_imageData->setupIOImages();
    doProgressProc(kProgressTotal, kProgressTotal);
    return result;
}

// ---- hand-back ---------------------------------------------------------------

void VxMainWindow::saveCurrentSettings()
{
    if (!m_module)
        return;
    std::memset(&m_piParam, 0, sizeof m_piParam);
    clearSettingsSnapshot();
    m_settingsSnapshot = m_module->uiGroupsSnapshot();
    m_delegate->setParamsFromParamsMap(m_settingsSnapshot, &m_piParam);
}

void VxMainWindow::clearSettingsSnapshot()
{
    qDeleteAll(m_settingsSnapshot);
    m_settingsSnapshot.clear();
}

void VxMainWindow::updateFEWithParams()
{
    if (m_module)
        m_delegate->updateFEWithParams(m_module.get(), m_piParam);
}

void VxMainWindow::okClicked()
{
    if (heldBackByRun("ok", [this] { okClicked(); }))
        return;
    trace("VQ-MainWindow::okClicked()", "begin");
    switch (EditorMode) {
    case HostMode:
        handBack("VQ-MainWindow::okClicked(), - doFilter ", "VQ-MainWindow::okClicked(), - Effect Applied ",
                 "VQ-MainWindow::okClicked(), ImProc Trace");
        break;
    case ExternalEditorMode:
        saveToLr();
        break;
    default:
        saveAs();
        break;
    }
}

void VxMainWindow::okForGlimmora()
{
    trace("VQ-MainWindow::okForGlimmora()", "begin");
    handBack("VQ-MainWindow::okForGlimmora(), - doFilter ", "VQ-MainWindow::okForGlimmora(), - Effect Applied ",
             "VQ-MainWindow::okForGlimmora(), ImProc Trace");
}

void VxMainWindow::handBack(const char *doFilterLabel, const char *appliedLabel, const char *traceLabel)
{
    m_finalApply = true;
    if (!m_module || !m_imageData || !m_imageData->isValid()) {
        reportFinalFailure(traceLabel);
        emit windowClosed(true);
        close();
        return;
    }
    if (m_noWindow)
        updateFEWithParams();
    else
        saveCurrentSettings();
    m_module->setFinal();
    m_imageData->setupIOImagesForFinalApply(true);
    m_view->setImage(nullptr);
    m_imageData->setViewImage(nullptr);
    m_viewImage.reset();
    errorCode = 0;
    trace(appliedLabel, m_applied ? 1 : 0);
    if (!m_applied) {
        const int status = m_module->doFilter(m_currentEffectFile);
        trace(doFilterLabel, status);
        if (status != VXStatusSuccess)
            reportFinalFailure(traceLabel);
        else if (!m_imageData->copyVXPImageOutToIn())
            errorCode = -1; // reported by the document
    }
    // The record handed back is what the final run used.
    if (errorCode == 0 && m_noWindow)
        saveCurrentSettings();
    emit windowClosed(true);
    close();
}

void VxMainWindow::reportFinalFailure(const char *traceLabel)
{
    const char *text = getErrMsg();
    trace(traceLabel, QString::fromUtf8(text ? text : ""));
    errorCode = -1;
    const QString message = VxTrace::errorMainText(2008, QStringLiteral("Image Proc Error"));
    if (m_noWindow || !isVisible()) {
        // Nobody could close a box here; the host learns it from the status.
        std::fprintf(stderr, "Orvane Facetra 4: %s\n", qPrintable(message));
        trace("VQ-MainWindow, unattended error", message);
    } else if (gVxTrace_p) {
        gVxTrace_p->reportError(2008, QStringLiteral("Image Proc Error"), QString());
    }
}

void VxMainWindow::cancelClicked()
{
    errorCode = 1;
    close();
}

void VxMainWindow::closeEvent(QCloseEvent *event)
{
    QSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    event->accept();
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
    box.exec();
    close();
}

void VxMainWindow::onFreeMask(int index)
{
    // Masks are not made yet, so there is nothing to release.
    Q_UNUSED(index)
}

// ---- exchanged preset ------------------------------------------------------

void VxMainWindow::readPreset(QString xml)
{
    VxPresetXmlReader reader;
    reader.readPreset(xml);
    m_presetMap = reader.presetMap();
}

void VxMainWindow::setDefaultParams()
{
    m_delegate->setParamsFromPreset(m_presetMap, &m_piParam);
    setUnattended();
}

void VxMainWindow::setUnattended()
{
    m_noWindow = true;
    if (!m_boxCloser)
        m_boxCloser = std::make_unique<VxUnattendedBoxCloser>();
}

// ---- external editor ---------------------------------------------------------

void VxMainWindow::onEditorModeChanged(int mode)
{
    if (mode == ExternalEditorMode) {
        m_okButton->setText(tr("OK"));
        m_okButton->setToolTip(tr("(Ctrl-Enter) Close Orvane plug-in and apply the result."));
        m_okButton->setShortcut(QKeySequence(QStringLiteral("Ctrl+Return")));
        m_cancelButton->setText(tr("CANCEL"));
        m_cancelButton->setToolTip(tr("(Esc) Cancel Orvane plug-in and do not save changes."));
        m_cancelButton->setShortcut(QKeySequence(QStringLiteral("Esc")));
        setAcceptDrops(false);
    } else if (mode == StandAloneMode) {
        m_okButton->setText(tr("SAVE AS"));
        m_cancelButton->setText(tr("EXIT"));
    }
}

bool VxMainWindow::openImage(const QString &path)
{
    if (!loadImage(path)) {
        const auto answer = QMessageBox::warning(
            nullptr, QString::fromLatin1(kProductName),
            tr("This image failed to load due to unsupported format.\nDo you want to try another image?"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            open();
        return false;
    }
    m_currentFile = path;
    return true;
}

void VxMainWindow::open()
{
    if (heldBackByRun("open", [this] { open(); }))
        return;
    QString folder = QDir::homePath() + QDir::separator() + QStringLiteral("Pictures");
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    folder = QSettings().value(QStringLiteral("RecentFolder"), folder).toString();
    const QString name = QFileDialog::getOpenFileName(nullptr, tr("Open File"), folder,
                                                      tr("Images (*.png *.tif *.tiff *.jpg *.jpeg *.jp2)"));
    if (!name.isEmpty())
        openImage(name);
}

bool VxMainWindow::loadImage(const QString &path)
{
    auto image = std::make_unique<VxEditorImage>();
    QString error;
    if (!image->load(path, &error)) {
        std::fprintf(stderr, "Orvane Facetra 4: cannot read %s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    // The old document works on the old planes: it goes before them.
    if (m_module)
        disconnect(m_module.get(), &VXFiltersAndEffectsModule::filterProcessingDone, nullptr, nullptr);
    m_imageData.reset();
    m_editorImage = std::move(image);
    m_sampleMode = MyImageData::Sample16;
    emit imageLoaded(true);
    return true;
}

void VxMainWindow::onImageLoaded(bool loaded)
{
    if (heldBackByRun("image", [this, loaded] { onImageLoaded(loaded); }))
        return;
    if (!loaded || !m_editorImage)
        return;
    unsigned char *planes[3] = {m_editorImage->plane(0), m_editorImage->plane(1), m_editorImage->plane(2)};
    setImageData(m_editorImage->width(), m_editorImage->height(), planes, m_editorImage->rowBytes(),
                 MyImageData::Sample16);
    if (!m_module)
        setupFilterEngine();
    m_imageData->setModule(m_module.get());
    setupConnections();
    initOnImageLoaded();
    m_firstImage = true;
    if (m_ready) {
        updateFEWithParams();
        m_imageData->doFilter(m_currentEffectFile);
    } else {
        doPreProcessing(1);
    }
    m_delegate->forceOpenDefaults(m_module.get());
}

void VxMainWindow::saveToLr()
{
    if (!m_editorImage || !m_imageData || !m_module)
        return;
    setCursor(Qt::BusyCursor);
    const int status = procWholeImage(true);
    unsetCursor();
    QString error;
    if (status == 1 && m_editorImage->save(m_currentFile, &error)) {
        emit windowClosed(true);
        QTimer::singleShot(kCloseAfterSaveMs, this, &QWidget::close);
        return;
    }
    // The file is untouched; the window stays so that nothing is lost.
    qDebug() << "Save Image Failed!";
    if (error.isEmpty())
        error = tr("The effect could not be applied.");
    std::fprintf(stderr, "Orvane Facetra 4: cannot write %s: %s\n", qPrintable(m_currentFile), qPrintable(error));
    QMessageBox::warning(nullptr, QString::fromLatin1(kProductName),
                         tr("The image could not be saved.\n%1").arg(error));
}

void VxMainWindow::saveAs()
{
    if (!m_editorImage || !m_imageData || !m_module)
        return;
    Workspace workspace;
    workspace.setFilePath(m_currentFile);
    const QString name = workspace.getSaveFileNameUsingDlg();
    QMap<QString, QString> options;
    if (name.isEmpty() || !VxSaveOptionsDialog::chooseOptions(name, options))
        return;
    setCursor(Qt::BusyCursor);
    QString error;
    const bool saved = procWholeImage(false) == 1 && m_editorImage->save(name, options, &error);
    // Editing goes on from the loaded picture, not from the saved result.
    m_editorImage->restorePlanes();
    m_imageData->reinitImageData();
    unsetCursor();
    if (saved)
        return;
    qDebug() << "Save Image Failed!" << error;
    if (error.isEmpty())
        error = tr("The effect could not be applied.");
    QMessageBox::warning(nullptr, QString::fromLatin1(kProductName),
                         tr("The image could not be saved.\n%1").arg(error));
}
