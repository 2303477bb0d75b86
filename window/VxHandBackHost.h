#pragma once

#include <QFileInfo>

class MyImageData;
class VXFiltersAndEffectsModule;

// What the hand-back asks of the window: the module and document of the
// final run, the record it uses, and the window's status and closing.
class VxHandBackHost {
public:
    virtual ~VxHandBackHost() = default;

    virtual VXFiltersAndEffectsModule *runModule() const = 0;
    virtual MyImageData *viewDocument() const = 0;
    virtual bool isNoWindow() const = 0;
    virtual QFileInfo currentEffectFile() const = 0;
    // APPLY has already put the current effect into the planes.
    virtual bool effectApplied() const = 0;
    virtual bool windowShown() const = 0;
    // The record from the module's current parameters.
    virtual void saveCurrentSettings() = 0;
    // The module's parameters from the record.
    virtual void updateFEWithParams() = 0;
    // From here on the whole picture goes through the effect.
    virtual void beginFinalApply() = 0;
    // The window's error code: -1 final run failed, 0 handed back, 1 cancelled.
    virtual int handBackStatus() const = 0;
    virtual void setHandBackStatus(int code) = 0;
    // The window has done its work and closes.
    virtual void closeHandedBack() = 0;
};
