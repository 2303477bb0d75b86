/*
 * Holds one constant table of parameter names and values per kind of effect and copies the right
 * one into a caller's map. insert lower-cases the id, defaultsOf picks the table by exact
 * comparison with the id constants, and a null result means there is nothing to copy. Several ids
 * can share a table.
 */
#include "VXEffectDefaults.h"

#include "VXEffectIds.h"

#include <initializer_list>
#include <utility>

namespace {

using Defaults = std::initializer_list<std::pair<const char *, float>>;

// These lists have static lifetime, and so do the arrays behind them, which is why defaultsOf can
// hand out pointers to them. Names are unique only within a table: filling one map for ADJUST and
// then for TEMPERATURE changes saturation from 1 to 0.
const Defaults adjustDefaults = {
    {"mode", 0}, {"adaptExp", 0}, {"regions", 4}, {"contrast", 0}, {"brightness", 0},
    {"highlight", 0.02f}, {"shadow", 0.02f}, {"threshold", 0.15f}, {"radius", 25},
    {"boost", 1}, {"strength", 1}, {"sharpen", 1}, {"adaptSat", 0}, {"satRegions", 1},
    {"saturation", 1}, {"satBoost", 1}, {"hue", 0}, {"suppression", 0}, {"amount", 0.75f},
    {"useQuietra", 0}};

// Zero entries still matter: insert writes them, so a value stored earlier under the same name
// goes back to 0.
const Defaults vignetteDefaults = {
    {"strengthLeft", 0}, {"sizeLeft", 0}, {"transitionLeft", 0},
    {"strengthRight", 0}, {"sizeRight", 0}, {"transitionRight", 0},
    {"strengthTop", 0}, {"sizeTop", 0}, {"transitionTop", 0},
    {"strengthBottom", 0}, {"sizeBottom", 0}, {"transitionBottom", 0},
    {"vignettePosX", 0}, {"vignettePosY", 0}, {"vignetteStrength", 0}, {"vignetteSize", 0},
    {"vignetteRoundness", 0}, {"vignetteFreeParam1", 0}, {"vignetteFreeParam2", 0},
    {"vignetteFreeParam3", 0}, {"vignetteFreeParam4", 0}, {"vignetteFreeParam5", 0},
    {"vignetteFreeParam6", 0}};

const Defaults borderDefaults = {
    {"borderType", 0}, {"borderSize", 0}, {"borderSpread", 0}, {"borderClean", 0},
    {"borderSeed", 0}, {"rValue", 0}, {"gValue", 0}, {"bValue", 0}};

// The outer braces are the list, the inner ones its single pair.
const Defaults mergeDefaults = {{"opacity", 0}};

// The count of 4 matches the four groups c1 to c4, each with Hue, Sat, Val and Pos; a change to
// the number of groups needs both.
const Defaults toneDefaults = {
    {"c1Hue", 0}, {"c2Hue", 0}, {"c3Hue", 0}, {"c4Hue", 0},
    {"c1Sat", 0}, {"c2Sat", 0}, {"c3Sat", 0}, {"c4Sat", 0},
    {"c1Val", 0}, {"c2Val", 0}, {"c3Val", 0}, {"c4Val", 0},
    {"c1Pos", 0}, {"c2Pos", 0}, {"c3Pos", 0}, {"c4Pos", 0},
    {"numOfColors", 4}, {"balance", 0}, {"toneStrength", 0}};

const Defaults diffusionDefaults = {
    {"softness", 0}, {"darkLevel", 0}, {"lightLevel", 0}, {"diffusionLevel", 0}, {"type", 0}};

const Defaults grayDefaults = {{"filterHue", 0}, {"filterStrength", 0}, {"gain", 0}, {"mode", 0}};

const Defaults grayToRgbDefaults = {{"colorFromOrigImage", 0}};

const Defaults blendDefaults = {{"layerMode", 0}, {"opacity", 0}, {"invertMask", 0}};

const Defaults adjustmentDefaults = {{"brightness", 0}, {"contrast", 0}, {"saturation", 0}};

const Defaults detailsDefaults = {{"detailL1", 0}, {"detailL2", 0}};

const Defaults grainDefaults = {
    {"density", 0}, {"size", 0}, {"contrast", 0}, {"softness", 0}, {"colorful", 0}};

const Defaults temperatureDefaults = {{"temperature", 0}, {"saturation", 0}};

const Defaults cleanupDefaults = {
    {"speckSize", 0}, {"speckContrast", 0.2f}, {"detailAmount", 0}, {"detailSize", 0.05f}, {"noiseThreshold", 3}};
const Defaults mediumDefaults = {
    {"medium", 1}, {"strokeWidth", 0}, {"strokeLength", 1}, {"texture", 0}, {"lines", 0}, {"invert", 0}};

const Defaults facetDefaults = {
    {"proMode", 0}, {"facetColorSpace", 0}, {"sharpRad", 0}, {"facetraSize", 0},
    {"contrast", 0}, {"brightness", 0}, {"sat", 0}, {"satGamma", 0}, {"detailsK", 0},
    {"detailsBoost", 0}, {"detailsSize", 0}, {"detailsRemoveSmall", 0},
    {"detailsRemoveWeak", 0}, {"edgeMode", 0}, {"edgeStrength", 0}, {"facetraEdge", 0.3f},
    {"reduceWeak", 10}, {"reduceSmall", 0.2f}, {"fatten", 0}, {"invert", 0}};

// Expects an id already in lower case, since the comparisons are case-sensitive. The id constants
// are all different, so the order of the tests does not affect the result.
const Defaults *defaultsOf(const QString &id)
{
    if (id == ADJUST)
        return &adjustDefaults;
    if (id == VIGNETTE)
        return &vignetteDefaults;
    if (id == BORDER)
        return &borderDefaults;
    if (id == MERGE)
        return &mergeDefaults;
    if (id == TONE)
        return &toneDefaults;
    if (id == DIFFUSION)
        return &diffusionDefaults;
    if (id == RGB2GRAY)
        return &grayDefaults;
    if (id == GRAY2RGB)
        return &grayToRgbDefaults;
    // These six ids share one table, so a change to blendDefaults reaches all of them.
    if (id == SELDODGE || id == SELBURN || id == SELDETAIL || id == SELSMOOTH || id == BRUSHOUT || id == SELCOLOR)
        return &blendDefaults;
    if (id == SELDODGEADJ || id == SELBURNADJ)
        return &adjustmentDefaults;
    if (id == SELDETAILADJ || id == SELSMOOTHADJ)
        return &detailsDefaults;
    if (id == SIMGRAIN)
        return &grainDefaults;
    if (id == TEMPERATURE)
        return &temperatureDefaults;
    if (id == CLEANUP)
        return &cleanupDefaults;
    if (id == RGBFACETRA4)
        return &facetDefaults;
    if (id == MEDIUM)
        return &mediumDefaults;
    // CURVE and FINISH have no table and end here together with unknown ids.
    return nullptr;
}

} // namespace

// For "F4Merge" the lookup uses "f4merge", finds mergeDefaults and sets opacity to 0. Calling it
// again resets the listed parameters, so it must run before any values that should override the
// defaults are stored.
void VXEffectDefaults::insert(const QString &effectId, QMap<QString, float> &values)
{
    const Defaults *defaults = defaultsOf(effectId.toLower());
    if (!defaults)
        return;
    for (const auto &entry : *defaults)
        values.insert(QString::fromLatin1(entry.first), entry.second);
}
