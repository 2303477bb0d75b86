/*
 * Moves ICC profiles between OpenImageIO specs and the colour conversion. convert() takes the
 * profile out of the spec and hands its bytes to convertFile(), and the get and set functions
 * share one attribute lookup so that they agree on what counts as a profile.
 */
#include "image/ColorManagementSystem.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>

// ColorManagementSystem's part that reads ImageSpecs: it belongs to the
// image-file library with the rest of what needs OpenImageIO.

namespace {

// The "ICCProfile" attribute, found regardless of case and type.
const OIIO::ParamValue *iccAttribute(const OIIO::ImageSpec &spec)
{
    return spec.find_attribute("ICCProfile", OIIO::TypeUnknown, false);
}

} // namespace

bool ColorManagementSystem::convert(const cv::Mat &src, cv::Mat &dst, const OIIO::ImageSpec &spec, int inFormat,
                                    int outFormat, DIRECTION direction, bool alpha)
{
    unsigned char *bytes = nullptr;
    unsigned int size = 0;
    // The result is not needed: without a profile, convertFile() receives null and size 0.
    getImageColorProfile(spec, &bytes, size);
    return convertFile(src, dst, bytes, size, inFormat, outFormat, direction, alpha);
}

bool ColorManagementSystem::getImageColorProfile(const OIIO::ImageSpec &spec, unsigned char **data,
                                                 unsigned int &size)
{
    *data = nullptr;
    size = 0;
    const OIIO::ParamValue *attribute = iccAttribute(spec);
    if (!attribute)
        return false;
    const OIIO::TypeDesc type = attribute->type();
    // A profile stored as an array of 3144 single bytes gives 1 * 1 * 3144. A type that is no
    // array has arraylen 0, hence the lower bound of 1. The pointer set next leads into the spec,
    // so it must not be freed or outlive that attribute.
    size = unsigned(type.basesize() * size_t(type.aggregate) * size_t(std::max(type.arraylen, 1)));
    *data = static_cast<unsigned char *>(const_cast<void *>(attribute->data()));
    return *data && size;
}

bool ColorManagementSystem::setImageColorProfile(OIIO::ImageSpec &spec, const unsigned char **data,
                                                 unsigned int size)
{
    // Old profiles go first, so data must not point into this same spec. The erase has to match
    // names just as iccAttribute() does, or the loop would not end. With no data this only removes
    // the profile.
    while (iccAttribute(spec))
        spec.erase_attribute("ICCProfile", OIIO::TypeUnknown, false);
    if (data && *data && size > 0)
        spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(size)), *data);
    return true;
}
