#pragma once

#include <QImage>
#include <QString>

// Reads mask files through the mask-loading library that sits beside the
// processing engine in our lib folder. The library is loaded by its absolute
// path, so no search path can put another one in its place.
class VxMaskLibrary {
public:
    // The library's file: the engine's own folder, the mask library's name.
    static QString path();

    // The file's mask at size, one byte a pixel, exactly as the library
    // delivered it (no colour transform). A null image when the library, its
    // function or the file fails; why says which.
    static QImage read(const QString &file, const QSize &size, QString *why = nullptr);
};
