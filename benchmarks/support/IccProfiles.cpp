/*
 * Gives the Adobe RGB and sRGB profiles as bytes, both taken from standardProfileBytes.
 */
#include "IccProfiles.h"

#include "StandardProfiles.h"

std::vector<uint8_t> adobeRgbProfile()
{
    return standardProfileBytes(StandardProfile::AdobeRgb);
}

std::vector<uint8_t> sRgbProfile()
{
    return standardProfileBytes(StandardProfile::SRgb);
}
