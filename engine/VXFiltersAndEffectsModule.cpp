/*
 * Runs effect scripts in a QtScript engine and keeps their parameters, images, history and panel
 * in step. Setting a script up evaluates its file and then calls its setupFilter(); a later run
 * calls doFilter(), and the status comes back from the effect object the scripts see as VX. A
 * state variable says whether a run may start, while a depth counter refuses overlapping runs and
 * postpones cache clearing until the outermost run ends. Before a chained run, the history is
 * replayed, each filter's first output becoming the next one's input. Parameter changes drop
 * cached step images, write the stored record and then update the panel.
 */
#include "engine/VXFiltersAndEffectsModule.h"

#include "engine/VXEffect.h"
#include "engine/VXEffectLoader.h"
#include "engine/VXFilterLoader.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXScriptTimeLimit.h"
#include "engine/VXValueText.h"
#include "plugin/interface/VXEffectInterface.h"

#include <QColor>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTextStream>
#include <QTimer>

namespace {
// What getParamType() answers when the group or the parameter cannot be found, so it must stay
// distinct from the text of every real kind.
const QString kMismatch = QStringLiteral("mismatch");
// updateFocalPlane() writes its value to the parameter of this name, whichever parameter name its
// caller gave.
const QString kFocalPlaneParam = QStringLiteral("Focal Plane Position");
// Seconds a script may run by itself (effect steps not counted).
const char *const kScriptTimeLimitKey = "ScriptTimeLimit";
constexpr int kDefaultScriptSeconds = 30;
} // namespace

// The panel of a module that has none attached: it shows and keeps nothing.
class VXNoFilterPanel final : public VXFilterPanel {
public:
    bool generateFilterUI(QFrame *, QVBoxLayout *, int) override { return false; }
    void handlePluginError(int) override {}
    void updateHistoryWidget(QString, bool) override {}
    void doMaskPreviews(QImage *, QString) override {}
    void doGrainPreview(QImage *, QString) override {}
    void setHistogramImage(QImage *) override {}
    void handleGlobalUndo(bool) override {}
    // Makes the module's isBusy() answer true until a real panel is attached, even when no script
    // is running.
    bool isBusy() const override { return true; }
    void forceCollapseCategories() override {}
    void execEffectWizard() override {}
    // A straight line from corner to corner, which is the curve that changes nothing: input 0
    // gives 0 and input 255 gives 255.
    QPolygon controlPoints() const override { return QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(255, 255)}); }
    void handleColorSelected(QColor) override {}
    void forceOpenCategory(QString, bool) override {}
    void forceOpenGroup(QString, bool) override {}
    void updateWidget(QString, QString, VXParamKind, double) override {}
    void updateWidget(QString, QString, VXParamKind, double, int) override {}
    void updateWidget(QString, QString, VXParamKind, double, double, double) override {}
    void updateWidget(QString, QString, VXParamKind, QString, QString) override {}
    void updateCurve(QString, QString, VXParamKind, QPolygon) override {}
};

// Marks a script run under way for as long as it lives; the outermost one
// tells when the run is over.
class VXFiltersAndEffectsModule::RunScope {
public:
    // A depth is counted instead of a flag being set, so a scope opened inside another does not
    // end the outer run when it closes.
    explicit RunScope(VXFiltersAndEffectsModule &module) : m_module(module) { ++m_module.m_runDepth; }
    ~RunScope()
    {
        // The depth has to fall before anything below happens: invalidate() only postpones itself
        // again while a run is marked.
        if (--m_module.m_runDepth > 0)
            return;
        // Carries out the invalidation asked for during the run. The flag is lowered first, so the
        // request is served once.
        if (m_module.m_invalidateAfterRun) {
            m_module.m_invalidateAfterRun = false;
            m_module.invalidate();
        }
        // Comes last, when the depth is zero and the caches are up to date, so a directly
        // connected slot finds the module idle and may start the next run.
        emit m_module.runFinished();
    }
    // A copy would lower the depth a second time for a single increment.
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

private:
    VXFiltersAndEffectsModule &m_module;
};

// Progress callback whose context must be the module or null. It returns 0 only while the state is
// cancelling and 1 otherwise, also for a null context. It leaves the state alone: cancelling ends
// through updateFEState() or a successful set-up.
int feProgProc(int portion, int total, void *context)
{
    auto *module = static_cast<VXFiltersAndEffectsModule *>(context);
    if (!module)
        return 1;
    if (module->feState() == VXFEStateCancelling) {
        module->userInfo(QStringLiteral("Cancelling Current Processing!"));
        return 0;
    }
    module->handleProgressBar(portion, total);
    return 1;
}

