/*
 * Shows a mask on top of a 4-byte-per-pixel view, changing the view in place. Mask values are
 * first turned into a 256-entry coverage table, so the parallel row loop needs just a lookup and
 * an integer blend per pixel. The grey mode bypasses the table and writes the mask value itself.
 * The fourth byte of each pixel is left alone.
 */
#include "EngineError.h"
#include "RawBuffer.h"

#include "vximaging.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <string>

using namespace vx;

namespace {

// Coverage 0..256 of every mask value: its place from valueB to valueA.
std::array<int, 256> coverageTable(int valueA, int valueB)
{
    std::array<int, 256> table{};
    for (int m = 0; m < 256; ++m) {
        // Equal values would divide by zero below, so only that exact mask value is covered.
        if (valueA == valueB) {
            table[size_t(m)] = m == valueA ? 256 : 0;
        } else {
            // With valueA 200 and valueB 100, mask value 150 gives 50 * 256 / 100 = 128. A valueA
            // below valueB works as well, since both signs flip.
            const int t = (m - valueB) * 256 / (valueA - valueB);
            table[size_t(m)] = std::clamp(t, 0, 256);
        }
    }
    return table;
}

} // namespace

extern "C" {

int vxShowImageAlpha(uint8_t *view, int viewBytesPerLine, int width, int height,
                     const uint8_t *mask, int maskBytesPerLine,
                     int valueA, int valueB, int mode, const uint8_t *rgb)
{
    int r = checkRawBuffer(view, viewBytesPerLine, width, height, 4, "vxShowImageAlpha view");
    if (r == kOk)
        r = checkRawBuffer(mask, maskBytesPerLine, width, height, 1, "vxShowImageAlpha mask");
    if (r != kOk)
        return r;
    if (mode != VX_OVERLAY_TINT && mode != VX_OVERLAY_GREY && mode != VX_OVERLAY_SOLID)
        return fail(kUnsupported, "vxShowImageAlpha: unknown overlay mode " + std::to_string(mode));
    if (!rgb && mode != VX_OVERLAY_GREY)
        return fail(kBadArgument, "vxShowImageAlpha: no overlay colour");

    const std::array<int, 256> coverage = coverageTable(valueA & 0xff, valueB & 0xff);
    // Half strength keeps the image under the tint visible.
    const int strength = mode == VX_OVERLAY_TINT ? 128 : 256;
    // A null rgb gets this far only in grey mode, which never reads the colour.
    const int colour[3] = {rgb ? rgb[2] : 0, rgb ? rgb[1] : 0, rgb ? rgb[0] : 0}; // B, G, R
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range &rows) {
        for (int row = rows.start; row < rows.end; ++row) {
            uint8_t *px = view + size_t(row) * size_t(viewBytesPerLine);
            const uint8_t *m = mask + size_t(row) * size_t(maskBytesPerLine);
            for (int i = 0; i < width; ++i, px += 4) {
                if (mode == VX_OVERLAY_GREY) {
                    px[0] = px[1] = px[2] = m[i];
                    continue;
                }
                // Full coverage as a tint gives 256 * 128 >> 8 = 128, which moves a channel from
                // 100 towards 255 to 178.
                const int a = coverage[m[i]] * strength >> 8;
                for (int c = 0; c < 3; ++c)
                    px[c] = uint8_t(px[c] + (((colour[c] - px[c]) * a + 128) >> 8));
            }
        }
    });
    return kOk;
}

} // extern "C"
