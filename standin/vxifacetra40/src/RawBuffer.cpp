/*
 * Validates a pixel buffer described by pointer, row length and size, with each error text led by
 * the caller's name for it.
 */
#include "RawBuffer.h"
#include "EngineError.h"

#include <cstdint>
#include <limits>
#include <string>

namespace vx {

int checkRawBuffer(const void *rows, int bytesPerLine, int width, int height, int bytesPerPixel,
                   const char *what)
{
    const std::string name(what);
    if (!rows)
        return fail(kBadArgument, name + ": no pixels");
    if (width <= 0 || height <= 0)
        return fail(kBadArgument, name + ": empty size " + std::to_string(width) + " x " + std::to_string(height));
    if (bytesPerPixel <= 0)
        return fail(kBadArgument, name + ": bad pixel size " + std::to_string(bytesPerPixel));
    const int64_t rowNeed = int64_t(width) * bytesPerPixel;
    if (rowNeed > std::numeric_limits<int32_t>::max()
        || int64_t(bytesPerLine) * height > std::numeric_limits<int32_t>::max())
        return fail(kBadArgument, name + ": size too large");
    // This also rejects a negative row length, which passes the size limit above because its
    // product is negative, whereas rowNeed is positive here.
    if (bytesPerLine < rowNeed)
        return fail(kBadArgument, name + ": rows shorter than the width");
    return kOk;
}

} // namespace vx
