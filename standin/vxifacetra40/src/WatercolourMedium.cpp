// Watercolour: the painting's regions as transparent washes over white
// paper: softer colours, pigment granulating in the paper's tooth and
// pooling along the edges of each wash, borders that wander a little.
#include "GaussianBlur.h"
#include "MediumCanvas.h"
#include "NoiseRows.h"
#include "PixelMath.h"
#include "StepRunner.h"
#include "VectorClones.h"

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
// Colour, pool and granules: the planes enlarged from the reduced picture.
constexpr int kWidePlanes = 5;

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

// Rows top.. of the painting reduced by `reduction`, as many as `into`
// (CV_32FC3) holds: each pixel the mean of its block of the painting's
// pixels, blocks at the right and bottom cut short by the picture's edges.
void loadReducedRows(const VXPImage &image, int reduction, int top, cv::Mat into)
{
    if (reduction == 1) {
        loadFloatRows(image, top, into);
        return;
    }
    const int width = image.width, cols = into.cols, whole = width / reduction;
    std::vector<float> row(static_cast<size_t>(width)), sum(static_cast<size_t>(width)),
        blocks(static_cast<size_t>(cols));
    for (int r = 0; r < into.rows; ++r) {
        const int y0 = (top + r) * reduction, y1 = std::min(image.height, y0 + reduction);
        float *target = into.ptr<float>(r);
        for (int p = 0; p < 3; ++p) {
            // The block's rows added up, then its columns, each a loop the
            // vector units run; a block cut short by the right edge last.
            loadRow(image, p, y0, sum.data());
            for (int y = y0 + 1; y < y1; ++y) {
                loadRow(image, p, y, row.data());
                for (int x = 0; x < width; ++x)
                    sum[size_t(x)] += row[size_t(x)];
            }
            for (int x = 0; x < whole; ++x)
                blocks[size_t(x)] = sum[size_t(x * reduction)];
            for (int i = 1; i < reduction; ++i)
                for (int x = 0; x < whole; ++x)
                    blocks[size_t(x)] += sum[size_t(x * reduction + i)];
            const float area = float((y1 - y0) * reduction);
            for (int x = 0; x < whole; ++x)
                target[3 * x + p] = blocks[size_t(x)] / area;
            if (whole < cols) {
                float total = sum[size_t(whole * reduction)];
                for (int x = whole * reduction + 1; x < width; ++x)
                    total += sum[size_t(x)];
                target[3 * whole + p] = total / float((y1 - y0) * (width - whole * reduction));
            }
        }
    }
}

// Where a picture `reduction` times smaller is read for each pixel of the
// full one, as a linear enlargement reads it: the two neighbours and the
// share of the second.
struct Enlargement {
    std::vector<int> first, second;
    std::vector<float> share;
    bool same; // not enlarged at all
    Enlargement(int fullCount, int reducedCount, int reduction)
        : first(size_t(fullCount)), second(size_t(fullCount)), share(size_t(fullCount)), same(reduction == 1)
    {
        for (int i = 0; i < fullCount; ++i) {
            const float at = (float(i) + 0.5f) / float(reduction) - 0.5f;
            const int before = int(std::floor(at));
            const int low = std::clamp(before, 0, reducedCount - 1);
            first[size_t(i)] = low;
            second[size_t(i)] = std::min(low + 1, reducedCount - 1);
            share[size_t(i)] = before < 0 || before >= reducedCount - 1 ? 0.0f : at - float(before);
        }
    }
};

// Every `stride`-th sample of a reduced row, enlarged to the picture's width.
VX_VECTOR_CLONES void enlargeRow(const float *from, int stride, const Enlargement &across, int width,
                                 float *__restrict target)
{
    if (across.same) {
        for (int x = 0; x < width; ++x)
            target[x] = from[stride * x];
        return;
    }
    const int *first = across.first.data(), *second = across.second.data();
    const float *share = across.share.data();
    for (int x = 0; x < width; ++x) {
        const float a = from[stride * first[x]], b = from[stride * second[x]];
        target[x] = a + (b - a) * share[x];
    }
}

// The enlarged rows a picture row lies between, a plane each (colour, pool,
// granules), and the share of the lower one.
struct WashRows {
    const float *upper[kWidePlanes];
    const float *lower[kWidePlanes];
    float share;
};

