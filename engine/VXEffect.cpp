/*
 * Carries out the calls of a filter script: in setup they declare categories, groups and
 * parameters in the model, and in a run they chain plug-in steps over the module's images. For
 * each step prepareEffect() picks the plug-in, setValue() and the calls that choose inputs
 * describe the work, and applyEffect() either runs it or keeps the output cached by an earlier
 * run. applyFinalEffect() does the last step, which writes to the module's outputs and resets the
 * step state. The calls share m_status: after a failure, steps and declarations are passed over
 * until clear() sets it back.
 */
#include "engine/VXEffect.h"

#include "plugin/interface/VXEffectPluginIO.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXScriptTimeLimit.h"
#include "plugin/interface/VXEffectInterface.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSize>
#include <QThread>

#include <limits>

namespace {
const char *const kTranslationContext = "RezodavUdezodarov";
const QString kSetupFunction = QStringLiteral("setupFilter");
const QString kRunFunction = QStringLiteral("doFilter");

QString translated(const QString &text)
{
    return QCoreApplication::translate(kTranslationContext, text.toUtf8().constData(), nullptr, -1);
}

// The painted mask a selective blend step reads, 0 for any other step. The
// adjustment steps of the selective tools ("...adj") read none.
int paintedMaskOf(const QString &effect)
{
    // The first row that matches wins, so "adj" has to stay on top: a name such as "selburnadj"
    // holds both "adj" and "selburn" and must give 0, not 2. The match is case-sensitive and
    // relies on prepareEffect() having lowercased the name.
    static const struct {
        const char *text;
        int mask;
    } selective[] = {{"adj", 0},      {"seldodge", 1},  {"selburn", 2},  {"selcolor", 3},
                     {"seldetail", 4}, {"selsmooth", 5}, {"brushout", 6}};
    for (const auto &row : selective) {
        if (effect.contains(QLatin1String(row.text)))
            return row.mask;
    }
    return 0;
}

// Percentage of extent, or 50 when there is nothing to measure against.
int percentOf(int position, int extent)
{
    if (extent <= 0)
        return 50;
    // The product is taken in 64 bits so that a large position cannot overflow, and the division
    // drops the fraction: 200 of 300 gives 66. Nothing is clamped, so a position outside the
    // picture can give less than 0 or more than 100.
    return static_cast<int>(static_cast<qint64>(position) * 100 / extent);
}
} // namespace

// The two seeded points let previousCenterPtX() and previousCenterPtY() answer positions 0 and 1
// before any centre has been recorded.
VXEffect::VXEffect(VXFiltersAndEffectsModule *module)
    : QObject(nullptr), m_module(module), m_currentFunction(kSetupFunction),
      m_centerHistory{QPoint(33, 66), QPoint(66, 33)}
{
}

VXEffect::~VXEffect() = default;

void VXEffect::clear()
{
    resetSteps();
    freeStepOutputs();
    m_currentEffect.clear();
    // Only the pointer is dropped; the table came from the module in prepareEffect().
    m_effectParams = nullptr;
    m_stepValues.clear();
    m_model.clear();
    m_currentFunction = kSetupFunction;
    m_lastCall.clear();
    // A failed status sticks through the calls that follow, so a new script could declare nothing
    // without this.
    m_status = VXStatusSuccess;
    m_pluginsUsed.clear();
    m_specialCase = 0;
    // What the window does on selection depends on these; a script that
    // does not declare them must not inherit the last script's.
    m_needsInputMask = false;
    m_zoomSupport = 0;
}

VXFilterInfo VXEffect::filterInfo()
{
    // m_info is filled again on each call, so the copy returned shows what has been declared up to
    // now.
    m_info.name = m_filterName;
    m_info.provider = m_provider;
    m_info.url = m_url;
    m_info.email = m_email;
    m_info.about = m_about;
    m_info.genres = m_genres;
    m_info.effectsUsed = m_effectsUsed;
    m_info.allowTuning = m_allowTuning;
    m_info.formatSupport = m_formatSupport;
    m_info.needsInputMask = m_needsInputMask;
    m_info.zoomSupport = m_zoomSupport;
    m_info.priority = m_priority;
    return m_info;
}

