// The adjustment's noise-suppressed luminance is made band by band and the
// smooth layers over it are averaged from those bands: both must give what
// the whole image, blurred and reduced at once, gives, whatever the bands.
#include "PlaneRecord.h"
#include "standin/vxifacetra40/src/AreaReduce.h"
#include "standin/vxifacetra40/src/QuietLuma.h"
#include "standin/vxifacetra40/src/StepRunner.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace {

struct Shape {
    int width, height;
    bool sixteen;
};

class QuietLumaBands : public testing::TestWithParam<Shape> {
protected:
    // A picture with edges and noise, so that the blur changes every row.
    ProgramRecord picture{GetParam().width, GetParam().height, 3, GetParam().sixteen, [](int p, int x, int y) {
                              const int value = ((x / 5 + y / 3) % 2) * 150 + (x * 31 + y * 17 + p * 7) % 97;
                              return GetParam().sixteen ? value * 128 : value;
                          }};

    // The luminance blurred and mixed as one whole image.
    cv::Mat whole(float sigma, float suppression)
    {
        const VXPImage &image = *picture.record();
        cv::Mat luma(image.height, image.width, CV_32F);
        std::vector<float> scratch;
        for (int y = 0; y < image.height; ++y)
            vx::loadLumaRow(image, y, luma.ptr<float>(y), scratch);
        cv::Mat blurred;
        cv::GaussianBlur(luma, blurred, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
        cv::addWeighted(luma, 1.0 - suppression, blurred, suppression, 0.0, blurred);
        return blurred;
    }
};

TEST_P(QuietLumaBands, BandsOfAnyHeightGiveTheWholeImagesRows)
{
    const cv::Mat expected = whole(1.5f, 0.3f);
    const vx::QuietLuma quiet(*picture.record(), 1.5f, 0.3f);
    for (int band : {1, 7, 16, 1000}) {
        for (int first = 0; first < expected.rows; first += band) {
            const int last = std::min(first + band, expected.rows);
            cv::Mat rows(last - first, expected.cols, CV_32F);
            quiet.rows(first, last, rows);
            ASSERT_EQ(cv::norm(rows, expected.rowRange(first, last), cv::NORM_INF), 0.0)
                << "band of " << band << " rows from row " << first;
        }
    }
}

TEST_P(QuietLumaBands, AveragesFromBandsEqualTheWholeImages)
{
    const cv::Mat expected = whole(1.5f, 0.3f);
    const vx::QuietLuma quiet(*picture.record(), 1.5f, 0.3f);
    for (int factor : {2, 3, 12}) {
        const cv::Size size(std::max(1, expected.cols / factor), std::max(1, expected.rows / factor));
        const cv::Mat fromWhole = vx::reduceByArea(expected, size);
        const cv::Mat fromBands = vx::reduceByArea(expected.size(), CV_32F, quiet.bands(), size);
        EXPECT_EQ(cv::norm(fromBands, fromWhole, cv::NORM_INF), 0.0) << "reduced by " << factor;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, QuietLumaBands,
                         testing::Values(Shape{64, 48, false}, Shape{751, 563, false}, Shape{257, 31, true},
                                         Shape{5, 3, false}));

} // namespace
