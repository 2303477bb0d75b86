#pragma once

#include <lcms2.h>

#include <memory>

// One Little CMS profile handle. Copies share the handle; the last copy closes it.
class ColorProfile {
public:
    // The built-in sRGB profile.
    ColorProfile();
    // The profile of the ICC bytes (Little CMS copies them); built-in sRGB when
    // there are none. Bytes that are no valid profile leave a null handle.
    ColorProfile(const unsigned char *bytes, int size);

    bool open(const unsigned char *bytes, int size);
    cmsHPROFILE profile() const;
    // True for the built-in sRGB profile, which conversions between two such
    // profiles skip, so that pixel values then pass exactly.
    bool isBuiltInSrgb() const { return m_builtInSrgb; }

private:
    std::shared_ptr<void> m_profile;
    bool m_builtInSrgb = true;
};
