#pragma once

#include "handover/CVXIPCHeader.h"

#include <chrono>

// The recursive spin lock in a segment header. The owner is the pair
// (process id, thread id), so the host and the program never take each
// other's lock and each may take its own lock more than once. Only the state
// word is contended; it changes by compare-and-swap alone. A lock whose owner
// process has ended is taken over, so a crashed host or program never blocks
// the next run.
class CVXIPCLock {
public:
    explicit CVXIPCLock(CVXIPCHeader *header = nullptr);

    // A free header: count as given, lock free, no owner.
    static void initialise(CVXIPCHeader *header, std::uint64_t count);

    // Succeeds at once when free, already held by the caller or held by a
    // process that no longer exists; never waits.
    // Throws std::overflow_error when the recursion count would overflow.
    bool tryLock();
    // Retries tryLock, yielding and then sleeping between tries, for at most
    // limit; answers false when a live owner still holds the lock then.
    bool lock(std::chrono::milliseconds limit = DefaultWait);
    // Undoes one tryLock; answers false (and changes nothing) when the caller
    // does not hold the lock.
    bool unlock();

    bool heldByCaller() const;
    std::uint32_t recursion() const;
    // Process id of the holder; 0 when free.
    std::uint32_t ownerProcess() const;

    static constexpr std::chrono::milliseconds DefaultWait{5000};

private:
    bool takeOverFromEndedOwner();

    CVXIPCHeader *m_header;
};
