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
// is under way) no job starts, renders under way pause at their next
// progress report once windowRunning() has been told, and resume() lets them
// go on when the run ends, so a slider's run never waits behind thumbnails.
// Everything but the jobs themselves runs on the window's thread.
class VxThumbPool : public QObject {
    Q_OBJECT
public:
    explicit VxThumbPool(std::function<bool()> heldBack);
    // Drops the jobs not started and waits for those under way.
    ~VxThumbPool() override;

    // Runs job on a render thread with that thread's engine, in turn.
    void start(std::function<void(VxThumbEngine &)> job);
    // Drops every job not started yet.
    void clear();
    // Waits until every job started has ended.
    void waitForDone();

public slots:
    // The window's own run reports progress: renders under way pause.
    void windowRunning();
    // The window's run has ended: paused renders go on, and waiting jobs
    // start while threads are free and nothing holds them back.
    void resume();

private:
    VxThumbEngine &threadEngine();
    void ended();

    std::function<bool()> m_heldBack;
    std::deque<std::function<void(VxThumbEngine &)>> m_waiting;
    int m_running = 0;
    // Read by the render threads at each progress report.
    std::atomic<bool> m_paused{false};
    // Before the pool: the engines go when their threads end.
    QThreadStorage<VxThumbEngine *> m_engines;
    QThreadPool m_pool;
};