// One row of washes laid over paper with the given tooth: a loop the vector
// units run.
VX_VECTOR_CLONES void layWashes(const WashRows &rows, const float *__restrict tooth, float texture, int width,
                                float *__restrict red, float *__restrict green, float *__restrict blue)
{
    const float s = rows.share;
    const float *__restrict r0 = rows.upper[0], *__restrict r1 = rows.lower[0];
    const float *__restrict g0 = rows.upper[1], *__restrict g1 = rows.lower[1];
    const float *__restrict b0 = rows.upper[2], *__restrict b1 = rows.lower[2];
    const float *__restrict p0 = rows.upper[3], *__restrict p1 = rows.lower[3];
    const float *__restrict n0 = rows.upper[4], *__restrict n1 = rows.lower[4];
    for (int x = 0; x < width; ++x) {
        const float r = r0[x] + (r1[x] - r0[x]) * s, g = g0[x] + (g1[x] - g0[x]) * s;
        const float b = b0[x] + (b1[x] - b0[x]) * s;
        const float pool = std::min(2.0f * (p0[x] + (p1[x] - p0[x]) * s), 1.0f);
        const float granule = n0[x] + (n1[x] - n0[x]) * s;
        const float grey = luma(r, g, b);
        const float paper = 0.985f - 0.035f * texture * (0.5f + 0.5f * tooth[x]);
        const float thickness = kWashDensity * (1.0f + texture * (0.12f * granule + 0.08f * tooth[x]))
                                * (1.0f + 0.5f * texture * pool);
        // Washes are softer than the paint they come from.
        red[x] = paper * (1.0f - std::min(1.0f, (1.0f - lerp(grey, r, 0.75f)) * thickness));
        green[x] = paper * (1.0f - std::min(1.0f, (1.0f - lerp(grey, g, 0.75f)) * thickness));
        blue[x] = paper * (1.0f - std::min(1.0f, (1.0f - lerp(grey, b, 0.75f)) * thickness));
    }
}

} // namespace