// Looks in the script's own translations first and falls back on the application's. After a
// failure the script's table is not consulted at all.
QString VXEffect::getTranslationFor(const QString &text) const
{
    QString result = text;
    if (m_status == VXStatusSuccess) {
        const auto entry = m_translations.constFind(text);
        if (entry == m_translations.constEnd())
            return translated(text);
        result = *entry;
    }
    // A script entry that merely repeats the text counts as no translation, so the application's
    // gets its chance.
    if (result == text)
        result = translated(text);
    return result;
}

void VXEffect::recordLastCall(const QString &name)
{
    // prepareEffect() marks the passage from setup to run: from here on an error message names
    // doFilter() instead of setupFilter(), until resetSteps() or clear() turns it back.
    if (name == QLatin1String("prepareEffect"))
        m_currentFunction = kRunFunction;
    m_lastCall = name;
}

void VXEffect::handleFilterSyntaxError(const QString &item)
{
    const QString text = QLatin1String("Filter Parameter Mismatch For Effect: ") + m_currentEffect
                         + QLatin1Char('\n') + QLatin1String("In filter function:") + m_currentFunction
                         + QLatin1String("() ") + QLatin1String("Last call: ") + m_lastCall + QLatin1Char('\n')
                         + item + QLatin1String(" not found !");
    // A run on a render thread (a thumbnail) can open no box: the log has it.
    if (QThread::currentThread() != qApp->thread()) {
        qWarning("%s", qPrintable(text));
        return;
    }
    // exec() runs an event loop of its own until the box is closed, so the script call that failed
    // returns only then.
    QMessageBox box(QMessageBox::Information, m_filterName, text, QMessageBox::Ok);
    box.exec();
}

VXEffectInterface *VXEffect::currentPlugin() const
{
    // Null without a module; otherwise the module looks the plug-in up by the effect last
    // prepared, so callers have to check the result.
    return m_module ? m_module->getPluginForEffect(m_currentEffect) : nullptr;
}

QString VXEffect::getDLLErrorString() const
{
    VXEffectInterface *plugin = currentPlugin();
    return plugin ? plugin->errorString() : QString();
}

void VXEffect::resetSteps()
{
    // The cached step outputs are left in place on purpose: the next run counts from step 1 again
    // and can reuse them. Use clearCashedImages() when the images must go too.
    m_useSteps = false;
    m_maskStep = 0;
    m_stepCounter = 0;
    m_nextInputStep = 0;
    m_steps.clear();
    m_finalRun = false;
    m_currentFunction = kSetupFunction;
    m_lastCall.clear();
}

void VXEffect::clearCashedImages()
{
    freeStepOutputs();
    resetSteps();
}

void VXEffect::freeStepOutputs()
{
    m_stepCache.freeAll();
}

void VXEffect::prepareForReApply()
{
    // Does nothing in the middle of a run; only the step started by applyFinalEffect() sets
    // m_finalRun and so ends the run here.
    if (!m_finalRun)
        return;
    // In final mode the intermediate images are given up at the end of the run. Otherwise they
    // stay for reusable() to find in the next one.
    if (m_finalMode)
        freeStepOutputs();
    resetSteps();
}

void VXEffect::prepareEffect(const QString &aEffect, bool aSaveOutput)
{
    Q_UNUSED(aSaveOutput)
    recordLastCall(QStringLiteral("prepareEffect"));
    if (m_status != VXStatusSuccess)
        return;
    VXEffectInterface *plugin = m_module ? m_module->getPluginForEffect(aEffect) : nullptr;
    if (!plugin) {
        // m_currentEffect still holds the effect prepared before, so the message shows that one
        // after "For Effect:" and the missing one before "not found !".
        handleFilterSyntaxError(aEffect);
        m_status = VXStatusPluginNotFound;
        return;
    }
    // paintedMaskOf() and the step key both work on this lowercase form, so a script may write the
    // effect's name in any case.
    m_currentEffect = aEffect.toLower();
    m_effectParams = m_module->effectDLLParams(m_currentEffect);
    // Values, inputs and mask belong to one step and start afresh here. A script therefore has to
    // call setValue(), useOutputOf(), useSteps() and useMaskOutputOf() after prepareEffect() and
    // before applyEffect().
    m_stepValues.clear();
    m_nextInputStep = 0;
    m_maskStep = 0;
    m_useSteps = false;
    m_steps.clear();
    if (m_finalMode)
        plugin->updateEvent(VXQPluginFinalRun);
}

