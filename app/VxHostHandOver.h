#pragma once

#include "app/VxHostWindow.h"
#include "handover/CVXIPC.h"
#include "handover/IPCParams2.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QApplication;

// The program's side of a host hand-over: opens the host's segments, lets the
// window work on the planes (or applies the record without a window),
// writes status, message and final record back and closes the segments.
// Expects the trace and the colour-profile holder to exist and releases both.
// A hand-over is consumed once: its segment files are deleted before the
// record's lock is released, so a second program on it finds nothing to do.
// Error reports open only after the host has its answer.
class VxHostHandOver {
public:
    // makeWindow gives the window that works on the planes; whenShown runs
    // once the window is on screen, never in a run without a window.
    VxHostHandOver(QApplication &app, VxHostWindow::Maker makeWindow, std::function<void()> whenShown = {});
    ~VxHostHandOver();
    VxHostHandOver(const VxHostHandOver &) = delete;
    VxHostHandOver &operator=(const VxHostHandOver &) = delete;

    // Runs the whole hand-over; answers the exit code (0 reached the end,
    // -1 the hand-over failed).
    int run();

private:
    enum class Outcome { Finished, Failed };
    class Ending;
    struct Report {
        int code = 0;
        QString text;
        QString detail;
    };

    // Answers -1 after writing why the run does not touch the hand-over.
    static int refuse(const std::string &why);
    Outcome work();
    bool verifyMemory(IPCParams2 &record);
    Outcome fail(IPCParams2 &record, const char *message);
    // A segment of the host's that cannot be opened: the host is told which.
    Outcome segmentFailed(IPCParams2 &record, const char *name);
    void writeResult(IPCParams2 &record);
    // Shown once the hand-over has ended.
    void deferReport(int code, const QString &text, const QString &detail);
    // Every way out: window gone, locks released (the record's last, after
    // the segment files are deleted), segments closed, report shown, trace
    // and colour-profile holder released.
    void end();
    void closeSegments();

    QApplication &m_app;
    VxHostWindow::Maker m_makeWindow;
    std::function<void()> m_whenShown;
    std::unique_ptr<CVXIPC<IPCParams2>> m_param;
    std::unique_ptr<CVXIPC<unsigned char>> m_planes[3];
    std::unique_ptr<CVXIPC<unsigned char>> m_icc;
    bool m_paramLocked = false;
    bool m_planeLocked[3] = {false, false, false};
    piParam m_params;
    std::unique_ptr<VxHostWindow> m_window;
    Report m_report;
};
