/*
 * Keeps a recursive lock in a header reached through a pointer: lockState decides who gets in,
 * while the owner ids and the recursion count record the holder. tryLock counts up if heldByCaller
 * says yes, and otherwise competes for lockState; unlock counts down and frees that word at zero.
 * initialise resets the fields without looking for a holder, so it belongs before the first use of
 * a header.
 */
#include "app/CVXIPCLock.h"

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

std::uint64_t callerThread()
{
    return static_cast<std::uint64_t>(::pthread_self());
}

} // namespace

CVXIPCLock::CVXIPCLock(CVXIPCHeader *header)
    : m_header(header)
{
}

void CVXIPCLock::initialise(CVXIPCHeader *header, std::uint64_t count)
{
    // The release store to lockState comes last, so a thread whose acquiring exchange reads this 0
    // also sees the other fields reset.
    __atomic_store_n(&header->count, count, __ATOMIC_RELAXED);
    __atomic_store_n(&header->recursion, 0u, __ATOMIC_RELAXED);
    __atomic_store_n(&header->ownerProcess, 0u, __ATOMIC_RELAXED);
    header->padding = 0;
    __atomic_store_n(&header->ownerThread, std::uint64_t(0), __ATOMIC_RELAXED);
    __atomic_store_n(&header->lockState, 0u, __ATOMIC_RELEASE);
}

// Both ids must match, because pthread_self values are unique only within one process.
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

bool CVXIPCLock::tryLock()
{
    if (heldByCaller()) {
        const std::uint32_t count = m_header->recursion;
        if (count == std::numeric_limits<std::uint32_t>::max())
            throw std::overflow_error("segment lock taken too often");
        __atomic_store_n(&m_header->recursion, count + 1, __ATOMIC_RELAXED);
        return true;
    }
    // The exchange succeeds only from 0 to 1; its acquire order pairs with the release in unlock.
    std::uint32_t expected = 0;
    if (!__atomic_compare_exchange_n(&m_header->lockState, &expected, 1u, false,
                                     __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
        return false;
    __atomic_store_n(&m_header->ownerProcess, callerProcess(), __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->ownerThread, callerThread(), __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->recursion, 1u, __ATOMIC_RELEASE);
    return true;
}

void CVXIPCLock::lock()
{
    while (!tryLock())
        std::this_thread::yield();
}

bool CVXIPCLock::unlock()
{
    if (!heldByCaller() || m_header->recursion == 0)
        return false;
    const std::uint32_t count = m_header->recursion - 1;
    __atomic_store_n(&m_header->recursion, count, __ATOMIC_RELAXED);
    if (count > 0)
        return true;
    // The ids are cleared while lockState is still 1. Freeing it first would let these zeros
    // overwrite the ids of the next owner.
    __atomic_store_n(&m_header->ownerProcess, 0u, __ATOMIC_RELAXED);
    __atomic_store_n(&m_header->ownerThread, std::uint64_t(0), __ATOMIC_RELAXED);
    std::uint32_t expected = 1;
    __atomic_compare_exchange_n(&m_header->lockState, &expected, 0u, false,
                                __ATOMIC_RELEASE, __ATOMIC_RELAXED);
    return true;
}
