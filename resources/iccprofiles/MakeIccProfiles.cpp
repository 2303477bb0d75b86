// Writes the program's standard ICC profiles and a resource file naming them
// into the given folder; run by the build.
#include "StandardProfiles.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output-folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // The entries are bare file names, which are resolved relative to the resource file; it
    // therefore has to lie in the same folder as the profiles.
    std::string qrc = "<RCC>\n  <qresource prefix=\"/iccprofiles\">\n";
    for (StandardProfile which : standardProfiles()) {
        const std::vector<uint8_t> bytes = standardProfileBytes(which);
        const std::string name = standardProfileFileName(which);
        std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        // Empty bytes mean that the profile could not be built; the stream's state covers a file
        // that could not be opened.
        if (bytes.empty() || !out) {
            std::fprintf(stderr, "cannot write the profile %s\n", name.c_str());
            return 1;
        }
        qrc += "    <file>" + name + "</file>\n";
    }
    qrc += "  </qresource>\n</RCC>\n";
    // Written last, so a run that fails on a profile leaves no new list naming it.
    std::ofstream out(folder + "/iccprofiles.qrc", std::ios::trunc);
    out << qrc;
    return out ? 0 : 1;
}
