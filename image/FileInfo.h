#pragma once

#include <OpenImageIO/imageio.h>

#include <map>
#include <string>

namespace Orvane {

// What is known of the image file read last: its spec with every metadata
// attribute, so that writing can carry the metadata over and undo what
// reading did (orientation, profile).
class FileInfo : public OIIO::ImageSpec {
public:
    FileInfo() = default;
    explicit FileInfo(const OIIO::ImageSpec &spec)
        : OIIO::ImageSpec(spec)
    {
    }

    // Every attribute's name and readable value, in the ImageSpec's order;
    // existing keys are overwritten, others kept.
    bool getMetaInfo(std::map<std::string, std::string> &info) const;
};

} // namespace Orvane