void VXEffect::setValue(const QString &aDLLParam, float aValue)
{
    recordLastCall(QStringLiteral("setValue"));
    if (m_status != VXStatusSuccess)
        return;
    // Only names already in the effect's table are accepted, and before the first successful
    // prepareEffect() there is no table, so every name is a mismatch.
    if (!m_effectParams || !m_effectParams->contains(aDLLParam)) {
        fail(VXStatusMismatch, aDLLParam);
        return;
    }
    // The value goes to two places: the module's table for the effect, and m_stepValues, which
    // becomes part of the key that decides whether the step can be skipped next time.
    m_effectParams->insert(aDLLParam, aValue);
    m_stepValues.insert(aDLLParam, aValue);
}

void VXEffect::useOutputOf(int aStepId)
{
    recordLastCall(QStringLiteral("useOutputOf"));
    // m_stepCounter is the number of the last step applied, so a step can read only what came
    // before it. After two steps 0, 1 and 2 are accepted and 3 fails; 0 means the module's input.
    if (aStepId < 0 || aStepId > m_stepCounter) {
        fail(VXStatusMismatch, QString::number(aStepId));
        return;
    }
    m_nextInputStep = aStepId;
}

void VXEffect::useMaskOutputOf(int aStepId)
{
    recordLastCall(QStringLiteral("useMaskOutputOf"));
    if (aStepId < 0) {
        fail(VXStatusMismatch, QString::number(aStepId));
        return;
    }
    // Step 0 stands for the module's own masks, as fillInput() reads it.
    m_maskStep = aStepId;
}

void VXEffect::useSteps(const QList<int> &aSteps)
{
    recordLastCall(QStringLiteral("useSteps"));
    // After a step stopped or failed the run is over and says why; only bad step numbers are the script's fault.
    if (m_status != VXStatusSuccess)
        return;
    // All numbers are checked before any is taken over, so a bad list leaves the earlier choice of
    // inputs as it was.
    for (int step : aSteps) {
        if (step < 0 || step > m_stepCounter) {
            fail(VXStatusMismatch, QStringLiteral("Invalid input steps"));
            return;
        }
    }
    m_useSteps = true;
    m_steps = aSteps;
}

void VXEffect::freeOutputOf(int aStepId)
{
    recordLastCall(QStringLiteral("freeOutputOf"));
    // Step 0 is the module's input picture, which the step cache does not hold.
    if (aStepId == 0)
        return;
    m_stepCache.freeOutput(aStepId);
}

// Names the inputs that fillInput() will hand over, in the same order of precedence: the list from
// useSteps(), then the step from useOutputOf(), then the module's input. The two must change
// together, or the key would describe other inputs than the step really reads.
QList<int> VXEffect::inputSteps(int step) const
{
    if (m_useSteps)
        return m_steps;
    if (m_nextInputStep != 0 && step != 1)
        return {m_nextInputStep};
    return {0};
}

void VXEffect::fillInput(int step, VXEffectPluginInput *input)
{
    if (m_useSteps) {
        // In an explicit list 0 adds just the first input image, and the order of the list is the
        // order the plug-in sees. Without any choice of steps the plug-in gets all of the module's
        // inputs.
        for (int id : qAsConst(m_steps))
            input->inputs << (id == 0 ? m_module->inputImages().value(0) : m_stepCache.output(id));
    } else if (m_nextInputStep != 0 && step != 1) {
        input->inputs << m_stepCache.output(m_nextInputStep);
    } else {
        input->inputs = m_module->inputImages();
    }
    if (m_maskStep != 0)
        input->masks << m_stepCache.output(m_maskStep);
    else
        input->masks = m_module->inputMasks();

    const int effects = m_effectsUsed.size();
    // The portion grows with the step number: with four effects used, step 2 gets two quarters of
    // the total. Effects are counted, not steps, so two effects over five steps would come to five
    // halves; the product is therefore taken in 64 bits and capped before it is narrowed.
    const qint64 portion = effects >= 2 ? qint64(VXEffectPluginInput::ProgressTotal / effects) * step
                                        : VXEffectPluginInput::ProgressTotal;
    input->progress.portion = static_cast<int32_t>(qMin<qint64>(portion, std::numeric_limits<int32_t>::max()));
    input->progress.total = VXEffectPluginInput::ProgressTotal;
    // An interactive run passes no callback, so its steps report no progress.
    input->progress.callback = m_module->isInteractiveMode() ? nullptr : feProgProc;
    input->progress.context = m_module;
    input->progress.reserved = 0;
    input->roi = m_module->roi();
    input->specialCase = m_specialCase;
}

