/*
 * Builds ICC profiles in memory with Little CMS and returns their serialised bytes. Each builder
 * hands its open profile to one helper, which also closes it.
 */
#include "IccProfiles.h"

#include <lcms2.h>

namespace {

std::vector<uint8_t> profileBytes(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // Without a buffer the call only reports the size needed; the second call then fills a vector
    // of that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace

// Adobe RGB (1998): its primaries, D65 white and gamma 563/256.
std::vector<uint8_t> adobeRgbProfile()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve *curves[3] = {gamma, gamma, gamma};
    std::vector<uint8_t> bytes = profileBytes(cmsCreateRGBProfile(&white, &primaries, curves));
    // The array names one curve three times, so it is freed once.
    cmsFreeToneCurve(gamma);
    return bytes;
}

std::vector<uint8_t> sRgbProfile()
{
    return profileBytes(cmsCreate_sRGBProfile());
}
