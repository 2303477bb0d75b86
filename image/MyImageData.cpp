#include "image/MyImageData.h"

#include <OpenImageIO/imageio.h>

#include <opencv2/core.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <cstring>
#include <limits>

namespace {
// White of the engine's 16-bit samples.
constexpr double kWhite16 = 32768.0;
constexpr double kWhiteFile16 = 65535.0;

int bytesPerSample(int sampleMode)
{
    return sampleMode == MyImageData::Sample16 ? 2 : 1;
}
} // namespace

MyImageData::MyImageData(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes, int width,
                         int height, int sampleMode, QObject *parent)
    : QObject(parent)
    , m_width(width)
    , m_height(height)
    , m_rowBytes(rowBytes)
    , m_sampleMode(sampleMode)
{
    buildInputRecord(plane0, plane1, plane2);
}

MyImageData::MyImageData(int width, int height, int sampleMode, QObject *parent)
    : QObject(parent)
    , m_width(width)
    , m_height(height)
    , m_rowBytes(width * bytesPerSample(sampleMode))
    , m_sampleMode(sampleMode)
{
    const size_t planeBytes = size_t(m_rowBytes) * size_t(height);
    for (auto &plane : m_ownPlanes)
        plane.assign(planeBytes, 0);
    buildInputRecord(m_ownPlanes[0].data(), m_ownPlanes[1].data(), m_ownPlanes[2].data());
}

MyImageData::~MyImageData() = default;

void MyImageData::buildInputRecord(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2)
{
    std::memset(&m_input, 0, sizeof m_input);
    m_input.format = VXP_FORMAT_RGB;
    m_input.planeCount = 3;
    m_input.planes[0] = plane0;
    m_input.planes[1] = plane1;
    m_input.planes[2] = plane2;
    m_input.rowBytes = m_rowBytes;
    m_input.width = m_width;
    m_input.height = m_height;
    m_input.source = &m_input;
    m_input.decimation = 1;
    m_input.originX = 0;
    m_input.originY = 0;
    m_input.fullWidth = m_width;
    m_input.fullHeight = m_height;
    m_input.flags = VXP_FLAG_PROGRAM_PLANES | (is16Bit() ? uint32_t(VXP_FLAG_16BIT) : 0u);
}

bool MyImageData::isValid() const
{
    if (m_sampleMode != Sample8 && m_sampleMode != Sample16)
        return false;
    if (m_width <= 0 || m_height <= 0)
        return false;
    if (m_rowBytes / bytesPerSample(m_sampleMode) < m_width)
        return false;
    return m_input.planes[0] && m_input.planes[1] && m_input.planes[2];
}

QRect MyImageData::fullResolutionRect(const VXPImage &record)
{
    const int step = record.decimation > 0 ? record.decimation : 1;
    return QRect(record.originX, record.originY, record.width * step, record.height * step);
}

QImage MyImageData::previewImage() const
{
    if (!isValid())
        return QImage();
    const int type = is16Bit() ? CV_16UC1 : CV_8UC1;
    std::vector<cv::Mat> channels;
    for (int k = 0; k < 3; ++k) {
        cv::Mat plane(m_height, m_width, type, m_input.planes[k], size_t(m_rowBytes));
        cv::Mat eight;
        if (is16Bit())
            plane.convertTo(eight, CV_8U, 255.0 / kWhite16);
        else
            eight = plane;
        channels.push_back(eight);
    }
    QImage image(m_width, m_height, QImage::Format_RGB888);
    cv::Mat target(m_height, m_width, CV_8UC3, image.bits(), size_t(image.bytesPerLine()));
    cv::merge(channels, target);
    return image;
}

bool MyImageData::applyFinal()
{
    // No effect is selected yet, so the result is the picture as it is, and
    // the planes already hold it.
    return isValid();
}

std::unique_ptr<MyImageData> MyImageData::fromFile(const QString &path, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<MyImageData>();
    };
    const std::string name = path.toLocal8Bit().toStdString();
    auto input = OIIO::ImageInput::open(name);
    if (!input)
        return fail(QString::fromStdString(OIIO::geterror()));
    const OIIO::ImageSpec layout = input->spec();
    const int channels = layout.nchannels;
    if (layout.width <= 0 || layout.height <= 0 || channels <= 0)
        return fail(QStringLiteral("The file holds no picture."));
    if (qint64(layout.width) * layout.height > qint64(std::numeric_limits<int>::max()) / 8)
        return fail(QStringLiteral("The picture is too large."));

    const bool sixteen = layout.format.size() > 1;
    const OIIO::TypeDesc readType = sixteen ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    const int cvType = sixteen ? CV_MAKETYPE(CV_16U, channels) : CV_MAKETYPE(CV_8U, channels);
    cv::Mat pixels(layout.height, layout.width, cvType);
    if (!input->read_image(0, 0, 0, channels, readType, pixels.data))
        return fail(QString::fromStdString(input->geterror()));
    input->close();

    std::unique_ptr<MyImageData> data(new MyImageData(layout.width, layout.height, sixteen ? Sample16 : Sample8, nullptr));
    std::vector<cv::Mat> split;
    cv::split(pixels, split);
    for (int k = 0; k < 3; ++k) {
        const cv::Mat &source = split[size_t(std::min(k, channels - 1))];
        cv::Mat plane(layout.height, layout.width, sixteen ? CV_16UC1 : CV_8UC1, data->m_ownPlanes[k].data(),
                      size_t(data->m_rowBytes));
        if (sixteen)
            source.convertTo(plane, CV_16U, kWhite16 / kWhiteFile16);
        else
            source.copyTo(plane);
    }
    data->m_filePath = path;
    data->m_fileLayout = layout;
    return data;
}

bool MyImageData::saveToFile(const QString &path, QString *error) const
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!isValid())
        return fail(QStringLiteral("There is no picture to save."));
    // Write beside the file and rename over it, so that a failed write leaves
    // the original intact.
    const QFileInfo target(path);
    const QString temporary = target.dir().filePath(QStringLiteral(".%1.saving.%2").arg(target.completeBaseName(), target.suffix()));
    const std::string name = temporary.toLocal8Bit().toStdString();
    auto output = OIIO::ImageOutput::create(name);
    if (!output)
        return fail(QString::fromStdString(OIIO::geterror()));

    const OIIO::TypeDesc type = is16Bit() ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    OIIO::ImageSpec layout = m_fileLayout;
    layout.width = layout.full_width = m_width;
    layout.height = layout.full_height = m_height;
    layout.x = layout.y = layout.full_x = layout.full_y = 0;
    layout.nchannels = 3;
    layout.channelnames = {"R", "G", "B"};
    layout.alpha_channel = -1;
    layout.set_format(type);

    std::vector<cv::Mat> channels;
    for (int k = 0; k < 3; ++k) {
        cv::Mat plane(m_height, m_width, is16Bit() ? CV_16UC1 : CV_8UC1, m_input.planes[k], size_t(m_rowBytes));
        cv::Mat scaled;
        if (is16Bit())
            plane.convertTo(scaled, CV_16U, kWhiteFile16 / kWhite16);
        else
            scaled = plane;
        channels.push_back(scaled);
    }
    cv::Mat pixels;
    cv::merge(channels, pixels);
    if (!output->open(name, layout) || !output->write_image(type, pixels.data) || !output->close()) {
        const QString why = QString::fromStdString(output->geterror());
        QFile::remove(temporary);
        return fail(why);
    }
    if (std::rename(name.c_str(), path.toLocal8Bit().constData()) != 0) {
        QFile::remove(temporary);
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return true;
}
