// The flow a medium's strokes follow is built from the photograph's
// luminance reduced a band at a time, or from the whole luminance: both must
// give strokes that run the same way.
#include "standin/vxifacetra40/src/StructureFlow.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FlowCase {
    const char *what;
    cv::Size size;
    float scale;
    double tolerance; // largest difference of a direction's parts
};

class StructureFlowFromBands : public testing::TestWithParam<FlowCase> {};

// Every pixel's direction, x parts then y parts in a CV_32FC2.
cv::Mat directions(const vx::StructureFlow &flow)
{
    const cv::Size size = flow.size();
    const vx::StructureFlow::Grid grid = flow.grid(size);
    cv::Mat out(size, CV_32FC2);
    std::vector<float> alongX(size_t(size.width)), alongY(size_t(size.width)), terms(3 * size_t(size.width));
    vx::StructureFlow::HeldRows across;
    for (int y = 0; y < size.height; ++y) {
        flow.row(grid, y, 1.0f, alongX.data(), alongY.data(), terms.data(), across);
        for (int x = 0; x < size.width; ++x)
            out.at<cv::Vec2f>(y, x) = cv::Vec2f(alongX[size_t(x)], alongY[size_t(x)]);
    }
    return out;
}

TEST_P(StructureFlowFromBands, RunsAsTheFlowOfTheWholeLuminance)
{
    const FlowCase c = GetParam();
    // Rings about a corner: the strokes turn across the picture.
    cv::Mat luma(c.size, CV_32F);
    for (int y = 0; y < c.size.height; ++y)
        for (int x = 0; x < c.size.width; ++x)
            luma.at<float>(y, x) = 0.5f + 0.5f * std::sin(0.25f * std::hypot(float(x) + 5.0f, float(y) + 3.0f));
    vx::Progress quiet(nullptr);
    const vx::StructureFlow whole(luma, c.scale, -0.8f, quiet, 0.0, 1.0);
    int bandsMade = 0;
    const vx::StructureFlow banded(
        c.size,
        [&](int first, int last, cv::Mat &rows) {
            ++bandsMade;
            luma.rowRange(first, last).copyTo(rows);
        },
        c.scale, -0.8f, quiet, 0.0, 1.0);
    ASSERT_FALSE(banded.empty());
    EXPECT_GT(bandsMade, 0);
    EXPECT_EQ(banded.size(), c.size);
    EXPECT_LE(cv::norm(directions(whole), directions(banded), cv::NORM_INF), c.tolerance);
}

// Sides the reduction divides (the same blocks averaged: the same flow),
// sides it does not (cv::resize and the band reduction share the pixels out
// among the blocks differently: a slightly different flow), no reduction,
// and a picture smaller than the reduction wants.
INSTANTIATE_TEST_SUITE_P(Sizes, StructureFlowFromBands,
                         testing::Values(FlowCase{"divided by 8", {96, 64}, 16.0f, 1e-4},
                                         FlowCase{"not divided by 6", {101, 67}, 12.0f, 0.1},
                                         FlowCase{"not reduced", {31, 23}, 2.0f, 1e-6},
                                         FlowCase{"smaller than the reduction", {3, 2}, 40.0f, 1e-4}),
                         [](const testing::TestParamInfo<FlowCase> &info) {
                             std::string name = info.param.what;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

} // namespace
