// The edge-preserving smoothing behind several steps: it must match the plain
// one-row-at-a-time recursion whatever the image shape (the fast version
// handles rows in groups and columns in strips, with tails), keep edges and
// flatten noise.
#include "standin/vxifacetra40/src/DomainTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The filter written out directly: a weight per neighbour pair from the
// guide, a forward and a backward sweep along every row, then every column.
cv::Mat plainFilter(cv::Mat image, const cv::Mat &guide, float sigmaSpatial, float sigmaRange, int iterations)
{
    const int cn = image.channels(), gcn = guide.channels();
    const float ratio = sigmaSpatial / sigmaRange;
    auto weight = [&](float logA, const float *a, const float *b) {
        float s = 0;
        for (int c = 0; c < gcn; ++c)
            s += std::fabs(a[c] - b[c]);
        return std::exp(logA * (1.0f + ratio * s));
    };
    auto step = [&](float *p, const float *from, float w) {
        for (int c = 0; c < cn; ++c)
            p[c] += w * (from[c] - p[c]);
    };
    for (int i = 0; i < iterations; ++i) {
        const double sigma = sigmaSpatial * std::sqrt(3.0) * std::pow(2.0, iterations - i - 1)
                             / std::sqrt(std::pow(4.0, iterations) - 1.0);
        const float logA = float(-std::sqrt(2.0) / sigma);
        auto px = [&](int y, int x) { return image.ptr<float>(y) + x * cn; };
        auto gx = [&](int y, int x) { return guide.ptr<float>(y) + x * gcn; };
        for (int y = 0; y < image.rows; ++y) {
            for (int x = 1; x < image.cols; ++x)
                step(px(y, x), px(y, x - 1), weight(logA, gx(y, x), gx(y, x - 1)));
            for (int x = image.cols - 2; x >= 0; --x)
                step(px(y, x), px(y, x + 1), weight(logA, gx(y, x + 1), gx(y, x)));
        }
        for (int x = 0; x < image.cols; ++x) {
            for (int y = 1; y < image.rows; ++y)
                step(px(y, x), px(y - 1, x), weight(logA, gx(y, x), gx(y - 1, x)));
            for (int y = image.rows - 2; y >= 0; --y)
                step(px(y, x), px(y + 1, x), weight(logA, gx(y + 1, x), gx(y, x)));
        }
    }
    return image;
}

cv::Mat noisy(int rows, int cols, int channels, int seed)
{
    cv::Mat m(rows, cols, CV_32FC(channels));
    cv::RNG rng{uint64_t(seed)};
    rng.fill(m, cv::RNG::UNIFORM, 0.0, 1.0);
    return m;
}

struct Shape {
    int rows, cols, channels, guideChannels; // guideChannels 0: self-guided
    float sigmaSpatial, sigmaRange;
    int iterations;
};

class DomainTransformShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(DomainTransformShapes, MatchesThePlainRecursion)
{
    const Shape s = GetParam();
    cv::Mat image = noisy(s.rows, s.cols, s.channels, 1);
    const cv::Mat guide = s.guideChannels ? noisy(s.rows, s.cols, s.guideChannels, 2) : cv::Mat();
    const cv::Mat expected = plainFilter(image.clone(), s.guideChannels ? guide : image.clone(), s.sigmaSpatial,
                                         s.sigmaRange, s.iterations);
    vx::Progress progress(nullptr);
    ASSERT_TRUE(vx::domainTransform(image, guide, s.sigmaSpatial, s.sigmaRange, s.iterations, progress, 0, 1));
    EXPECT_LT(cv::norm(image, expected, cv::NORM_INF), 1e-5);
}

// Row counts around the row groups, column counts around the strips, one
// row and one column, the channel counts in use and a guide with more.
INSTANTIATE_TEST_SUITE_P(Shapes, DomainTransformShapes,
                         ::testing::Values(Shape{37, 29, 1, 0, 3, 0.2f, 2}, Shape{16, 130, 1, 1, 5, 0.3f, 2},
                                           Shape{1, 70, 1, 0, 4, 0.5f, 2}, Shape{45, 1, 1, 0, 4, 0.5f, 2},
                                           Shape{23, 67, 3, 0, 8, 0.4f, 3}, Shape{19, 33, 2, 3, 10, 0.4f, 2},
                                           Shape{12, 20, 4, 0, 6, 1e-4f, 2}));

TEST(DomainTransform, KeepsEdgesAndFlattensNoise)
{
    // Two flat halves with noise, 0.2 and 0.8, split down the middle.
    cv::Mat image = noisy(48, 64, 1, 3) * 0.04;
    image.colRange(0, 32) += 0.2;
    image.colRange(32, 64) += 0.8;
    const cv::Mat before = image.clone();
    vx::Progress progress(nullptr);
    ASSERT_TRUE(vx::domainTransform(image, cv::Mat(), 6, 0.1f, 2, progress, 0, 1));
    cv::Scalar meanBefore, noiseBefore, mean, noise;
    cv::meanStdDev(before.colRange(4, 28), meanBefore, noiseBefore);
    cv::meanStdDev(image.colRange(4, 28), mean, noise);
    EXPECT_LT(noise[0], noiseBefore[0] * 0.5);
    EXPECT_NEAR(mean[0], meanBefore[0], 0.01);
    const double step = cv::mean(image.col(32))[0] - cv::mean(image.col(31))[0];
    EXPECT_GT(step, 0.55);
}

} // namespace