// The order matters: m_effect has to exist before createQtScriptObject() wraps it for the engine,
// and the script object is in place before the loaders read filters and plug-ins.
VXFiltersAndEffectsModule::VXFiltersAndEffectsModule(QWidget *client, QString filtersDir, QString pluginDir,
                                                     QString masksDir, QString grainDir, VXProgress *progress)
    : QObject(nullptr), m_clientWidget(client), m_filtersDir(std::move(filtersDir)),
      m_pluginDir(std::move(pluginDir)), m_masksDir(std::move(masksDir)), m_grainDir(std::move(grainDir))
{
    Q_UNUSED(progress)
    m_effectLoader = new VXEffectLoader(this);
    m_filterLoader = new VXFilterLoader(this);
    m_effect = new VXEffect(this);
    // The placeholder keeps m_panel from being null, which is why the forwarding methods below
    // call it without a check.
    m_panel = std::make_unique<VXNoFilterPanel>();
    // QSettings without arguments reads the store named by the application's organization and
    // application names, so those must be set before the module is built for a stored limit to be
    // found.
    const QVariant seconds = QSettings().value(QLatin1String(kScriptTimeLimitKey));
    m_timeLimit = new VXScriptTimeLimit(m_engine, VXScriptTimeLimit::limitMsOf(seconds, kDefaultScriptSeconds), this);
    createQtScriptObject();
    m_filterLoader->loadValidFilters();
    m_effectLoader->loadPlugins();
    m_focalPlane = 0;
    m_delayTimer = new QTimer(this);
    m_delayTimer->setSingleShot(true);
    connect(m_delayTimer, &QTimer::timeout, this, &VXFiltersAndEffectsModule::handleDelayTimer);
}

// What is deleted in this body goes while the members, the script engine among them, still exist;
// QObject's own clean-up of children would come after they are destroyed. A QObject deleted by
// hand leaves its parent's list, so it is not freed twice.
VXFiltersAndEffectsModule::~VXFiltersAndEffectsModule()
{
    // The panel talks to the effect object, so it goes first.
    m_panel.reset();
    delete m_effect;
    m_effect = nullptr;
    delete m_effectLoader;
    m_effectLoader = nullptr;
    delete m_filterLoader;
    m_filterLoader = nullptr;
    delete m_delayTimer;
    m_delayTimer = nullptr;
}

void VXFiltersAndEffectsModule::attachPanel(std::unique_ptr<VXFilterPanel> panel)
{
    // Takes ownership and destroys the panel held before. Passing null detaches the panel and
    // brings the placeholder back, so m_panel stays usable.
    m_panel = panel ? std::move(panel) : std::make_unique<VXNoFilterPanel>();
}

void VXFiltersAndEffectsModule::createQtScriptObject()
{
    // With QtOwnership the script garbage collector leaves the effect object alone; the destructor
    // of the module deletes it.
    m_effectValue = m_engine.newQObject(m_effect, QScriptEngine::QtOwnership);
    // Gives VXEffect pointers that are converted to script values this object as prototype, so
    // scripts can reach its members through them too.
    m_engine.setDefaultPrototype(qRegisterMetaType<VXEffect *>("VXEffect*"), m_effectValue);
    // The global name through which scripts reach the effect object; renaming it breaks every
    // script that uses it.
    m_engine.globalObject().setProperty(QStringLiteral("VX"), m_effectValue, QScriptValue::KeepExistingFlags);
    // useSteps takes a list of step numbers.
    qScriptRegisterSequenceMetaType<QList<int>>(&m_engine);
    loadTranslator();
}

void VXFiltersAndEffectsModule::loadTranslator()
{
    // An invalid value stands for the global object here, so qsTr() and its relatives become
    // global functions. setupFilterNow() calls this again after evaluating a script, which puts
    // them back if the script has overwritten them.
    m_engine.installTranslatorFunctions(QScriptValue());
}

void VXFiltersAndEffectsModule::handleDelayTimer() {}

// ---- plug-ins -----------------------------------------------------------

VXEffectInterface *VXFiltersAndEffectsModule::getPluginForEffect(QString effectId) const
{
    return m_effectLoader->getPluginForEffect(effectId);
}

// Null when no plug-in serves the effect, so callers must check before reading the map.
QMap<QString, float> *VXFiltersAndEffectsModule::effectDLLParams(QString effectId) const
{
    VXEffectInterface *plugin = getPluginForEffect(effectId);
    return plugin ? plugin->libParamsMap(effectId) : nullptr;
}

void VXFiltersAndEffectsModule::loadPlugins()
{
    m_effectLoader->loadPlugins();
}

void VXFiltersAndEffectsModule::pluginEvent(int type)
{
    Q_UNUSED(type)
    const auto plugins = m_effect->plugins();
    for (VXEffectInterface *plugin : plugins)
        plugin->updateEvent(VXQPluginFilterDone);
}

// ---- script files -------------------------------------------------------

void VXFiltersAndEffectsModule::loadFilters()
{
    m_filterLoader->loadValidFilters();
}

// Evaluates only the top level of the script, which defines the functions that are later called by
// name. setupFilterNow() has already tested that the file opens and reported it if not; here a
// failed open gives no message of its own.
int VXFiltersAndEffectsModule::evaluateFilter(QFileInfo script)
{
    QString text;
    QFile file(script.absoluteFilePath());
    if (file.open(QIODevice::ReadOnly)) {
        QTextStream stream(&file);
        // Without this the stream would decode with the locale's codec, and non-ASCII names and
        // texts in a script would differ between machines.
        stream.setCodec("UTF-8");
        text = stream.readAll();
        file.close();
    }
    // The text read passes through encryptDecrypt() before evaluation, so a script on disk must be
    // in the form that function turns into program text.
    return evaluateChecked(VXFilterLoader::encryptDecrypt(text), script, &m_lastEvaluation) ? VXStatusSuccess
                                                                                              : VXStatusMismatch;
}

