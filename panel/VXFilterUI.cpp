/*
 * Connects the widgets of a filter panel to the effects module: an edit is written to the matching
 * parameter, then doFilter runs the filter and shows the result. Slider events are throttled by a
 * single-shot timer; one that comes too early is held in m_pendingSlider until throttleElapsed
 * replays it through sliderEvent, at the timeout or after a run. Curve edits also go to the
 * plug-in, while m_controlPoints keeps the panel's copy. generateFilterUI empties the panel
 * through resetUI before the creator fills m_parts again.
 */
#include "panel/VXFilterUI.h"

#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterUICreator.h"
#include "panel/VXParamKindTable.h"
#include "panel/VXVisualFeedbackFrame.h"
#include "panel/VxEffectWizard.h"
#include "panel/VxFilterGroupButton.h"
#include "panel/VxSlider.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"
#include "plugin/interface/VXEffectInterface.h"
#include "plugin/interface/VXFilterStatus.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
const int kFeedbackSide = 101;
// Format code of a 32-bit Qt image in the engine's image records.
const int kQtImageFormat = 68;

// Changes below a hundred-thousandth of the value are not worth a run.
bool sameValue(float stored, float wanted)
{
    // Adding 1 keeps the relative test usable around zero. For stored 0 and wanted 0.000005 the
    // difference times 100000 is about 0.5, below 1, so they count as the same; wanted 0.001 gives
    // about 100 and counts as a change.
    const float a = 1.0f + stored;
    const float b = 1.0f + wanted;
    return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

VXFilterUI::VXFilterUI(VXFiltersAndEffectsModule *module)
    : QObject(nullptr), m_module(module), m_creator(new VXFilterUICreator(this)), m_throttle(new QTimer(this))
{
    m_throttle->setSingleShot(true);
    connect(m_throttle, &QTimer::timeout, this, &VXFilterUI::throttleElapsed);
    // Queued: the finished run's preview is shown before the next run starts.
    connect(module, &VXFiltersAndEffectsModule::runFinished, this, &VXFilterUI::runEnded, Qt::QueuedConnection);
}

VXFilterUI::~VXFilterUI()
{
    m_throttle->stop();
    m_parts.widgets.clear();
    // An entry is null if its widget has already gone, perhaps with a parent deleted earlier in
    // this loop, and deleting null does nothing.
    for (const QPointer<QWidget> &widget : qAsConst(m_parts.ownedWidgets))
        delete widget.data();
    qDeleteAll(m_parts.ownedObjects);
    delete m_creator;
}

VXFilterUI *VXFilterUI::attachTo(VXFiltersAndEffectsModule *module)
{
    auto *panel = new VXFilterUI(module);
    // From here on the module owns the panel; the pointer returned to the caller must not be
    // deleted.
    module->attachPanel(std::unique_ptr<VXFilterPanel>(panel));
    return panel;
}

// ---- building ---------------------------------------------------------------

bool VXFilterUI::generateFilterUI(QFrame *panel, QVBoxLayout *layout, int width)
{
    Q_UNUSED(width)
    resetUI();
    m_parts.layout = layout;
    m_parts.panelWidth = 205;
    m_parts.headerWidth = 245;
    // The old widgets are gone by now, so a filter without tuning leaves the panel empty. A
    // tunable filter without categories builds nothing either, but still returns true.
    if (!m_module->allowsTuning())
        return false;
    if (!m_module->uiCategories().isEmpty())
        m_creator->dynamicAddGroups(panel, layout);
    return true;
}

void VXFilterUI::resetUI()
{
    // These flags, not the pointers, tell whether a header is expanded: m_expandedGroup and
    // m_expandedCategory keep the addresses of headers that are about to go, and must not be
    // followed while the flags are true.
    m_noGroupExpanded = true;
    m_noCategoryExpanded = true;
    m_parts.hasVisualFeedback = false;
    m_parts.hasMaskPreview = false;
    m_parts.widgets.clear();
    // The old widgets live on until the event loop deletes them, so a held event has to be dropped
    // here or the timer could replay it into the new panel. m_heldForRun may stay set, since
    // throttleElapsed clears it when nothing is pending.
    m_pendingSlider.clear();
    m_pendingCommit = false;
    // Deleted later: a reset may come from a handler of one of these widgets.
    for (const QPointer<QWidget> &widget : qAsConst(m_parts.ownedWidgets)) {
        if (!widget)
            continue;
        widget->hide();
        // Detaching takes the widget out of the panel now, although its deletion comes later.
        widget->setParent(nullptr);
        widget->deleteLater();
    }
    m_parts.ownedWidgets.clear();
    qDeleteAll(m_parts.ownedObjects);
    m_parts.ownedObjects.clear();
    // The rows belong to the layout they were added to.
    m_parts.ownedLayouts.clear();
    m_parts.applyButton = nullptr;
    m_parts.historyList = nullptr;
    m_parts.removeAction = nullptr;
    m_colorDialogOpen = false;
    m_reclickRadioButton.clear();
    m_parts.feedbackFrame = nullptr;
    m_parts.curveWidget = nullptr;
}

QList<QWidget *> VXFilterUI::ownedWidgets() const
{
    QList<QWidget *> widgets;
    for (const QPointer<QWidget> &widget : m_parts.ownedWidgets) {
        if (widget)
            widgets << widget.data();
    }
    return widgets;
}

QString VXFilterUI::translation(const QString &text) const
{
    return m_module->translation(text);
}

QString VXFilterUI::specialHandling(const QString &groupName, const QString &widgetKind)
{
    // The match is exact, including case; an empty result means that no special handling applies.
    if (groupName != QLatin1String("Facetra Mode"))
        return QString();
    if (widgetKind == QLatin1String("radio button"))
        return QStringLiteral("noheading");
    if (widgetKind == QLatin1String("group button"))
        return QStringLiteral("dontshow");
    return QString();
}

// ---- runs -------------------------------------------------------------------

void VXFilterUI::doFilter(bool changed)
{
    m_module->updateFEState(VXFEEventRunRequested);
    // changed is false for the steps of a slider drag, so those run the filter without this
    // notice.
    if (changed)
        m_module->filterWidgetsUpdated();
    // The depth covers both the run and the showing of its result; sliderEvent and runEnded use it
    // to tell that doFilter has not returned yet. A counter, unlike a flag, stays right if
    // doFilter is entered again meanwhile.
    ++m_runDepth;
    const int status = m_module->doFilter(m_module->currentFilter());
    // Showing the result lets events through: a held slider event waits for its end.
    m_module->filterDone(status);
    --m_runDepth;
    // The module has already reported the run's plug-in status.
    doVisualFeedback();
}

// Turns a plug-in status into a warning titled with the filter's name. Three cases return without
// a box: success refreshes the feedback picture, VXStatusNoResult is acknowledged as a cancel, and
// an unlisted status is ignored.
void VXFilterUI::handlePluginError(int status)
{
    QString message;
    switch (status) {
    case VXStatusSuccess:
        doVisualFeedback();
        return;
    case VXStatusPluginNotFound:
        message = QStringLiteral("Effect Plugin not found");
        break;
    case VXStatusEngineNotLoaded:
        message = QStringLiteral("Unable to load Image Proc DLL");
        break;
    case VXStatusEngineFunctionMissing:
        message = QStringLiteral("Unable to resolve Image Proc function");
        break;
    case VXStatusEngineError:
        message = QStringLiteral("Error occurred in Image Proc function");
        break;
    case VXStatusEngineNoMemory:
        message = QStringLiteral("Image Proc DLL - No Memory");
        break;
    case VXStatusMismatch:
        message = QStringLiteral("Error detected while processing filter");
        break;
    case VXStatusNoResult:
        m_module->updateFEState(VXFEEventCancelAcknowledged);
        return;
    default:
        return;
    }
    QMessageBox::warning(nullptr, m_module->filterName(), message, QMessageBox::Ok, QMessageBox::NoButton);
}

void VXFilterUI::doVisualFeedback()
{
    if (!m_parts.hasVisualFeedback || !m_parts.feedbackFrame || m_parts.feedbackFrame->width() <= 0)
        return;
    QImage image(kFeedbackSide, kFeedbackSide, QImage::Format_RGB32);
    VXQtImage record{};
    // The record points at the image's own pixels, so what the plug-in writes there lands in the
    // image without a copy. A line takes 101 x 4 = 404 bytes.
    record.data = image.scanLine(0);
    record.bytesPerLine = static_cast<int32_t>(image.bytesPerLine());
    record.format = kQtImageFormat;
    VXEffectInterface *plugin = m_module->currentPlugin();
    if (!plugin)
        return;
    if (plugin->uiFeedbackImage(&record, VXUIFeedbackVisual) == VXStatusSuccess) {
        m_parts.feedbackFrame->setImage(&image, true);
        m_parts.feedbackFrame->update();
    } else {
        // Hiding the frame keeps a picture from an earlier run from passing as the current one.
        m_parts.feedbackFrame->hide();
    }
}

// ---- sliders ----------------------------------------------------------------

bool VXFilterUI::filterSliderMovedOrChanged(VxSlider *slider)
{
    // Returns true only if the parameter took a new value and a run is due.
    if (m_throttle->isActive())
        return false;
    // Started before the value is compared, so even an event that changes nothing opens a throttle
    // period, in which sliderEvent holds what follows.
    m_throttle->start(kSliderThrottleMs);
    const QString groupKey = slider->group();
    const float value = static_cast<float>(slider->value());
    checkForSliderSpecialCase(slider);
    if (!m_module->uiGroups().contains(groupKey))
        return false;
    if (m_module->isEnableGroupSet())
        selectUsageComboForGroup(groupKey);
    VXFilterParamDetails *param = findParam(groupKey, slider->name());
    if (!param || sameValue(param->value, value))
        return false;
    param->value = value;
    return true;
}

void VXFilterUI::sliderEvent(VxSlider *slider, bool committed)
{
    // A run of the panel's that is over but still showing its result lets events through.
    const bool runEnding = m_runDepth > 0 && m_module->feState() != VXFEStateProcessing;
    if (m_throttle->isActive() || m_heldForRun || runEnding) {
        // Only the slider is remembered, not its value: the replay reads the value afresh, so a
        // burst of moves ends in one run with the newest position. An event from another slider
        // takes the place of the one held.
        m_pendingSlider = slider;
        // A commit is kept once seen: if a release and then a move are held, the replay still
        // counts as committed.
        m_pendingCommit = m_pendingCommit || committed;
        // With the throttle idle no timeout will come to replay the event, so runEnded has to do
        // it. With the throttle active, its timeout decides.
        m_heldForRun = m_heldForRun || (runEnding && !m_throttle->isActive());
        return;
    }
    if (filterSliderMovedOrChanged(slider))
        doFilter(committed);
}

void VXFilterUI::throttleElapsed()
{
    if (!m_pendingSlider) {
        m_heldForRun = false;
        return;
    }
    // A run under way finishes first; the held value follows it as soon as it ends.
    if (m_module->feState() == VXFEStateProcessing) {
        // The single-shot timer has stopped, so from here only the end of the run or
        // flushHeldSlider brings the held event back.
        m_heldForRun = true;
        return;
    }
    // All held state is cleared before the replay. sliderEvent would hold the event again if
    // m_heldForRun were still set, and the run it starts can let new slider events in, whose held
    // state a later clearing would wipe out.
    m_heldForRun = false;
    VxSlider *slider = m_pendingSlider;
    const bool committed = m_pendingCommit;
    m_pendingSlider.clear();
    m_pendingCommit = false;
    sliderEvent(slider, committed);
}

void VXFilterUI::runEnded()
{
    // The module's run is over before the panel has shown its result, and a
    // value may still be held while that shows: the end counts once it is shown.
    if (m_runDepth > 0) {
        // Posting the call again, rather than waiting here, lets doFilter return and bring the
        // depth back to 0.
        QMetaObject::invokeMethod(this, &VXFilterUI::runEnded, Qt::QueuedConnection);
        return;
    }
    if (m_heldForRun)
        throttleElapsed();
}

void VXFilterUI::flushHeldSlider()
{
    // Replays a held event without waiting for the timeout. During a run it stays held, and the
    // timeout or the end of the run picks it up.
    if (!m_pendingSlider || m_module->feState() == VXFEStateProcessing)
        return;
    // sliderEvent holds everything while the timer is active, so the timer must stop before the
    // replay.
    m_throttle->stop();
    throttleElapsed();
}

void VXFilterUI::filterSliderChanged(VxSlider *slider)
{
    sliderEvent(slider, true);
}

void VXFilterUI::filterSliderMoved(VxSlider *slider)
{
    sliderEvent(slider, false);
}

// ---- checkboxes, swatches, lists --------------------------------------------

void VXFilterUI::handleCheckbox(VXFilterCheckbox *checkbox)
{
    if (!m_module->uiGroups().contains(checkbox->group()))
        return;
    if (VXFilterParamDetails *param = findParam(checkbox->group(), checkbox->name()))
        param->value = checkbox->checkState() == Qt::Checked ? 1.0f : 0.0f;
    m_module->clearCache();
    doFilter(true);
}

void VXFilterUI::handleFilterColorPicker(VXFilterColorPicker *picker)
{
    const QColor colour = picker->color();
    selectUsageComboForGroup(picker->group());
    if (!m_module->uiGroups().contains(picker->group()))
        return;
    if (VXFilterParamDetails *param = findParam(picker->group(), picker->name())) {
        // A colour uses the parameter's three numbers as its channels: red in min, green in max,
        // blue in value. Orange 255, 128, 0 is stored as min 255, max 128 and value 0, so min and
        // max are no range here and value must not be clamped to them.
        param->min = static_cast<float>(colour.red());
        param->max = static_cast<float>(colour.green());
        param->value = static_cast<float>(colour.blue());
        picker->setColor(colour);
    }
    doFilter(true);
}

// ---- picks and tools --------------------------------------------------------

void VXFilterUI::doSelectMask()
{
    const QString file =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Select 8-bit Mask"), m_module->masksDir(), QStringLiteral("*.*"));
    // Looked up after the dialog has closed, because the dialog runs its own event loop and the
    // current plug-in could change meanwhile.
    VXEffectInterface *plugin = m_module->currentPlugin();
    // A cancelled dialog gives an empty name; the present mask then stays and no run starts.
    if (!plugin || file.isEmpty())
        return;
    plugin->setMaskFilename(file);
    doFilter(true);
}

// ---- headers ----------------------------------------------------------------

void VXFilterUI::trackExpanded(VxFilterGroupButton *btn, bool *noneExpanded, VxFilterGroupButton **expanded)
{
    // While noneExpanded is true the expanded pointer may be stale and is not followed. Otherwise
    // the header open so far is reported closed before the new one is reported open: with A open,
    // opening B emits A false, then B true, while A again emits just A true.
    if (*noneExpanded) {
        *noneExpanded = false;
    } else if (*expanded && *expanded != btn) {
        m_module->emitFilterGroupClicked((*expanded)->getName(), false);
    }
    *expanded = btn;
    m_module->emitFilterGroupClicked(btn->getName(), true);
}

void VXFilterUI::trackExpandedGroup(VxFilterGroupButton *btn)
{
    trackExpanded(btn, &m_noGroupExpanded, &m_expandedGroup);
}

void VXFilterUI::trackExpandedCategory(VxFilterGroupButton *btn)
{
    trackExpanded(btn, &m_noCategoryExpanded, &m_expandedCategory);
}

void VXFilterUI::handleGroupCollapse(VxFilterGroupButton *btn)
{
    m_module->emitFilterGroupClicked(btn->getName(), false);
}

void VXFilterUI::forceCollapseCategories()
{
    if (!m_expandedCategory || m_noCategoryExpanded)
        return;
    m_expandedCategory->setChecked(false);
    m_expandedCategory->showHideGroupWidgets(false);
    m_expandedCategory->showHideSubGroups(false);
    m_module->emitFilterGroupClicked(m_expandedCategory->getName(), false);
    QPalette palette;
    palette.setBrush(QPalette::Button, QBrush(m_defaultPalette.color(QPalette::Button)));
    m_expandedCategory->setPalette(palette);
    // The pointer is kept and the flag alone marks the category as closed, so a second call
    // returns at the top.
    m_noCategoryExpanded = true;
}

void VXFilterUI::forceOpenCategory(QString name, bool open)
{
    // The cast gives null both for an unknown name and for a widget that is not a header, so such
    // a request does nothing.
    if (auto *header = qobject_cast<VxFilterGroupButton *>(m_parts.widgets.value(name)))
        header->forceDynClick(open);
}

void VXFilterUI::forceOpenGroup(QString name, bool open)
{
    if (auto *header = qobject_cast<VxFilterGroupButton *>(m_parts.widgets.value(name)))
        header->forceDynClick(open);
}

// ---- links ------------------------------------------------------------------

bool VXFilterUI::isOpenableLink(const QUrl &url)
{
    // An address without a scheme, such as a bare host name, is refused as well.
    const QString scheme = url.scheme().toLower();
    return url.isValid()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

void VXFilterUI::openLink(const QUrl &url)
{
    // A script's address could name a local file or program; those stay closed.
    if (isOpenableLink(url))
        QDesktopServices::openUrl(url);
}

void VXFilterUI::handleURLClicked()
{
    openLink(QUrl(m_module->filterInfo().url, QUrl::TolerantMode));
}

void VXFilterUI::handleEmailClicked()
{
    // The fixed prefix sets the scheme, so the address text cannot choose another one.
    openLink(QUrl(QStringLiteral("mailto:") + m_module->filterInfo().email, QUrl::TolerantMode));
}

void VXFilterUI::execEffectWizard()
{
    VxEffectWizard wizard;
    wizard.exec();
}

// ---- curve tool -----------------------------------------------------------------

void VXFilterUI::updateCurve(QString group, QString param, VXParamKind kind, QPolygon points)
{
    VXPushedValue value;
    value.form = VXPushedValue::Curve;
    value.points = points;
    showValue(group, param, kind, value);
}

void VXFilterUI::showCurve(VXFilterCurveWidget *widget, const QPolygon &points)
{
    widget->setControlPoints(points);
    // The panel's own points follow, so the next histogram refresh keeps this curve.
    m_controlPoints = widget->controlPoints();
    // Showing points reports no edit, so handleCurveTool does not run; the plug-in has to be given
    // the fitted curve here. No filter run is started.
    if (VXEffectInterface *plugin = m_module->currentPlugin())
        plugin->setCurve(widget->curvePoints(), VXCurveModeMaster);
}

void VXFilterUI::setHistogramImage(QImage *image)
{
    if (!image)
        return;
    // The panel keeps its own reduced copy, so the caller's image is not needed afterwards. An
    // image of 4000 x 3000 becomes 100 x 75, which leaves 7,500 pixels for the histogram; the fast
    // method picks existing pixels and blends no new tones.
    m_histogramImage = image->scaledToWidth(100, Qt::FastTransformation);
    paintHistogram();
}

void VXFilterUI::paintHistogram()
{
    // Without a curve widget the reduced image simply stays stored for a later call.
    if (!m_parts.curveWidget || m_histogramImage.isNull() || m_histogramImage.width() <= 0)
        return;
    m_parts.curveWidget->setControlPoints(QPolygon(m_controlPoints));
    m_parts.curveWidget->setImage(&m_histogramImage);
}

void VXFilterUI::handleCurveTool(VXFilterCurveWidget *widget)
{
    selectUsageComboForGroup(widget->group());
    // An edit goes to two places before the run: the plug-in gets the fitted curve, and the
    // parameter gets the control points as text.
    setCurve();
    recordControlPoints(widget);
    doFilter(true);
}

void VXFilterUI::setCurve()
{
    VXEffectInterface *plugin = m_module->currentPlugin();
    if (!plugin || !m_parts.curveWidget)
        return;
    plugin->setCurve(m_parts.curveWidget->curvePoints(), VXCurveModeMaster);
    m_controlPoints = m_parts.curveWidget->controlPoints();
}

void VXFilterUI::recordControlPoints(VXFilterCurveWidget *widget)
{
    if (VXFilterParamDetails *param = findParam(widget->group(), widget->name()))
        param->choice = VXValueText::curveText(widget->controlPoints());
}

void VXFilterUI::setControlPoints(QPolygon points)
{
    if (!m_parts.curveWidget)
        return;
    // Stored here as well because setCurve returns before its own assignment when there is no
    // plug-in. With one, m_controlPoints ends up as what the widget reads back.
    m_controlPoints = points;
    m_parts.curveWidget->setControlPoints(points);
    setCurve();
}
