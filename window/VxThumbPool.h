#pragma once

#include <QObject>
#include <QThreadPool>
#include <QThreadStorage>

#include <atomic>
#include <deque>
#include <functional>

class VxThumbEngine;

// The threads that render thumbnails and previews: one per core, each with
// an effect engine of its own, a little below the window's priority. They
// give way to the window: while heldBack answers true (the window's own run
// is under way) no job starts; once windowRunning() has been told, renders
// under way stop at their next progress report and wait to run again, and
// resume() lets the waiting jobs go when the run ends. Stopping rather than
// pausing frees what a render holds, among it the image library's one
// process-wide parallel region, which the window's run would otherwise do
// without. Everything but the jobs themselves runs on the window's thread.
class VxThumbPool : public QObject {
    Q_OBJECT
public:
    // A job answers false when it stopped to give way and must run again.
    using Job = std::function<bool(VxThumbEngine &)>;

    explicit VxThumbPool(std::function<bool()> heldBack);
    // Drops the jobs not started and waits for those under way to stop.
    ~VxThumbPool() override;

    // Runs job on a render thread with that thread's engine, in turn.
    void start(Job job);
    // Drops every job not started yet.
    void clear();
    // Waits until every job started has ended.
    void waitForDone();
    int runningCount() const { return m_running; }
    int waitingCount() const { return int(m_waiting.size()); }

public slots:
    // The window's own run reports progress: renders under way give way.
    void windowRunning();
    // The window's run has ended: waiting jobs start while threads are free
    // and nothing holds them back.
    void resume();

private:
    VxThumbEngine &threadEngine();
    void startWaiting();
    void ended(Job unfinished);

    std::function<bool()> m_heldBack;
    std::deque<Job> m_waiting;
    int m_running = 0;
    // Read by the render threads at each progress report.
    std::atomic<bool> m_givingWay{false};
    // Before the pool: the engines go when their threads end.
    QThreadStorage<VxThumbEngine *> m_engines;
    QThreadPool m_pool;
};