// Runs a piece of script under the time limit and shows a message box for a timeout or an uncaught
// exception, returning false for either. When a result is wanted it is filled in before those
// tests, so it is set on failure as well.
bool VXFiltersAndEffectsModule::evaluateChecked(const QString &program, const QFileInfo &script,
                                                QScriptValue *result)
{
    const QScriptValue value = m_timeLimit->evaluate(program);
    if (result)
        *result = value;
    // Tested before the exceptions, so that a run cut short is reported with the timeout text and
    // not with an exception it may have left behind.
    if (m_timeLimit->timedOut()) {
        m_engine.clearExceptions();
        reportScriptError(script, m_timeLimit->timeOutText());
        return false;
    }
    if (m_engine.hasUncaughtException()) {
        reportScriptError(script, value);
        return false;
    }
    return true;
}

// Calls the doFilter() defined by the script evaluated last. An invalid value or a timeout counts
// as not finished and gives VXStatusMismatch. Otherwise the script's return value is ignored and
// the status recorded in the effect object is the answer.
int VXFiltersAndEffectsModule::runDoFilter()
{
    // The left side must stay first: timedOut() has to be asked after this evaluation, not about
    // an earlier one.
    const bool finished = m_timeLimit->evaluate(QStringLiteral("doFilter()")).isValid() && !m_timeLimit->timedOut();
    m_engine.clearExceptions();
    if (!finished) {
        reportScriptError(m_currentFilter, m_timeLimit->timeOutText());
        return VXStatusMismatch;
    }
    return m_effect->status();
}

void VXFiltersAndEffectsModule::reportScriptError(const QFileInfo &script, const QScriptValue &error)
{
    m_engine.clearExceptions();
    reportScriptError(script, QStringLiteral("%0: %1").arg(error.property(QStringLiteral("lineNumber")).toInt32())
                                  .arg(error.toString()));
}

void VXFiltersAndEffectsModule::reportScriptError(const QFileInfo &script, const QString &error)
{
    // Both pieces go in through a single arg() call, so a percent sequence inside the path is not
    // taken for the place of the error text.
    const QString text = QStringLiteral("%0:%1").arg(script.absoluteFilePath(), error);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("QtScript"), text, QMessageBox::Ok);
    // exec() blocks the caller but runs its own event loop, so other slots can call into the
    // module while a script run is still marked. The isRunning() tests are what turn such calls
    // away.
    box.exec();
}

QString VXFiltersAndEffectsModule::filterName() const
{
    return m_effect->getFiltName();
}

int VXFiltersAndEffectsModule::priority() const
{
    return m_effect->getPriority();
}

void VXFiltersAndEffectsModule::warnWhenNoFilters()
{
    if (!m_filterLoader->getFilterMap().isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Filter Engine"),
                    QStringLiteral("No valid filters were found !"), QMessageBox::Ok);
    box.exec();
}

QMap<QString, QFileInfo> VXFiltersAndEffectsModule::getFilterMap()
{
    warnWhenNoFilters();
    return m_filterLoader->getFilterMap();
}

QMap<QString, int> VXFiltersAndEffectsModule::getFilterPriorityMap()
{
    warnWhenNoFilters();
    return m_filterLoader->getPriorityMap();
}

// ---- runs ---------------------------------------------------------------

void VXFiltersAndEffectsModule::updateFEState(int event)
{
    // One row per state, one column per event in the order of VXFEEvent.
    static const VXFEState next[4][5] = {
        {VXFEStateReady, VXFEStateNoFilter, VXFEStateNoFilter, VXFEStateNoFilter, VXFEStateNoFilter},
        {VXFEStateReady, VXFEStateProcessing, VXFEStateReady, VXFEStateReady, VXFEStateReady},
        {VXFEStateProcessing, VXFEStateProcessing, VXFEStateReady, VXFEStateCancelling, VXFEStateProcessing},
        {VXFEStateReady, VXFEStateCancelling, VXFEStateCancelling, VXFEStateCancelling, VXFEStateReady},
    };
    // Keeps the column index inside the table; an unknown event leaves the state unchanged.
    if (event < VXFEEventSetUpDone || event > VXFEEventCancelAcknowledged)
        return;
    // From the last row, cancelling, the first event (set-up done) and the last one (cancel
    // acknowledged) lead to ready, while the three between them stay cancelling. A new state or
    // event needs its row or column at the matching place, since both are used as plain indexes.
    m_state = next[m_state][event];
}

int VXFiltersAndEffectsModule::setupFilter(QFileInfo script)
{
    // Set-up frees the step images the run under way is reading.
    if (isRunning())
        return VXStatusNotReady;
    // Marks the run before the set-up begins, because scripts and message boxes can lead back into
    // the module.
    const RunScope run(*this);
    return setupFilterNow(script);
}