VXStepKey VXEffect::keyFor(int step) const
{
    VXStepKey key;
    key.effect = m_currentEffect;
    key.values = m_stepValues;
    key.inputSteps = inputSteps(step);
    key.maskStep = m_maskStep;
    if (key.inputSteps.contains(0)) {
        // The pointer alone does not identify the picture, since the same record can be given
        // another plane, size or origin between runs. These fields stay unset when the step reads
        // only other steps' outputs.
        if (const VXPImage *in = m_module->inputImages().value(0)) {
            key.input = in;
            key.inputPlane = in->planes[0];
            key.inputWidth = in->width;
            key.inputHeight = in->height;
            key.inputDecimation = in->decimation;
            key.inputX = in->originX;
            key.inputY = in->originY;
        }
    }
    return key;
}

bool VXEffect::reusable(int step, const VXStepKey &key) const
{
    // A final step writes to the module's outputs, not to the cache, so it has to run. A step that
    // reads a painted mask runs too, because the key says nothing about what is painted.
    if (m_finalRun || m_finalMode || paintedMaskOf(m_currentEffect) != 0)
        return false;
    // A matching key is not enough when something the step reads was made anew in this run. With
    // steps 1, 2 and 3 in a chain and a new value in step 2, step 1 is reused, step 2 runs, and
    // step 3 runs although its own key is unchanged. A number not below this step has no output
    // from this run yet.
    if (key.maskStep >= step || m_freshSteps.contains(key.maskStep))
        return false;
    for (int id : key.inputSteps) {
        if (id >= step || m_freshSteps.contains(id))
            return false;
    }
    if (key.inputSteps.contains(0)) {
        // A marked input was changed since the last run; an output handed on as
        // the next input holds whatever the last run wrote into it.
        if (!key.input || (key.input->flags & VXP_FLAG_CHANGED)
            || m_module->outputImages().contains(const_cast<VXPImage *>(key.input)))
            return false;
    }
    return m_stepCache.holds(step, key);
}

int VXEffect::applyEffect()
{
    recordLastCall(QStringLiteral("applyEffect"));
    if (m_status == VXStatusSuccess) {
        // The number is taken even when the step is then reused or finds no plug-in, so step
        // numbers stay the same from run to run of the same script.
        const int step = ++m_stepCounter;
        // Step 1 opens a new run, and what ran in the last one no longer counts as fresh.
        if (step == 1)
            m_freshSteps.clear();
        VXEffectInterface *plugin = currentPlugin();
        const VXStepKey key = plugin ? keyFor(step) : VXStepKey();
        if (!plugin) {
            m_status = VXStatusPluginNotFound;
        } else if (reusable(step, key)) {
            // The cached output stands in for the run, but the plug-in is still listed as used.
            m_pluginsUsed.insert(m_currentEffect, plugin);
        } else {
            m_pluginsUsed.insert(m_currentEffect, plugin);
            m_freshSteps.insert(step);
            // The record is about to be overwritten; a failure must not leave it passing for the old output.
            m_stepCache.forget(step);
            VXEffectPluginInput input;
            fillInput(step, &input);
            VXEffectPluginOutput output;
            // The last step writes straight into the module's images; earlier steps write into a
            // record of the cache.
            if (m_finalRun)
                output.outputs = m_module->finalOutputsFor(inputSteps(step));
            else
                output.outputs << m_stepCache.recordFor(step, plugin);
            VXEffectPluginIO io{&input, &output};
            if (plugin->requirements() == 1)
                plugin->setPath(m_module->grainDir(), VXQPluginGrainPath);
            // Step time is not script time.
            m_module->scriptTimeLimit()->pause();
            m_status = plugin->applyEffect(m_currentEffect, &io);
            // This comes before the status is looked at, so the script's time runs on after a
            // failed step as well.
            m_module->scriptTimeLimit()->resume();
            if (m_status == VXStatusSuccess && !m_finalRun) {
                // The key is stored only with an output that was completed, so a step that failed
                // is run again next time.
                m_stepCache.keepOutput(step, output.outputs.value(0), plugin, key);
                takeSpecialStepsIfNecessary();
            }
        }
    }
    prepareForReApply();
    // The script passes this number to useOutputOf() and its like. After a failure it is still the
    // last step taken, and after a final step it is 0, because the counter has just been reset.
    return m_stepCounter;
}

