// The installed road: the plug-in beside the program drives the engine in the
// lib folder, on 8-bit and 16-bit planes, for every effect it names.
#include "plugin/interface/VXEffectPluginIO.h"
#include "plugin/interface/VXEffectInterface.h"

#include <vxifacetra40.h>
#include "standin/vxifacetra40/src/LargeBuffer.h"

#include <algorithm>

#include <QImage>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

namespace {

// The sizes differ so that swapped width and height show up in the output checks.
constexpr int Width = 64;
constexpr int Height = 48;

// The context is the test's int counter. Returning 1 lets the run go on.
int countingProgress(int, int, void *context)
{
    ++*static_cast<int *>(context);
    return 1;
}

// Returning 0 asks for a stop, at the very first report.
int stoppingProgress(int, int, void *context)
{
    ++*static_cast<int *>(context);
    return 0;
}

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so the images
// start blank and are released even when a check fails. A test allocates its images, calls
// setUpStep, sets the progress callback if it wants one, and only then applies the effect. The
// plug-in object itself is shared by all tests, and so are its parameters, curve and mask file
// name.
class TestPluginEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyEffectRuns_data();
    void everyEffectRuns();
    void stopByProgressGivesNoResult();
    void mergeBlendsThroughTheMaskFile();
    void theEndOfARunGivesSpareBuffersBack();

private:
    void allocate(VXPImage *image, uint32_t format, int depth);
    void setUpStep(const QString &id);

    VXEffectInterface *m_plugin = nullptr;
    VXPImage m_inputs[2];
    VXPImage m_masks[7];
    VXPImage m_output;
    // The three records refer to each other and to the member images by pointer, so a later change
    // to m_input is seen through m_io.
    VXEffectPluginInput m_input;
    VXEffectPluginOutput m_outputRecord;
    VXEffectPluginIO m_io;
};

void TestPluginEngine::initTestCase()
{
    // The loader is local, but its destructor does not unload the library, so m_plugin stays valid
    // after this function.
    QPluginLoader loader(QStringLiteral(FACETRA_BUILD_DIR "/bin/libvxFacetraPlugin.so"));
    m_plugin = qobject_cast<VXEffectInterface *>(loader.instance());
    QVERIFY2(m_plugin, qPrintable(loader.errorString()));
    // Mask file names reach the mask library in the file system's own encoding.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}

// Gives the image planes through the engine and fills them with a ramp that is shifted by 40 steps
// from one plane to the next.
void TestPluginEngine::allocate(VXPImage *image, uint32_t format, int depth)
{
    *image = VXPImage{};
    QCOMPARE(vxVXPImageReAlloc(image, format, Width, Height, depth), 1);
    image->decimation = 1;
    image->fullWidth = Width;
    image->fullHeight = Height;
    // A diagonal ramp per plane, so every step has structure to work on.
    const int white = depth == 16 ? 32768 : 255;
    for (int p = 0; p < image->planeCount; ++p) {
        for (int y = 0; y < Height; ++y) {
            uint8_t *row = image->planes[p] + y * image->rowBytes;
            for (int x = 0; x < Width; ++x) {
                // The divisor is above the largest sum, so white is never reached. The last pixel
                // of plane 2 gives 189 + 235 + 80 = 504 of 512, which is 251 in 8 bits and 32256
                // in 16 bits.
                const int v = (x * 3 + y * 5 + p * 40) * white / (Width * 3 + Height * 5 + 80);
                if (depth == 16)
                    reinterpret_cast<uint16_t *>(row)[x] = uint16_t(v);
                else
                    row[x] = uint8_t(v);
            }
        }
    }
}

// Blank images let cleanup pass all of them to deAlloc, whether or not the test allocated them.
void TestPluginEngine::init()
{
    m_output = VXPImage{};
    for (VXPImage &mask : m_masks)
        mask = VXPImage{};
    for (VXPImage &in : m_inputs)
        in = VXPImage{};
}

void TestPluginEngine::cleanup()
{
    for (VXPImage &in : m_inputs)
        m_plugin->deAlloc(&in);
    for (VXPImage &mask : m_masks)
        m_plugin->deAlloc(&mask);
    m_plugin->deAlloc(&m_output);
}

void TestPluginEngine::setUpStep(const QString &id)
{
    // libParamsMap writes the step's defaults into the map, so it has to run before the settings
    // below. Names the step does not use are simply added and stay in the map.
    QMap<QString, float> &values = *m_plugin->libParamsMap(id);
    // Script-like settings where the bare defaults would divide by zero.
    values["satGamma"] = 1;
    values["detailsBoost"] = 1;
    values["facetraSize"] = 0.3f;
    values["detailsSize"] = 0.2f;
    values["opacity"] = 0.5f;
    values["toneStrength"] = 0.5f;
    values["borderSize"] = 0.05f;
    m_plugin->setCurve(QPolygon({QPoint(0, 0), QPoint(128, 150), QPoint(255, 255)}), VXCurveModeMaster);

    // A fresh record drops the masks and the progress callback of the last test; without it the
    // mask list would grow with each call. For the same reason a test sets its callback after this
    // function.
    m_input = VXEffectPluginInput();
    m_input.inputs = {&m_inputs[0], &m_inputs[1]};
    for (VXPImage &mask : m_masks)
        m_input.masks.append(&mask);
    m_input.roi = VXROI{1, 0, 0, Width, Height};
    m_outputRecord.outputs = {&m_output};
    m_io.input = &m_input;
    m_io.output = &m_outputRecord;
}

void TestPluginEngine::everyEffectRuns_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("depth");
    // The plug-in is already loaded here, because initTestCase runs before the data functions.
    // Each effect gives two rows.
    for (const QString &id : m_plugin->effectNames()) {
        QTest::newRow(qPrintable(id + " 8-bit")) << id << 8;
        QTest::newRow(qPrintable(id + " 16-bit")) << id << 16;
    }
}

