// Broken and contested hand-overs against the real program, made by a host of
// the tests' own. No box closer is loaded: with no display every report has
// to reach the standard error stream without waiting for anyone.
#include "IpcTestUser.h"
#include "tests/app/handover/HandOverRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Only a program that hangs comes near this; a busy machine may make any run slow.
constexpr double kHangSeconds = 600.0;
constexpr int kRefused = 255; // exit code -1

// A process id that belonged to a process which has ended.
std::uint32_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return std::uint32_t(child);
}

struct BrokenCase {
    const char *what;
    std::function<void(HandOverRig &)> spoil;
    int exitCode;
    int status;          // -1: the program must not write the record
    const char *message; // part of the record's message
    const char *output;  // part of the program's standard error, or nullptr
    bool consumed;       // the record's and the planes' files deleted
};

void PrintTo(const BrokenCase &c, std::ostream *os) { *os << c.what; }

class BrokenHandOverTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    IpcTestUser m_user;
};

TEST_P(BrokenHandOverTest, endsInTimeWithAnAnswerAndNothingHeld)
{
    const BrokenCase c = GetParam();
    HandOverRig rig(16, 12);
    c.spoil(rig);
    const RigResult result = rig.run(kHangSeconds);

    EXPECT_FALSE(result.timedOut) << result.output;
    EXPECT_EQ(result.signal, 0) << result.output;
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    if (c.status < 0) {
        EXPECT_FALSE(result.statusWritten) << result.message;
    } else {
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    if (c.output) {
        EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
    }
    EXPECT_FALSE(result.lockLeft) << result.output;
    if (c.consumed) {
        // The profile segment stays when the run ended before it was opened.
        for (const std::string &file : result.files)
            EXPECT_EQ(file.rfind(IPC_SEGMENT_SRC_ICC, 0), 0u) << file << " left";
    }
}

INSTANTIATE_TEST_SUITE_P(Rig, BrokenHandOverTest, ::testing::Values(
    BrokenCase{ "wrong guard byte",
                [](HandOverRig &rig) { rig.plane(1)[16 * 12] = CVXIPC_GUARD_VALUE + 1; },
                kRefused, 2, "IPC memory verify fail", "IPC Memory Verify Failed - Error Code: 2005", true },
    BrokenCase{ "unsupported image type", [](HandOverRig &rig) { rig.record().imageType = 7; },
                kRefused, 2, "Unsupported image type", "Unsupported image type - Error Code: 2006", true },
    BrokenCase{ "plane file shorter than its header",
                [](HandOverRig &rig) { rig.replaceFile(HandOverRig::Plane2, false, "short", false); },
                kRefused, 2, "unknown throw from GUI: the hand-over segment __orvaneFacetra_plane2 cannot be opened",
                "Unknown Exception from GUI - Error Code: 2007", false },
    BrokenCase{ "missing exchanged preset", [](HandOverRig &rig) { rig.record().exchangePreset = 1; },
                kRefused, 2, "unknown throw from GUI: the hand-over segment __orvaneFacetra_xchgPreset cannot be opened",
                "Error Code: 2007", true },
    BrokenCase{ "plane file is a link",
                [](HandOverRig &rig) {
                    rig.replaceFile(HandOverRig::Plane1, false, std::string(16 * 12 + 16, '\x08'), true);
                },
                kRefused, 2, "unknown throw from GUI: the hand-over segment __orvaneFacetra_plane1 cannot be opened",
                "Error Code: 2007", false },
    BrokenCase{ "profile segment missing",
                [](HandOverRig &rig) { rig.removeFile(HandOverRig::Icc, true); },
                kRefused, 2, "unknown throw from GUI: the hand-over segment __orvaneFacetra_srcIcc cannot be opened",
                "Error Code: 2007", false },
    BrokenCase{ "record file shorter than a record",
                [](HandOverRig &rig) { rig.replaceFile(HandOverRig::Param, false, "short", false); },
                kRefused, -1, "", "no hand-over from a host was found", false },
    BrokenCase{ "header claims no record",
                [](HandOverRig &rig) { rig.header(HandOverRig::Param)->count = 0; },
                kRefused, -1, "", "holds no parameter record", false },
    BrokenCase{ "header claims more records than its file holds",
                [](HandOverRig &rig) { rig.header(HandOverRig::Param)->count = 2; },
                kRefused, -1, "", "no hand-over from a host was found", false },
    BrokenCase{ "record locked by an ended process",
                [](HandOverRig &rig) {
                    CVXIPCHeader *h = rig.header(HandOverRig::Param);
                    h->lockState = 1;
                    h->recursion = 1;
                    h->ownerProcess = endedProcess();
                    h->ownerThread = 1;
                },
                0, 0, "", nullptr, true },
    BrokenCase{ "plane locked by an ended process",
                [](HandOverRig &rig) {
                    CVXIPCHeader *h = rig.header(HandOverRig::Plane0);
                    h->lockState = 1;
                    h->recursion = 3;
                    h->ownerProcess = endedProcess();
                },
                0, 0, "", nullptr, true },
    BrokenCase{ "record held by a live host",
                [](HandOverRig &rig) {
                    CVXIPCHeader *h = rig.header(HandOverRig::Param);
                    h->lockState = 1;
                    h->recursion = 1;
                    h->ownerProcess = std::uint32_t(::getppid());
                },
                kRefused, -1, "", "in use by another program", false },
    BrokenCase{ "16-bit samples of 65535",
                [](HandOverRig &rig) {
                    rig.record().imageType = IPC_IMAGE_16BIT;
                    rig.record().width = 8;
                    rig.record().rowBytes = 16;
                    for (int k = 0; k < 3; ++k)
                        std::memset(rig.plane(k), 0xff, 16 * 12);
                },
                0, 0, "", nullptr, true }));

// A hand-over is consumed once: a program started again on the same
// segments finds nothing and leaves the first answer alone.
TEST(HandOverOnce, aSecondProgramFindsNothingToDo)
{
    IpcTestUser user;
    HandOverRig rig(16, 12);
    const RigResult first = rig.run(kHangSeconds);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_EQ(first.status, 0) << first.output;
    rig.record().status = HandOverRig::UntouchedStatus;

    const RigResult second = rig.run(kHangSeconds);
    EXPECT_EQ(second.exitCode, kRefused) << second.output;
    EXPECT_FALSE(second.statusWritten);
    EXPECT_TRUE(second.files.empty());
}

} // namespace
