#pragma once

#include "app/CVXIPC.h"
#include "app/IPCParams2.h"

#include <memory>

class QApplication;
class VxMainWindow;

// The program's side of a host hand-over: opens the host's segments, lets the
// main window work on the planes (or applies the record without a window),
// writes status, message and final record back and closes the segments.
// Expects the trace and the colour-profile holder to exist and releases both.
class VxHostHandOver {
public:
    explicit VxHostHandOver(QApplication &app);
    ~VxHostHandOver();
    VxHostHandOver(const VxHostHandOver &) = delete;
    VxHostHandOver &operator=(const VxHostHandOver &) = delete;

    // Runs the whole hand-over; answers the exit code (0 reached the end,
    // -1 the hand-over failed).
    int run();

private:
    enum class Outcome { Finished, Failed };

    Outcome work();
    bool verifyMemory(IPCParams2 &record);
    Outcome fail(IPCParams2 &record, const char *message);
    void writeResult(IPCParams2 &record);
    void releaseLocks();
    void closeSegments();

    QApplication &m_app;
    std::unique_ptr<CVXIPC<IPCParams2>> m_param;
    std::unique_ptr<CVXIPC<unsigned char>> m_planes[3];
    std::unique_ptr<CVXIPC<unsigned char>> m_icc;
    bool m_paramLocked = false;
    bool m_planeLocked[3] = {false, false, false};
    piParam m_params;
    std::unique_ptr<VxMainWindow> m_window;
};