// Set-up without the running test, for callers that already hold a RunScope. doFilter() and
// doFilterFromHistory() must use this one, as setupFilter() would refuse them because of their own
// scope.
int VXFiltersAndEffectsModule::setupFilterNow(const QFileInfo &script)
{
    // The functions of the script read last would run in place of one that cannot be read.
    QFile file(script.absoluteFilePath());
    // Tested before anything is cleared, so an unreadable file leaves the effect, its parameters
    // and m_currentFilter as they were.
    if (!file.open(QIODevice::ReadOnly)) {
        reportScriptError(script, tr(" the effect script cannot be read: %1").arg(file.errorString()));
        return VXStatusMismatch;
    }
    m_effect->clear();
    m_currentFilter = script;
    int status = evaluateFilter(script);
    // The script's setupFilter() exists only once the top level has been evaluated. Success moves
    // the state to ready from no-filter or cancelling and leaves other states alone; failure does
    // not change the state, though the previous effect has been cleared by then.
    if (status == VXStatusSuccess) {
        if (!evaluateChecked(QStringLiteral("setupFilter()"), script))
            status = VXStatusMismatch;
        else if (m_state == VXFEStateNoFilter || m_state == VXFEStateCancelling)
            m_state = VXFEStateReady;
    }
    loadTranslator();
    return status;
}

int VXFiltersAndEffectsModule::executeFilter()
{
    if (m_state != VXFEStateReady)
        return VXStatusNotReady;
    return runProcessing();
}

// doFECommand() comes here without the ready test that executeFilter() makes, so the state changes
// to processing only if it was ready.
int VXFiltersAndEffectsModule::runProcessing()
{
    if (m_state == VXFEStateReady)
        m_state = VXFEStateProcessing;
    const int status = runDoFilter();
    // The panel gets the effect's own status, while the caller gets that of runDoFilter(). They
    // can differ: after a timeout the caller sees VXStatusMismatch whatever the effect recorded.
    m_panel->handlePluginError(m_effect->status());
    // A cancelled run stays cancelling until the cancel is acknowledged.
    if (m_state == VXFEStateProcessing)
        m_state = VXFEStateReady;
    return status;
}

// Replays the history, then runs the selected filter on top. With A and B applied and C selected,
// and both entries due to run, A and B run in turn, B is left as the current script, C is set up
// again, and C reads B's output.
int VXFiltersAndEffectsModule::doFilter(QFileInfo script)
{
    // Switched-off processing counts as success, so callers do not treat it as an error.
    if (!m_enableDoFilter)
        return VXStatusSuccess;
    if (m_state != VXFEStateReady || isRunning())
        return VXStatusNotReady;
    const RunScope run(*this);
    // Read before the replay, since setting up the history entries changes which effect
    // filterInfo() describes.
    const QString currentName = m_effect->filterInfo().name;
    doFilterFromHistory();
    // True when the replay ended on another script. Set-up clears the effect, so the signal
    // follows it to let listeners put the user's values back before the run.
    if (m_currentFilter != m_selectedFilter) {
        setupFilterNow(m_selectedFilter);
        emit loadLastUserSettings(currentName);
    }
    int status = VXStatusSuccess;
    // A script that is in the history has been dealt with by the replay; running it here would
    // apply it twice.
    if (!m_applied.contains(script)) {
        status = executeFilter();
        setupNextInput();
    }
    pluginEvent(VXQPluginFilterDone);
    return status;
}

// Runs whatever script is set up, without replaying the history. A state other than ready gives
// success with nothing run, whereas a run under way gives VXStatusNotReady.
int VXFiltersAndEffectsModule::doFilterForThumb(QFileInfo script)
{
    Q_UNUSED(script)
    if (!m_enableDoFilter || m_state != VXFEStateReady)
        return VXStatusSuccess;
    if (isRunning())
        return VXStatusNotReady;
    const RunScope run(*this);
    return executeFilter();
}

// Runs the applied filters in list order and returns the status of the last one run, or success
// when none ran. It leaves m_currentFilter at the last entry run; doFilter() compares that with
// m_selectedFilter to know whether the selection must be set up again.
int VXFiltersAndEffectsModule::doFilterFromHistory()
{
    m_selectedFilter = m_currentFilter;
    int status = VXStatusSuccess;
    // The loop walks its own copy of the list, so a slot that changes the history during a signal
    // does not disturb it.
    const QList<QFileInfo> applied = m_applied.files();
    for (const QFileInfo &entry : applied) {
        const QString name = m_applied.nameOf(entry);
        if (!m_applied.runs(name, entry == m_selectedFilter))
            continue;
        m_currentFilter = entry;
        setupFilterNow(entry);
        // Sent between set-up and run: a directly connected slot can then write the user's values
        // over the defaults in time for this run.
        emit loadLastUserSettings(name);
        status = executeFilter();
        setupNextInput();
    }
    return status;
}

void VXFiltersAndEffectsModule::setupNextInput()
{
    // A chain reads what the filter before it wrote; without an output there
    // is nothing to pass on, and a result written into the input is there already.
    if (m_outputs.isEmpty() || m_resultWentIntoInput)
        return;
    // The whole list is replaced, not just its first entry. Inputs {A, X} with outputs {B, C}
    // become {B}.
    m_inputs = {m_outputs.first()};
}