void TestPluginEngine::everyEffectRuns()
{
    QFETCH(QString, id);
    QFETCH(int, depth);

    // Only the pictures follow the tested depth; the masks are 8-bit in both rows.
    for (VXPImage &in : m_inputs)
        allocate(&in, VXP_FORMAT_RGB, depth);
    for (VXPImage &mask : m_masks)
        allocate(&mask, VXP_FORMAT_MASK, 8);
    setUpStep(id);
    int progressCalls = 0;
    m_input.progress.callback = countingProgress;
    m_input.progress.context = &progressCalls;

    QCOMPARE(m_plugin->applyEffect(id, &m_io), 1);

    QCOMPARE(m_output.width, Width);
    QCOMPARE(m_output.height, Height);
    QVERIFY(m_output.planes[0]);
    // The output must have the depth of the input, so a step that falls back to 8 bits fails here.
    QCOMPARE((m_output.flags & VXP_FLAG_16BIT) != 0, depth == 16);

    // Releasing must also clear the plane pointer, since cleanup passes the same image to deAlloc
    // again.
    m_plugin->deAlloc(&m_output);
    QVERIFY(!m_output.planes[0]);
}

void TestPluginEngine::stopByProgressGivesNoResult()
{
    for (VXPImage &in : m_inputs)
        allocate(&in, VXP_FORMAT_RGB, 8);
    setUpStep(QStringLiteral("f4facet"));
    int progressCalls = 0;
    m_input.progress.callback = stoppingProgress;
    m_input.progress.context = &progressCalls;

    // A stopped run answers 14 instead of 1. The counter then shows that the callback was really
    // asked.
    QCOMPARE(m_plugin->applyEffect(QStringLiteral("f4facet"), &m_io), 14);
    QVERIFY(progressCalls > 0);
}

void TestPluginEngine::mergeBlendsThroughTheMaskFile()
{
    // A mask painted over the left half, in a folder whose name is not plain ASCII.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString maskFile = dir.filePath(QString::fromUtf8("Maske gr\xc3\xbcn \xe2\x9c\x93.png"));
    QImage mask(Width, Height, QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < Height; ++y)
        std::fill_n(mask.scanLine(y), Width / 2, uchar(255));
    QVERIFY(mask.save(maskFile));

    for (VXPImage &in : m_inputs)
        allocate(&in, VXP_FORMAT_RGB, 8);
    // A flat 7 stands apart from the ramp: the first pixel checked in the right half, at x = 35,
    // is already 105 * 255 / 512 = 52 in plane 0. A blend that ignores the mask is therefore
    // noticed.
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < Height; ++y)
            std::fill_n(m_inputs[1].planes[p] + y * m_inputs[1].rowBytes, Width, uint8_t(7));
    // This leaves opacity at 0.5, so the full opacity below has to be set afterwards.
    setUpStep(QStringLiteral("f4merge"));
    (*m_plugin->libParamsMap(QStringLiteral("f4merge")))["opacity"] = 1;
    m_plugin->setMaskFilename(maskFile);
    const int status = m_plugin->applyEffect(QStringLiteral("f4merge"), &m_io);
    // Cleared before the status is compared, because a failed QCOMPARE returns at once and would
    // leave the name set for later tests.
    m_plugin->setMaskFilename(QString());
    QCOMPARE(status, 1);

    for (int p = 0; p < 3; ++p) {
        for (int y = 0; y < Height; y += 7) {
            const uint8_t *out = m_output.planes[p] + y * m_output.rowBytes;
            const uint8_t *first = m_inputs[0].planes[p] + y * m_inputs[0].rowBytes;
            for (int x = 0; x < Width; x += 5) {
                // Where the mask is 255 the second picture shows, elsewhere the first. With steps
                // of 5, x = 30 expects 7 and x = 35 expects the ramp. One level of difference is
                // allowed for rounding.
                const int expected = x < Width / 2 ? 7 : first[x];
                QVERIFY2(qAbs(out[x] - expected) <= 1, qPrintable(QString("plane %1 at %2, %3: %4, not %5")
                                                                   .arg(p).arg(x).arg(y).arg(out[x]).arg(expected)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestPluginEngine)
// Buffers released between the steps of a run are kept for the next step;
// the run's end must give them back, or an idle program would hold them.
void TestPluginEngine::theEndOfARunGivesSpareBuffersBack()
{
    VXPImage picture{};
    // Three planes of 2000 by 1000 bytes make about 6 MB to be released.
    QCOMPARE(vxVXPImageReAlloc(&picture, VXP_FORMAT_RGB, 2000, 1000, 8), 1);
    m_plugin->deAlloc(&picture);
    // Shows that something is being kept; without this the zero below would prove nothing.
    QVERIFY(vx::spareBytes() > 0);
    m_plugin->updateEvent(VXQPluginFilterDone);
    QCOMPARE(vx::spareBytes(), size_t(0));
}

#include "tst_plugin_engine.moc"
