/*
 * Runs effect steps by matching an id to a method, binding the engine function that method names,
 * and handing it images from the step record plus parameters built from m_params. Parameters,
 * curve points and the mask file must be set before applyEffect(), which reads what is stored at
 * that moment. Steps share boundStep() or engineStep() for the binding and the checks, so they
 * fail with the same statuses. Messages written here go to m_stepError, which errorString()
 * prefers to the engine's text. Each engine call also gets a slot that persists between steps.
 */
#include "vxfacetraplugin.h"

#include "VXEffectDefaults.h"
#include "VXEffectIds.h"
#include "VXEngineLibrary.h"
#include "VXLoadedMask.h"
#include "plugin/interface/VXFilterStatus.h"
#include "VXStepImages.h"
#include "plugin/interface/VXEffectPluginIO.h"

#include <vximaging.h>

#include <algorithm>

namespace {

// Any negative index makes VXStepImages::take() skip the mask, so the step record need not carry
// one.
constexpr int NoMask = -1;
// Format code under which the engine releases a record's buffers.
constexpr uint32_t ReleaseFormat = VXP_FORMAT_RGB;

} // namespace

// The engine receives the addresses of these slots, so they must start as null instead of
// indeterminate pointers. The zeroed feedback record lets the destructor tell that nothing is
// held.
vxfacetraplugin::vxfacetraplugin()
    : m_feedbackImage{}
{
    std::fill(std::begin(m_engineSlots), std::end(m_engineSlots), nullptr);
}

vxfacetraplugin::~vxfacetraplugin()
{
    // Qt deletes the instance while the process exits, after this library's own
    // constants are gone; bind the engine only when there is something to release.
    if (m_feedbackImage.planes[0])
        deAlloc(&m_feedbackImage);
}

// Keep this list in step with the table in applyEffect(): an id present only here would be
// announced to the program but answered with status 0.
QStringList vxfacetraplugin::effectNames()
{
    return {RGBFACETRA4, ADJUST, CURVE, VIGNETTE, FINISH, BORDER, MERGE, TONE, DIFFUSION,
            RGB2GRAY, GRAY2RGB, SELDODGE, SELBURN, SELDETAIL, SELSMOOTH, SELDODGEADJ,
            SELBURNADJ, SELDETAILADJ, SELSMOOTHADJ, BRUSHOUT, SIMGRAIN, TEMPERATURE, SELCOLOR, CLEANUP, MEDIUM};
}

// Hands out the plug-in's own map, not a copy. Values the program writes through the pointer are
// what records() reads at the next step, and the pointer is valid only while this object lives.
QMap<QString, float> *vxfacetraplugin::libParamsMap(QString effectId)
{
    VXEffectDefaults::insert(effectId, m_params);
    return &m_params;
}

void vxfacetraplugin::updateParamValue(QString, double)
{
}

int vxfacetraplugin::applyEffect(QString effectId, VXEffectPluginIO *io)
{
    using Step = int (vxfacetraplugin::*)(VXEffectPluginIO *);
    struct Dispatch {
        const QString &id;
        Step step;
    };
    static const Dispatch steps[] = {
        {ADJUST, &vxfacetraplugin::doAdjust},
        {CURVE, &vxfacetraplugin::dovxbCurve},
        {VIGNETTE, &vxfacetraplugin::doVignette},
        {FINISH, &vxfacetraplugin::doFinish},
        {BORDER, &vxfacetraplugin::doBorder},
        {MERGE, &vxfacetraplugin::doMerge},
        {TONE, &vxfacetraplugin::doTone},
        {DIFFUSION, &vxfacetraplugin::doDiffusion},
        {RGB2GRAY, &vxfacetraplugin::doRGB2Gray},
        {GRAY2RGB, &vxfacetraplugin::doGray2RGB},
        {SELDODGE, &vxfacetraplugin::doSelectiveDodge},
        {SELBURN, &vxfacetraplugin::doSelectiveBurn},
        {SELDODGEADJ, &vxfacetraplugin::doSelectiveDodgeAdjust},
        {SELBURNADJ, &vxfacetraplugin::doSelectiveBurnAdjust},
        {SELDETAILADJ, &vxfacetraplugin::doSelectiveDetailsAdjust},
        {SELDETAIL, &vxfacetraplugin::doSelectiveDetail},
        {SELSMOOTHADJ, &vxfacetraplugin::doSelectiveSmoothAdjust},
        {SELSMOOTH, &vxfacetraplugin::doSelectiveSmooth},
        {BRUSHOUT, &vxfacetraplugin::doBrushOut},
        {SELCOLOR, &vxfacetraplugin::doSelectiveColor},
        {SIMGRAIN, &vxfacetraplugin::doSimGrain},
        {TEMPERATURE, &vxfacetraplugin::doTemperature},
        {RGBFACETRA4, &vxfacetraplugin::doRGBFacetra},
        {CLEANUP, &vxfacetraplugin::doCleanup},
        {MEDIUM, &vxfacetraplugin::doMedium},
    };
    // Clears the text of an earlier step; otherwise errorString() would keep returning it after a
    // later engine failure.
    m_stepError.clear();
    // Exact comparison: the program passes lower-case ids.
    for (const Dispatch &entry : steps) {
        if (entry.id == effectId)
            return (this->*entry.step)(io);
    }
    return VXStatusEffectNotServed;
}

