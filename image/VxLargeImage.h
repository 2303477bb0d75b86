#pragma once

#include <QImage>

// Whole-image pictures on memory backed by huge pages where the system
// offers them: the first touch of a fresh picture of many megapixels then
// costs a few dozen page faults instead of thousands, which is a large part
// of the start-up on a virtual machine.
class VxLargeImage {
public:
    // An uninitialised picture; a null one when the memory is not there.
    static QImage make(int width, int height, QImage::Format format);
};
