#pragma once

#include "handover/CVXIPC.h"
#include "handover/IPCParams2.h"
#include "handover/piParam.h"
#include "standin/facetra-host/HostOptions.h"

#include <string>
#include <vector>

// One hand-over as an image-editor host does it: make the segments, fill the
// record and the planes, start the program, wait, report and keep the result.
class HostRun {
public:
    explicit HostRun(const HostOptions &options);
    // Answers the stand-in's exit code: 0 when the program handed back a
    // result (status 0, exit code 0), 1 when it did not, 2 when the run
    // could not be set up.
    int exec();

private:
    // The defaults, or the raw record named on the command line.
    bool loadParams(piParam &params, std::string &error) const;
    static bool readFile(const std::string &path, std::string &bytes, std::string &error);
    static std::string programPath();
    // Starts the programs and waits for them; answers their wait statuses,
    // none when one could not be started.
    std::vector<int> startAndWait() const;

    // A child takes the record's lock and ends without releasing it.
    static void leaveStaleLock(CVXIPC<IPCParams2> &param);

    const HostOptions &m_options;
};
