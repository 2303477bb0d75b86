#pragma once

#include <QThreadPool>
#include <QThreadStorage>

#include <functional>

class VxThumbEngine;

// The threads that render thumbnails and previews: one per core, each with
// an effect engine of its own, running below the window's priority so that
// the view's own runs come first on a busy machine.
class VxThumbPool {
public:
    VxThumbPool();
    // Waits for the jobs under way; those not started are dropped.
    ~VxThumbPool();
    VxThumbPool(const VxThumbPool &) = delete;
    VxThumbPool &operator=(const VxThumbPool &) = delete;

    // Runs job on a render thread with that thread's engine; higher
    // priorities start first.
    void start(std::function<void(VxThumbEngine &)> job, int priority = 0);
    // Drops every job not started yet.
    void clear();
    // Waits until every job started has ended.
    void waitForDone();

private:
    VxThumbEngine &threadEngine();

    // Before the pool: the engines go when their threads end.
    QThreadStorage<VxThumbEngine *> m_engines;
    QThreadPool m_pool;
};
