// The running extremes along a line segment give exactly what OpenCV's
// erosion and dilation with that segment give, for any strip of rows: at
// the picture's edges, with segments longer than the picture, across all
// four directions; the doubled spans across each row and the short
// segments down row by row as well, an erosion and a dilation in step, and
// closings and openings across, handed over row by row.
#include "standin/vxifacetra40/src/SegmentExtreme.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

cv::Mat noise(int height, int width, cv::RNG &rng)
{
    cv::Mat picture(height, width, CV_8U);
    rng.fill(picture, cv::RNG::UNIFORM, 0, 256);
    return picture;
}

// `run(most, got)` writes rows first .. last - 1 of the dilation (most) or
// the erosion of `picture` along `element` into `got`: as OpenCV's.
void expectEachWay(const cv::Mat &picture, const cv::Mat &element, int first, int last,
                   const std::function<void(bool, cv::Mat &)> &run)
{
    for (const bool most : {false, true}) {
        SCOPED_TRACE(most ? "dilation" : "erosion");
        cv::Mat expected;
        if (most)
            cv::dilate(picture, expected, element);
        else
            cv::erode(picture, expected, element);
        cv::Mat got(last - first, picture.cols, CV_8U, cv::Scalar(1));
        run(most, got);
        EXPECT_EQ(cv::norm(got, expected.rowRange(first, last), cv::NORM_INF), 0.0);
    }
}

// `run` hands over rows first .. last - 1 of the erosion of `picture` and
// the dilation of `other` along `element`: in order, and as OpenCV's.
void expectInStep(const cv::Mat &picture, const cv::Mat &other, const cv::Mat &element, int first, int last,
                  const std::function<void(const vx::ExtremeRows &)> &run)
{
    cv::Mat eroded, dilated;
    cv::erode(picture, eroded, element);
    cv::dilate(other, dilated, element);
    cv::Mat gotEroded(last - first, picture.cols, CV_8U, cv::Scalar(1)), gotDilated = gotEroded.clone();
    std::vector<int> order;
    run([&](int y, const uchar *e, const uchar *d) {
        order.push_back(y);
        std::copy(e, e + picture.cols, gotEroded.ptr<uchar>(y - first));
        std::copy(d, d + picture.cols, gotDilated.ptr<uchar>(y - first));
    });
    std::vector<int> rows(size_t(last - first));
    std::iota(rows.begin(), rows.end(), first);
    EXPECT_EQ(order, rows);
    EXPECT_EQ(cv::norm(gotEroded, eroded.rowRange(first, last), cv::NORM_INF), 0.0);
    EXPECT_EQ(cv::norm(gotDilated, dilated.rowRange(first, last), cv::NORM_INF), 0.0);
}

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
    cv::RNG rng(s.side * 31 + s.shift);
    const cv::Mat picture = noise(s.height, s.width, rng);
    cv::Mat element = s.shift == 0 ? cv::Mat::ones(s.side, 1, CV_8U) : cv::Mat::eye(s.side, s.side, CV_8U);
    if (s.shift < 0)
        cv::flip(element, element, 1);
    std::vector<uchar> scratch;
    expectEachWay(picture, element, s.first, s.last, [&](bool most, cv::Mat &got) {
        vx::segmentExtreme(picture, got, cv::Range(s.first, s.last), s.side, s.shift, most, scratch);
    });
    if (s.shift == 0) {
        SCOPED_TRACE("row by row");
        expectEachWay(picture, element, s.first, s.last, [&](bool most, cv::Mat &got) {
            vx::downExtreme(picture, got, cv::Range(s.first, s.last), s.side, most);
        });
    }
    // An erosion and a dilation of another picture in step, row by row.
    const cv::Mat other = noise(s.height, s.width, rng);
    expectInStep(picture, other, element, s.first, s.last, [&](const vx::ExtremeRows &row) {
        vx::segmentExtremes(picture, other, cv::Range(s.first, s.last), s.side, s.shift, scratch, row);
    });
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
    cv::RNG rng(a.side * 17 + a.width);
    const cv::Mat picture = noise(a.height, a.width, rng);
    const cv::Mat element = cv::Mat::ones(1, a.side, CV_8U);
    std::vector<uchar> scratch;
    expectEachWay(picture, element, a.first, a.last, [&](bool most, cv::Mat &got) {
        vx::acrossExtreme(picture, got, cv::Range(a.first, a.last), a.side, most, scratch);
    });
    // The closing and the opening, row by row.
    cv::Mat dilated, eroded;
    cv::dilate(picture, dilated, element);
    cv::erode(picture, eroded, element);
    expectInStep(dilated, eroded, element, a.first, a.last, [&](const vx::ExtremeRows &row) {
        vx::acrossClosings(picture, cv::Range(a.first, a.last), a.side, scratch, row);
    });
}

// Sides a power of two past (17, 33), one short of it (31, 63), beyond the
// row (201 over 90 columns), the least (1, 3).
INSTANTIATE_TEST_SUITE_P(Segments, AcrossExtreme,
                         testing::Values(Across{37, 9, 1, 0, 9}, Across{37, 9, 3, 2, 7}, Across{64, 20, 17, 0, 20},
                                         Across{100, 12, 31, 5, 6}, Across{129, 7, 33, 0, 7},
                                         Across{300, 5, 63, 1, 5}, Across{90, 6, 201, 0, 6}));

} // namespace
