/*
 * Holds a picture against a stored reference and gives a verdict with a readable reason. The
 * environment is asked first: when regenerating, the picture overwrites the reference and matches
 * stays false, so a caller has to look at regenerated as well. Otherwise a missing or unlike
 * reference ends the comparison early, and two measures of the absolute difference decide
 * together.
 */
#include "GoldenPicture.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <cstring>

namespace {
bool regenerating()
{
    const char *value = std::getenv("FACETRA_REGENERATE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}
} // namespace

GoldenComparison compareWithGolden(const cv::Mat &bgr, const std::string &name)
{
    GoldenComparison comparison;
    const std::string path = std::string(FACETRA_TEST_DATA) + "/" + name;
    if (regenerating()) {
        comparison.regenerated = cv::imwrite(path, bgr);
        comparison.detail = (comparison.regenerated ? "reference rewritten: " : "could not write ") + path;
        return comparison;
    }
    const cv::Mat golden = cv::imread(path, cv::IMREAD_COLOR);
    if (golden.empty()) {
        comparison.detail = "no reference picture " + path + " (run with FACETRA_REGENERATE_GOLDEN=1)";
        return comparison;
    }
    // absdiff throws on unequal sizes or types, so this has to come before it.
    if (golden.size() != bgr.size() || bgr.type() != CV_8UC3) {
        comparison.detail = "the picture does not have the size or type of " + path;
        return comparison;
    }
    cv::Mat diff;
    cv::absdiff(golden, bgr, diff);
    const double pixels = double(diff.total());
    const cv::Scalar sums = cv::sum(diff);
    const double mean = (sums[0] + sums[1] + sums[2]) / (3 * pixels);
    cv::Mat perPixel;
    // One row per pixel and one column per channel, so averaging a row gives that pixel's mean:
    // channel differences of 30, 60 and 45 give 45, which counts as far off.
    diff.reshape(1, int(diff.total())).convertTo(perPixel, CV_32F);
    cv::reduce(perPixel, perPixel, 1, cv::REDUCE_AVG);
    const double farShare = double(cv::countNonZero(perPixel > 40.0f)) / pixels;
    comparison.matches = mean < 2.0 && farShare < 0.02;
    comparison.detail = "mean difference " + std::to_string(mean) + ", share far off " + std::to_string(farShare);
    return comparison;
}
