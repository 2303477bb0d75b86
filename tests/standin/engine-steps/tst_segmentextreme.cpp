// The running extremes along a line segment give exactly what OpenCV's
// erosion and dilation with that segment give, for any strip of rows: at
// the picture's edges, with segments longer than the picture, across all
// four directions; the doubled spans across each row and the short
// segments down row by row as well, and an erosion and a dilation in step,
// handed over row by row.
#include "standin/vxifacetra40/src/SegmentExtreme.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <numeric>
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
        if (s.shift == 0) {
            got = 1;
            vx::downExtreme(picture, got, cv::Range(s.first, s.last), s.side, most);
            EXPECT_EQ(cv::norm(got, expected.rowRange(s.first, s.last), cv::NORM_INF), 0.0) << "row by row";
        }
    }
    // An erosion and a dilation of another picture in step, row by row.
    cv::Mat other(s.height, s.width, CV_8U), eroded, dilated;
    rng.fill(other, cv::RNG::UNIFORM, 0, 256);
    cv::erode(picture, eroded, element);
    cv::dilate(other, dilated, element);
    cv::Mat gotEroded(s.last - s.first, s.width, CV_8U, cv::Scalar(1)), gotDilated = gotEroded.clone();
    std::vector<int> order;
    vx::segmentExtremes(picture, other, cv::Range(s.first, s.last), s.side, s.shift, scratch,
                        [&](int y, const uchar *e, const uchar *d) {
                            order.push_back(y);
                            std::copy(e, e + s.width, gotEroded.ptr<uchar>(y - s.first));
                            std::copy(d, d + s.width, gotDilated.ptr<uchar>(y - s.first));
                        });
    std::vector<int> rows(size_t(s.last - s.first));
    std::iota(rows.begin(), rows.end(), s.first);
    EXPECT_EQ(order, rows);
    EXPECT_EQ(cv::norm(gotEroded, eroded.rowRange(s.first, s.last), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(gotDilated, dilated.rowRange(s.first, s.last), cv::NORM_INF), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Segments, SegmentExtreme,
                         testing::Values(Segment{37, 29, 3, 0, 0, 29}, Segment{37, 29, 9, 1, 0, 29},
                                         Segment{37, 29, 9, -1, 0, 29}, Segment{64, 80, 21, 1, 30, 47},
                                         Segment{64, 80, 21, -1, 61, 80}, Segment{64, 80, 21, 0, 5, 6},
                                         Segment{23, 17, 41, 1, 0, 17}, Segment{23, 17, 41, -1, 3, 12},
                                         Segment{23, 17, 41, 0, 0, 17}));

struct Across {
    int width, height, side;
    int first, last; // the rows asked for
};

void PrintTo(const Across &a, std::ostream *os)
{
    *os << a.width << "x" << a.height << " side " << a.side << " rows " << a.first << "-" << a.last;
}

class AcrossExtreme : public testing::TestWithParam<Across> {};

TEST_P(AcrossExtreme, EqualsOpenCVsErosionAndDilation)
{
    const Across &a = GetParam();
    cv::Mat picture(a.height, a.width, CV_8U);
    cv::RNG rng(a.side * 17 + a.width);
    rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat element = cv::Mat::ones(1, a.side, CV_8U);
    std::vector<uchar> scratch;
    for (const bool most : {false, true}) {
        SCOPED_TRACE(most ? "dilation" : "erosion");
        cv::Mat expected;
        if (most)
            cv::dilate(picture, expected, element);
        else
            cv::erode(picture, expected, element);
        cv::Mat got(a.last - a.first, a.width, CV_8U);
        vx::acrossExtreme(picture, got, cv::Range(a.first, a.last), a.side, most, scratch);
        EXPECT_EQ(cv::norm(got, expected.rowRange(a.first, a.last), cv::NORM_INF), 0.0);
    }
    cv::Mat other(a.height, a.width, CV_8U), eroded, dilated;
    rng.fill(other, cv::RNG::UNIFORM, 0, 256);
    cv::erode(picture, eroded, element);
    cv::dilate(other, dilated, element);
    cv::Mat gotEroded(a.last - a.first, a.width, CV_8U, cv::Scalar(1)), gotDilated = gotEroded.clone();
    std::vector<int> order;
    vx::acrossExtremes(picture, other, cv::Range(a.first, a.last), a.side, scratch,
                       [&](int y, const uchar *e, const uchar *d) {
                           order.push_back(y);
                           std::copy(e, e + a.width, gotEroded.ptr<uchar>(y - a.first));
                           std::copy(d, d + a.width, gotDilated.ptr<uchar>(y - a.first));
                       });
    std::vector<int> rows(size_t(a.last - a.first));
    std::iota(rows.begin(), rows.end(), a.first);
    EXPECT_EQ(order, rows);
    EXPECT_EQ(cv::norm(gotEroded, eroded.rowRange(a.first, a.last), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(gotDilated, dilated.rowRange(a.first, a.last), cv::NORM_INF), 0.0);
}

// Sides a power of two past (17, 33), one short of it (31, 63), beyond the
// row (201 over 90 columns), the least (1, 3).
INSTANTIATE_TEST_SUITE_P(Segments, AcrossExtreme,
                         testing::Values(Across{37, 9, 1, 0, 9}, Across{37, 9, 3, 2, 7}, Across{64, 20, 17, 0, 20},
                                         Across{100, 12, 31, 5, 6}, Across{129, 7, 33, 0, 7},
                                         Across{300, 5, 63, 1, 5}, Across{90, 6, 201, 0, 6}));

} // namespace