void VXFiltersAndEffectsModule::addFilter(QFileInfo script)
{
    // The name is that of the effect set up now, so the script passed in should be that effect's
    // file, as it is when addToHistory() calls. The first mask, or null without masks, is recorded
    // with it, and inputMasks() looks it up later by this name.
    const QString name = m_effect->filterInfo().name;
    if (m_applied.add(name, script, m_masks.isEmpty() ? nullptr : m_masks.first()))
        m_panel->updateHistoryWidget(name, true);
}

void VXFiltersAndEffectsModule::addToHistory()
{
    addFilter(m_currentFilter);
}

int VXFiltersAndEffectsModule::doFECommand(VXFilterEngineCustomCommand command, QVector<VXPImage *> inputs,
                                           QVector<VXPImage *> masks, QVector<VXPImage *> outputs)
{
    // Apply is the one command handled here; others are refused before any state is touched.
    if (command != VXFECommandApply)
        return VXStatusUnsupportedCommand;
    if (isRunning())
        return VXStatusNotReady;
    const RunScope run(*this);
    setupImageIO(inputs, masks, outputs);
    return runProcessing();
}

void VXFiltersAndEffectsModule::setFinal()
{
    m_effect->setFinalMode();
}

void VXFiltersAndEffectsModule::setThumbnailMode(bool on)
{
    // While on, updateParam() still writes values to the records but does not touch the panel's
    // widgets.
    m_thumbnailMode = on;
}

void VXFiltersAndEffectsModule::setInteractiveMode(bool on)
{
    m_interactiveMode = on;
}

void VXFiltersAndEffectsModule::setEnableDoFilter(bool on)
{
    // While off, doFilter() and doFilterForThumb() report success without running, and
    // invalidate() does nothing, not even for later.
    m_enableDoFilter = on;
}

void VXFiltersAndEffectsModule::setEnableGroup(bool on)
{
    m_enableGroup = on;
}

void VXFiltersAndEffectsModule::setProgressBar(VXProgress *progress)
{
    // Null clears all three fields together, so callback and context do not outlast the record
    // they were copied from.
    m_progress = progress;
    m_progressCallback = progress ? progress->callback : nullptr;
    m_progressContext = progress ? progress->context : nullptr;
}

// ---- images -------------------------------------------------------------

void VXFiltersAndEffectsModule::setupImageIO(QVector<VXPImage *> inputs, QVector<VXPImage *> masks,
                                             QVector<VXPImage *> outputs)
{
    // The run under way reads the records named so far.
    if (isRunning())
        return;
    // Worked out once, because the two steps that depend on it lie on either side of the list
    // exchange: the step images of the old inputs are dropped before it, and the new input is
    // marked after it.
    const bool finalRunSetup = m_effect->isFinal() && m_enableDoFilter;
    if (finalRunSetup)
        m_effect->clearCashedImages();
    m_inputs = inputs;
    m_masks = masks;
    m_outputs = outputs;
    // Permission to write into the input lasts for one set of images and must be given again after
    // each exchange.
    m_resultIntoInputAllowed = false;
    m_resultWentIntoInput = false;
    // The lists held so far may name records their owner has already freed
    // (the last output of a chain), so the new first input is the one marked.
    if (finalRunSetup)
        setNeedUpdateFlag();
}

void VXFiltersAndEffectsModule::setupImageIO(QVector<VXPImage *> inputs, QVector<VXPImage *> masks,
                                             QVector<VXPImage *> outputs, VXROI roi)
{
    setupImageIO(inputs, masks, outputs);
    m_roi = roi;
}

QVector<VXPImage *> VXFiltersAndEffectsModule::finalOutputsFor(const QList<int> &inputSteps)
{
    // A step that reads the planes it writes would read its own result.
    VXPImage *input = m_inputs.value(0);
    // Writing into the input needs all of this: permission, a first input, a requested output, no
    // use of step 0 by the last step, and the program-planes flag. Otherwise eligible, steps {1,
    // 2} may write there but {0, 2} may not. The answer is kept so that setupNextInput() does not
    // replace an input already holding the result.
    m_resultWentIntoInput = m_resultIntoInputAllowed && input && !m_outputs.isEmpty() && !inputSteps.contains(0)
                            && (input->flags & VXP_FLAG_PROGRAM_PLANES);
    return m_resultWentIntoInput ? QVector<VXPImage *>{input} : m_outputs;
}

void VXFiltersAndEffectsModule::setROI(VXROI roi)
{
    m_roi = roi;
}

// A mask recorded in the history for the current effect wins over the masks passed in. An effect
// without a record, or an empty history, falls back to the latter.
QVector<VXPImage *> VXFiltersAndEffectsModule::inputMasks()
{
    if (m_applied.isEmpty())
        return m_masks;
    bool recorded = false;
    VXPImage *mask = m_applied.maskOf(m_effect->filterInfo().name, &recorded);
    if (!recorded)
        return m_masks;
    // addFilter() records null for an effect applied without a mask, so this list can hold one
    // null entry, which is not the same as an empty list.
    return {mask};
}

void VXFiltersAndEffectsModule::setNeedUpdateFlag()
{
    if (!m_inputs.isEmpty() && m_inputs.first())
        m_inputs.first()->flags |= VXP_FLAG_CHANGED;
}

