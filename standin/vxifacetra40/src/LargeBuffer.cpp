#include "LargeBuffer.h"

#include <cstdlib>
#include <sys/mman.h>

namespace vx {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From a quarter of a huge page up, one huge page costs less than the page
// faults of the small pages it replaces.
constexpr size_t kHugeFrom = kHugePage / 4;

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
            std::free(u->origdata);
        delete u;
    }
};

} // namespace

void *allocateLarge(size_t bytes)
{
    if (bytes < kHugeFrom)
        return std::aligned_alloc(64, (bytes + 63) / 64 * 64);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, rounded);
    // Only advice: without huge pages the buffer still works.
    if (memory)
        madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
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
