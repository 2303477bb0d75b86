/*
 * Loads test photographs and turns stage output into plain 8-bit RGB pictures that can be
 * measured. rgbOf brings both sample depths to the same scale, so the other measures need no
 * knowledge of the record format.
 */
#include "StageImages.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <unordered_set>

namespace stageimages {

cv::Mat photo(const std::string &name)
{
    cv::Mat bgr = cv::imread(std::string(FACETRA_TEST_DATA) + "/" + name, cv::IMREAD_COLOR);
    // imread reports a missing file by an empty picture, not by an exception, so it is caught
    // here.
    CV_Assert(!bgr.empty());
    return bgr;
}

cv::Mat rgbOf(const VXPImage &r)
{
    const bool sixteen = r.flags & VXP_FLAG_16BIT;
    std::vector<cv::Mat> planes(3);
    for (int p = 0; p < 3; ++p)
        cv::Mat(r.height, r.width, sixteen ? CV_16U : CV_8U, r.planes[p], size_t(r.rowBytes))
            .convertTo(planes[p], CV_8U, sixteen ? 255.0 / 32768.0 : 1.0);
    cv::Mat rgb;
    cv::merge(planes, rgb);
    return rgb;
}

int distinctColours(const cv::Mat &rgb)
{
    std::unordered_set<uint32_t> colours;
    for (int y = 0; y < rgb.rows; ++y)
        for (int x = 0; x < rgb.cols; ++x) {
            const cv::Vec3b c = rgb.at<cv::Vec3b>(y, x);
            // Packs the channels into separate bytes, so different colours never share a key.
            colours.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
    return int(colours.size());
}

double localVariation(const cv::Mat &rgb)
{
    cv::Mat mean;
    cv::blur(rgb, mean, cv::Size(3, 3));
    return meanAbsDifference(rgb, mean);
}

double shareOfLuma(const cv::Mat &rgb, int lo, int hi)
{
    cv::Mat luma;
    cv::cvtColor(rgb, luma, cv::COLOR_RGB2GRAY);
    cv::Mat inside = (luma >= lo) & (luma <= hi);
    return double(cv::countNonZero(inside)) / double(luma.total());
}

double meanAbsDifference(const cv::Mat &a, const cv::Mat &b)
{
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    const cv::Scalar m = cv::mean(diff);
    // Averages the channels: means of 3, 6 and 0 give 3.
    return (m[0] + m[1] + m[2]) / 3.0;
}

} // namespace stageimages