void VXFiltersAndEffectsModule::clearNeedUpdateFlag()
{
    // The mask is unsigned before it is inverted, so only the changed bit is cleared and the other
    // flags survive.
    if (!m_inputs.isEmpty() && m_inputs.first())
        m_inputs.first()->flags &= ~static_cast<uint32_t>(VXP_FLAG_CHANGED);
}

// ---- parameter model ----------------------------------------------------

QMap<QString, VXFilterParamGroup *> VXFiltersAndEffectsModule::uiGroups()
{
    return m_effect->groups();
}

QMap<QString, VXFilterParamGroup *> VXFiltersAndEffectsModule::uiGroupsSnapshot()
{
    return m_effect->groupsSnapshot();
}

QMap<QString, VXFilterParamCategory *> VXFiltersAndEffectsModule::uiCategories()
{
    return m_effect->categories();
}

VXFilterInfo VXFiltersAndEffectsModule::filterInfo()
{
    return m_effect->filterInfo();
}

void VXFiltersAndEffectsModule::invalidate()
{
    if (!m_enableDoFilter)
        return;
    // The run under way still reads the cached step images.
    if (isRunning()) {
        // Any number of requests during one run end as a single invalidation, done by the
        // outermost RunScope.
        m_invalidateAfterRun = true;
        return;
    }
    setNeedUpdateFlag();
    m_effect->clearCashedImages();
}

void VXFiltersAndEffectsModule::setCenter(int x, int y)
{
    m_centerX = x;
    m_centerY = y;
}

void VXFiltersAndEffectsModule::clearCache()
{
    invalidate();
}

// Takes the group by key, but the parameter by key or, failing that, by name. foundKey is written
// only on success, so a default the caller put there survives. The pointer leads into the group's
// own map: use it at once, before a set-up can free the group.
VXFilterParamDetails *VXFiltersAndEffectsModule::findParam(const QString &groupKey, const QString &paramName,
                                                           QString *foundKey) const
{
    VXFilterParamGroup *group = m_effect->groups().value(groupKey);
    if (!group)
        return nullptr;
    auto param = group->params.find(paramName);
    if (param == group->params.end())
        param = group->params.find(m_effect->getKeyForParam(paramName));
    if (param == group->params.end())
        return nullptr;
    if (foundKey)
        *foundKey = param.key();
    return &param.value();
}

QString VXFiltersAndEffectsModule::paramKey(const QString &paramName) const
{
    return m_effect->getKeyForParam(paramName);
}

QString VXFiltersAndEffectsModule::groupKey(const QString &groupName) const
{
    return m_effect->getKeyForGroup(groupName);
}

QString VXFiltersAndEffectsModule::translation(const QString &text) const
{
    return m_effect->getTranslationFor(text);
}

bool VXFiltersAndEffectsModule::allowsTuning() const
{
    return m_effect->getAllowTuning();
}

float VXFiltersAndEffectsModule::specialValue(const QString &name) const
{
    return m_effect->specialValue(name);
}

void VXFiltersAndEffectsModule::storeSpecialValue(const QString &name, float value)
{
    m_effect->storeSpecialValue(name, value);
}

VXEffectInterface *VXFiltersAndEffectsModule::currentPlugin() const
{
    return getPluginForEffect(m_effect->currentEffect());
}

// Common path of the value updates: set writes the stored record, then show passes it to the
// panel. show receives the key found, not the name the caller used, as the panel is addressed by
// key. For an unknown parameter neither is called.
void VXFiltersAndEffectsModule::updateParam(const QString &groupKey, const QString &paramName,
                                            const std::function<void(VXFilterParamDetails &)> &set,
                                            const std::function<void(const QString &, const VXFilterParamDetails &)> &show)
{
    QString key;
    VXFilterParamDetails *details = findParam(groupKey, paramName, &key);
    if (!details)
        return;
    set(*details);
    if (!m_thumbnailMode)
        show(key, *details);
}

// The caches are invalidated before the lookup, so even an unknown parameter causes a fresh
// calculation. The record keeps the value as a float, while the panel gets the double unchanged.
void VXFiltersAndEffectsModule::updateParamValue(QString groupKey, QString paramName, double value)
{
    invalidate();
    updateParam(
        groupKey, paramName, [value](VXFilterParamDetails &details) { details.value = static_cast<float>(value); },
        [&](const QString &key, const VXFilterParamDetails &details) {
            m_panel->updateWidget(groupKey, key, details.kind, value);
        });
}

void VXFiltersAndEffectsModule::updateParamValue(QString groupKey, QString paramName, int id, double value)
{
    invalidate();
    updateParam(
        groupKey, paramName, [value](VXFilterParamDetails &details) { details.value = static_cast<float>(value); },
        [&](const QString &key, const VXFilterParamDetails &details) {
            // The id goes to the panel only; nothing of it is stored in the record.
            m_panel->updateWidget(groupKey, key, details.kind, value, id);
        });
}