int VXEffect::applyFinalEffect()
{
    recordLastCall(QStringLiteral("applyFinalEffect"));
    // Has to be set before applyEffect(), which chooses the output images by it and clears it
    // again at the end through prepareForReApply().
    m_finalRun = true;
    return applyEffect();
}

void VXEffect::takeSpecialStepsIfNecessary()
{
    if (!m_finalMode)
        return;
    // Reached only after a step that succeeded and was not the last. A "selburn" step, for
    // example, emits 0 and then 2; steps without a painted mask emit nothing.
    if (const int mask = paintedMaskOf(m_currentEffect)) {
        m_module->emitFreeMask(0);
        m_module->emitFreeMask(mask);
    }
}

bool VXEffect::fail(int status, const QString &item)
{
    // Set before the message box opens, so whatever the box's event loop lets in already sees the
    // failure.
    m_status = status;
    handleFilterSyntaxError(item);
    return false;
}

void VXEffect::addUICategory(const QString &aCatName, const QString &aCatTooltip)
{
    recordLastCall(QStringLiteral("addUICategory"));
    if (m_status != VXStatusSuccess)
        return;
    if (aCatName.isEmpty()) {
        fail(VXStatusMismatch, aCatName);
        return;
    }
    m_model.addCategory(aCatName, aCatTooltip);
}

void VXEffect::addUIGroup(const QString &aGroupName, const QString &aGroupTooltip, bool aSavePreset, bool aNeedsUndo)
{
    recordLastCall(QStringLiteral("addUIGroup"));
    if (m_status != VXStatusSuccess)
        return;
    if (aGroupName.isEmpty()) {
        fail(VXStatusMismatch, aGroupName);
        return;
    }
    m_model.addGroup(aGroupName, aGroupTooltip, aSavePreset, aNeedsUndo);
}

void VXEffect::addUIGroup(const QString &aCategory, const QString &aGroupName, const QString &aGroupTooltip,
                          bool aSavePreset, bool aNeedsUndo)
{
    recordLastCall(QStringLiteral("addUIGroup"));
    if (m_status != VXStatusSuccess)
        return;
    // The category has to be declared by addUICategory() first; an unknown name fails the script
    // instead of creating one.
    VXFilterParamCategory *category = m_model.category(aCategory);
    if (!category) {
        fail(VXStatusMismatch, aCategory);
        return;
    }
    m_model.addGroup(aGroupName, aGroupTooltip, aSavePreset, aNeedsUndo, category);
}

void VXEffect::addParameter(const QString &aParentGp, const QString &aParamName, const QString &aType,
                            const QString &aParamTooltip)
{
    recordLastCall(QStringLiteral("addParameter"));
    if (m_status != VXStatusSuccess)
        return;
    // Whatever made the model refuse, the message names the parent group.
    if (!m_model.addParameter(aParentGp, aParamName, aType, aParamTooltip))
        fail(VXStatusMismatch, aParentGp);
}

void VXEffect::setParameter(const QString &aParentGp, const QString &aParamName, float aMin, float aMax,
                            float aDefault, const QString &aFormat)
{
    VXFilterParamDetails *details = findParameter(QStringLiteral("setParameter"), aParentGp, aParamName);
    if (!details)
        return;
    details->min = aMin;
    details->max = aMax;
    details->value = aDefault;
    details->defaultValue = aDefault;
    details->format = aFormat;
    // Declaring the range wipes the special type, so a script has to call setSpecial() after this
    // and not before. The overload for lists leaves the special type alone.
    details->special.clear();
}

