#pragma once

#include "app/piParam.h"
#include "presets/VxPresetOwner.h"

// What the presets panel asks of the window it sits in, beyond what its
// presets need. The main window implements it.
class VxPresetsHost : public VxPresetOwner {
public:
    // Whether a click may apply a preset now: the window is ready.
    virtual bool okToClick() const = 0;
    // Applies the values of the preset's file, read again now.
    virtual void applyPreset(PresetItem *item) = 0;
    // Applies the record the preset carries (a snapshot, or a record of the
    // applied history).
    virtual void applySnapshot(PresetItem *item) = 0;
    // The record of the settings in effect.
    virtual const piParam &currentParams() const = 0;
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
