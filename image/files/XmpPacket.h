#pragma once

#include <string>
#include <vector>

// The XMP packet of a file, carried over as it was stored: the image library
// keeps only the XMP entries it knows, so keywords, ratings and edits of
// other programs would be lost.
class XmpPacket {
public:
    // The packet of the file's bytes, from "<?xpacket begin" to the end of its
    // closing instruction; empty when it holds none.
    static std::string find(const char *data, size_t size);
    // Puts the packet into an encoded JPEG, PNG or TIFF file in place of any
    // XMP the writer made; other formats are left as they are. False with
    // the reason when the file cannot take it.
    static bool embed(std::vector<unsigned char> &file, const std::string &format, const std::string &packet,
                      std::string *error);
};
