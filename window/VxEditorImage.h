#pragma once

#include <OpenImageIO/imageio.h>

#include <opencv2/core.hpp>

#include <QString>

#include <vector>

// The picture of the external-editor run: the file as a working image (four
// 16-bit channels, red, green, blue, alpha) and as four planes of 16-bit
// samples in the host's layout (colour 0..32768), over which the image
// document works. Writes the planes back in the file's own format.
class VxEditorImage {
public:
    // Reads the file; false with the reason in error leaves this image as it was.
    bool load(const QString &path, QString *error);
    // Writes the planes to the file through a temporary file beside it, so
    // that a failed write leaves the old file whole; keeps the format, the
    // sample type and the metadata of the file that was read.
    bool save(const QString &path, QString *error);

    // The planes as the file gave them (after they were processed in place).
    void restorePlanes();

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
    OIIO::ImageSpec m_spec;
    std::vector<unsigned char> m_planes[4];
    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
};
