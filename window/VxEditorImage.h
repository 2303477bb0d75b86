#pragma once

#include "image/FileInfo.h"

#include <opencv2/core.hpp>

#include <QMap>
#include <QString>

#include <vector>

// The picture of the external-editor run: the file's working image and four
// planes of 16-bit samples in the host's layout (colour 0..32768) made from
// it, over which the image document works. Files are read and written by the
// program's image reader and writer.
class VxEditorImage {
public:
    // Reads the file; false with the reason in error leaves this image as it was.
    bool load(const QString &path, QString *error);
    // Writes the planes to the file, keeping the format, the sample type, the
    // profile and the metadata of the file that was read.
    bool save(const QString &path, QString *error);
    // Writes with the save options ("FILE_URL" is set to path).
    bool save(const QString &path, const QMap<QString, QString> &options, QString *error);

    // The planes as the file gave them (after they were processed in place).
    void restorePlanes();
    // The planes as they are now become the picture that restorePlanes gives.
    void keepPlanes();

    bool isEmpty() const { return m_width <= 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowBytes() const { return m_rowBytes; }
    unsigned char *plane(int k) { return m_planes[k].data(); }

    // Rows of 2 x width bytes, padded to the next multiple of 16 (always padded).
    static int rowBytesFor(int width);
    // Colour halved into 0..32767, alpha copied.
    static void convertMatToPlannerRgba16(const cv::Mat &image, unsigned char **planes, int rowBytes);
    // Colour doubled (white 32768 and above saturates), alpha copied.
    static void convertPlannerRgba16ToMat(int width, int height, unsigned char *const *planes, int rowBytes,
                                          cv::Mat &image);

private:
    cv::Mat m_working;
    Orvane::FileInfo m_fileInfo;
    std::vector<unsigned char> m_planes[4];
    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
};
