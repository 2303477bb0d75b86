// The cast a look gives the photograph's greys is the tint of greys amid
// greys, not the colour a painting's regions carry over from the surfaces
// beside them.
#include "LookMeasures.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

namespace {

// Left half a mid grey wall, right half a red one (8-bit BGR).
cv::Mat greyAndRed()
{
    cv::Mat photo(60, 80, CV_8UC3, cv::Scalar(128, 128, 128));
    photo.colRange(40, 80).setTo(cv::Scalar(40, 40, 200));
    return photo;
}

struct CastCase {
    const char *what;
    // Makes the result from the photograph.
    void (*look)(cv::Mat &result);
    double least, most;
};

void PrintTo(const CastCase &c, std::ostream *os) { *os << c.what; }

class NeutralCast : public testing::TestWithParam<CastCase> {};

TEST_P(NeutralCast, MeasuresTheTintOfGreysAmidGreys)
{
    const cv::Mat photo = greyAndRed();
    cv::Mat result = photo.clone();
    GetParam().look(result);
    const double cast = LookMeasures::neutralCast(result, photo);
    EXPECT_GE(cast, GetParam().least);
    EXPECT_LE(cast, GetParam().most);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, NeutralCast,
    testing::Values(CastCase{"greys kept", [](cv::Mat &) {}, 0.0, 0.5},
                    // A region of the red wall reaching 8 pixels into the grey one.
                    CastCase{"red region spread over the grey's border",
                             [](cv::Mat &r) { r.colRange(32, 40).setTo(cv::Scalar(40, 40, 200)); }, 0.0, 0.5},
                    // Every grey turned olive.
                    CastCase{"greys tinted", [](cv::Mat &r) { r.colRange(0, 40).setTo(cv::Scalar(100, 135, 130)); }, 10.0,
                             40.0}));

} // namespace
