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

} // namespace

QImage VxLargeImage::make(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return QImage();
    // Rows on 32-bit boundaries, as the toolkit lays out its own pictures.
    const std::size_t bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const std::size_t bytesPerLine = (std::size_t(width) * bitsPerPixel + 31) / 32 * 4;
    const std::size_t bytes = bytesPerLine * std::size_t(height);
    if (bytes < kHugePage || bytesPerLine > std::size_t(INT_MAX))
        return QImage(width, height, format);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void *memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return QImage();
    // Only advice: without huge pages the picture works all the same.
    madvise(memory, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar *>(memory), width, height, int(bytesPerLine), format, releaseLarge, memory);
}
