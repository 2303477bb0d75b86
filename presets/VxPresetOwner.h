#pragma once

#include "presets/VxThumbQueue.h"

#include <QImage>

#include <memory>

class PresetItem;

// What a preset needs of the window that owns it: rendering its thumbnail,
// converting its palette to the display, and whether anyone is watching.
// The main window implements it.
class VxPresetOwner {
public:
    virtual ~VxPresetOwner() = default;

    // Edge length of thumbnails and hover previews.
    virtual int previewSize() const = 0;
    // The preset applied to the current image; null when it cannot be made.
    virtual QImage procPresetThumbView(PresetItem *item) = 0;
    // A queue that renders thumbnails away from the window's thread; null
    // when the owner renders only through procPresetThumbView.
    virtual std::unique_ptr<VxThumbQueue> newThumbQueue() { return nullptr; }
    // One pixel, bytes blue, green, red, alpha, from the working colour space
    // to the display's (or sRGB).
    virtual void prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination) = 0;
    // False while the program runs for a host without a window: then no
    // modal box may open, as nobody could close it.
    virtual bool showsWindow() const = 0;
};
