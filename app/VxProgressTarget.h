#pragma once

// What the engine's progress callbacks report to; the main window is one.
class VxProgressTarget {
public:
    virtual void doProgressProc(long done, long total) = 0;
    // False when the user has cancelled.
    virtual bool doProgressDlgProc(long done, long total, bool close) = 0;

protected:
    ~VxProgressTarget() = default;
};
