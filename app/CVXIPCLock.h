#pragma once

#include "app/CVXIPCHeader.h"

// The recursive spin lock in a segment header. The owner is the pair
// (process id, thread id), so the host and the program never take each
// other's lock and each may take its own lock more than once. Only the state
// word is contended; it changes by compare-and-swap alone.
class CVXIPCLock {
public:
    explicit CVXIPCLock(CVXIPCHeader *header = nullptr);

    // A free header: count as given, lock free, no owner.
    static void initialise(CVXIPCHeader *header, std::uint64_t count);

    // Succeeds at once when free or already held by the caller; never waits.
    // Throws std::overflow_error when the recursion count would overflow.
    bool tryLock();
    // Retries tryLock, yielding the processor between tries.
    void lock();
    // Undoes one tryLock; answers false (and changes nothing) when the caller
    // does not hold the lock.
    bool unlock();

    bool heldByCaller() const;
    std::uint32_t recursion() const;

private:
    CVXIPCHeader *m_header;
};
