#pragma once

#include <OpenImageIO/oiioversion.h>

#include <map>
#include <memory>
#include <string>

OIIO_NAMESPACE_BEGIN
class ImageSpec;
OIIO_NAMESPACE_END

namespace Orvane {

// What is known of the image file read last: its ImageSpec with every metadata
// attribute, so that writing can carry the metadata over and undo what
// reading did (orientation, profile). ImageSpecs are made and read only by the
// image-file library (image/files), so the program starts without it.
// Copies share one ImageSpec, which stays as it was read.
class FileInfo {
public:
    // Before any file: stands for an ImageSpec made without a value format.
    FileInfo() = default;
    // format is the image library's name of the format the file was read in;
    // xmpPacket the file's XMP packet as it was stored (empty when none).
    explicit FileInfo(const OIIO::ImageSpec &spec, const std::string &path = std::string(),
                      const std::string &format = std::string(), const std::string &xmpPacket = std::string());

    // Null before any file.
    const OIIO::ImageSpec *spec() const { return m_spec.get(); }
    const std::string &path() const { return m_path; }
    const std::string &format() const { return m_format; }
    const std::string &xmpPacket() const { return m_xmpPacket; }

    // Every attribute's name and readable value, in the ImageSpec's order;
    // existing keys are overwritten, others kept.
    bool getMetaInfo(std::map<std::string, std::string> &info) const;

private:
    std::shared_ptr<const OIIO::ImageSpec> m_spec;
    std::string m_path;
    std::string m_format;
    std::string m_xmpPacket;
};

} // namespace Orvane
