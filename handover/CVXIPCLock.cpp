/*
 * Implements a recursive lock whose whole state lies in the shared header, so threads of different
 * processes can exclude each other. A taker swaps lockState from 0 to 1 and then writes its
 * process, its thread and a recursion of 1; unlock() counts down and at zero clears the owner
 * before it frees lockState. If the swap fails, the lock may still be taken over from a process
 * that has ended. lock() merely repeats tryLock() until its time is up.
 */
#include "handover/CVXIPCLock.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <pthread.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

std::uint32_t callerProcess()
{
    return static_cast<std::uint32_t>(::getpid());
}

// Thread ids can repeat between processes, so they identify an owner only together with the
// process id.
std::uint64_t callerThread()
{
    return static_cast<std::uint64_t>(::pthread_self());
}

// Only a process that is gone for certain counts as ended; one of another
// user answers EPERM and is alive.
bool processEnded(std::uint32_t pid)
{
    // Signal 0 delivers nothing and just tests whether the process exists. Id 0 is kept out
    // because it means no owner here, and kill() would take it for the caller's process group.
    return pid != 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

// Keeps just the pointer, so the header must stay mapped as long as the lock is used.
CVXIPCLock::CVXIPCLock(CVXIPCHeader *header)
    : m_header(header)
{
}

// Only for a segment that nobody uses yet, as it would wipe out a lock being held.
void CVXIPCLock::initialise(CVXIPCHeader *header, std::uint64_t count)
{
    __atomic_store_n(&header->count, count, __ATOMIC_RELAXED);
    __atomic_store_n(&header->recursion, 0u, __ATOMIC_RELAXED);
    __atomic_store_n(&header->ownerProcess, 0u, __ATOMIC_RELAXED);
    header->padding = 0;
    __atomic_store_n(&header->ownerThread, std::uint64_t(0), __ATOMIC_RELAXED);
    __atomic_store_n(&header->lockState, 0u, __ATOMIC_RELEASE);
}

bool CVXIPCLock::heldByCaller() const
{
    // Another process only ever writes its own ids here, so a match means us.
    return __atomic_load_n(&m_header->ownerProcess, __ATOMIC_ACQUIRE) == callerProcess()
        && __atomic_load_n(&m_header->ownerThread, __ATOMIC_ACQUIRE) == callerThread();
}

std::uint32_t CVXIPCLock::recursion() const
{
    return __atomic_load_n(&m_header->recursion, __ATOMIC_ACQUIRE);
}

// A snapshot: the owner may have changed by the time the caller looks at it.
std::uint32_t CVXIPCLock::ownerProcess() const
{
    return __atomic_load_n(&m_header->ownerProcess, __ATOMIC_ACQUIRE);
}

bool CVXIPCLock::takeOverFromEndedOwner()
{
    // If two waiters both read the ended owner 4711, the first swap replaces that value and the
    // second fails, because the word no longer holds 4711. The winner starts at recursion 1,
    // however deep the old owner was.
    std::uint32_t owner = ownerProcess();
    if (!processEnded(owner))
        return false;
    // The owner word decides between several waiters: one swaps its own id in.
    if (!__atomic_compare_exchange_n(&m_header->ownerProcess, &owner, callerProcess(), false, __ATOMIC_ACQUIRE,
                                     __ATOMIC_RELAXED))
        return false;
    __atomic_store_n(&m_header->lockState, 1u, __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->ownerThread, callerThread(), __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->recursion, 1u, __ATOMIC_RELEASE);
    return true;
}

bool CVXIPCLock::tryLock()
{
    if (heldByCaller()) {
        // A plain read is enough, as the caller holds the lock and other threads leave the count
        // alone meanwhile.
        const std::uint32_t count = m_header->recursion;
        // One more step would wrap the count to 0, which unlock() treats as not held.
        if (count == std::numeric_limits<std::uint32_t>::max())
            throw std::overflow_error("segment lock taken too often");
        __atomic_store_n(&m_header->recursion, count + 1, __ATOMIC_RELAXED);
        return true;
    }
    // Acquire order pairs with the release in unlock(), so the new holder sees what the last one
    // wrote. Until the owner is stored below, others read owner 0 and do not take over.
    std::uint32_t expected = 0;
    if (!__atomic_compare_exchange_n(&m_header->lockState, &expected, 1u, false,
                                     __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
        return takeOverFromEndedOwner();
    __atomic_store_n(&m_header->ownerProcess, callerProcess(), __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->ownerThread, callerThread(), __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->recursion, 1u, __ATOMIC_RELEASE);
    return true;
}

bool CVXIPCLock::lock(std::chrono::milliseconds limit)
{
    const auto start = std::chrono::steady_clock::now();
    // The first attempt comes before any look at the clock, so a limit of 0 means exactly one try.
    for (int tries = 0; !tryLock(); ++tries) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= limit)
            return false;
        // Short holds end within a few yields; longer ones get no busy core.
        if (tries < 100)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool CVXIPCLock::unlock()
{
    // A thread that does not hold the lock gets false and changes nothing.
    if (!heldByCaller() || m_header->recursion == 0)
        return false;
    const std::uint32_t count = m_header->recursion - 1;
    __atomic_store_n(&m_header->recursion, count, __ATOMIC_RELAXED);
    // True can also mean still held: after three takes, the first two calls end here with 2 and 1
    // left.
    if (count > 0)
        return true;
    // The owner is cleared while lockState is still 1; done later, it could erase the ids of the
    // next holder.
    __atomic_store_n(&m_header->ownerProcess, 0u, __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->ownerThread, std::uint64_t(0), __ATOMIC_RELAXED);
    std::uint32_t expected = 1;
    __atomic_compare_exchange_n(&m_header->lockState, &expected, 0u, false,
                                __ATOMIC_RELEASE, __ATOMIC_RELAXED);
    return true;
}
