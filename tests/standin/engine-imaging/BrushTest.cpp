/*
 * Paints dots with vxPaintADotTransp into an 8-bit mask and checks the mask values for coverage,
 * opacity, falloff, edges in the image and a change of mask. Canvas owns the mask, the image and
 * the stroke state, which goes from one dot to the next. Event id 0 begins a stroke and 1
 * continues it from the last dot, so the order of the dot calls is part of what a test checks.
 */
#include <vxifacetra40.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {

// An 8-bit mask and the ARGB32 image under it.
struct Canvas {
    int width, height;
    std::vector<uint8_t> mask;
    std::vector<uint8_t> image;
    void *state = nullptr;

    // The mask starts unpainted. The image is one flat grey, so it has no edge until a test draws
    // one.
    Canvas(int w, int h) : width(w), height(h), mask(size_t(w) * size_t(h), 0), image(size_t(w) * size_t(h) * 4, 128) {}
    // The state may already be null here, since NewMaskStartsAfresh frees it before the destructor
    // runs.
    ~Canvas() { vxPaintADotTransp_Free(&state); }

    int dot(int x, int y, int radius, int eventId, float opacity, float hardness, float edgeAware, int value = 255)
    {
        // Opacity goes in twice: as a share of the radius and, inverted, as a transparency. Radius
        // 12 at opacity 0.5 passes 6 and 0.5. The mask stride is one byte per pixel, the image
        // stride four.
        return vxPaintADotTransp(&state, width, height, mask.data(), width, image.data(), width * 4, x, y, 1, radius,
                                 int(radius * opacity), value, eventId, 1.0f - opacity, hardness, edgeAware);
    }
    int at(int x, int y) const { return mask[size_t(y) * size_t(width) + size_t(x)]; }
};

double distanceToSegment(double x, double y, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    // The clamp limits the nearest point to the segment, so the distance grows round both ends
    // instead of along the endless line. The two ends must differ, or the division is by zero.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

TEST(Brush, StrokeStaysWithinItsRadiusAndLeavesNoGaps)
{
    Canvas c(240, 160);
    // Far-apart dots, as a fast mouse sends them.
    const int points[][2] = {{30, 80}, {110, 40}, {200, 120}};
    ASSERT_EQ(c.dot(points[0][0], points[0][1], 10, 0, 1.0f, 1.0f, 0.0f), 1) << getErrMsg();
    // The first two points lie about 89 pixels apart, so dots of radius 10 alone would leave gaps.
    // Event 1 has to paint the line between them.
    ASSERT_EQ(c.dot(points[1][0], points[1][1], 10, 1, 1.0f, 1.0f, 0.0f), 1) << getErrMsg();
    ASSERT_EQ(c.dot(points[2][0], points[2][1], 10, 1, 1.0f, 1.0f, 0.0f), 1) << getErrMsg();
    EXPECT_NE(c.state, nullptr);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const double d = std::min(distanceToSegment(x, y, points[0][0], points[0][1], points[1][0], points[1][1]),
                                      distanceToSegment(x, y, points[1][0], points[1][1], points[2][0], points[2][1]));
            // With radius 10, full paint is required up to 8 pixels from the path and none beyond
            // 11. The band between is not checked, which leaves room for a soft rim.
            if (d <= 8.0) {
                ASSERT_EQ(c.at(x, y), 255) << "gap at " << x << ", " << y;
            }
            if (d > 11.0) {
                ASSERT_EQ(c.at(x, y), 0) << "paint outside the radius at " << x << ", " << y;
            }
        }
}

TEST(Brush, OverlappingDotsOfOneStrokeNeverPassItsOpacity)
{
    Canvas c(100, 100);
    ASSERT_EQ(c.dot(50, 50, 12, 0, 0.5f, 1.0f, 0.0f), 1);
    ASSERT_EQ(c.dot(52, 50, 12, 1, 0.5f, 1.0f, 0.0f), 1);
    ASSERT_EQ(c.dot(50, 50, 12, 1, 0.5f, 1.0f, 0.0f), 1);
    // Three dots at half opacity still give 255 * 0.5 = 127.5, because they belong to one stroke.
    EXPECT_NEAR(c.at(50, 50), 128, 1);
    // A second stroke over the same place builds up.
    ASSERT_EQ(c.dot(50, 50, 12, 0, 0.5f, 1.0f, 0.0f), 1);
    // The new stroke covers half of what was left: 127.5 + (255 - 127.5) * 0.5 = 191.25.
    EXPECT_NEAR(c.at(50, 50), 191, 1);
}

TEST(Brush, SoftEdgeFallsOffTowardsTheRadius)
{
    Canvas c(100, 100);
    ASSERT_EQ(c.dot(50, 50, 20, 0, 1.0f, 0.0f, 0.0f), 1);
    EXPECT_EQ(c.at(50, 50), 255);
    // At hardness 0 the value must fall between 10 and 16 pixels from the centre, still be above
    // zero at 16, and be zero at 22, past the radius of 20.
    EXPECT_GT(c.at(60, 50), c.at(66, 50));
    EXPECT_GT(c.at(66, 50), 0);
    EXPECT_EQ(c.at(72, 50), 0);
}

struct EdgeCase {
    float edgeAware;
    bool heldBack;
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << "edge awareness " << c.edgeAware;
}

class BrushEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BrushEdge, StrongEdgeHoldsPaintBack)
{
    Canvas c(200, 200);
    // Black left of column 100, white from it on.
    for (int y = 0; y < 200; ++y)
        for (int x = 100; x < 200; ++x)
            for (int k = 0; k < 3; ++k)
                c.image[size_t(y * 200 + x) * 4 + size_t(k)] = 255;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            for (int k = 0; k < 3; ++k)
                c.image[size_t(y * 200 + x) * 4 + size_t(k)] = 0;
    // The dot spans columns 65 to 115, so without edge awareness it paints across the edge at
    // column 100.
    ASSERT_EQ(c.dot(90, 100, 25, 0, 1.0f, 1.0f, GetParam().edgeAware), 1) << getErrMsg();
    EXPECT_EQ(c.at(92, 100), 255) << "the dark side is painted";
    // Column 105 is only 15 pixels from the centre, well inside the radius, so nothing but the
    // edge can keep paint away from it.
    if (GetParam().heldBack)
        EXPECT_LT(c.at(105, 100), 10) << "paint crossed the edge";
    else
        EXPECT_EQ(c.at(105, 100), 255);
}

INSTANTIATE_TEST_SUITE_P(Awareness, BrushEdge, ::testing::Values(EdgeCase{0.0f, false}, EdgeCase{1.0f, true}));

TEST(Brush, NewMaskStartsAfresh)
{
    Canvas a(50, 50), b(50, 50);
    ASSERT_EQ(a.dot(10, 10, 4, 0, 1.0f, 1.0f, 0.0f), 1);
    // The same state continued on another mask must not join to the old dot.
    ASSERT_EQ(vxPaintADotTransp(&a.state, 50, 50, b.mask.data(), 50, b.image.data(), 200, 40, 40, 1, 4, 4, 255, 1, 0.0f,
                                1.0f, 0.0f),
              1);
    // (25, 25) lies midway between the old dot and the new one, where a joined stroke would have
    // left paint.
    EXPECT_EQ(b.at(25, 25), 0);
    EXPECT_EQ(b.at(40, 40), 255);
    vxPaintADotTransp_Free(&a.state);
    EXPECT_EQ(a.state, nullptr);
    // Freeing a state that is already null must do nothing.
    vxPaintADotTransp_Free(&a.state);
}

} // namespace