void VXEffect::setParameter(const QString &aParentGp, const QString &aParamName, const QStringList &aChoiceList,
                            const QString &aDefaultChoice, const QString &aFormat)
{
    VXFilterParamDetails *details = findParameter(QStringLiteral("setParameter"), aParentGp, aParamName);
    if (!details)
        return;
    details->choices = aChoiceList;
    details->choice = aDefaultChoice;
    details->defaultChoice = aDefaultChoice;
    details->format = aFormat;
}

void VXEffect::setSpecial(const QString &aParentGp, const QString &aParamName, const QString &aSpecialType)
{
    if (VXFilterParamDetails *details = findParameter(QStringLiteral("setSpecial"), aParentGp, aParamName))
        details->special = aSpecialType;
}

// The common way in for calls that name a group and a parameter: it records the call, fails the
// script on an unknown name and then returns null. The pointer leads into the group's own
// container, so callers use it at once and do not keep it.
VXFilterParamDetails *VXEffect::findParameter(const QString &slot, const QString &groupName, const QString &paramName)
{
    recordLastCall(slot);
    if (m_status != VXStatusSuccess)
        return nullptr;
    VXFilterParamGroup *group = m_model.groupByName(groupName);
    if (!group) {
        fail(VXStatusMismatch, groupName);
        return nullptr;
    }
    const auto found = group->params.find(m_model.keyForParam(paramName));
    if (found == group->params.end()) {
        fail(VXStatusMismatch, paramName);
        return nullptr;
    }
    return &*found;
}

float VXEffect::value(const QString &aGroup, const QString &aParam)
{
    const VXFilterParamDetails *details = findParameter(QStringLiteral("value"), aGroup, aParam);
    // A failed lookup also reads as 0, so only the status tells it from a parameter set to 0.
    return details ? details->value : 0.0f;
}

float VXEffect::specialValue(const QString &aSpecialCase) const
{
    return m_specialValues.value(aSpecialCase, 0.0f);
}

void VXEffect::setSpecialValue(const QString &aGroup, const QString &aSpecialParam, float aValue)
{
    // Stored by the parameter's name alone, so the same name in two groups shares one value. It is
    // stored even when addParameter() then refuses the parameter.
    m_specialValues.insert(aSpecialParam, aValue);
    addParameter(aGroup, aSpecialParam, VXParamKind::textOf(VXParamKind::Special), QString());
}

float VXEffect::colorValue(const QString &aGroup, const QString &aColor, const QString &aParam)
{
    const VXFilterParamDetails *details = findParameter(QStringLiteral("colorValue"), aGroup, aParam);
    if (!details)
        return 0.0f;
    // A colour keeps its three components in the fields of a number: min, max and value. Declared
    // with 0.2, 0.5 and 0.9, it gives 0.2 for "Red", 0.5 for "Green" and 0.9 for "Blue"; hue,
    // saturation and value map the same way.
    const QString component = aColor.toLower();
    if (component == QLatin1String("red") || component == QLatin1String("hue"))
        return details->min;
    if (component == QLatin1String("green") || component == QLatin1String("saturation"))
        return details->max;
    if (component == QLatin1String("blue") || component == QLatin1String("value"))
        return details->value;
    return 0.0f;
}

QString VXEffect::choice(const QString &aGroup, const QString &aParam)
{
    const VXFilterParamDetails *details = findParameter(QStringLiteral("choice"), aGroup, aParam);
    // Unlike everywhere else, a list here may be declared in any case.
    if (!details || VXParamKind::typeOf(details->kind.text().toLower()) != VXParamKind::List)
        return QString();
    // A parameter of another kind gives an empty string above without failing the script.
    return details->choice;
}

QSize VXEffect::inputSize() const
{
    if (!m_module)
        return QSize();
    const QVector<VXPImage *> inputs = m_module->inputImages();
    // The invalid size returned here is -1 by -1, which width() and height() turn into 1 and
    // percentOf() into 50.
    if (inputs.isEmpty() || !inputs.first())
        return QSize();
    return QSize(inputs.first()->fullWidth, inputs.first()->fullHeight);
}

int VXEffect::width()
{
    recordLastCall(QStringLiteral("width"));
    const QSize size = inputSize();
    return size.isValid() ? size.width() : 1;
}

int VXEffect::height()
{
    recordLastCall(QStringLiteral("height"));
    const QSize size = inputSize();
    return size.isValid() ? size.height() : 1;
}