// A message from this class wins, since the engine knows nothing of an incomplete step record.
// Without one, the engine is asked; if it cannot be loaded, lacks the function or has no text, the
// answer is empty.
QString vxfacetraplugin::errorString()
{
    if (!m_stepError.isEmpty())
        return m_stepError;
    VXEngineLibrary engine;
    if (!engine.isLoaded())
        return QString();
    const auto getErrMsgFn = engine.resolve<decltype(&getErrMsg)>("getErrMsg");
    if (!getErrMsgFn)
        return QString();
    const char *text = getErrMsgFn();
    return text ? QString::fromLatin1(text) : QString();
}

// Asks the engine to resize the image to 0 by 0, which gives up its buffers; the record itself
// stays with the caller. A result other than 1 unloads the engine.
void vxfacetraplugin::deAlloc(VXPImage *image)
{
    if (!image)
        return;
    VXEngineLibrary engine;
    if (!engine.isLoaded())
        return;
    const auto reAlloc = engine.resolve<decltype(&vxVXPImageReAlloc)>("vxVXPImageReAlloc");
    if (!reAlloc)
        return;
    if (reAlloc(image, ReleaseFormat, 0, 0, 0) != 1)
        engine.unload();
}

// An unsupported type, an engine that does not load or a missing converter all count as success
// and leave the target untouched. The null target is checked after these, so it is an error only
// when a conversion would really run.
int vxfacetraplugin::uiFeedbackImage(VXQtImage *target, VXUIFeedbackImageType type)
{
    if (type != VXUIFeedbackVisual)
        return VXStatusSuccess;
    VXEngineLibrary engine;
    if (!engine.isLoaded())
        return VXStatusSuccess;
    const auto toQImage = engine.resolve<decltype(&vxVXPImage2QImage)>("vxVXPImage2QImage");
    if (!toQImage)
        return VXStatusSuccess;
    if (!target) {
        m_stepError = QStringLiteral("The feedback image has no target.");
        return VXStatusEngineError;
    }
    target->width = m_feedbackImage.width;
    target->height = m_feedbackImage.height;
    return engine.status(toQImage(nullptr, &m_feedbackImage, target));
}

bool vxfacetraplugin::hasAdjustableMaskOutput(QString)
{
    return false;
}

// The name stays in force for later merges until it is replaced; an empty name switches the mask
// off.
void vxfacetraplugin::setMaskFilename(QString fileName)
{
    m_maskFile = fileName;
}

void vxfacetraplugin::updateEvent(VXQPluginUpdateEventType type)
{
    // Between the steps of a run the engine keeps released image buffers for
    // the next step; once the run is over they go back to the system.
    if (type != VXQPluginFilterDone)
        return;
    VXEngineLibrary engine;
    if (!engine.isLoaded())
        return;
    if (const auto release = engine.resolve<decltype(&vxReleaseSpareBuffers)>("vxReleaseSpareBuffers"))
        release();
}

void vxfacetraplugin::setCurve(QPolygon points, VXCurveMode)
{
    m_curvePoints = points;
}

