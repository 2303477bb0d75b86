// Watercolour: the painting's regions as transparent washes over white
// paper: softer colours, pigment granulating in the paper's tooth and
// pooling along the edges of each wash, borders that wander a little.
#include "GaussianBlur.h"
#include "LargeBuffer.h"
#include "MediumCanvas.h"
#include "NoiseRows.h"
#include "PixelMath.h"
#include "StepRunner.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {
namespace {

constexpr uint32_t kWanderSeed = 0x452821e6u;
constexpr uint32_t kGranuleSeed = 0x38d01377u;
constexpr uint32_t kPaperSeed = 0xc0ac29b7u;
// A wash lets this share of the light through where it is thinnest.
constexpr float kWashDensity = 0.65f;

// A Gaussian blur wide enough that the picture is worked out reduced to a
// couple of samples per sigma, blurred, then enlarged back into its own
// buffer: the eye cannot tell it from the blur at full size, and it costs a
// fraction. Empty once asked to stop.
cv::Mat wideBlur(cv::Mat image, float sigma, Progress &progress, double from, double to)
{
    const int reduction = std::clamp(int(sigma / 2.0f), 1, 8);
    if (reduction == 1)
        return gaussianBlur(image, sigma, &progress, from, to);
    cv::Mat reduced;
    cv::resize(image, reduced,
               cv::Size((image.cols + reduction - 1) / reduction, (image.rows + reduction - 1) / reduction), 0, 0,
               cv::INTER_AREA);
    reduced = gaussianBlur(reduced, sigma / float(reduction), &progress, from, to);
    if (reduced.empty())
        return cv::Mat();
    cv::resize(reduced, image, image.size(), 0, 0, cv::INTER_LINEAR);
    return image;
}

} // namespace

bool watercolourMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    const float width = canvas.strokeWidth;
    const VXPImage &painting = *canvas.paintedImage;
    const cv::Size size(painting.width, painting.height);
    // Borders wander by a third of a stroke. Each band of rows draws its own
    // rows of the wandering and moves them at once, reading only the rows of
    // the painting they can reach as floats: no picture-sized maps, and no
    // float painting.
    cv::Mat washes = largeMat(size.height, size.width, CV_32FC3);
    {
        const float cell = canvas.fullPixels(3.0f * width);
        const float reach = 0.35f * width;
        const int rowsReached = int(std::ceil(reach)) + 2;
        const ImagePlace &place = canvas.place;
        const int bandRows = 4 * rowsReached;
        const bool moved = parallelBands(size.height, bandRows, progress, at(0.0), at(0.25), [&](int y0, int y1) {
            // The window's own edges are the picture's wherever a wandering
            // border could reach them, so its reflection there is the
            // picture's; a whole number of rows off is exact in the map.
            const int top = std::max(0, y0 - rowsReached), bottom = std::min(size.height, y1 + rowsReached);
            cv::Mat window(bottom - top, size.width, CV_32FC3);
            loadFloatRows(painting, top, window);
            cv::Mat mapX(y1 - y0, size.width, CV_32F), mapY(y1 - y0, size.width, CV_32F);
            for (int y = y0; y < y1; ++y) {
                float *mx = mapX.ptr<float>(y - y0), *my = mapY.ptr<float>(y - y0);
                const float fullY = float(place.fullY(y));
                drawNoiseRow(mx, size.width, place.fullX(0), place.decimation, fullY, cell, kWanderSeed);
                drawNoiseRow(my, size.width, place.fullX(0), place.decimation, fullY, cell,
                             kWanderSeed ^ 0x9e3779b9u);
                for (int x = 0; x < size.width; ++x) {
                    mx[x] = float(x) + reach * mx[x];
                    my[x] = float(y) + reach * my[x] - float(top);
                }
            }
            cv::Mat band = washes.rowRange(y0, y1);
            cv::remap(window, band, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT);
        });
        if (!moved)
            return false;
    }
    washes = wideBlur(washes, std::max(0.5f, 0.15f * width), progress, at(0.25), at(0.3));
    if (washes.empty())
        return false;
    // Pigment gathers where a wash ends: along the borders of the regions.
    cv::Mat pooled;
    {
        cv::Mat border = largeMat(size.height, size.width, CV_32F);
        // Only the borders of clearly different washes, not the texture inside
        // one. Each band works out the lightness of its rows and of the rows
        // beside it that its slopes read.
        const bool bordered = parallelRows(size.height, progress, at(0.3), at(0.35), [&](int y0, int y1) {
            const int above = std::max(0, y0 - 1), below = std::min(size.height, y1 + 1);
            cv::Mat lightness;
            cv::transform(washes.rowRange(above, below), lightness, cv::Matx13f(kLumaR, kLumaG, kLumaB));
            const cv::Mat band = lightness.rowRange(y0 - above, y1 - above);
            cv::Mat gx, gy, magnitude;
            cv::Sobel(band, gx, CV_32F, 1, 0, 3, 0.125);
            cv::Sobel(band, gy, CV_32F, 0, 1, 3, 0.125);
            cv::magnitude(gx, gy, magnitude);
            cv::Mat target = border.rowRange(y0, y1);
            cv::threshold(magnitude, target, 0.08, 1.0, cv::THRESH_BINARY);
        });
        if (!bordered)
            return false;
        pooled = wideBlur(border, std::max(0.7f, 0.3f * width), progress, at(0.35), at(0.45));
        if (pooled.empty())
            return false;
    }

    // Granules a stroke apart and the paper's tooth, drawn a row at a time
    // as the washes are laid over the paper and the row is stored.
    const float granuleCell = canvas.fullPixels(1.2f * width);
    const ImagePlace &place = canvas.place;
    return parallelRows(size.height, progress, at(0.45), to, [&](int y0, int y1) {
        std::vector<float> granules(size_t(size.width)), tooth(size_t(size.width));
        const float *g = granules.data(), *t = tooth.data();
        for (int y = y0; y < y1; ++y) {
            const float fullY = float(place.fullY(y));
            drawNoiseRow(granules.data(), size.width, place.fullX(0), place.decimation, fullY, granuleCell,
                         kGranuleSeed);
            drawNoiseRow(tooth.data(), size.width, place.fullX(0), place.decimation, fullY, 2.0f, kPaperSeed);
            // Laid over the washes in place.
            cv::Vec3f *target = washes.ptr<cv::Vec3f>(y);
            const float *border = pooled.ptr<float>(y);
            for (int x = 0; x < size.width; ++x) {
                const float pool = std::min(2.0f * border[x], 1.0f);
                const cv::Vec3f c = target[x];
                const float grey = luma(c[0], c[1], c[2]);
                const float paper = 0.985f - 0.035f * canvas.texture * (0.5f + 0.5f * t[x]);
                const float thickness = kWashDensity * (1.0f + canvas.texture * (0.12f * g[x] + 0.08f * t[x]))
                                        * (1.0f + 0.5f * canvas.texture * pool);
                for (int k = 0; k < 3; ++k) {
                    // Washes are softer than the paint they come from.
                    const float pigment = 1.0f - lerp(grey, c[k], 0.75f);
                    target[x][k] = paper * (1.0f - std::min(1.0f, pigment * thickness));
                }
            }
            for (int p = 0; p < 3; ++p)
                storeRow(out, p, y, &target[0][p], 3);
        }
    });
}

} // namespace vx
