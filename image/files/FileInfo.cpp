/*
 * Keeps a private copy of an image's spec with its path, format and XMP packet, and lists the
 * spec's attributes as text.
 */
#include "image/FileInfo.h"

#include <OpenImageIO/imageio.h>

namespace Orvane {

FileInfo::FileInfo(const OIIO::ImageSpec &spec, const std::string &path, const std::string &format,
                   const std::string &xmpPacket)
    : m_spec(std::make_shared<const OIIO::ImageSpec>(spec))
    , m_path(path)
    , m_format(format)
    , m_xmpPacket(xmpPacket)
{
}

bool FileInfo::getMetaInfo(std::map<std::string, std::string> &info) const
{
    if (!m_spec)
        return true;
    // Entries already in info stay unless an attribute has the same name.
    for (const OIIO::ParamValue &attribute : m_spec->extra_attribs)
        info[attribute.name().string()] = m_spec->metadata_val(attribute, true);
    return true;
}

} // namespace Orvane
