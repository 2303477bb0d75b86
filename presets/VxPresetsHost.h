#pragma once

#include "handover/piParam.h"
#include "presets/VxPresetOwner.h"

#include <QMap>
#include <QString>

struct VXFilterParamGroup;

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
    // New copies of the effect's parameter groups as they are now; the
    // caller deletes them.
    virtual QMap<QString, VXFilterParamGroup *> feParams() = 0;
    // Refreshes the record of currentParams() from the effect.
    virtual void saveCurrentSettings() = 0;
    virtual QString currentEffectName() const = 0;
    // While off, Space leaves the window's view alone (a dialog of the
    // panel is open).
    virtual void setSpaceEnabled(bool enabled) = 0;
    // The colour data of the selected preset, for the window's histogram.
    virtual void setVGmColorHist(const QString &xml, const QString &colourModel, bool show) = 0;
};
