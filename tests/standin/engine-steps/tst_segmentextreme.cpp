// The running extremes along a line segment give exactly what OpenCV's
// erosion and dilation with that segment give, for any strip of rows: at
// the picture's edges, with segments longer than the picture, across all
// four directions.
#include "standin/vxifacetra40/src/SegmentExtreme.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

struct Segment {
    int width, height, side, shift;
    int first, last; // the rows asked for
};

void PrintTo(const Segment &s, std::ostream *os)
{
    *os << s.width << "x" << s.height << " side " << s.side << " shift " << s.shift << " rows " << s.first << "-"
        << s.last;
}

class SegmentExtreme : public testing::TestWithParam<Segment> {};

TEST_P(SegmentExtreme, EqualsOpenCVsErosionAndDilation)
{
    const Segment &s = GetParam();
    cv::Mat picture(s.height, s.width, CV_8U);
    cv::RNG rng(s.side * 31 + s.shift);
    rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
    cv::Mat element = s.shift == 0 ? cv::Mat::ones(s.side, 1, CV_8U) : cv::Mat::eye(s.side, s.side, CV_8U);
    if (s.shift < 0)
        cv::flip(element, element, 1);
    std::vector<uchar> scratch;
    for (const bool most : {false, true}) {
        SCOPED_TRACE(most ? "dilation" : "erosion");
        cv::Mat expected;
        if (most)
            cv::dilate(picture, expected, element);
        else
            cv::erode(picture, expected, element);
        cv::Mat got(s.last - s.first, s.width, CV_8U);
        vx::segmentExtreme(picture, got, cv::Range(s.first, s.last), s.side, s.shift, most, scratch);
        EXPECT_EQ(cv::norm(got, expected.rowRange(s.first, s.last), cv::NORM_INF), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentExtreme,
                         testing::Values(Segment{37, 29, 3, 0, 0, 29}, Segment{37, 29, 9, 1, 0, 29},
                                         Segment{37, 29, 9, -1, 0, 29}, Segment{64, 80, 21, 1, 30, 47},
                                         Segment{64, 80, 21, -1, 61, 80}, Segment{64, 80, 21, 0, 5, 6},
                                         Segment{23, 17, 41, 1, 0, 17}, Segment{23, 17, 41, -1, 3, 12},
                                         Segment{23, 17, 41, 0, 0, 17}));

} // namespace