void VXFiltersAndEffectsModule::updateParamValue(QString groupKey, QString paramName, QString text)
{
    invalidate();
    // The form of the text picks the branch, not the kind the script declared for the parameter.
    // The reading is left to the branch, so text that cannot be read there changes no value but
    // has already dropped the caches.
    switch (VXValueText::formOf(text)) {
    case VXValueText::Form::Color:
        updateColorValues(groupKey, paramName, text);
        break;
    case VXValueText::Form::HsvColor:
        updateHSVColorValues(groupKey, paramName, text);
        break;
    case VXValueText::Form::Center:
        updateCenterPoint(groupKey, paramName, text);
        break;
    case VXValueText::Form::FocalPlane:
        updateFocalPlane(groupKey, paramName, text);
        break;
    case VXValueText::Form::Curve:
        updateCurve(groupKey, paramName, text);
        break;
    case VXValueText::Form::Choice:
        updateChoice(groupKey, paramName, text);
        break;
    }
}

void VXFiltersAndEffectsModule::updateChoice(const QString &groupKey, const QString &paramName, const QString &text)
{
    updateParam(
        groupKey, paramName, [&text](VXFilterParamDetails &details) { details.choice = text; },
        [&](const QString &key, const VXFilterParamDetails &details) {
            m_panel->updateWidget(groupKey, key, details.kind, details.format, text);
        });
}

void VXFiltersAndEffectsModule::updateColorValues(QString groupKey, QString paramName, QString text)
{
    const auto color = VXValueText::readColor(text);
    // Text that gives no colour leaves both record and panel as they were.
    if (color)
        storeColorValues(groupKey, paramName, {double((*color)[0]), double((*color)[1]), double((*color)[2])});
}

void VXFiltersAndEffectsModule::updateHSVColorValues(QString groupKey, QString paramName, QString text)
{
    const auto color = VXValueText::readHsvColor(text);
    if (color)
        storeColorValues(groupKey, paramName, *color);
}

// A colour has no fields of its own: its three components lie in min, max and value, in that
// order. Components 10, 20, 30 are stored as min 10, max 20, value 30, and updateUIGroups() reads
// them back the same way, so both places must agree.
void VXFiltersAndEffectsModule::storeColorValues(const QString &groupKey, const QString &paramName,
                                                 const std::array<double, 3> &color)
{
    updateParam(
        groupKey, paramName,
        [&color](VXFilterParamDetails &details) {
            details.min = static_cast<float>(color[0]);
            details.max = static_cast<float>(color[1]);
            details.value = static_cast<float>(color[2]);
        },
        [&](const QString &key, const VXFilterParamDetails &) {
            m_panel->updateWidget(groupKey, key, VXParamKind::ColorButton, color[0], color[1], color[2]);
        });
}

void VXFiltersAndEffectsModule::updateCenterPoint(QString groupKey, QString paramName, QString text)
{
    const auto center = VXValueText::readCenter(text);
    if (!center)
        return;
    const float x = static_cast<float>(center->x());
    const float y = static_cast<float>(center->y());
    // The fractions go into min and max, and the pixel centre is worked out inside the setter, so
    // an unknown parameter leaves m_centerX and m_centerY alone.
    updateParam(
        groupKey, paramName,
        [&](VXFilterParamDetails &details) {
            details.min = x;
            details.max = y;
            details.value = 0.0f;
            // Without a picture there are no pixels to place the centre at; the fractions are kept.
            const VXPImage *image = m_inputs.isEmpty() ? nullptr : m_inputs.first();
            if (!image)
                return;
            // Scales by the full picture size and drops the remainder: 0.5 of a width of 4001 is
            // 2000.5 and becomes 2000.
            m_centerX = VXValueText::truncated(x * static_cast<float>(image->fullWidth));
            m_centerY = VXValueText::truncated(y * static_cast<float>(image->fullHeight));
            m_effect->recordCenterPoint(m_centerX, m_centerY);
        },
        [&](const QString &key, const VXFilterParamDetails &details) {
            m_panel->updateWidget(groupKey, key, details.kind, 0.0);
        });
}

void VXFiltersAndEffectsModule::updateFocalPlane(QString groupKey, QString paramName, QString text)
{
    // The parameter named by the caller only has to exist; the value itself goes to the focal
    // plane parameter of the same group.
    if (!findParam(groupKey, paramName))
        return;
    const float focus = VXValueText::readFocalPlane(text);
    // The module keeps a whole number for itself, while the parameter record receives the
    // untruncated value.
    m_focalPlane = VXValueText::truncated(focus);
    updateParamValue(groupKey, kFocalPlaneParam, static_cast<double>(focus));
}

void VXFiltersAndEffectsModule::updateCurve(QString groupKey, QString paramName, QString text)
{
    // The group must exist although the parameter need not, as the panel is addressed by group key
    // in either case.
    if (!m_effect->groups().contains(groupKey))
        return;
    const QPolygon points = VXValueText::readCurve(text);
    if (points.isEmpty())
        return;
    // Unlike the other updates, the curve is shown even for an unknown name and while thumbnails render.
    QString key = paramName;
    // key starts as the name given and is replaced only when the parameter is found, so the panel
    // gets a usable name either way.
    VXFilterParamDetails *details = findParam(groupKey, paramName, &key);
    if (details && details->kind == VXParamKind::CurveTool)
        details->choice = text; // the record and later snapshots hold the curve shown
    m_panel->updateCurve(groupKey, key, VXParamKind::CurveTool, points);
}

