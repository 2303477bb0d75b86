/*
 * Supplies what a document test needs around the document: picture planes, an owner that notes the
 * calls made to it, an effect module over a chosen folder of scripts, and a measure to compare the
 * results. In ModuleRig each way of choosing a script ends in makeModule and sets the script's
 * path, so one of them must come before groupKey, which dereferences the module. The rig only
 * names the script; setting it up in the module is left to the test.
 */
#include "DocumentFixture.h"

#include "ToneScript.h"
#include "engine/VXFilterLoader.h"
#include "engine/VXFiltersAndEffectsModule.h"

#include <QDir>
#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdint>

bool PhotoPlanes::load(const QString &name, bool sixteen, const QSize &size)
{
    cv::Mat bgr = cv::imread(QStringLiteral(FACETRA_TEST_DATA "/%1").arg(name).toStdString(), cv::IMREAD_COLOR);
    if (bgr.empty())
        return false;
    // A default QSize is -1 x -1 and so not valid, which keeps the photograph's own size.
    if (size.isValid())
        cv::resize(bgr, bgr, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_CUBIC);
    width = bgr.cols;
    height = bgr.rows;
    sampleMode = sixteen ? 3 : 1;
    // A width of 100 gives 224 bytes at 16 bits and 124 at 8. The padding stays zero, so code that
    // steps by the width instead of rowBytes gets a visibly skewed picture.
    rowBytes = width * (sixteen ? 2 : 1) + 24;
    for (auto &p : planes)
        p.assign(size_t(rowBytes) * height, 0);
    for (int y = 0; y < height; ++y) {
        const auto *row = bgr.ptr<cv::Vec3b>(y);
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 3; ++k) {
                // OpenCV keeps blue first, so 2 - k puts red in plane 0. At 16 bits 128 becomes
                // 16448 and 255 becomes 32768, which fits an unsigned sample but not a signed one.
                const uint8_t value = row[x][2 - k];
                unsigned char *target = planes[k].data() + size_t(y) * rowBytes;
                if (sixteen)
                    reinterpret_cast<uint16_t *>(target)[x] = uint16_t(std::lround(value * 32768.0 / 255.0));
                else
                    target[x] = value;
            }
    }
    return true;
}

void PhotoPlanes::fill(int w, int h, const std::function<QRgb(int, int)> &colour)
{
    width = w;
    height = h;
    sampleMode = 1;
    rowBytes = w + 8;
    for (auto &p : planes)
        p.assign(size_t(rowBytes) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = colour(x, y);
            planes[0][size_t(y) * rowBytes + x] = uint8_t(qRed(c));
            planes[1][size_t(y) * rowBytes + x] = uint8_t(qGreen(c));
            planes[2][size_t(y) * rowBytes + x] = uint8_t(qBlue(c));
        }
}

void RecordingOwner::doProgressProc(long done, long total)
{
    // Counts reports that reach the total, not runs: a run that reports its end twice adds two.
    if (done >= total)
        ++progressEnds;
    if (onProgress)
        onProgress();
}

QImage *RecordingOwner::repaintProcessedView(const QRect &imageRect)
{
    repaints << imageRect;
    return view;
}

void RecordingOwner::reReadPresetAndUpdateFEParams(VxPreviewPreset *preset)
{
    ++presetReads;
    // Calling an empty std::function throws, so a test may leave the hook unset only because of
    // this check.
    if (onPresetRead)
        onPresetRead(preset);
}

// Defined here, where the module's type is complete; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ModuleRig::ModuleRig() = default;
ModuleRig::~ModuleRig() = default;

void ModuleRig::makeModule(const QString &filtersDir)
{
    // The previous module is destroyed by this assignment, so a pointer got from module() earlier
    // must not be used afterwards.
    m_module = std::make_unique<VXFiltersAndEffectsModule>(
        nullptr, filtersDir, QStringLiteral(FACETRA_BUILD_DIR "/bin"), QString(),
        QStringLiteral(FACETRA_BUILD_DIR "/Resources/Grain"), nullptr);
}

void ModuleRig::useProductScript(const QString &folder, const QString &name)
{
    const QString filters = QStringLiteral(FACETRA_BUILD_DIR "/Resources/Filters");
    makeModule(filters);
    m_script = QFileInfo(filters + QLatin1Char('/') + folder + QLatin1Char('/') + name);
}

void ModuleRig::useScript(const QString &text, const QString &fileName)
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Filters"));
    const QString path = m_dir.filePath(QStringLiteral("Filters/") + fileName);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(VXFilterLoader::encryptDecrypt(text).toUtf8());
    // Closing flushes the text, so whatever opens the file from here on finds it whole.
    file.close();
    makeModule(m_dir.filePath(QStringLiteral("Filters")));
    m_script = QFileInfo(path);
}

void ModuleRig::useScriptFile(const QString &path)
{
    QFile file(path);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    useScript(text, QFileInfo(path).fileName());
}

void ModuleRig::useToolScript(const QString &name)
{
    // Only a slash marks a path: a script in the working directory has to be given as ./name.
    if (name.contains(QLatin1Char('/')))
        useScriptFile(name);
    else
        useProductScript(QStringLiteral("Facetra"), name);
}

QString ModuleRig::groupKey(const QString &groupName) const
{
    const QStringList keys = m_module->uiGroups().keys();
    // The first match wins, so a short ending can pick another group than the one meant; no match
    // gives an empty string.
    for (const QString &key : keys)
        if (key.endsWith(groupName))
            return key;
    return QString();
}

QString greyScript()
{
    return toneScript(QStringLiteral("Grey"), 0,
                      QStringLiteral("VX.value('Tone', 'Lift') > 0.9 ? 'f4nothing' : 'f4adjust'"));
}

double meanDifference(const QImage &a, const QImage &b)
{
    // 255 is the largest mean possible, so a test that asks for a small difference fails on a
    // missing or wrongly sized picture. Two null images have equal sizes, hence the second check.
    if (a.size() != b.size() || a.isNull())
        return 255.0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Averaged over the channels too: pictures that differ by 30 in red alone give 10.
    return sum / (3.0 * a.width() * a.height());
}
