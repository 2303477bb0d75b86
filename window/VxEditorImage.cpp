/*
 * Keeps a picture in two forms: an interleaved 16-bit matrix and four separate planes that callers
 * may change in place. Loading fills the matrix and derives the planes; keepPlanes and
 * restorePlanes copy one form over the other, and saving converts the current planes into a fresh
 * matrix. The file information read at load is kept for the later save, while the colour
 * management comes from the shared Workspace both times.
 */
#include "window/VxEditorImage.h"

#include "image/ImageIOManager.h"
#include "image/Workspace.h"

#include <QFile>

namespace {

bool fail(QString *error, const std::string &why)
{
    if (error)
        *error = QString::fromStdString(why);
    return false;
}

} // namespace

int VxEditorImage::rowBytesFor(int width)
{
    // Width 100 needs 200 bytes and gets 192 + 16 = 208; width 8 needs exactly 16 and still gets
    // 32.
    return (2 * width) / 16 * 16 + 16;
}

bool VxEditorImage::load(const QString &path, QString *error)
{
    // Reading goes into a local matrix, so a failed read returns before a member has changed.
    cv::Mat working;
    std::string why;
    if (!ImageIOManager::loadFile(QFile::encodeName(path).toStdString(), working, Workspace::m_fileInfo,
                                  Workspace::m_colorManagementSystem, &why))
        return fail(error, why);
    m_working = working;
    // Saving refers to this file even when another one fails to load later.
    m_fileInfo = Workspace::m_fileInfo;
    m_width = m_working.cols;
    m_height = m_working.rows;
    m_rowBytes = rowBytesFor(m_width);
    // Row padding starts as zero; the conversion writes only the first width samples of a row.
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

void VxEditorImage::keepPlanes()
{
    unsigned char *planes[4] = {plane(0), plane(1), plane(2), plane(3)};
    convertPlannerRgba16ToMat(m_width, m_height, planes, m_rowBytes, m_working);
}

void VxEditorImage::convertMatToPlannerRgba16(const cv::Mat &image, unsigned char **planes, int rowBytes)
{
    for (int y = 0; y < image.rows; ++y) {
        const auto *pixel = image.ptr<cv::Vec4w>(y);
        uint16_t *row[4];
        for (int k = 0; k < 4; ++k)
            row[k] = reinterpret_cast<uint16_t *>(planes[k] + size_t(y) * size_t(rowBytes));
        for (int x = 0; x < image.cols; ++x) {
            // 65535 becomes 32767. The lowest bit is lost, so a trip there and back gives 65534.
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
            // The product is formed as int, since 2 * 32768 = 65536 does not fit 16 bits; min
            // brings it to 65535.
            for (int k = 0; k < 3; ++k)
                pixel[x][k] = uint16_t(std::min(2 * int(row[k][x]), 65535));
            pixel[x][3] = row[3][x];
        }
    }
}

bool VxEditorImage::save(const QString &path, QString *error)
{
    return save(path, {}, error);
}

bool VxEditorImage::save(const QString &path, const QMap<QString, QString> &options, QString *error)
{
    if (isEmpty())
        return fail(error, "There is no picture to save.");
    unsigned char *planes[4] = {plane(0), plane(1), plane(2), plane(3)};
    cv::Mat rgba;
    convertPlannerRgba16ToMat(m_width, m_height, planes, m_rowBytes, rgba);
    ImageIOManager::Options map;
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        map[it.key().toStdString()] = it.value().toStdString();
    const std::string file = QFile::encodeName(path).toStdString();
    // Set after the options are copied, so a FILE_URL passed by the caller is replaced.
    map["FILE_URL"] = file;
    std::string why;
    if (!ImageIOManager::saveFile(file, rgba, m_fileInfo, Workspace::m_colorManagementSystem, map, &why))
        return fail(error, why);
    return true;
}
