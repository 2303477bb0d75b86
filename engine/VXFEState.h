#pragma once

// The module's run state, kept in its m_state and answered by feState().
enum VXFEState : int {
    VXFEStateNoFilter = 0,
    VXFEStateReady = 1,
    VXFEStateProcessing = 2,
    // A run was asked to stop: the progress callback stops the step under way.
    VXFEStateCancelling = 3,
};

// What updateFEState() is told. A run request while a run is in progress
// cancels that run, so the stop control sends it too.
enum VXFEEvent : int {
    VXFEEventSetUpDone = 0,
    VXFEEventRunStarted = 1,
    VXFEEventRunFinished = 2,
    VXFEEventRunRequested = 3,
    VXFEEventCancelAcknowledged = 4,
};
