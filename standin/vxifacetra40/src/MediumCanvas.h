#pragma once

#include "Progress.h"
#include "RegionMap.h"
#include "vxsteps.h"

#include <opencv2/core.hpp>

#include <cstdint>

namespace vx {

// What every medium works on: the photograph it takes tone and structure
// from and the painting it lays down, 0..1 over the step's region, with the
// sizes already shrunk by the decimation. A medium may release the pictures
// once it has read them, which lowers the step's peak memory.
struct MediumCanvas {
    cv::Mat photo;     // CV_32FC3, for a medium that draws in its colours
    cv::Mat photoLuma; // CV_32F, for one that follows its shapes alone
    ImagePlace place;
    float strokeWidth;   // region pixels, at least 1
    float strokeLength;  // region pixels, at least strokeWidth
    float texture;       // 0..1
    float lines;         // 0..1
    bool inverted;
    // The step's own images, for a medium that reads them a band of rows at
    // a time rather than as pictures of floats (a smear's painting is a
    // copy where the output is written over it).
    const VXPImage *photoImage = nullptr;
    const VXPImage *paintedImage = nullptr;

    // Full-resolution pixels of a size given in region pixels.
    float fullPixels(float regionPixels) const { return regionPixels * float(place.decimation); }
};

// Marks within a medium's share of the step's progress: at(0.5) is halfway.
struct ProgressSpan {
    double from;
    double to;
    double operator()(double share) const { return from + share * (to - from); }
};

// Each medium writes its picture into the step's output a band of rows at a
// time; false once the progress callback asked to stop. Progress runs from
// `from` to `to`.
bool pencilMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to);
bool chalkMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to);
bool oilMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to);
bool watercolourMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to);

// Smooth noise -1..1 over the region with features `cell` full-resolution
// pixels apart, drawn at full-resolution coordinates so that a decimated
// preview shows the grain of the final picture.
cv::Mat noiseField(const ImagePlace &place, cv::Size size, float cell, uint32_t seed, Progress &progress,
                   double from, double to);

// Rows top.. of the step's image, as many as `into` (CV_32FC3) holds, into
// it as colours 0..1.
void loadFloatRows(const VXPImage &image, int top, cv::Mat into);

// A CV_32F texture shifted and scaled to mean 0 and deviation 1 (a flat one
// stays 0), in its own buffer.
cv::Mat standardised(cv::Mat texture);

// The Rec. 709 luminance of a CV_32FC3 picture.
cv::Mat lumaOf(const cv::Mat &rgb);

} // namespace vx
