/*
 * Paints one brush dot into a caller's mask and keeps the brush's state between dots. The
 * arguments are checked first; then a BrushState, created on the first call and held in the
 * caller's slot, does the painting. The slot must start out null and keeps its state until the
 * free function deletes it.
 */
#include "BrushState.h"
#include "EngineError.h"
#include "RawBuffer.h"

#include "vximaging.h"

#include <new>
#include <string>

using namespace vx;

extern "C" {

int vxPaintADotTransp(void **state, int width, int height,
                      uint8_t *mask, int maskBytesPerLine,
                      const uint8_t *image, int imageBytesPerLine,
                      int x, int y, int decimation, int radius, int /*radiusOpacity*/,
                      int value, int eventId, float transparency, float hardness, float edgeAware)
{
    if (!state)
        return fail(kBadArgument, "vxPaintADotTransp: no brush state address");
    int r = checkRawBuffer(mask, maskBytesPerLine, width, height, 1, "vxPaintADotTransp mask");
    // The image is checked and passed on only when edgeAware is above 0, so otherwise it may be
    // null.
    if (r == kOk && edgeAware > 0.0f)
        r = checkRawBuffer(image, imageBytesPerLine, width, height, 4, "vxPaintADotTransp image");
    if (r != kOk)
        return r;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return fail(kBadArgument, "vxPaintADotTransp: dot centre " + std::to_string(x) + ", " + std::to_string(y)
                                      + " lies outside the mask");
    if (radius < 0 || radius > 100000 || decimation < 1)
        return fail(kBadArgument, "vxPaintADotTransp: radius " + std::to_string(radius) + " or decimation "
                                      + std::to_string(decimation) + " out of range");
    try {
        // If this allocation throws, the slot stays null and a later call can try again.
        if (!*state)
            *state = new BrushState;
        BrushState &brush = *static_cast<BrushState *>(*state);
        brush.begin(mask, maskBytesPerLine, width, height, eventId == 0);
        BrushDot dot;
        dot.centre = cv::Point(x, y);
        dot.radius = std::max(radius, 1);
        // Only the low 8 bits count: 256 becomes 0 and -1 becomes 255.
        dot.value = uint8_t(value & 0xff);
        dot.opacity = 1.0f - transparency;
        dot.hardness = hardness;
        dot.edgeAware = edgeAware;
        brush.paint(dot, edgeAware > 0.0f ? image : nullptr, imageBytesPerLine);
    } catch (const std::bad_alloc &) {
        return fail(kOutOfMemory, "vxPaintADotTransp: out of memory for the brush state");
    }
    return kOk;
}

void vxPaintADotTransp_Free(void **state)
{
    if (!state)
        return;
    // Deleting null does nothing, and clearing the slot lets it be freed twice or painted with
    // again.
    delete static_cast<BrushState *>(*state);
    *state = nullptr;
}

} // extern "C"
