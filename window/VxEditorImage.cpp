#include "window/VxEditorImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The file's channels as red, green, blue, alpha (grey spread, opaque when absent).
cv::Mat toRgba16(const cv::Mat &pixels, int channels)
{
    std::vector<cv::Mat> split;
    cv::split(pixels, split);
    const cv::Mat opaque(pixels.rows, pixels.cols, CV_16UC1, cv::Scalar(65535));
    std::vector<cv::Mat> rgba;
    if (channels < 3)
        rgba = {split[0], split[0], split[0], channels == 2 ? split[1] : opaque};
    else
        rgba = {split[0], split[1], split[2], channels >= 4 ? split[3] : opaque};
    cv::Mat result;
    cv::merge(rgba, result);
    return result;
}

} // namespace

int VxEditorImage::rowBytesFor(int width)
{
    return (2 * width) / 16 * 16 + 16;
}

bool VxEditorImage::load(const QString &path, QString *error)
{
    const std::string name = QFile::encodeName(path).toStdString();
    auto input = OIIO::ImageInput::open(name);
    if (!input)
        return fail(error, QString::fromStdString(OIIO::geterror()));
    const OIIO::ImageSpec spec = input->spec();
    if (spec.width <= 0 || spec.height <= 0 || spec.nchannels <= 0)
        return fail(error, QStringLiteral("The file holds no picture."));
    if (spec.tile_width > 0)
        return fail(error, QStringLiteral("Tiled images are not supported."));
    if (qint64(spec.width) * spec.height > qint64(std::numeric_limits<int>::max()) / 8)
        return fail(error, QStringLiteral("The picture is too large."));
    cv::Mat pixels(spec.height, spec.width, CV_MAKETYPE(CV_16U, spec.nchannels));
    if (!input->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT16, pixels.data))
        return fail(error, QString::fromStdString(input->geterror()));
    input->close();

    m_working = toRgba16(pixels, spec.nchannels);
    m_spec = spec;
    m_width = spec.width;
    m_height = spec.height;
    m_rowBytes = rowBytesFor(m_width);
    for (auto &plane : m_planes)
        plane.assign(size_t(m_rowBytes) * size_t(m_height), 0);
    restorePlanes();
    return true;
}

void VxEditorImage::restorePlanes()
{
    unsigned char *planes[4] = {plane(0), plane(1), plane(2), plane(3)};
    convertMatToPlannerRgba16(m_working, planes, m_rowBytes);
}

void VxEditorImage::convertMatToPlannerRgba16(const cv::Mat &image, unsigned char **planes, int rowBytes)
{
    for (int y = 0; y < image.rows; ++y) {
        const auto *pixel = image.ptr<cv::Vec4w>(y);
        uint16_t *row[4];
        for (int k = 0; k < 4; ++k)
            row[k] = reinterpret_cast<uint16_t *>(planes[k] + size_t(y) * size_t(rowBytes));
        for (int x = 0; x < image.cols; ++x) {
            for (int k = 0; k < 3; ++k)
                row[k][x] = uint16_t(pixel[x][k] >> 1);
            row[3][x] = pixel[x][3];
        }
    }
}

void VxEditorImage::convertPlannerRgba16ToMat(int width, int height, unsigned char *const *planes, int rowBytes,
                                              cv::Mat &image)
{
    image.create(height, width, CV_16UC4);
    for (int y = 0; y < height; ++y) {
        auto *pixel = image.ptr<cv::Vec4w>(y);
        const uint16_t *row[4];
        for (int k = 0; k < 4; ++k)
            row[k] = reinterpret_cast<const uint16_t *>(planes[k] + size_t(y) * size_t(rowBytes));
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 3; ++k)
                pixel[x][k] = uint16_t(std::min(2 * int(row[k][x]), 65535));
            pixel[x][3] = row[3][x];
        }
    }
}

bool VxEditorImage::save(const QString &path, QString *error)
{
    if (isEmpty())
        return fail(error, QStringLiteral("There is no picture to save."));
    unsigned char *planes[4] = {plane(0), plane(1), plane(2), plane(3)};
    cv::Mat rgba;
    convertPlannerRgba16ToMat(m_width, m_height, planes, m_rowBytes, rgba);

    const QFileInfo target(path);
    const int channels = m_spec.nchannels >= 4 ? 4 : 3;
    OIIO::ImageSpec spec = m_spec;
    spec.nchannels = channels;
    spec.channelnames = channels == 4 ? std::vector<std::string>{"R", "G", "B", "A"}
                                      : std::vector<std::string>{"R", "G", "B"};
    spec.alpha_channel = channels == 4 ? 3 : -1;
    spec.channelformats.clear();
    cv::Mat pixels;
    if (channels == 4) {
        pixels = rgba;
    } else {
        std::vector<cv::Mat> split;
        cv::split(rgba, split);
        split.pop_back();
        cv::merge(split, pixels);
    }

    // The format follows the suffix, so the temporary file keeps it.
    QTemporaryFile temporary(target.dir().filePath(QStringLiteral(".%1.XXXXXX.%2")
                                                       .arg(target.completeBaseName(), target.suffix())));
    if (!temporary.open())
        return fail(error, temporary.errorString());
    temporary.close();
    const std::string name = QFile::encodeName(temporary.fileName()).toStdString();
    auto output = OIIO::ImageOutput::create(name);
    if (!output)
        return fail(error, QString::fromStdString(OIIO::geterror()));
    if (!output->open(name, spec) || !output->write_image(OIIO::TypeDesc::UINT16, pixels.data)
        || !output->close())
        return fail(error, QString::fromStdString(output->geterror()));
    if (target.exists())
        QFile::setPermissions(temporary.fileName(), QFile::permissions(path));
    if (std::rename(name.c_str(), QFile::encodeName(path).constData()) != 0)
        return fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    temporary.setAutoRemove(false);
    return true;
}
