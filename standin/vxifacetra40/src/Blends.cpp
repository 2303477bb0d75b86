// Blending two images through a painted mask.
#include "vxsteps.h"

#include "PixelMath.h"
#include "StepRunner.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

namespace vx {
namespace {

// Full-resolution rectangle [x0, x1) x [y0, y1).
struct FullRect {
    int x0, y0, x1, y1;
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// out = A + (B - A) * weight * mask inside the region, A elsewhere. The mask
// (one plane, 0..255) is sampled at the same full-resolution pixels as the
// images; no mask counts as full everywhere.
int blendThroughMask(StepRunner &step, float weight, bool invert, const std::optional<FullRect> &region)
{
    const VXPImage &a = step.input();
    const VXPImage &b = *step.second();
    const VXPImage *mask = step.mask();
    const ImagePlace place = step.place();
    const std::optional<PlaceMap> map = mask ? std::optional<PlaceMap>(PlaceMap(a, *mask)) : std::nullopt;

    return step.mapRows([&](RgbRow &row, int y) {
        const int fy = place.fullY(y);
        if (region && (fy < region->y0 || fy >= region->y1))
            return;
        std::vector<float> other(size_t(row.width) * 4);
        float *amount = other.data() + 3 * size_t(row.width);
        for (int x = 0; x < row.width; ++x)
            amount[x] = weight;
        if (map) {
            const int my = map->row(y);
            for (int x = 0; x < row.width; ++x) {
                const int mx = map->column(x);
                amount[x] *= (mx >= 0 && my >= 0) ? sampleAt(*mask, 0, mx, my) : 0.0f;
            }
        }
        if (invert)
            for (int x = 0; x < row.width; ++x)
                amount[x] = weight - amount[x];
        if (region)
            for (int x = 0; x < row.width; ++x)
                if (!region->contains(place.fullX(x), fy))
                    amount[x] = 0.0f;
        for (int c = 0; c < 3; ++c) {
            float *bRow = other.data() + size_t(c) * row.width;
            loadRow(b, c, y, bRow);
            for (int x = 0; x < row.width; ++x)
                row.c[c][x] += (bRow[x] - row.c[c][x]) * amount[x];
        }
    });
}

} // namespace
} // namespace vx

using namespace vx;

// value 0..1: 0 gives A, 1 gives B where the mask is full.
int vxbMergeBrush(void **, VXProgressPart *progress, VXPImage *a, VXPImage *b, VXPImage *mask, VXPImage *out,
                  const float *value)
{
    StepImages images{a, out, true, b, mask};
    return runStep("vxbMergeBrush", progress, value, images, [&](StepRunner &step) {
        return blendThroughMask(step, clamp01(finiteOr(*value, 0.0f)), false, std::nullopt);
    });
}

// Normal blending with opacity 0..1 through the mask (inverted when asked),
// only inside the record's region (full-resolution pixels; an empty region
// means the whole image). The layer mode is always normal.
int vxbLayerBlend(void **, VXProgressPart *progress, VXPImage *a, VXPImage *b, VXPImage *mask, VXPImage *out,
                  const VXLayerBlendParams *p)
{
    StepImages images{a, out, true, b, mask};
    return runStep("vxbLayerBlend", progress, p, images, [&](StepRunner &step) {
        std::optional<FullRect> region;
        if (p->roi.width > 0 && p->roi.height > 0)
            region = FullRect{p->roi.x, p->roi.y, int(std::min<int64_t>(INT_MAX, int64_t(p->roi.x) + p->roi.width)),
                              int(std::min<int64_t>(INT_MAX, int64_t(p->roi.y) + p->roi.height))};
        return blendThroughMask(step, clamp01(finiteOr(p->opacity, 0.0f)), p->invertMask != 0, region);
    });
}