// Feeds each stored value through the same updates a single change takes, which also refreshes the
// caches and the panel. The map's keys are passed on, so the groups should come from the same
// script as the one set up now; entries without a match do not change any record.
void VXFiltersAndEffectsModule::updateUIGroups(QMap<QString, VXFilterParamGroup *> groups)
{
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        if (!group.value())
            continue;
        // A copy, because the groups passed in may be the live ones, whose records the updates
        // below write to while this loop runs.
        const QMap<QString, VXFilterParamDetails> params = group.value()->params;
        for (auto param = params.constBegin(); param != params.constEnd(); ++param) {
            // The kind decides how a record is turned back into an update: colours from min, max
            // and value, centres from min and max, choices from their text, and the rest from the
            // plain number.
            switch (param->kind.valueText()) {
            case VXParamKind::ValueText::Choice:
                updateParamValue(group.key(), param.key(), param->choice);
                break;
            case VXParamKind::ValueText::Color:
                updateParamValue(group.key(), param.key(), VXValueText::colorText(param->min, param->max, param->value));
                break;
            case VXParamKind::ValueText::Center:
                updateParamValue(group.key(), param.key(), VXValueText::centerText(param->min, param->max));
                break;
            default:
                updateParamValue(group.key(), param.key(), static_cast<double>(param->value));
                break;
            }
        }
    }
}

QString VXFiltersAndEffectsModule::getParamType(QString groupKey, QString paramName)
{
    const VXFilterParamGroup *group = m_effect->groups().value(groupKey);
    if (!group)
        return kMismatch;
    // Unlike findParam(), this takes only the parameter's name and always translates it into a
    // key, so passing a key is not a substitute.
    const auto param = group->params.constFind(m_effect->getKeyForParam(paramName));
    return param == group->params.constEnd() ? kMismatch : param->kind.text();
}

// ---- panel forwards -----------------------------------------------------

bool VXFiltersAndEffectsModule::getFilterUI(QFrame *panel, QVBoxLayout *layout, int width)
{
    return m_panel->generateFilterUI(panel, layout, width);
}

void VXFiltersAndEffectsModule::setMaskQImage(QImage *image, QString name)
{
    // The name alone tells the two previews apart: an image without one is shown as grain, a named
    // one as a mask.
    if (name.isEmpty())
        m_panel->doGrainPreview(image, name);
    else
        m_panel->doMaskPreviews(image, name);
}

void VXFiltersAndEffectsModule::setHistogramQImage(QImage *image)
{
    m_panel->setHistogramImage(image);
}

void VXFiltersAndEffectsModule::globalUndo(bool run)
{
    m_panel->handleGlobalUndo(run);
}

bool VXFiltersAndEffectsModule::isBusy()
{
    return isRunning() || m_panel->isBusy();
}

void VXFiltersAndEffectsModule::resetUI()
{
    m_panel->forceCollapseCategories();
}

QPolygon VXFiltersAndEffectsModule::getControlPoints()
{
    return m_panel->controlPoints();
}

// Unpacks a 0xRRGGBB value: 0xFF8000 gives red 255, green 128, blue 0. The top byte is ignored and
// the colour is made fully opaque.
void VXFiltersAndEffectsModule::setColorForPoint(QPoint point, uint rgb)
{
    Q_UNUSED(point)
    m_panel->handleColorSelected(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255));
}

void VXFiltersAndEffectsModule::forceOpen(QString name, bool open)
{
    // The name does not say whether it means a category or a group, so the panel is asked for
    // both.
    m_panel->forceOpenCategory(name, open);
    m_panel->forceOpenGroup(name, open);
}

// ---- signals ------------------------------------------------------------

void VXFiltersAndEffectsModule::filterDone(int status)
{
    emit filterProcessingDone(status);
}

void VXFiltersAndEffectsModule::filterWidgetsUpdated()
{
    emit filterUIUpdated();
}

void VXFiltersAndEffectsModule::filterWidgetsSignaled(int id, double value, QString group, QString param)
{
    emit filterUISignaled(id, value, group, param);
}

void VXFiltersAndEffectsModule::emitFilterGroupClicked(QString group, bool opened)
{
    emit filterGroupClicked(group, opened);
}

void VXFiltersAndEffectsModule::emitSelectCenter(QString group, QString param)
{
    emit selectCenter(group, param);
}

void VXFiltersAndEffectsModule::emitSelectColor()
{
    emit selectColor(QString(), QString());
}

void VXFiltersAndEffectsModule::emitSelectFilterItem(QString name)
{
    emit selectFilterItem(name);
}

void VXFiltersAndEffectsModule::emitFreeMask(int id)
{
    emit freeMask(id);
}

void VXFiltersAndEffectsModule::userInfo(QString text)
{
    // feProgProc() comes here on every call while cancelling, so listeners may get the same text
    // several times in a row.
    emit showUserInfo(text);
}

void VXFiltersAndEffectsModule::handleProgressBar(int portion, int total)
{
    // The two numbers are passed on as they came; a listener that wants a percentage has to divide
    // them itself and allow for a total of zero.
    emit updateProgressBar(portion, total);
}

void VXFiltersAndEffectsModule::execEffectWizard()
{
    m_panel->execEffectWizard();
}
