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
    // A picture of zeros whose memory the system supplies page by page as it
    // is first written: a mask that is never painted costs neither memory
    // nor the time to clear it. A null one when the memory is not there.
    static QImage makeZeroed(int width, int height, QImage::Format format);
};
