#pragma once

#include "presets/VxPresetOwner.h"

// Renders presets for the main window: a preset's values run through the
// effect on a reduced copy of the current image, after which the window's
// own settings are put back into the module, so that showing thumbnails
// never changes what the next run of the window does. The window renders;
// the thumbnails' colours are converted for the screen here.
class VxPresetThumbRenderer : public VxPresetOwner {
public:
    explicit VxPresetThumbRenderer(VxPresetOwner *window) : m_window(window) {}

    int previewSize() const override;
    QImage procPresetThumbView(PresetItem *item) override;
    void prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination) override;
    bool showsWindow() const override;

private:
    VxPresetOwner *m_window;
};
