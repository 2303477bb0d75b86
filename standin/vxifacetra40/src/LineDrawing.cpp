/*
 * Draws lines into 8-bit single-channel buffers that belong to the caller. One entry point paints
 * a solid line of a single value; the other reads a coverage buffer of the same size and blends a
 * ramp of values into a mask wherever that coverage is not zero. Both check their arguments before
 * writing, so a rejected call leaves the pixels as they were.
 */
#include "EngineError.h"
#include "RawBuffer.h"

#include "vximaging.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

using namespace vx;

extern "C" {

int vxDrawLine8u(uint8_t *buffer, int bytesPerLine, int width, int height,
                 int x0, int y0, int x1, int y1, int lineWidth, int clear, int value)
{
    const int r = checkRawBuffer(buffer, bytesPerLine, width, height, 1, "vxDrawLine8u buffer");
    if (r != kOk)
        return r;
    if (lineWidth <= 0)
        return fail(kBadArgument, "vxDrawLine8u: line width must be positive");
    // This header wraps the caller's memory without copying, so clearing and drawing land directly
    // in the buffer and skip the padding after each row.
    cv::Mat target(height, width, CV_8UC1, buffer, size_t(bytesPerLine));
    if (clear)
        target.setTo(0);
    // OpenCV caps thickness; wider lines are not meaningful for a mask buffer either.
    cv::line(target, cv::Point(x0, y0), cv::Point(x1, y1), cv::Scalar(value & 0xff), std::min(lineWidth, 32767),
             cv::LINE_8);
    return kOk;
}

int vxDrawGradientLine8u(uint8_t *mask, int maskBytesPerLine, int width, int height,
                         const uint8_t *line, int lineBytesPerLine,
                         int x0, int y0, int x1, int y1, int lineWidth, int value0, int value1)
{
    int r = checkRawBuffer(mask, maskBytesPerLine, width, height, 1, "vxDrawGradientLine8u mask");
    if (r == kOk)
        r = checkRawBuffer(line, lineBytesPerLine, width, height, 1, "vxDrawGradientLine8u line buffer");
    if (r != kOk)
        return r;
    if (lineWidth <= 0)
        return fail(kBadArgument, "vxDrawGradientLine8u: line width must be positive");
    // Subtracting as doubles keeps far-apart end points from overflowing int.
    const double dx = double(x1) - x0, dy = double(y1) - y0;
    const double lengthSq = dx * dx + dy * dy;
    const int v0 = value0 & 0xff, v1 = value1 & 0xff;
    cv::parallel_for_(cv::Range(0, height), [&](const cv::Range &rows) {
        for (int row = rows.start; row < rows.end; ++row) {
            uint8_t *m = mask + size_t(row) * size_t(maskBytesPerLine);
            const uint8_t *l = line + size_t(row) * size_t(lineBytesPerLine);
            for (int i = 0; i < width; ++i) {
                if (!l[i])
                    continue;
                // A line of no length takes the first value.
                const double t = lengthSq > 0 ? std::clamp(((i - x0) * dx + (row - y0) * dy) / lengthSq, 0.0, 1.0) : 0.0;
                const double ramp = v0 + (v1 - v0) * t;
                // Coverage 255 replaces the mask value by the ramp and lower coverage mixes them:
                // mask 50, ramp 100 and coverage 128 give 75.1, stored as 75.
                const double blended = m[i] + (ramp - m[i]) * (l[i] / 255.0);
                m[i] = uint8_t(std::lround(blended));
            }
        }
    });
    return kOk;
}

} // extern "C"
