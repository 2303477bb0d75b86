#ifndef VXPARAMHISTORYTARGET_H
#define VXPARAMHISTORYTARGET_H

class VXFilterModuleInterace;

// Where the parameter history puts a restored state back: the effect module
// whose live parameters take the values, and the document that re-runs the
// current effect with them. The image document implements it.
class VxParamHistoryTarget
{
public:
    virtual ~VxParamHistoryTarget() = default;

    virtual VXFilterModuleInterace *historyModule() = 0;
    // Runs the current effect over the document again; the result is not read.
    virtual void rerunCurrentEffect() = 0;
};

#endif
