#pragma once

#include <QString>

class VXFiltersAndEffectsModule;

// What the window's runs ask of the window: whether a run is under way,
// the module that runs, whether progress may deliver events, and where the
// user is told about a stop.
class VxRunHost {
public:
    virtual ~VxRunHost() = default;

    // The module runs, or the document is still taking its result.
    virtual bool runUnderWay() const = 0;
    // Null before an image.
    virtual VXFiltersAndEffectsModule *runModule() const = 0;
    // Progress may deliver pending events: the window is ready and no panel forbids it.
    virtual bool progressMayPump() const = 0;
    virtual void showUserInfo(QString text) = 0;
};
