#pragma once

#include <cstddef>
#include <cstdint>

// The 32-byte header file of a hand-over segment, shared with the host:
// the element count and the recursive inter-process spin lock.
struct CVXIPCHeader {
    std::uint64_t count;        // elements in the data file, guard bytes not counted
    std::uint32_t lockState;    // 0 free, 1 held; changed only by compare-and-swap
    std::uint32_t recursion;    // times the owner has taken the lock
    std::uint32_t ownerProcess; // 0 when free
    std::uint32_t padding;
    std::uint64_t ownerThread;  // pthread_self() of the owner, 0 when free
};

static_assert(sizeof(CVXIPCHeader) == 32, "the header layout is shared with the host");
static_assert(offsetof(CVXIPCHeader, count) == 0, "header layout");
static_assert(offsetof(CVXIPCHeader, lockState) == 8, "header layout");
static_assert(offsetof(CVXIPCHeader, recursion) == 12, "header layout");
static_assert(offsetof(CVXIPCHeader, ownerProcess) == 16, "header layout");
static_assert(offsetof(CVXIPCHeader, ownerThread) == 24, "header layout");

// Guard bytes directly behind the payload of every data file.
constexpr std::size_t CVXIPC_GUARD_SIZE = 16;
constexpr unsigned char CVXIPC_GUARD_VALUE = 8;

// Codes thrown (as int) when a segment cannot be opened or created.
enum CVXIPCError : int {
    CVXIPC_MEMALLOC_FAILURE = -1000,
    CVXIPC_SHM_OPEN_NOT_READY = -1004,
    CVXIPC_NEWALLOC_FAILURE = -1006
};
