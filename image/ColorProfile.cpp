/*
 * Wraps each Little CMS handle in a shared pointer with its own deleter, so reopening one object
 * leaves copies on the old profile.
 */
#include "image/ColorProfile.h"

namespace {
std::shared_ptr<void> holdProfile(cmsHPROFILE handle)
{
    return std::shared_ptr<void>(handle, [](void *h) {
        // A shared_ptr built with a deleter runs it for a null handle too.
        if (h)
            cmsCloseProfile(h);
    });
}
} // namespace

ColorProfile::ColorProfile()
    : m_profile(holdProfile(cmsCreate_sRGBProfile()))
{
}

ColorProfile::ColorProfile(const unsigned char *bytes, int size)
{
    open(bytes, size);
}

bool ColorProfile::open(const unsigned char *bytes, int size)
{
    // Bytes that fail to parse still clear this flag.
    m_builtInSrgb = !bytes || size <= 0;
    if (m_builtInSrgb)
        m_profile = holdProfile(cmsCreate_sRGBProfile());
    else
        m_profile = holdProfile(cmsOpenProfileFromMem(bytes, static_cast<cmsUInt32Number>(size)));
    return true;
}

cmsHPROFILE ColorProfile::profile() const
{
    return m_profile.get();
}
