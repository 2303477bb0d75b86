#pragma once

#include <QObject>
#include <QSize>
#include <QVector>

#include <array>

class QImage;

// Columns of the tone table, fields of a histogram bin and slots of the
// curve editor's per-channel arrays.
enum VXChannelIndex { VXRedChannel = 0, VXGreenChannel, VXBlueChannel, VXAlphaChannel, VXValueChannel };

constexpr int kChannelCount = 5;
constexpr int kToneLevels = 256;

struct VXHistogramEntry {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;
    double value = 0.0;

    double &operator[](int channel);
    double operator[](int channel) const;
};

// target's five fields += fraction x source's fields.
void addFractionalHistogramValues(VXHistogramEntry &target, const VXHistogramEntry &source, double fraction);

// The model behind the curves editor: a per-channel tone table that the curve
// surface writes, and the histogram of an image drawn behind the curves.
class VXColorTransformation : public QObject {
    Q_OBJECT
public:
    explicit VXColorTransformation(QObject *parent = nullptr);

    void resetColorModEntries();
    void resetColorModEntry(VXChannelIndex channel);
    void setColorModify(VXChannelIndex channel, int row, double value);
    double colorModify(VXChannelIndex channel, int row) const { return m_table[size_t(row)][size_t(channel)]; }

    void createHistogramFromImage(const QImage *image);
    // Pixels of 4 bytes in memory order alpha, red, green, blue.
    void createHistogramFrom32ARGB(const uchar *pixels, int width, int height, int bytesPerRow);
    QVector<VXHistogramEntry> histogram() const { return m_histogram; }
    // The stored histogram resampled to size.width() bins, the tallest colour
    // bin scaled to size.height(); 256 x 256 returns it as stored.
    QVector<VXHistogramEntry> histogramEntriesForSize(const QSize &size) const;

    unsigned int transformColor(unsigned int argb) const;

    static QVector<VXHistogramEntry> initializedHistogramVector(int count, double v);
    static QVector<VXHistogramEntry> scaleHistogramValuesWithMax(const QVector<VXHistogramEntry> &in, double max);

signals:
    void histogramChanged();

private:
    void storeCounts(const QVector<VXHistogramEntry> &counts);

    std::array<std::array<double, kChannelCount>, kToneLevels> m_table;
    QVector<VXHistogramEntry> m_histogram;
};
