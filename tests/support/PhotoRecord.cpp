#include "PhotoRecord.h"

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
    m_planes = {channels[2], channels[1], channels[0]};
    if (sixteen)
        for (cv::Mat &plane : m_planes)
            plane.convertTo(plane, CV_16U, 32768.0 / 255.0);

    m_record.format = VXP_FORMAT_RGB;
    m_record.planeCount = 3;
    for (int p = 0; p < 3; ++p)
        m_record.planes[p] = m_planes[p].data;
    m_record.rowBytes = int32_t(m_planes[0].step[0]);
    m_record.width = part.cols;
    m_record.height = part.rows;
    m_record.decimation = decimation;
    m_record.originX = region.x;
    m_record.originY = region.y;
    m_record.fullWidth = bgr.cols;
    m_record.fullHeight = bgr.rows;
    m_record.flags = VXP_FLAG_PROGRAM_PLANES | (sixteen ? VXP_FLAG_16BIT : 0);
}

EngineOutput::~EngineOutput()
{
    if (m_record.planes[0])
        vxVXPImageReAlloc(&m_record, m_record.format, 0, 0, 0);
}

cv::Mat EngineOutput::toBgr() const
{
    const bool sixteen = m_record.flags & VXP_FLAG_16BIT;
    std::vector<cv::Mat> channels(3);
    for (int p = 0; p < 3; ++p) {
        const cv::Mat view(m_record.height, m_record.width, sixteen ? CV_16U : CV_8U, m_record.planes[2 - p],
                           size_t(m_record.rowBytes));
        view.convertTo(channels[p], CV_8U, sixteen ? 255.0 / 32768.0 : 1.0);
    }
    cv::Mat bgr;
    cv::merge(channels, bgr);
    return bgr;
}
