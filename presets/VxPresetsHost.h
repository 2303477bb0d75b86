#pragma once

#include "presets/VxPresetOwner.h"

// What the presets panel asks of the window it sits in, beyond what its
// presets need. The main window implements it.
class VxPresetsHost : public VxPresetOwner {
public:
    // Whether a hover may render a preview now: the window is active and
    // ready, and no run shows progress.
    virtual bool okToHover() const = 0;
    virtual void hidePresetPreview() = 0;
    // The window's progress display; pending events are not handled while
    // the panel is busy.
    virtual void doProgressProc(long done, long total) = 0;
    // Ends the program as Cancel does.
    virtual void cancelClicked() = 0;
};
