/*
 * Converts between float pictures in 0..1 and the engine's planar 8-bit or 16-bit records, so that
 * tests can feed a step and measure its result. A picture goes in through TestImage, which keeps
 * the planes and points its record at them. Results come back as floats through valuesOf, and the
 * two difference functions compare them in levels of 255 whatever the sample depth.
 */
#include "StepImages.h"

#include "PlaneRecord.h"

#include <opencv2/imgproc.hpp>

#include <cctype>
#include <cmath>

namespace {
// White in a 16-bit plane is 32768, not 65535, so 0.5 is stored as 16384.
constexpr double kWhite16 = 32768.0;

int progressCallback(int, int, void *context)
{
    auto *counter = static_cast<ProgressCounter *>(context);
    ++counter->calls;
    return counter->stop ? 0 : 1;
}
} // namespace

TestImage::TestImage(const cv::Mat &values, bool sixteen)
{
    std::vector<cv::Mat> channels;
    cv::split(values, channels);
    for (const cv::Mat &c : channels) {
        cv::Mat plane;
        c.convertTo(plane, sixteen ? CV_16U : CV_8U, sixteen ? kWhite16 : 255.0);
        m_planes.push_back(plane);
    }
    bind();
}

// Copying a cv::Mat shares its pixels, so each plane is cloned and the record bound to the clones;
// otherwise a step writing to one image would change the other.
TestImage::TestImage(const TestImage &other)
{
    for (const cv::Mat &p : other.m_planes)
        m_planes.push_back(p.clone());
    bind();
    const VXPImage &r = other.m_record;
    place(r.originX, r.originY, r.decimation, r.fullWidth, r.fullHeight);
}

// The record holds raw pointers into m_planes, so this must run again whenever the planes are
// replaced. Size, row stride and depth are taken from the first plane for all of them.
void TestImage::bind()
{
    std::vector<uint8_t *> planes;
    for (cv::Mat &p : m_planes)
        planes.push_back(p.data);
    describePlanes(m_record, planes.data(), int(planes.size()), m_planes[0].cols, m_planes[0].rows,
                   int(m_planes[0].step[0]), m_planes[0].depth() == CV_16U);
}

void TestImage::place(int originX, int originY, int decimation, int fullWidth, int fullHeight)
{
    m_record.originX = originX;
    m_record.originY = originY;
    m_record.decimation = decimation;
    m_record.fullWidth = fullWidth;
    m_record.fullHeight = fullHeight;
}

EngineImage::~EngineImage()
{
    vxVXPImageReAlloc(&m_record, m_record.format, 0, 0, 0);
}

// A view without a copy: it is valid only while the record keeps its planes.
cv::Mat samplesOf(const VXPImage &image, int plane)
{
    const bool sixteen = image.flags & VXP_FLAG_16BIT;
    return cv::Mat(image.height, image.width, sixteen ? CV_16U : CV_8U, image.planes[plane], size_t(image.rowBytes));
}

cv::Mat valuesOf(const VXPImage &image)
{
    const bool sixteen = image.flags & VXP_FLAG_16BIT;
    // Two planes are read as one, and planes past the third are ignored.
    const int planes = image.planeCount >= 3 ? 3 : 1;
    std::vector<cv::Mat> channels(static_cast<size_t>(planes));
    for (int p = 0; p < planes; ++p)
        samplesOf(image, p).convertTo(channels[size_t(p)], CV_32F, 1.0 / (sixteen ? kWhite16 : 255.0));
    cv::Mat merged;
    cv::merge(channels, merged);
    return merged;
}

cv::Mat testPicture(int width, int height)
{
    cv::Mat picture(height, width, CV_32FC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
            cv::Vec3f colour(0.15f + 0.7f * u, 0.15f + 0.7f * v, 0.5f + 0.3f * std::sin(6.0f * u * v));
            // Darkens columns 0 and 1, 10 and 11, and so on; the patches set later cover the
            // stripes.
            if ((x / 2) % 5 == 0)
                colour *= 0.8f; // fine stripes: detail for the detail steps
            picture.at<cv::Vec3f>(y, x) = colour;
        }
    const int w = std::max(1, width / 5), h = std::max(1, height / 5);
    picture(cv::Rect(0, 0, w, h)).setTo(cv::Scalar(0.8, 0.1, 0.1));
    picture(cv::Rect(width - w, 0, w, h)).setTo(cv::Scalar(0.1, 0.2, 0.8));
    picture(cv::Rect(0, height - h, w, h)).setTo(cv::Scalar(0.5, 0.5, 0.5));
    return picture;
}

cv::Mat flatPicture(int width, int height, float r, float g, float b)
{
    return cv::Mat(height, width, CV_32FC3, cv::Scalar(r, g, b));
}

// The last pixel read must lie inside full: x 2, width 4 and decimation 3 read columns 2, 5, 8 and
// 11.
cv::Mat sampled(const cv::Mat &full, int x, int y, int width, int height, int decimation)
{
    cv::Mat result(height, width, full.type());
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            full.row(y + r * decimation).col(x + c * decimation).copyTo(result.row(r).col(c));
    return result;
}

double maxLevelDiff(const cv::Mat &a, const cv::Mat &b)
{
    double maxValue = 0;
    const cv::Mat diff = cv::abs(a - b);
    // minMaxLoc needs a single channel to report a position, so channels are laid side by side.
    cv::minMaxLoc(diff.reshape(1), nullptr, &maxValue);
    return maxValue * 255.0;
}

double meanLevelDiff(const cv::Mat &a, const cv::Mat &b)
{
    const cv::Scalar m = cv::mean(cv::abs(a - b));
    // Channels an image lacks have mean 0, so the sum also suits one-plane images.
    return (m[0] + m[1] + m[2]) / a.channels() * 255.0;
}

VXProgressPart ProgressCounter::part()
{
    VXProgressPart p{};
    p.portion = 100;
    p.total = 100;
    p.callback = progressCallback;
    // The part points back at this counter, which must stay in place while a step uses it.
    p.context = this;
    return p;
}

std::string caseName(const char *what)
{
    std::string name = what;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}