bool watercolourMedium(MediumCanvas &canvas, VXPImage &out, Progress &progress, double from, double to)
{
    const ProgressSpan at{from, to};
    const float width = canvas.strokeWidth;
    const VXPImage &painting = *canvas.paintedImage;
    const cv::Size size(painting.width, painting.height);
    const ImagePlace &place = canvas.place;
    // The washes are blurred wide enough that they are worked out on a
    // picture reduced to a sample and a quarter per sigma and enlarged only as
    // the finished rows are laid over the paper: no full-size float buffers
    // once the strokes are a few pixels wide.
    const float washSigma = std::max(0.5f, 0.15f * width);
    const int reduction = std::clamp(int(washSigma / 1.25f), 1, 8);
    const cv::Size reduced((size.width + reduction - 1) / reduction, (size.height + reduction - 1) / reduction);
    // Borders wander by a third of a stroke, and the washes are blurred.
    // Each band of rows draws its own rows of the wandering and moves them at
    // once, reading only the rows of the painting they can reach, and blurs
    // them with the rows around them its blur reads: no picture-sized maps,
    // and the washes in a single buffer.
    const float sigma = washSigma / float(reduction);
    cv::Mat washes(reduced, CV_32FC3);
    {
        const float cell = canvas.fullPixels(3.0f * width);
        const float reach = 0.35f * width / float(reduction);
        const int rowsReached = int(std::ceil(reach)) + 2;
        const int blurRows = int(std::ceil(4.0f * sigma)) + 1;
        const int bandRows = 4 * (rowsReached + blurRows);
        // The wandering is drawn at the middle of each reduced pixel.
        const int32_t x0 = place.fullX(reduction / 2), dx = place.decimation * reduction;
        const bool washed = parallelBands(reduced.height, bandRows, progress, at(0.0), at(0.2), [&](int y0, int y1) {
            const int first = std::max(0, y0 - blurRows), last = std::min(reduced.height, y1 + blurRows);
            // The window's own edges are the picture's wherever a wandering
            // border could reach them, so its reflection there is the
            // picture's; a whole number of rows off is exact in the map.
            const int top = std::max(0, first - rowsReached), bottom = std::min(reduced.height, last + rowsReached);
            cv::Mat window(bottom - top, reduced.width, CV_32FC3);
            loadReducedRows(painting, reduction, top, window);
            cv::Mat mapX(last - first, reduced.width, CV_32F), mapY(last - first, reduced.width, CV_32F);
            for (int y = first; y < last; ++y) {
                float *mx = mapX.ptr<float>(y - first), *my = mapY.ptr<float>(y - first);
                const float fullY = float(place.fullY(y * reduction + reduction / 2));
                drawNoiseRow(mx, reduced.width, x0, dx, fullY, cell, kWanderSeed);
                drawNoiseRow(my, reduced.width, x0, dx, fullY, cell, kWanderSeed ^ 0x9e3779b9u);
                for (int x = 0; x < reduced.width; ++x) {
                    mx[x] = float(x) + reach * mx[x];
                    my[x] = float(y) + reach * my[x] - float(top);
                }
            }
            cv::Mat moved;
            cv::remap(window, moved, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REFLECT);
            // The band's rows read the moved rows around them as a blur of
            // the whole picture would; at the picture's edges they reflect.
            cv::Mat band = washes.rowRange(y0, y1);
            cv::GaussianBlur(moved.rowRange(y0 - first, y1 - first), band, cv::Size(), sigma, sigma,
                             cv::BORDER_REFLECT);
        });
        if (!washed)
            return false;
    }
    // Pigment gathers where a wash ends: along the borders of the regions.
    cv::Mat pooled;
    {
        cv::Mat border(reduced, CV_32F);
        // Only the borders of clearly different washes, not the texture inside
        // one. The slope is measured per sigma of the blur, so that a border
        // is found alike at any size of the picture. Each band works out the
        // lightness of its rows and of the rows beside it that its slopes read.
        const double least = 0.08 / std::max(1.0, double(sigma));
        const bool bordered = parallelRows(reduced.height, progress, at(0.2), at(0.25), [&](int y0, int y1) {
            const int above = std::max(0, y0 - 1), below = std::min(reduced.height, y1 + 1);
            cv::Mat lightness;
            cv::transform(washes.rowRange(above, below), lightness, cv::Matx13f(kLumaR, kLumaG, kLumaB));
            const cv::Mat band = lightness.rowRange(y0 - above, y1 - above);
            cv::Mat gx, gy, magnitude;
            cv::Sobel(band, gx, CV_32F, 1, 0, 3, 0.125);
            cv::Sobel(band, gy, CV_32F, 0, 1, 3, 0.125);
            cv::magnitude(gx, gy, magnitude);
            cv::Mat target = border.rowRange(y0, y1);
            cv::threshold(magnitude, target, least, 1.0, cv::THRESH_BINARY);
        });
        if (!bordered)
            return false;
        pooled = wideBlur(border, std::max(0.7f, 0.3f * width) / float(reduction), progress, at(0.25), at(0.3));
        if (pooled.empty())
            return false;
    }

    // Granules a stroke apart vary as slowly as the washes and are drawn
    // with them on the reduced picture; the paper's tooth is drawn a row at
    // a time as the washes are enlarged, laid over the paper and stored.
    const float granuleCell = canvas.fullPixels(1.2f * width);
    const Enlargement across(size.width, reduced.width, reduction), down(size.height, reduced.height, reduction);
    const int32_t granuleX0 = place.fullX((reduction - 1) / 2), granuleDx = place.decimation * reduction;
    const float granuleY0 = 0.5f * float((reduction - 1) * place.decimation);
    return parallelRows(size.height, progress, at(0.3), to, [&](int y0, int y1) {
        // The two reduced rows a row lies between, enlarged to the picture's
        // width: colour, pool and granules one plane each.
        struct WideRow {
            int source = -1;
            std::vector<float> planes[kWidePlanes];
        } wide[2];
        for (WideRow &row : wide)
            for (std::vector<float> &plane : row.planes)
                plane.resize(size_t(size.width));
        std::vector<float> granules(size_t(reduced.width)), tooth(size_t(size.width));
        std::vector<float> colour[3];
        for (std::vector<float> &plane : colour)
            plane.resize(size_t(size.width));
        const auto enlarge = [&](WideRow &row, int source) {
            row.source = source;
            drawNoiseRow(granules.data(), reduced.width, granuleX0, granuleDx,
                         float(place.fullY(source * reduction)) + granuleY0, granuleCell, kGranuleSeed);
            const float *samples[kWidePlanes] = {&washes.ptr<float>(source)[0], &washes.ptr<float>(source)[1],
                                                 &washes.ptr<float>(source)[2], pooled.ptr<float>(source),
                                                 granules.data()};
            const int strides[kWidePlanes] = {3, 3, 3, 1, 1};
            for (int k = 0; k < kWidePlanes; ++k)
                enlargeRow(samples[k], strides[k], across, size.width, row.planes[k].data());
        };
        for (int y = y0; y < y1; ++y) {
            const int above = down.first[size_t(y)], below = down.second[size_t(y)];
            if (wide[1].source == above)
                std::swap(wide[0], wide[1]);
            if (wide[0].source != above)
                enlarge(wide[0], above);
            if (wide[1].source != below)
                enlarge(wide[1], below);
            drawNoiseRow(tooth.data(), size.width, place.fullX(0), place.decimation, float(place.fullY(y)), 2.0f,
                         kPaperSeed);
            WashRows rows{{}, {}, down.share[size_t(y)]};
            for (int k = 0; k < kWidePlanes; ++k) {
                rows.upper[k] = wide[0].planes[k].data();
                rows.lower[k] = wide[1].planes[k].data();
            }
            layWashes(rows, tooth.data(), canvas.texture, size.width, colour[0].data(), colour[1].data(),
                      colour[2].data());
            for (int p = 0; p < 3; ++p)
                storeRow(out, p, y, colour[p].data());
        }
    });
}

} // namespace vx
