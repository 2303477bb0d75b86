// The pieces kept as runs are the pieces cv::connectedComponentsWithStats
// finds, in its order and with its boxes: masks of every density, shapes
// that reach back up and left (a U, a diagonal), pieces touching only at a
// corner, and pictures of odd sizes cut into strips for the cores.
#include "standin/vxifacetra40/src/RunPieces.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

struct Mask {
    const char *what;
    int width, height;
    double density; // share of set pixels before the smoothing
    int smooth;     // a box of this side merges the noise into blobs; 1 none
};

void PrintTo(const Mask &m, std::ostream *os) { *os << m.what; }

cv::Mat maskOf(const Mask &m)
{
    cv::Mat noise(m.height, m.width, CV_32F);
    cv::RNG rng(m.width * 7 + m.height);
    rng.fill(noise, cv::RNG::UNIFORM, 0.0, 1.0);
    if (m.smooth > 1)
        cv::blur(noise, noise, cv::Size(m.smooth, m.smooth));
    // The threshold that sets about `density` of the smoothed noise.
    cv::Mat sorted = noise.reshape(1, 1).clone();
    cv::sort(sorted, sorted, cv::SORT_EVERY_ROW | cv::SORT_ASCENDING);
    const float at = sorted.at<float>(0, std::min(int(sorted.total()) - 1, int((1.0 - m.density) * sorted.total())));
    return noise > at;
}

class RunPiecesTest : public testing::TestWithParam<Mask> {};

TEST_P(RunPiecesTest, EqualConnectedComponentsInItsOrder)
{
    const cv::Mat mask = maskOf(GetParam());
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const vx::RunPieces pieces(mask);
    ASSERT_EQ(pieces.count(), count - 1);
    cv::Mat drawn = cv::Mat::zeros(mask.size(), CV_32S);
    for (int p = 0; p < pieces.count(); ++p) {
        const cv::Rect expected(stats.at<int>(p + 1, cv::CC_STAT_LEFT), stats.at<int>(p + 1, cv::CC_STAT_TOP),
                                stats.at<int>(p + 1, cv::CC_STAT_WIDTH), stats.at<int>(p + 1, cv::CC_STAT_HEIGHT));
        ASSERT_EQ(pieces.box(p), expected) << "piece " << p;
        drawn(pieces.box(p)).setTo(p + 1, pieces.mask(p));
    }
    EXPECT_EQ(cv::norm(drawn, labels, cv::NORM_INF), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Masks, RunPiecesTest,
                         testing::Values(Mask{"empty", 40, 30, 0.0, 1}, Mask{"single pixels", 97, 61, 0.05, 1},
                                         Mask{"dense noise", 131, 77, 0.5, 1}, Mask{"blobs", 211, 173, 0.3, 5},
                                         Mask{"large blobs", 301, 257, 0.4, 15}, Mask{"full", 33, 19, 1.0, 1},
                                         Mask{"one row", 257, 1, 0.4, 1}, Mask{"one column", 1, 223, 0.4, 1}));

TEST(RunPieces, ShapesThatJoinLate)
{
    // A U whose arms meet only at the bottom, a diagonal of single pixels,
    // two squares touching at one corner, and a piece starting lower but
    // further left in the same row pair as another.
    cv::Mat mask = cv::Mat::zeros(24, 30, CV_8U);
    mask(cv::Rect(2, 2, 2, 8)) = 255;
    mask(cv::Rect(8, 2, 2, 8)) = 255;
    mask(cv::Rect(2, 9, 8, 2)) = 255;
    for (int i = 0; i < 8; ++i)
        mask.at<uchar>(12 + i, 12 + i) = 255;
    mask(cv::Rect(22, 12, 3, 3)) = 255;
    mask(cv::Rect(25, 15, 3, 3)) = 255;
    mask.at<uchar>(20, 28) = 255;
    mask.at<uchar>(21, 1) = 255;
    cv::Mat labels, stats, centroids;
    const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    const vx::RunPieces pieces(mask);
    ASSERT_EQ(pieces.count(), count - 1);
    cv::Mat drawn = cv::Mat::zeros(mask.size(), CV_32S);
    for (int p = 0; p < pieces.count(); ++p)
        drawn(pieces.box(p)).setTo(p + 1, pieces.mask(p));
    EXPECT_EQ(cv::norm(drawn, labels, cv::NORM_INF), 0.0);
}

} // namespace
