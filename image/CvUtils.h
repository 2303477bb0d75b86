#pragma once

#include <opencv2/core.hpp>

#include <QImage>

#include <vector>

// Operations over OpenCV pixel buffers: interleaving planes and splitting them
// again, moving channels between matrices, depth and channel-count changes,
// packing rows, and moving pixels between cv::Mat and QImage. Every result is
// newly allocated unless said otherwise; bad arguments leave the output
// untouched or give an empty result.
class CvUtils {
public:
    CvUtils() = default;
    virtual ~CvUtils() = default;

    // Interleaves one-channel planes (8-bit, 16-bit or float) of one size and
    // type into a matrix of as many channels.
    static void merge(const std::vector<cv::Mat> &planes, cv::Mat &dst);
    // The same, choosing by the depth of plane 0 alone.
    static void merge2(const std::vector<cv::Mat> &planes, cv::Mat &dst);
    static void split(const cv::Mat &src, std::vector<cv::Mat> &planes);
    // Channel j of dst is the plane order[j], for j < count.
    static bool mergeChannels(const std::vector<cv::Mat> &planes, cv::Mat &dst, const int *order, int count);

    // Copies channels by (from, to) pairs; channel numbers run through all
    // sources, and through all destinations, in order.
    static bool mixChannels(cv::Mat *src, int srcCount, cv::Mat *dst, int dstCount, const int *fromTo, size_t pairs);
    static bool mixChannels(const std::vector<cv::Mat> &src, std::vector<cv::Mat> &dst, const int *fromTo,
                            size_t pairs);
    static bool mixChannels(const cv::Mat &src, cv::Mat &dst, const int *fromTo, size_t pairs);

    static cv::Mat convertTo32F(cv::Mat src);
    static cv::Mat convertTo8U(cv::Mat src);
    static cv::Mat convertTo16U(cv::Mat src);

    static cv::Mat convertC4ToC3(cv::Mat src);
    static cv::Mat convertC3ToC4(cv::Mat src);
    static cv::Mat convertC1ToC4(cv::Mat src);

    // The matrix with packed rows: shared when it has no row gaps, else a copy.
    static cv::Mat compactMat(const cv::Mat &src);

    static QImage matToQImage(const cv::Mat &src);
    static cv::Mat qImageToMat(const QImage &image);
};
