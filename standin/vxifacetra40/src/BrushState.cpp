/*
 * Paints soft round dots into an 8-bit mask and joins them into strokes whose overlaps do not
 * build up. A caller binds the mask with begin and then calls paint for each dot; paint fills the
 * gap from the last dot and leaves the pixels to paintOne. There a mask pixel is mixed afresh from
 * the value it had before the stroke, by the strongest coverage reached so far. The mask is
 * written through a stored pointer, so its memory must stay valid while painting goes on.
 */
#include "BrushState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx {

namespace {

float smoothStep(float edge0, float edge1, float x)
{
    // The edges must differ, or this divides by zero. The brush rim keeps to that even at full
    // hardness, because its outer edge lies half a pixel beyond the radius.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Mean colour (B, G, R) of the 3 x 3 pixels around a point clamped into the image.
cv::Vec3f referenceColour(const uint8_t *image, int bytesPerLine, int width, int height, cv::Point p)
{
    cv::Vec3f sum(0, 0, 0);
    // A dot's centre may lie outside the picture. At a corner the window shrinks to the pixels
    // that exist, and n counts those really summed.
    const int cx = std::clamp(p.x, 0, width - 1), cy = std::clamp(p.y, 0, height - 1);
    int n = 0;
    for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, height - 1); ++y)
        for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, width - 1); ++x, ++n) {
            const uint8_t *px = image + size_t(y) * size_t(bytesPerLine) + size_t(x) * 4;
            sum += cv::Vec3f(px[0], px[1], px[2]);
        }
    return sum / float(n);
}

} // namespace

void BrushState::begin(uint8_t *mask, int maskBytesPerLine, int width, int height, bool newStroke)
{
    if (mask != m_mask || maskBytesPerLine != m_maskBytesPerLine || width != m_width || height != m_height) {
        m_mask = mask;
        m_maskBytesPerLine = maskBytesPerLine;
        m_width = width;
        m_height = height;
        m_coverage.assign(size_t(width) * size_t(height), 0);
        m_before.assign(size_t(width) * size_t(height), 0);
        m_touched = cv::Rect();
        m_hasLast = false;
    } else if (newStroke) {
        // The old values in m_before need no clearing: paintOne writes an entry anew when it finds
        // zero coverage, before reading it.
        clearStroke();
    }
}

void BrushState::clearStroke()
{
    // Coverage can be nonzero only inside the touched rectangle, so a short stroke on a large mask
    // is cheap to clear.
    for (int y = m_touched.y; y < m_touched.y + m_touched.height; ++y)
        std::memset(&m_coverage[size_t(y) * size_t(m_width) + size_t(m_touched.x)], 0, size_t(m_touched.width));
    m_touched = cv::Rect();
    m_hasLast = false;
}

void BrushState::paint(const BrushDot &dot, const uint8_t *image, int imageBytesPerLine)
{
    if (m_hasLast) {
        // Dots a quarter radius apart overlap enough to leave no gaps.
        const cv::Point2f from(m_last), to(dot.centre);
        const float spacing = std::max(1.0f, dot.radius * 0.25f);
        // With radius 20 the spacing is 5, so centres 12 pixels apart give 3 steps: two dots
        // between, at k = 1 and 2, and the final one painted after the loop.
        const int steps = int(std::ceil(cv::norm(to - from) / spacing));
        for (int k = 1; k < steps; ++k) {
            BrushDot between = dot;
            const cv::Point2f p = from + (to - from) * (float(k) / float(steps));
            between.centre = cv::Point(int(std::lround(p.x)), int(std::lround(p.y)));
            paintOne(between, image, imageBytesPerLine);
        }
    }
    paintOne(dot, image, imageBytesPerLine);
    m_last = dot.centre;
    m_hasLast = true;
}

void BrushState::paintOne(const BrushDot &dot, const uint8_t *image, int imageBytesPerLine)
{
    const int r = dot.radius;
    const cv::Rect area = cv::Rect(dot.centre.x - r, dot.centre.y - r, 2 * r + 1, 2 * r + 1)
                          & cv::Rect(0, 0, m_width, m_height);
    // A dot wholly outside the mask paints nothing, but paint still records its centre, so the
    // next dot is joined to it.
    if (area.empty())
        return;
    m_touched = m_touched.empty() ? area : (m_touched | area);

    const bool edgeAware = image && dot.edgeAware > 0.0f;
    const cv::Vec3f reference = edgeAware ? referenceColour(image, imageBytesPerLine, m_width, m_height, dot.centre)
                                          : cv::Vec3f();
    const float solid = std::clamp(dot.hardness, 0.0f, 1.0f) * float(r);
    const float opacity = std::clamp(dot.opacity, 0.0f, 1.0f) * 255.0f;
    const float hold = std::clamp(dot.edgeAware, 0.0f, 1.0f);
    cv::parallel_for_(cv::Range(area.y, area.y + area.height), [&](const cv::Range &rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            uint8_t *mask = m_mask + size_t(y) * size_t(m_maskBytesPerLine);
            uint8_t *coverage = &m_coverage[size_t(y) * size_t(m_width)];
            uint8_t *before = &m_before[size_t(y) * size_t(m_width)];
            const uint8_t *px = image ? image + size_t(y) * size_t(imageBytesPerLine) : nullptr;
            for (int x = area.x; x < area.x + area.width; ++x) {
                const float d = std::hypot(float(x - dot.centre.x), float(y - dot.centre.y));
                if (d > float(r) + 0.5f)
                    continue;
                // With radius 10 and hardness 0.5 the dot is solid to 5 and ends at 10.5; a pixel
                // 7.75 from the centre is midway and gets 0.5.
                float a = d <= solid ? 1.0f : 1.0f - smoothStep(solid, float(r) + 0.5f, d);
                if (edgeAware) {
                    const uint8_t *c = px + size_t(x) * 4;
                    const float diff = std::max({std::abs(c[0] - reference[0]), std::abs(c[1] - reference[1]),
                                                 std::abs(c[2] - reference[2])}) / 255.0f;
                    // Colours far from the one under the centre lie across an edge.
                    a *= 1.0f - hold * smoothStep(0.06f, 0.3f, diff);
                }
                const int cover = int(a * opacity + 0.5f);
                // Only a stronger cover changes a pixel. At opacity 0.5 the cover peaks at 128,
                // and a second dot there is skipped. Zero cover never passes, so zero coverage
                // keeps meaning untouched.
                if (cover <= coverage[x])
                    continue;
                if (coverage[x] == 0)
                    before[x] = mask[x];
                coverage[x] = uint8_t(cover);
                mask[x] = uint8_t(before[x] + ((int(dot.value) - before[x]) * cover + 127) / 255);
            }
        }
    });
}

} // namespace vx
