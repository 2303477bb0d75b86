#pragma once

#include "AreaReduce.h"
#include "vxrecords.h"

#include <opencv2/core.hpp>

#include <vector>

namespace vx {

class Progress;

// A smooth image held at reduced size and read back row by row at full size
// with bilinear interpolation, so a large blur needs no full-size buffer.
// Small sigmas blur at full size. An infinite sigma gives the mean everywhere.
class SmoothField {
public:
    // image: CV_32F with any number of channels.
    SmoothField(const cv::Mat &image, float sigma);
    // What a field of a record holds.
    enum class Of { Colour, Luminance };
    // The three colour planes of a record, as values 0..1, or their
    // luminance. With a progress, it reports between from and to as it reads
    // the planes, and stops early, unusable, once asked to stop.
    SmoothField(const VXPImage &image, float sigma, Of what = Of::Colour, Progress *progress = nullptr,
                double from = 0.0, double to = 1.0);
    // A CV_32FC(n) image of size full made band by band (see RowBands):
    // when the field is reduced, the image is never held whole. Progress as
    // for the record's planes.
    SmoothField(cv::Size full, int type, const RowBands &fill, float sigma, Progress *progress = nullptr,
                double from = 0.0, double to = 1.0);
    // An image already smoothed at reduced size, read back at full size.
    static SmoothField enlarging(const cv::Mat &reduced, cv::Size full);

    int channels() const { return m_blurred.channels(); }
    // Row y of the blurred image at full size: width x channels floats.
    void readRow(int y, float *target) const;

private:
    explicit SmoothField(cv::Size full);
    void reduceAndBlur(const cv::Mat &reduced, float sigma, double toFull);
    void prepareColumns();

    int m_width;
    int m_height;
    bool m_reduced = false;
    cv::Mat m_blurred;
    std::vector<int> m_runStart;
    std::vector<float> m_columnWeight;
};

} // namespace vx
