/*
 * Resolves the load and save entry points on first use and hands out one shared static table of
 * them from then on.
 */
#include "image/VxImageFilesLibrary.h"

#include "image/VxLibFolder.h"

#include <QLibrary>

#include <iostream>

const VxImageFilesLibrary::Entries *VxImageFilesLibrary::entries(std::string *message)
{
    static Entries found{nullptr, nullptr};
    // Both pointers must be set before the table is handed out; after a failure the next call
    // tries again.
    if (!found.load || !found.save) {
        QLibrary library(VxLibFolder::filePath(QStringLiteral("libfacetra_imagefiles.so")));
        if (library.load()) {
            found.load = reinterpret_cast<decltype(&facetraLoadImageFile)>(library.resolve("facetraLoadImageFile"));
            found.save = reinterpret_cast<decltype(&facetraSaveImageFile)>(library.resolve("facetraSaveImageFile"));
        }
        if (!found.load || !found.save) {
            const std::string why = "The image-file library could not be loaded: " + library.errorString().toStdString();
            std::cerr << why << std::endl;
            if (message)
                *message = why;
            return nullptr;
        }
    }
    // Points at static storage, so callers may keep it; message is left untouched on success.
    return &found;
}