void vxfacetraplugin::setPath(QString path, VXQPluginPathType type)
{
    if (type == VXQPluginGrainPath)
        m_resourcePath = path;
}

int vxfacetraplugin::requirements()
{
    // Asks the program for the grain folder before every step.
    return 1;
}

// Returns the address of the array element, not its value, so a pointer the engine stores there is
// still present when a later step uses the same number. Steps with different numbers do not see
// each other's pointer.
void **vxfacetraplugin::slot(EngineSlot number)
{
    return &m_engineSlots[number];
}

VXStepRecordBuilder vxfacetraplugin::records() const
{
    return VXStepRecordBuilder(m_params);
}

// Common frame of the steps. The order of the checks decides which status is reported: 4 without
// an engine, then 5 without the function, then 6 for an incomplete record, so a null io with no
// engine gives 4. The callable runs last and may rely on the images it asked for. It also receives
// the engine, for steps that need a second function or a mask; Fn must match the named function's
// real signature.
template <typename Fn, typename Call>
int vxfacetraplugin::boundStep(VXEffectPluginIO *io, const char *function, int inputCount, int maskIndex,
                               Call call)
{
    VXEngineLibrary engine;
    if (!engine.isLoaded())
        return VXStatusEngineNotLoaded;
    const Fn fn = engine.resolve<Fn>(function);
    if (!fn)
        return VXStatusEngineFunctionMissing;
    VXStepImages images;
    m_stepError = VXStepImages::take(io, inputCount, maskIndex, &images);
    if (!m_stepError.isEmpty()) {
        engine.unload();
        return VXStatusEngineError;
    }
    return call(engine, fn, images);
}

// For steps that make a single engine call: the callable returns the raw result and
// engine.status() turns it into a filter status. Capturing the callable by reference works because
// boundStep() runs it before returning.
template <typename Fn, typename Call>
int vxfacetraplugin::engineStep(VXEffectPluginIO *io, const char *function, int inputCount, int maskIndex,
                                Call call)
{
    return boundStep<Fn>(io, function, inputCount, maskIndex,
                         [&call](VXEngineLibrary &engine, Fn fn, const VXStepImages &images) {
                             return engine.status(call(fn, images));
                         });
}