int VXEffect::centerPtX()
{
    recordLastCall(QStringLiteral("centerPtX"));
    const int percent = m_module ? percentOf(m_module->centerX(), inputSize().width()) : 50;
    // 0 percent is replaced by the middle. As percentOf() drops fractions, this takes in the first
    // hundredth of the picture too: x = 30 in a width of 4000 comes to 0 and is given as 50.
    return percent == 0 ? 50 : percent;
}

int VXEffect::centerPtY()
{
    recordLastCall(QStringLiteral("centerPtY"));
    const int percent = m_module ? percentOf(m_module->centerY(), inputSize().height()) : 50;
    return percent == 0 ? 50 : percent;
}

int VXEffect::previousCenterPtX(int aPosition) const
{
    // Position 0 is the newest point. After one call of recordCenterPoint() the seeded 33 has
    // moved to position 1; positions outside the history give 50.
    return aPosition >= 0 && aPosition < m_centerHistory.size() ? m_centerHistory.at(aPosition).x() : 50;
}

int VXEffect::previousCenterPtY(int aPosition) const
{
    return aPosition >= 0 && aPosition < m_centerHistory.size() ? m_centerHistory.at(aPosition).y() : 50;
}

void VXEffect::recordCenterPoint(int aPtX, int aPtY)
{
    const QSize size = inputSize();
    // Without a picture to measure against there is no percentage to keep.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // Takes pixels but keeps percentages, so old points still fit a picture of another size. The
    // module's current centre is not moved; that is setCenterPoint().
    m_centerHistory.prepend(QPoint(percentOf(aPtX, size.width()), percentOf(aPtY, size.height())));
}

void VXEffect::setCenterPoint(int aPtX, int aPtY)
{
    if (!m_module)
        return;
    m_module->setCenter(aPtX, aPtY);
}

int VXEffect::focalPlane()
{
    recordLastCall(QStringLiteral("focalPlane"));
    return m_module ? m_module->focalPlaneValue() : 0;
}

void VXEffect::setMaskFilename(const QString &aFilename)
{
    recordLastCall(QStringLiteral("setMaskFilename"));
    VXEffectInterface *plugin = currentPlugin();
    // Only the first call that finds a plug-in gets through, so prepareEffect() has to come before
    // it. A plug-in also proves that there is a module for the next line.
    if (!plugin || m_maskFileSent)
        return;
    plugin->setMaskFilename(m_module->masksDir() + QLatin1Char('/') + aFilename);
    m_maskFileSent = true;
}

void VXEffect::setSpecialCase(int aSpecialCase)
{
    // Holds for every later step, across prepareEffect(), until it is set again or clear() puts it
    // back to 0.
    m_specialCase = aSpecialCase;
}

bool VXEffect::checkMask(int aIndex) const
{
    if (!m_module)
        return false;
    const QVector<VXPImage *> masks = m_module->inputMasks();
    // A slot can exist and still hold null, which counts as no mask.
    return aIndex >= 0 && aIndex < masks.size() && masks.at(aIndex);
}

bool VXEffect::isFinal() const
{
    // This is the mode of the whole run, true in its intermediate steps too, unlike m_finalRun,
    // which marks the last step alone.
    return m_finalMode;
}

void VXEffect::setName(const QString &aText, const QString &aTrText)
{
    m_translations.insert(aText, aTrText);
}

void VXEffect::setName(const QString &aCatName, const QString &aText, const QString &aTrText)
{
    // All names share one table whatever their category or group, so a text declared twice keeps
    // the later translation.
    Q_UNUSED(aCatName)
    m_translations.insert(aText, aTrText);
}

void VXEffect::setName(const QString &aGrpName, const QStringList &aTextList, const QStringList &aTrTextList)
{
    Q_UNUSED(aGrpName)
    if (aTextList.size() != aTrTextList.size()) {
        // Lists of different length fail as a whole: no pair is stored, since the texts are
        // matched by position.
        fail(VXStatusUnequalTranslations, QStringLiteral("Unequal translation list in script"));
        return;
    }
    for (int i = 0; i < aTextList.size(); ++i)
        m_translations.insert(aTextList.at(i), aTrTextList.at(i));
}
