#include "LargeBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>
#include <sys/mman.h>

namespace vx {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From a quarter of a huge page up, one huge page costs less than the page
// faults of the small pages it replaces.
constexpr size_t kHugeFrom = kHugePage / 4;

// The system clears a fresh page on the thread that first touches it. Rows
// written in order would meet the pages one at a time, all threads waiting
// on the one clearing it: touching every page here, each huge page's worth
// on one core, spreads the clearing over all cores (and where no huge page
// was granted, over its small pages).
void touchPages(char *memory, size_t rounded)
{
    constexpr size_t kPage = 4096;
    const int blocks = int(rounded / kHugePage);
    cv::parallel_for_(cv::Range(0, blocks), [memory](const cv::Range &r) {
        for (size_t at = size_t(r.start) * kHugePage; at < size_t(r.end) * kHugePage; at += kPage)
            memory[at] = 0;
    }, blocks);
}

void *freshLarge(size_t rounded)
{
    void *memory = std::aligned_alloc(kHugePage, rounded);
    // Only advice: without huge pages the buffer still works.
    if (memory) {
        madvise(memory, rounded, MADV_HUGEPAGE);
        touchPages(static_cast<char *>(memory), rounded);
    }
    return memory;
}

// The large buffers handed out, by their size, and the released ones kept
// for a later request of the same size.
class SparePool {
public:
    void *take(size_t rounded)
    {
        std::vector<void *> surplus;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // The latest released first: its pages are the likeliest still in the caches.
            const auto fits = std::find_if(m_spare.rbegin(), m_spare.rend(),
                                           [rounded](const Spare &s) { return s.first == rounded; });
            if (fits != m_spare.rend()) {
                void *memory = fits->second;
                m_spareBytes -= rounded;
                m_spare.erase(std::next(fits).base());
                m_held.emplace(memory, rounded);
                return memory;
            }
            // Largest first, until what goes back covers what is taken.
            std::sort(m_spare.begin(), m_spare.end());
            size_t freed = 0;
            while (freed < rounded && !m_spare.empty()) {
                freed += m_spare.back().first;
                m_spareBytes -= m_spare.back().first;
                surplus.push_back(m_spare.back().second);
                m_spare.pop_back();
            }
        }
        for (void *memory : surplus)
            std::free(memory);
        void *memory = freshLarge(rounded);
        if (memory) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_held.emplace(memory, rounded);
        }
        return memory;
    }

    // False for memory the pool never handed out; keep makes it a spare,
    // otherwise it goes back to the system.
    bool give(void *memory, bool keep)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const auto held = m_held.find(memory);
            if (held == m_held.end())
                return false;
            if (keep) {
                m_spare.emplace_back(held->second, memory);
                m_spareBytes += held->second;
            }
            m_held.erase(held);
        }
        if (!keep)
            std::free(memory);
        return true;
    }

    void dropSpares()
    {
        std::vector<Spare> spare;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            spare.swap(m_spare);
            m_spareBytes = 0;
        }
        for (const Spare &s : spare)
            std::free(s.second);
    }

    size_t spareBytes()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_spareBytes;
    }

private:
    using Spare = std::pair<size_t, void *>;
    std::mutex m_mutex;
    std::unordered_map<void *, size_t> m_held;
    std::vector<Spare> m_spare;
    size_t m_spareBytes = 0;
};

SparePool &pool()
{
    // Never destroyed: buffers may be released while the library unloads.
    static SparePool *const instance = new SparePool;
    return *instance;
}

// cv::Mat buffers from allocateLarge.
class LargeMatAllocator : public cv::MatAllocator {
public:
    cv::UMatData *allocate(int dims, const int *sizes, int type, void *data0, size_t *step, cv::AccessFlag,
                           cv::UMatUsageFlags) const override
    {
        size_t total = CV_ELEM_SIZE(type);
        for (int i = dims - 1; i >= 0; --i) {
            if (step) {
                if (data0 && step[i] != cv::Mat::AUTO_STEP)
                    total = step[i];
                else
                    step[i] = total;
            }
            total *= size_t(sizes[i]);
        }
        uchar *data = data0 ? static_cast<uchar *>(data0) : static_cast<uchar *>(allocateLarge(total));
        if (!data)
            CV_Error(cv::Error::StsNoMem, "out of memory for an image buffer");
        cv::UMatData *u = new cv::UMatData(this);
        u->data = u->origdata = data;
        u->size = total;
        if (data0)
            u->flags |= cv::UMatData::USER_ALLOCATED;
        return u;
    }

    bool allocate(cv::UMatData *u, cv::AccessFlag, cv::UMatUsageFlags) const override { return u != nullptr; }

    void deallocate(cv::UMatData *u) const override
    {
        if (!u)
            return;
        if (!(u->flags & cv::UMatData::USER_ALLOCATED))
            releaseLarge(u->origdata);
        delete u;
    }
};

} // namespace

void *allocateLarge(size_t bytes)
{
    if (bytes < kHugeFrom)
        return std::aligned_alloc(64, (bytes + 63) / 64 * 64);
    return pool().take((bytes + kHugePage - 1) / kHugePage * kHugePage);
}

void releaseLarge(void *memory)
{
    if (memory && !pool().give(memory, false))
        std::free(memory);
}

void keepAsSpare(void *memory)
{
    if (memory && !pool().give(memory, true))
        std::free(memory);
}

void releaseSpareBuffers()
{
    pool().dropSpares();
}

size_t spareBytes()
{
    return pool().spareBytes();
}

cv::Mat largeMat(int rows, int cols, int type)
{
    static LargeMatAllocator allocator;
    cv::Mat image;
    image.allocator = &allocator;
    image.create(rows, cols, type);
    return image;
}

} // namespace vx
