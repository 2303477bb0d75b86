#pragma once

#include <vxifacetra40.h>

#include <OpenImageIO/imageio.h>

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

// The open image: three colour planes in the engine's record format. Over a
// host's planes it works in place (no copy) and the final run writes the
// result back into them; over a file it owns planes read from the file.
class MyImageData : public QObject {
    Q_OBJECT
public:
    enum SampleMode { Sample8 = 1, Sample16 = 3 };

    // Over the host's planes; plane k holds colour channel k.
    MyImageData(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes, int width,
                int height, int sampleMode, QObject *parent = nullptr);
    ~MyImageData() override;

    // Reads an image file (8 or 16 bits, grey or colour; alpha is dropped).
    // Null with the reason in error when the file cannot be read.
    static std::unique_ptr<MyImageData> fromFile(const QString &path, QString *error);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowBytes() const { return m_rowBytes; }
    int sampleMode() const { return m_sampleMode; }
    bool is16Bit() const { return m_sampleMode == Sample16; }
    const QString &filePath() const { return m_filePath; }

    // True when the planes and sizes can be worked on.
    bool isValid() const;

    // The record over the document's own planes, full resolution.
    VXPImage *inputImage() { return &m_input; }

    // The picture for the screen, 8 bits per channel.
    QImage previewImage() const;

    // The final full-size run into the document's planes. Answers whether the
    // result is in the planes.
    bool applyFinal();

    // Writes the planes to an image file; the metadata read with the image
    // are carried over. Answers false with the reason in error.
    bool saveToFile(const QString &path, QString *error) const;

    // The full-resolution rectangle that a record taken at its decimation covers.
    static QRect fullResolutionRect(const VXPImage &record);

private:
    MyImageData(int width, int height, int sampleMode, QObject *parent);
    void buildInputRecord(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2);

    int m_width;
    int m_height;
    int m_rowBytes;
    int m_sampleMode;
    VXPImage m_input;
    std::vector<unsigned char> m_ownPlanes[3];
    QString m_filePath;
    OIIO::ImageSpec m_fileLayout;
};
