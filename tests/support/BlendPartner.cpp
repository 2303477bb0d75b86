/*
 * Makes the negative planes and the ramp as OpenCV matrices and describes them in two image
 * records. The matrices are members because the records are given their addresses, so neither
 * record may be used after the object is gone. An input that fails the check leaves m_planes
 * empty, and that is what second() and mask() go by.
 */
#include "BlendPartner.h"
#include "PlaneRecord.h"

#include <algorithm>

namespace {

bool readable(const VXPImage *in)
{
    const int sample = (in && (in->flags & VXP_FLAG_16BIT)) ? 2 : 1;
    return in && in->width > 0 && in->height > 0 && in->planeCount >= 3 && in->planes[0] && in->planes[1]
           && in->planes[2] && in->rowBytes >= in->width * sample;
}

} // namespace

BlendPartner::BlendPartner(const VXPImage *in)
{
    if (!readable(in))
        return;
    const bool sixteen = in->flags & VXP_FLAG_16BIT;
    const double white = sixteen ? 32768.0 : 255.0;
    uint8_t *data[3];
    for (int p = 0; p < 3; ++p) {
        const cv::Mat samples(in->height, in->width, sixteen ? CV_16U : CV_8U, in->planes[p], size_t(in->rowBytes));
        cv::Mat negative;
        // Samples above white (hosts hand over up to 65535) saturate to black.
        cv::subtract(cv::Scalar::all(white), samples, negative);
        // This copies the matrix header, not the pixels, so the address taken next stays good
        // while m_planes holds them.
        m_planes.push_back(negative);
        data[p] = negative.data;
    }
    // The three planes share size and type, so the first one's step serves for all.
    describePlanes(m_second, data, 3, in->width, in->height, int(m_planes[0].step[0]), sixteen);
    m_second.originX = in->originX;
    m_second.originY = in->originY;
    m_second.decimation = in->decimation;
    m_second.fullWidth = in->fullWidth;
    m_second.fullHeight = in->fullHeight;

    const int width = std::max(in->fullWidth, in->width), height = std::max(in->fullHeight, in->height);
    m_maskPlane.create(height, width, CV_8U);
    // A width of 5 gives 0, 63, 127, 191, 255. The max keeps a width of 1 from dividing by zero.
    for (int x = 0; x < width; ++x)
        m_maskPlane.col(x).setTo(255 * x / std::max(1, width - 1));
    uint8_t *mask = m_maskPlane.data;
    describePlanes(m_mask, &mask, 1, width, height, int(m_maskPlane.step[0]), false);
}
