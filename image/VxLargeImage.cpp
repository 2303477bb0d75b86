/*
 * Allocates picture memory itself and wraps it in a QImage together with the cleanup function that
 * matches the allocation. Heap blocks go back through free, anonymous mappings through munmap.
 * QImage runs the cleanup when the last copy sharing the memory goes away.
 */
#include "image/VxLargeImage.h"

#include <climits>
#include <cstdlib>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

void releaseLarge(void *memory)
{
    std::free(memory);
}

// munmap needs the length as well as the address, so both travel to the cleanup in one heap
// object.
struct Mapping {
    void *memory;
    std::size_t bytes;
};

void releaseMapping(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->memory, mapping->bytes);
    delete mapping;
}

std::size_t bytesPerLineOf(int width, QImage::Format format)
{
    // Rows on 32-bit boundaries, as the toolkit lays out its own pictures.
    const std::size_t bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    // Rounds up to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which gives 16 bytes.
    return (std::size_t(width) * bitsPerPixel + 31) / 32 * 4;
}

} // namespace

QImage VxLargeImage::make(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const std::size_t bytesPerLine = bytesPerLineOf(width, format);
    const std::size_t bytes = bytesPerLine * std::size_t(height);
    // Pictures under 2 MiB cannot fill one huge page, so QImage allocates them itself.
    if (bytes < kHugePage || bytesPerLine > std::size_t(INT_MAX))
        return QImage(width, height, format);
    // The size is made a multiple of the alignment, as aligned_alloc expects: 3 MiB becomes 4 MiB.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return QImage();
    // Only advice: without huge pages the picture works all the same.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar *>(memory), width, height, int(bytesPerLine), format, releaseLarge, memory);
}

QImage VxLargeImage::makeZeroed(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return QImage();
    const std::size_t bytesPerLine = bytesPerLineOf(width, format);
    // QImage takes the row length as an int.
    if (bytesPerLine > std::size_t(INT_MAX))
        return QImage();
    // Fresh anonymous pages read as zeros; none is touched here.
    const std::size_t bytes = bytesPerLine * std::size_t(height);
    void *memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return QImage();
    return QImage(static_cast<uchar *>(memory), width, height, int(bytesPerLine), format, releaseMapping,
                  new Mapping{memory, bytes});
}
