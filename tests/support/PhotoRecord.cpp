/*
 * Turns a BGR photograph into a planar engine record, and an engine's output record back into a
 * BGR picture. Going in, the photograph is cropped, reduced, split and optionally widened before
 * the record is pointed at the planes; coming out, the planes are viewed in place and merged.
 */
#include "PhotoRecord.h"
#include "PlaneRecord.h"

#include <opencv2/imgproc.hpp>

PhotoRecord::PhotoRecord(const cv::Mat &bgr, bool sixteen, int decimation, cv::Rect region)
{
    CV_Assert(bgr.type() == CV_8UC3 && decimation >= 1);
    if (region.empty())
        region = cv::Rect(0, 0, bgr.cols, bgr.rows);
    cv::Mat part = bgr(region);
    if (decimation > 1)
        cv::resize(part, part, cv::Size(std::max(1, region.width / decimation), std::max(1, region.height / decimation)),
                   0, 0, cv::INTER_AREA);
    std::vector<cv::Mat> channels;
    cv::split(part, channels);
    // split gives blue, green, red; the record wants red first.
    m_planes = {channels[2], channels[1], channels[0]};
    // The 16-bit range ends at 32768, not 65535: 255 becomes 32768 and 128 becomes 16448.
    if (sixteen)
        for (cv::Mat &plane : m_planes)
            plane.convertTo(plane, CV_16U, 32768.0 / 255.0);

    // Taken after the conversion, which gives the planes new memory. The record only points into
    // m_planes, so it must not outlive them.
    uint8_t *planes[3] = {m_planes[0].data, m_planes[1].data, m_planes[2].data};
    describePlanes(m_record, planes, 3, part.cols, part.rows, int32_t(m_planes[0].step[0]), sixteen);
    // A part of the photograph, which is not at hand as a record of its own.
    m_record.source = nullptr;
    m_record.decimation = decimation;
    // The origin and full size stay in pixels of the undecimated photograph.
    m_record.originX = region.x;
    m_record.originY = region.y;
    m_record.fullWidth = bgr.cols;
    m_record.fullHeight = bgr.rows;
}

EngineOutput::~EngineOutput()
{
    // The planes are given up through the engine's own call with a zero size; an output that was
    // never filled is skipped.
    if (m_record.planes[0])
        vxVXPImageReAlloc(&m_record, m_record.format, 0, 0, 0);
}

cv::Mat EngineOutput::toBgr() const
{
    const bool sixteen = m_record.flags & VXP_FLAG_16BIT;
    std::vector<cv::Mat> channels(3);
    for (int p = 0; p < 3; ++p) {
        // Wraps the plane without copying, with rowBytes as the step; 2 - p brings red, green,
        // blue back to BGR.
        const cv::Mat view(m_record.height, m_record.width, sixteen ? CV_16U : CV_8U, m_record.planes[2 - p],
                           size_t(m_record.rowBytes));
        view.convertTo(channels[p], CV_8U, sixteen ? 255.0 / 32768.0 : 1.0);
    }
    cv::Mat bgr;
    cv::merge(channels, bgr);
    return bgr;
}
