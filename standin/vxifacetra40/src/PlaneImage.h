#pragma once

#include "vxrecords.h"

#include <opencv2/core.hpp>

namespace vx {

constexpr float kMax16 = 32768.0f; // white of 16-bit samples

inline bool is16Bit(const VXPImage &image) { return (image.flags & VXP_FLAG_16BIT) != 0; }
inline int bytesPerSample(const VXPImage &image) { return is16Bit(image) ? 2 : 1; }
inline float whiteOf(const VXPImage &image) { return is16Bit(image) ? kMax16 : 255.0f; }

// A record whose plane pointers, sizes and row length can be read safely.
bool isReadable(const VXPImage *image, int planes);

// A view (no copy) of one plane as CV_8U or CV_16U.
cv::Mat planeView(const VXPImage &image, int plane);

// Gives the record engine-owned buffers of the size and depth, reusing
// earlier engine buffers of the same size; records over program planes must
// already have that size. Returns an engine result (1 or an error code).
int ensureBuffers(VXPImage &image, uint32_t format, int planes, int width, int height, bool sixteen);

// Frees engine-owned buffers and zeroes the record; program planes are left alone.
void releaseBuffers(VXPImage &image);

// Makes out a record of in's size, depth and region (buffers reused when possible).
int prepareOutputLike(const VXPImage &in, VXPImage &out);

// The three planes as one CV_32FC3 image scaled to 0..1.
cv::Mat toFloat(const VXPImage &image);

// Writes a CV_32FC3 image in 0..1 into the record's planes, clamped and rounded.
void fromFloat(const cv::Mat &rgb, VXPImage &image);

// Sizes in full-resolution pixels shrink by the record's decimation.
inline float scaledSize(const VXPImage &image, float fullResPixels)
{
    return fullResPixels / float(image.decimation > 0 ? image.decimation : 1);
}

} // namespace vx
