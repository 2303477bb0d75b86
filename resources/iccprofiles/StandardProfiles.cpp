/*
 * Builds RGB ICC profiles in memory with Little CMS from a table of white points, primaries and
 * gammas. The public functions find their table row through definition(); standardProfileBytes
 * then makes the tone curve, the profile and its text tags, and serialises the result. Nothing is
 * cached, so each call builds the profile anew.
 */
#include "StandardProfiles.h"

#include <lcms2.h>

#include <memory>

namespace {

struct Definition {
    StandardProfile which;
    const char *fileName;
    const char *description;
    cmsCIExyY white;
    cmsCIExyYTRIPLE primaries;
    double gamma; // 0: the sRGB curve
};

const cmsCIExyY kD65{0.3127, 0.3290, 1.0};
const cmsCIExyY kD50{0.3457, 0.3585, 1.0};

// White points and primaries are xyY with Y at 1. The Adobe gamma is the fraction 563 / 256 =
// 2.19921875, not a rounded 2.2.
const Definition kDefinitions[] = {
    {StandardProfile::SRgb, "sRGB_IEC61966-2-1_black_scaled.icc", "sRGB IEC61966-2.1", kD65,
     {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}}, 0.0},
    {StandardProfile::ProPhotoRgb, "ProPhoto.icc", "ProPhoto RGB", kD50,
     {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}}, 1.8},
    {StandardProfile::AdobeRgb, "Adobe98.icc", "Adobe RGB (1998)", kD65,
     {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, 563.0 / 256.0},
    {StandardProfile::AppleRgb, "AppleRGB.icc", "Apple RGB", kD65,
     {{0.625, 0.340, 1.0}, {0.280, 0.595, 1.0}, {0.155, 0.070, 1.0}}, 1.8},
    {StandardProfile::WideGamutRgb, "WideGamut.icc", "Wide Gamut RGB", kD50,
     {{0.7347, 0.2653, 1.0}, {0.1152, 0.8264, 1.0}, {0.1566, 0.0177, 1.0}}, 2.2},
};

// A value without a row gets the first one, sRGB, so the reference is valid for any input.
const Definition &definition(StandardProfile which)
{
    for (const Definition &d : kDefinitions)
        if (d.which == which)
            return d;
    return kDefinitions[0];
}

// The caller owns the curve and has to free it.
cmsToneCurve *toneCurve(double gamma)
{
    if (gamma > 0)
        return cmsBuildGamma(nullptr, gamma);
    // IEC 61966-2.1: linear below 0.04045, else ((x + 0.055) / 1.055) ^ 2.4.
    const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    // Type 4 takes its parameters in the order g, a, b, c, d: (a x + b) ^ g from d upwards, c x
    // below. An input of 1 gives (1.055 / 1.055) ^ 2.4 = 1.
    return cmsBuildParametricToneCurve(nullptr, 4, parameters);
}

void setText(cmsHPROFILE profile, cmsTagSignature tag, const char *text)
{
    // Little CMS keeps its own copy of a written tag, so the text object can be freed on return.
    std::unique_ptr<cmsMLU, void (*)(cmsMLU *)> mlu(cmsMLUalloc(nullptr, 1), cmsMLUfree);
    cmsMLUsetASCII(mlu.get(), "en", "US", text);
    cmsWriteTag(profile, tag, mlu.get());
}

} // namespace

const std::vector<StandardProfile> &standardProfiles()
{
    static const std::vector<StandardProfile> all{StandardProfile::SRgb, StandardProfile::ProPhotoRgb,
                                                  StandardProfile::AdobeRgb, StandardProfile::AppleRgb,
                                                  StandardProfile::WideGamutRgb};
    return all;
}

std::string standardProfileFileName(StandardProfile which)
{
    return definition(which).fileName;
}

std::string standardProfileDescription(StandardProfile which)
{
    return definition(which).description;
}

std::vector<uint8_t> standardProfileBytes(StandardProfile which)
{
    const Definition &d = definition(which);
    cmsToneCurve *curve = toneCurve(d.gamma);
    cmsToneCurve *curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d.white, &d.primaries, curves);
    // The profile holds copies of the curve by now. Freeing it before the test covers the failure
    // path too.
    cmsFreeToneCurve(curve);
    std::vector<uint8_t> bytes;
    if (!profile)
        return bytes;
    // Version 2 profiles are read by every program that reads embedded profiles.
    cmsSetProfileVersion(profile, 2.1);
    setText(profile, cmsSigProfileDescriptionTag, d.description);
    setText(profile, cmsSigCopyrightTag, "No copyright, use freely");
    // The id is a checksum of the profile's content, so it comes after the last tag.
    cmsMD5computeID(profile);
    // The first call only asks for the size and the second fills the buffer. If that fails the
    // bytes are cleared, so callers get a whole profile or an empty vector.
    cmsUInt32Number size = 0;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(size);
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    cmsCloseProfile(profile);
    return bytes;
}
