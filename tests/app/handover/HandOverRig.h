#pragma once

#include "handover/CVXIPC.h"
#include "handover/IPCParams2.h"

#include <memory>
#include <string>
#include <vector>

// What one program run left behind.
struct RigResult {
    int exitCode = -1;          // 0..255, or -1 when killed
    int signal = 0;             // the signal that ended it, 0 when it exited
    bool timedOut = false;      // killed at the time limit
    double seconds = 0;
    bool statusWritten = false; // the record's status byte changed
    int status = -1;
    std::string message;
    std::string output;         // standard output and error
    bool lockLeft = false;      // a segment lock still held by the ended program
    std::vector<std::string> files; // segment files still in the folder
};

// A host of the tests' own: makes the segments of a small 8-bit picture with
// a valid record, lets a test spoil any of it, runs the program on it and
// reports what the program left. The folder belongs to the current USER.
class HandOverRig {
public:
    enum Segment { Param, Plane0, Plane1, Plane2, Icc, Preset, SegmentCount };
    // The status byte before the run; any other value was written by the program.
    static constexpr std::uint8_t UntouchedStatus = 0xEE;

    HandOverRig(int width, int height);
    ~HandOverRig();
    HandOverRig(const HandOverRig &) = delete;
    HandOverRig &operator=(const HandOverRig &) = delete;

    IPCParams2 &record() { return *m_param->data(); }
    CVXIPCHeader *header(Segment segment) const;
    unsigned char *plane(int index) const { return m_planes[index]->data(); }
    // The payload size the rig made, whatever a spoilt header now says.
    std::size_t planeBytes() const { return m_planeBytes; }
    // An exchanged-preset segment with this text (NUL included) and the record's flag.
    void addPreset(const std::string &text);

    static std::string fileName(Segment segment, bool info);
    // Replaces a segment file by another file or by a link to one.
    void replaceFile(Segment segment, bool info, const std::string &content, bool asLink) const;
    void removeFile(Segment segment, bool info) const;

    // Starts the program as a host does and waits at most limitSeconds.
    RigResult run(double limitSeconds, const std::vector<std::string> &environment = {}) const;

    static std::string programPath();

private:
    std::size_t m_planeBytes = 0;
    std::unique_ptr<CVXIPC<IPCParams2>> m_param;
    std::unique_ptr<CVXIPC<unsigned char>> m_planes[3];
    std::unique_ptr<CVXIPC<unsigned char>> m_icc;
    std::unique_ptr<CVXIPC<char>> m_preset;
};
