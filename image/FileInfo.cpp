/*
 * Copies metadata attributes as text into a map, where a repeated name keeps its last value.
 */
#include "image/FileInfo.h"

namespace Orvane {

bool FileInfo::getMetaInfo(std::map<std::string, std::string> &info) const
{
    for (const OIIO::ParamValue &attribute : extra_attribs)
        info[attribute.name().string()] = metadata_val(attribute, true);
    return true;
}

} // namespace Orvane
