/*
 * Tests the lock kept in the segment header: repeated taking by its owner, exclusion of other
 * threads and processes, and takeover from a process that has ended. The fixture creates one
 * segment, and children made by fork inherit the object together with its shared mapping, so both
 * processes work on the same header. A child reports through its exit code, because a failed
 * expectation inside it would not reach the parent's test run.
 */
#include "IpcTestUser.h"
#include "handover/CVXIPC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char kName[] = "__orvaneFacetra_locktest";

// A child process that shares the segment mappings and runs body.
template <typename Body>
pid_t startChild(Body body)
{
    // _exit skips destructors, so the child's copy of the fixture is not torn down and the
    // parent's files stay in place.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(body());
    return child;
}

// The child's exit code (its body's result), or -1 when it did not end in time.
int waitChild(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    // With WNOHANG waitpid returns 0 while the child runs, so this polls every 2 ms. After 30
    // seconds the child is killed and then reaped, so that no zombie is left behind.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal has no exit code and also counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

template <typename Body>
int inChild(Body body)
{
    return waitChild(startChild(body));
}

class LockTest : public ::testing::Test {
protected:
    IpcTestUser m_user;
    CVXIPC<unsigned char> m_host{ kName, 8 };
};

// Two takes give lockState 1 and recursion 2. The first release only lowers the recursion; the
// second clears the state and both owner fields, and a third has nothing to release.
TEST_F(LockTest, theOwnerMayTakeItAgainAndMustReleaseAsOften)
{
    ASSERT_TRUE(m_host.tryLock());
    ASSERT_TRUE(m_host.tryLock());
    const CVXIPCHeader *header = m_host.header();
    EXPECT_EQ(header->lockState, 1u);
    EXPECT_EQ(header->recursion, 2u);
    EXPECT_EQ(header->ownerProcess, std::uint32_t(::getpid()));
    EXPECT_NE(header->ownerThread, 0u);

    EXPECT_TRUE(m_host.unlock());
    EXPECT_EQ(header->lockState, 1u) << "one release of two leaves it held";
    // The child has a copy of the object but its own process id, so the one hold that remains
    // still shuts it out.
    EXPECT_EQ(inChild([this] { return m_host.tryLock() ? 1 : 0; }), 0);

    EXPECT_TRUE(m_host.unlock());
    EXPECT_EQ(header->lockState, 0u);
    EXPECT_EQ(header->recursion, 0u);
    EXPECT_EQ(header->ownerProcess, 0u);
    EXPECT_EQ(header->ownerThread, 0u);
    EXPECT_FALSE(m_host.unlock()) << "a free lock cannot be released";
}

TEST_F(LockTest, anotherProcessWaitsForTheOwnerAndThenTakesItRecursively)
{
    ASSERT_TRUE(m_host.tryLock());
    EXPECT_EQ(inChild([this] { return m_host.tryLock() ? 1 : 0; }), 0) << "held by the parent";
    EXPECT_EQ(inChild([this] { return m_host.unlock() ? 1 : 0; }), 0) << "only the owner releases";
    EXPECT_EQ(m_host.header()->lockState, 1u);
    ASSERT_TRUE(m_host.unlock());

    // The exit code names the step that failed: 1 for taking the lock twice or for the owner
    // fields, 2 for releasing it down to free.
    const int child = inChild([this] {
        // The program's side: its own object over the same files.
        CVXIPC<unsigned char> program(kName, 0);
        if (!program.tryLock() || !program.tryLock() || program.header()->recursion != 2
            || program.header()->ownerProcess != std::uint32_t(::getpid()))
            return 1;
        if (!program.unlock() || !program.unlock() || program.header()->lockState != 0)
            return 2;
        ::_exit(0); // keep the files: the parent owns them
    });
    EXPECT_EQ(child, 0);
    EXPECT_TRUE(m_host.tryLock());
    m_host.unlock();
}

TEST_F(LockTest, anotherThreadOfTheSameProcessIsNotTheOwner)
{
    ASSERT_TRUE(m_host.tryLock());
    // Starts as true, so the expectation below can only pass if the thread ran and was refused.
    bool took = true;
    std::thread([&] { took = m_host.tryLock(); }).join();
    EXPECT_FALSE(took);
    ASSERT_TRUE(m_host.unlock());
    // The thread releases the lock itself, since the main thread would not be its owner.
    std::thread([&] {
        took = m_host.tryLock();
        m_host.unlock();
    }).join();
    EXPECT_TRUE(took);
}

// Both processes add 1 to a shared 16-bit counter 3000 times. It is stored low byte first, so the
// expected 6000 (0x1770) ends as 0x70 and 0x17; an overlap of two updates would leave less.
TEST_F(LockTest, lockKeepsTwoProcessesOutOfEachOther)
{
    constexpr int rounds = 3000;
    auto work = [this] {
        for (int i = 0; i < rounds; ++i) {
            m_host.lock();
            // volatile makes each round really read and write the shared bytes instead of keeping
            // the count in a register.
            volatile unsigned char *bytes = m_host.data();
            // A torn update shows as a lost count: read, yield, write.
            unsigned value = bytes[0] | (bytes[1] << 8);
            // Yielding between read and write, with the lock held, gives the other process a
            // chance to break in if the lock does not hold.
            if (i % 64 == 0)
                std::this_thread::yield();
            ++value;
            bytes[0] = value & 0xff;
            bytes[1] = (value >> 8) & 0xff;
            m_host.unlock();
        }
        return 0;
    };
    // The child must start before the parent's own rounds, or the two would never compete.
    const pid_t child = startChild(work);
    work();
    ASSERT_EQ(waitChild(child), 0);
    EXPECT_EQ(m_host.data()[0] | (m_host.data()[1] << 8), 2 * rounds);
    EXPECT_EQ(m_host.header()->lockState, 0u);
}

TEST_F(LockTest, aLockOfAnEndedProcessIsTakenOver)
{
    // The child takes the lock twice and ends without releasing it.
    const int child = inChild([this] { return m_host.tryLock() && m_host.tryLock() ? 0 : 1; });
    ASSERT_EQ(child, 0);
    ASSERT_EQ(m_host.header()->lockState, 1u);
    ASSERT_NE(m_host.lockOwner(), std::uint32_t(::getpid()));

    // waitChild has already reaped the child, so its process is gone and the lock can change hands
    // within the limit. The new hold counts 1, not 3.
    ASSERT_TRUE(m_host.lock(std::chrono::milliseconds(1000)));
    EXPECT_EQ(m_host.lockOwner(), std::uint32_t(::getpid()));
    EXPECT_EQ(m_host.header()->recursion, 1u) << "the ended owner's count does not carry over";
    EXPECT_TRUE(m_host.unlock());
    EXPECT_EQ(m_host.header()->lockState, 0u);
}

TEST_F(LockTest, waitingForALiveOwnerEndsAtTheLimit)
{
    // The pipe tells the parent that the child has made its attempt. Without it the parent could
    // get the lock first and there would be nothing to wait for.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = startChild([&] {
        const bool took = m_host.tryLock();
        (void)!::write(ready[1], "x", 1);
        ::sleep(30);
        return took ? 0 : 1;
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(m_host.lock(std::chrono::milliseconds(300)));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the whole limit was waited out; the upper one leaves room for a
    // busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(m_host.lockOwner(), std::uint32_t(child)) << "a live owner keeps its lock";
    ::kill(child, SIGKILL);
    // A killed child keeps its process id until it is reaped, so this comes before the takeover is
    // expected.
    waitChild(child);
    EXPECT_TRUE(m_host.lock(std::chrono::milliseconds(1000))) << "and loses it once it has ended";
    m_host.unlock();
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