int vxfacetraplugin::doRGBFacetra(VXEffectPluginIO *io)
{
    // Like the other steps, this passes its parameter record by address from a local variable, so
    // the record exists only until the engine call returns.
    return engineStep<decltype(&vxRGBFacetra2)>(io, "vxRGBFacetra2", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXFacetraParams p = records().facetra(*im.input);
            return fn(slot(SlotFacetra), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::doAdjust(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxAdjustTnv50)>(io, "vxAdjustTnv50", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXAdjustParams p = records().adjust(*im.input);
            return fn(slot(SlotAdjust), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::dovxbCurve(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxbCurving)>(io, "vxbCurving", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            // Uses the points from setCurve() instead of the parameter map, so changing parameters
            // has no effect on this step.
            const VXCurveParams p = VXStepRecordBuilder::curve(m_curvePoints);
            return fn(slot(SlotCurve), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::doVignette(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxbBurnEdgeAndVignette)>(io, "vxbBurnEdgeAndVignette", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXVignetteParams p = records().vignette();
            return fn(slot(SlotVignette), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::doFinish(VXEffectPluginIO *io)
{
    // The finishing pass takes no progress part.
    return engineStep<decltype(&vxcFinish)>(io, "vxcFinish", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const int32_t options = 0;
            return fn(slot(SlotFinish), im.input, im.output, &options);
        });
}

int vxfacetraplugin::doBorder(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxbAddBorder)>(io, "vxbAddBorder", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXBorderParams p = records().border();
            return fn(slot(SlotBorder), im.progress, im.input, im.output, &p);
        });
}

// Needs boundStep() because loading a mask takes the engine as well as the function. The mask
// object is local to the callable: its plane stays valid through the merge and is released
// afterwards, while the engine object still exists.
int vxfacetraplugin::doMerge(VXEffectPluginIO *io)
{
    return boundStep<decltype(&vxbMergeBrush)>(io, "vxbMergeBrush", 2, NoMask,
        [this](VXEngineLibrary &engine, auto merge, const VXStepImages &im) {
            const float opacity = records().value("opacity");
            // With a mask file chosen, the second image shows only where the mask is painted.
            VXLoadedMask mask(engine);
            // A mask that cannot be read ends the step before the merge, with the reason in
            // m_stepError; it does not fall back to an unmasked merge.
            if (!m_maskFile.isEmpty()) {
                m_stepError = mask.load(m_maskFile, *im.input);
                if (!m_stepError.isEmpty())
                    return int(VXStatusEngineError);
            }
            VXPImage *maskRecord = m_maskFile.isEmpty() ? nullptr : mask.record();
            return engine.status(
                merge(slot(SlotMerge), im.progress, im.input, im.second, maskRecord, im.output, &opacity));
        });
}

// Works in two passes: the first writes the toned picture to the output, the second blends the
// input with that output by toneStrength.
int vxfacetraplugin::doTone(VXEffectPluginIO *io)
{
    using MergeFn = decltype(&vxbMergeBrush);
    return boundStep<decltype(&vxcQuadTone)>(io, "vxcQuadTone", 1, NoMask,
        [this](VXEngineLibrary &engine, auto quadTone, const VXStepImages &im) {
            // Both functions are bound before the first call, so a missing blend
            // does not leave a toned output behind.
            const MergeFn merge = engine.resolve<MergeFn>("vxbMergeBrush");
            // The casts to int matter: a lambda with a deduced return type needs the same type in
            // each return, and the other returns give int.
            if (!merge)
                return int(VXStatusEngineFunctionMissing);
            const VXQuadToneParams p = records().quadTone();
            // This marks the program's own image record, which im.input points at, not a copy.
            im.input->flags |= VXP_FLAG_CHANGED;
            const int toned = engine.status(quadTone(slot(SlotQuadTone), im.progress, im.input, im.output, &p));
            // Blending over a failed toning would hand back a picture that was never toned.
            if (toned != VXStatusSuccess)
                return toned;
            const float strength = records().value("toneStrength");
            im.input->flags |= VXP_FLAG_CHANGED;
            // The output serves as second image and as destination, so the blend replaces the
            // toned picture in place. It has its own slot, apart from SlotMerge, so toning and the
            // merge step share no engine pointer.
            return engine.status(merge(slot(SlotToneBlend), im.progress, im.input, im.output, nullptr,
                                       im.output, &strength));
        });
}

int vxfacetraplugin::doDiffusion(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxcDiffusion)>(io, "vxcDiffusion", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXDiffusionParams p = records().diffusion();
            return fn(slot(SlotDiffusion), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::doRGB2Gray(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxRGB2Gray)>(io, "vxRGB2Gray", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXGrayParams p = records().gray();
            return fn(slot(SlotRGB2Gray), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::doGray2RGB(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxGray2RGB)>(io, "vxGray2RGB", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const float colourFromSource = records().value("colorFromOrigImage");
            return fn(slot(SlotGray2RGB), im.progress, im.input, im.output, &colourFromSource);
        });
}

// Shared by the steps that lay a second image over the first through a mask. They differ only in
// the mask's position in the step record and in the slot; opacity and invertMask come from the
// same parameter names for all of them.
int vxfacetraplugin::layerBlend(VXEffectPluginIO *io, int maskIndex, EngineSlot engineSlot)
{
    return engineStep<decltype(&vxbLayerBlend)>(io, "vxbLayerBlend", 2, maskIndex,
        [this, io, engineSlot](auto fn, const VXStepImages &im) {
            // Reading io->input without a check is allowed here because take() has already refused
            // a null io or input.
            const VXLayerBlendParams p = records().layerBlend(io->input->roi);
            return fn(slot(engineSlot), im.progress, im.input, im.second, im.mask, im.output, &p);
        });
}

// Dodge and burn adjustments run the same function with the same parameter names; separate slots
// keep their engine pointers apart.
int vxfacetraplugin::colourAdjustment(VXEffectPluginIO *io, EngineSlot engineSlot)
{
    return engineStep<decltype(&vxcAdjustment)>(io, "vxcAdjustment", 1, NoMask,
        [this, engineSlot](auto fn, const VXStepImages &im) {
            const VXAdjustmentParams p = records().adjustment();
            return fn(slot(engineSlot), im.progress, im.input, im.output, &p);
        });
}

// The function is chosen by name at run time, but its type is fixed at compile time. The compiler
// cannot check a further name passed here, so it must belong to a function with this same
// signature.
int vxfacetraplugin::detailLevels(VXEffectPluginIO *io, const char *function, EngineSlot engineSlot)
{
    // vxgDetails and vxcDetails share one signature.
    return engineStep<decltype(&vxgDetails)>(io, function, 1, NoMask,
        [this, engineSlot](auto fn, const VXStepImages &im) {
            const VXDetailsParams p = records().details();
            return fn(slot(engineSlot), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::doSelectiveDodge(VXEffectPluginIO *io)
{
    return layerBlend(io, 1, SlotSelDodge);
}

int vxfacetraplugin::doSelectiveBurn(VXEffectPluginIO *io)
{
    return layerBlend(io, 2, SlotSelBurn);
}

int vxfacetraplugin::doSelectiveDetail(VXEffectPluginIO *io)
{
    return layerBlend(io, 4, SlotSelDetail);
}

int vxfacetraplugin::doSelectiveSmooth(VXEffectPluginIO *io)
{
    return layerBlend(io, 5, SlotSelSmooth);
}

// Uses the highest mask position of the layer steps, so the record must carry at least seven
// masks; with six, the step ends with a message naming position 6.
int vxfacetraplugin::doBrushOut(VXEffectPluginIO *io)
{
    return layerBlend(io, 6, SlotBrushOut);
}

// Position 3 lies between burn at 2 and detail at 4. The positions must match the order in which
// the program fills the mask list.
int vxfacetraplugin::doSelectiveColor(VXEffectPluginIO *io)
{
    return layerBlend(io, 3, SlotSelColor);
}

int vxfacetraplugin::doSelectiveDodgeAdjust(VXEffectPluginIO *io)
{
    return colourAdjustment(io, SlotSelDodgeAdjust);
}

int vxfacetraplugin::doSelectiveBurnAdjust(VXEffectPluginIO *io)
{
    return colourAdjustment(io, SlotSelBurnAdjust);
}

int vxfacetraplugin::doSelectiveDetailsAdjust(VXEffectPluginIO *io)
{
    return detailLevels(io, "vxgDetails", SlotSelDetailAdjust);
}

int vxfacetraplugin::doSelectiveSmoothAdjust(VXEffectPluginIO *io)
{
    return detailLevels(io, "vxcDetails", SlotSelSmoothAdjust);
}

int vxfacetraplugin::doSimGrain(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxcAddSimGrain)>(io, "vxcAddSimGrain", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXSimGrainParams p = records().simGrain();
            return fn(slot(SlotSimGrain), im.progress, im.input, im.output, &p);
        });
}

// Reads saturation under the same name as the dodge and burn adjustments and ADJUST. All of them
// use the one map, so the value present when the step runs is the one that counts.
int vxfacetraplugin::doTemperature(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxcTemperature)>(io, "vxcTemperature", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            const VXTemperatureParams p = records().temperature();
            return fn(slot(SlotTemperature), im.progress, im.input, im.output, &p);
        });
}

int vxfacetraplugin::doCleanup(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxcCleanup)>(io, "vxcCleanup", 1, NoMask,
        [this](auto fn, const VXStepImages &im) {
            // Sizes follow the input's full dimensions, not the output's, so the input record must
            // carry them.
            const VXCleanupParams p = records().cleanup(*im.input);
            return fn(slot(SlotCleanup), im.progress, im.input, im.output, &p);
        });
}

// The first input is the photograph the medium reads its shading and shapes
// from, the second the painting it lays down.
int vxfacetraplugin::doMedium(VXEffectPluginIO *io)
{
    return engineStep<decltype(&vxMediumPaint)>(io, "vxMediumPaint", 2, NoMask,
        [this](auto fn, const VXStepImages &im) {
            // Stroke sizes are taken from the first input alone; the size of the second plays no
            // part in them.
            const VXMediumParams p = records().medium(*im.input);
            return fn(slot(SlotMedium), im.progress, im.input, im.second, im.output, &p);
        });
}
