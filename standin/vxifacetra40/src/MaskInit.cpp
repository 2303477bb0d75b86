/*
 * Fills a rectangular region of a mask from five seed points, giving each pixel the weighted mean
 * of the seed values. The set-up is checked first, because the sampler then indexes the image
 * without bounds checks of its own. The seeds and their averaged colours are complete before the
 * parallel pass, which only reads them and writes the rows it was handed. When the progress
 * callback stops the run, rows already written stay in the mask.
 */
#include "EngineError.h"
#include "Progress.h"
#include "RawBuffer.h"

#include "vximaging.h"

#include <opencv2/core.hpp>

#include <array>
#include <cmath>
#include <string>

using namespace vx;

namespace {

constexpr int kInitFailed = -6;

struct SeedPoint {
    cv::Point position;
    float value = 0;
    cv::Vec3f colour;
};

// Reads pixels of 1, 3 or 4 bytes as colours 0..1.
class ImageSampler {
public:
    explicit ImageSampler(const VXInitMask &setup) : m_setup(setup) {}

    // The caller must keep x and y inside the image. A single byte is spread over three channels,
    // so grey and colour images share the same distance formula; the fourth byte of a 4-byte pixel
    // is ignored.
    cv::Vec3f at(int x, int y) const
    {
        const uint8_t *px = m_setup.image + size_t(y) * size_t(m_setup.imageBytesPerLine)
                            + size_t(x) * size_t(m_setup.bytesPerPixel);
        if (m_setup.bytesPerPixel == 1)
            return cv::Vec3f(px[0], px[0], px[0]) / 255.0f;
        return cv::Vec3f(px[0], px[1], px[2]) / 255.0f;
    }

    // Mean over 5 x 5 pixels, so that noise under a point does not decide its colour.
    cv::Vec3f meanAround(cv::Point p) const
    {
        cv::Vec3f sum(0, 0, 0);
        // The window is clipped at the image edges, so the divisor is counted: 25 pixels inside, 9
        // in a corner. With p inside the image it is at least 1.
        int n = 0;
        for (int y = std::max(p.y - 2, 0); y <= std::min(p.y + 2, m_setup.imageHeight - 1); ++y)
            for (int x = std::max(p.x - 2, 0); x <= std::min(p.x + 2, m_setup.imageWidth - 1); ++x, ++n)
                sum += at(x, y);
        return sum / float(n);
    }

private:
    // Held by reference, so the set-up record must outlive the sampler.
    const VXInitMask &m_setup;
};

int checkSetup(const VXInitMask *setup)
{
    if (!setup)
        return fail(kInitFailed, "mask initialisation: no set-up record");
    if (setup->bytesPerPixel != 1 && setup->bytesPerPixel != 3 && setup->bytesPerPixel != 4)
        return fail(kInitFailed, "mask initialisation: image pixels of " + std::to_string(setup->bytesPerPixel)
                                     + " bytes are not supported");
    // Both buffers are checked against the full image size, since the region is addressed by image
    // coordinates in the mask too.
    if (checkRawBuffer(setup->image, setup->imageBytesPerLine, setup->imageWidth, setup->imageHeight,
                       setup->bytesPerPixel, "mask initialisation image") != kOk
        || checkRawBuffer(setup->mask, setup->maskBytesPerLine, setup->imageWidth, setup->imageHeight, 1,
                          "mask initialisation mask") != kOk)
        return fail(kInitFailed, getErrMsg());
    // The sums below are taken in 64 bits, as an origin plus a size near the int limit would
    // overflow and could pass the test.
    const cv::Rect region(setup->originX, setup->originY, setup->width, setup->height);
    if (region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0
        || int64_t(region.x) + region.width > setup->imageWidth
        || int64_t(region.y) + region.height > setup->imageHeight)
        return fail(kInitFailed, "mask initialisation: the region lies outside the image");
    return kOk;
}

} // namespace

extern "C" {

int vxInit_Mask(const VXInitMask *setup,
                int x0, int y0, int v0, int x1, int y1, int v1, int x2, int y2, int v2,
                int x3, int y3, int v3, int x4, int y4, int v4)
{
    const int r = checkSetup(setup);
    if (r != kOk)
        return r;
    const ImageSampler sampler(*setup);
    const int given[5][3] = {{x0, y0, v0}, {x1, y1, v1}, {x2, y2, v2}, {x3, y3, v3}, {x4, y4, v4}};
    std::array<SeedPoint, 5> seeds;
    // A seed may lie outside the region but not outside the image, because its colour is sampled
    // there.
    for (int i = 0; i < 5; ++i) {
        const cv::Point p(given[i][0], given[i][1]);
        if (p.x < 0 || p.y < 0 || p.x >= setup->imageWidth || p.y >= setup->imageHeight)
            return fail(kInitFailed, "mask initialisation: point " + std::to_string(i + 1) + " lies outside the image");
        seeds[size_t(i)] = SeedPoint{p, float(std::clamp(given[i][2], 0, 255)), sampler.meanAround(p)};
    }

    // Weights fall with the square of the distance (relative to the image's
    // diagonal) and with the colour difference, so a point's value spreads
    // furthest over pixels that look like it.
    const float diagonal = std::hypot(float(setup->imageWidth), float(setup->imageHeight));
    // Added to the squared distance, this keeps the weight finite on the seed itself, where it
    // peaks at 1 / 0.0025 = 400.
    const float nearSq = 0.05f * 0.05f;
    const float colourScale = 1.0f / (2.0f * 0.15f * 0.15f);
    VXProgressPart part{100000, 100000, setup->progress, setup->progressContext, 0};
    Progress progress(&part);
    const bool done = parallelRows(setup->height, progress, 0.0, 1.0, [&](int begin, int end) {
        for (int row = setup->originY + begin; row < setup->originY + end; ++row) {
            uint8_t *mask = setup->mask + size_t(row) * size_t(setup->maskBytesPerLine);
            for (int x = setup->originX; x < setup->originX + setup->width; ++x) {
                const cv::Vec3f colour = sampler.at(x, row);
                // The purely spatial sums run alongside for the fallback. A white pixel among five
                // black seeds has colour factors near exp(-22.2), about 2e-10, too small to divide
                // by reliably.
                float sum = 0, weights = 0, spatialSum = 0, spatialWeights = 0;
                for (const SeedPoint &s : seeds) {
                    const float dx = float(x - s.position.x) / diagonal, dy = float(row - s.position.y) / diagonal;
                    const float spatial = 1.0f / (dx * dx + dy * dy + nearSq);
                    const cv::Vec3f dc = colour - s.colour;
                    // The dot product over 3 is the mean squared channel difference; a difference
                    // of 0.15 in each channel gives exp(-0.5), about 0.61 of the spatial weight.
                    const float w = spatial * std::exp(-dc.dot(dc) / 3.0f * colourScale);
                    sum += w * s.value;
                    weights += w;
                    spatialSum += spatial * s.value;
                    spatialWeights += spatial;
                }
                // A colour unlike every point falls back to place alone.
                const float v = weights > 1e-6f * spatialWeights ? sum / weights : spatialSum / spatialWeights;
                mask[x] = uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
            }
        }
    });
    return done ? kOk : kStopped;
}

} // extern "C"
