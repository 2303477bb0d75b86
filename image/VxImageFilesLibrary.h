#pragma once

#include "image/ImageFileEntries.h"

#include <string>

// The image-file library of our lib folder. Reading and writing files pulls in
// OpenImageIO and the hundreds of libraries behind it, which took about half
// of the start-up time; the library is loaded the first time a file is read
// or written instead, by its absolute path, and stays loaded.
class VxImageFilesLibrary {
public:
    struct Entries {
        decltype(&facetraLoadImageFile) load;
        decltype(&facetraSaveImageFile) save;
    };

    // Null when the library or one of its entry points is missing, with the
    // reason on the standard error stream and in message.
    static const Entries *entries(std::string *message);
};
