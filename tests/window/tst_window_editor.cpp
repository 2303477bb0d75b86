/*
 * Drives a main window in external-editor mode on pictures in temporary folders and compares the
 * files before and after OK, for a working script, a failing one and an unreadable picture. The
 * script tests name their folders through setFolders() before the window is created; cleanup()
 * clears that shared setting after each test. The other tests call the image code directly to
 * check preview decimation, row length, the 16-bit planes and a 16-bit file. Files on disk are
 * checked through OpenImageIO or as raw bytes, independently of the code that wrote them.
 */
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxTrace.h"
#include "image/MyImageData.h"
#include "window/VxEditorImage.h"
#include "window/VxMainWindow.h"
#include "window/VxImage.h"

#include <OpenImageIO/imageio.h>

#include <QtTest>

// The external-editor run: the opened file is processed and OK writes the
// result back over it in its own format; the picture's planar form.
class TestWindowEditor : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void init();
    void okWritesResultBack_data();
    void okWritesResultBack();
    void unreadableFileAsks();
    void failedApplyKeepsFileAndWindow();
    void previewDecimationFitsView_data();
    void previewDecimationFitsView();
    void rowBytes_data();
    void rowBytes();
    void planarConversion();
    void sixteenBitFileKeepsDepth();
};

namespace {

// The file's pixels as 8-bit RGB.
std::vector<unsigned char> readRgb8(const QString &path, OIIO::ImageSpec *spec = nullptr)
{
    // A file that cannot be opened gives an empty vector, which meanDifference() in turn reports
    // as -1.
    auto in = OIIO::ImageInput::open(path.toStdString());
    if (!in)
        return {};
    if (spec)
        *spec = in->spec();
    // Cast before multiplying, so the product is computed as size_t and a large picture does not
    // overflow int.
    std::vector<unsigned char> pixels(size_t(in->spec().width) * in->spec().height * 3);
    // Reads channels 0 to 2 and leaves out an alpha channel; OpenImageIO converts other sample
    // types to 8 bits on the way.
    in->read_image(0, 0, 0, 3, OIIO::TypeDesc::UINT8, pixels.data());
    return pixels;
}

// Mean absolute difference per byte, from 0 to 255. Empty or unequally long inputs give -1, which
// fails a check for a minimum difference instead of looking like a match.
double meanDifference(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b)
{
    if (a.size() != b.size() || a.empty())
        return -1;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum / double(a.size());
}

} // namespace

void TestWindowEditor::init()
{
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowEditor::cleanup()
{
    // The folders are static and outlive the window. Without the reset the next test would still
    // point at a temporary folder that is already deleted. Qt Test calls this even after a failed
    // test.
    VxMainWindow::setFolders(QString(), QString());
}

// format is OpenImageIO's own name for the file type, which can differ from the extension: jpg
// becomes jpeg, tif becomes tiff.
void TestWindowEditor::okWritesResultBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::newRow("png") << QStringLiteral("photo.png") << QStringLiteral("png");
    QTest::newRow("jpeg") << QStringLiteral("photo.jpg") << QStringLiteral("jpeg");
    QTest::newRow("tiff") << QStringLiteral("photo.tif") << QStringLiteral("tiff");
}

void TestWindowEditor::okWritesResultBack()
{
    QFETCH(QString, name);
    QFETCH(QString, format);
    ScriptFolder folder;
    folder.addScript(QStringLiteral("two.js"), twoStepScript());
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    {
        const std::vector<unsigned char> fruits = readRgb8(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"));
        auto out = OIIO::ImageOutput::create(path.toStdString());
        QVERIFY(out);
        // The size must be that of fruits.jpg, because write_image() takes 512 * 480 * 3 bytes
        // from the vector without knowing its length.
        QVERIFY(out->open(path.toStdString(), OIIO::ImageSpec(512, 480, 3, OIIO::TypeDesc::UINT8)));
        QVERIFY(out->write_image(OIIO::TypeDesc::UINT8, fruits.data()));
        QVERIFY(out->close());
    }
    // Read back from the new file instead of reusing fruits, since saving as JPEG has already
    // changed the pixels slightly.
    const std::vector<unsigned char> before = readRgb8(path);

    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    // EditorMode is set as a field, so the signal is sent by hand for whatever is connected to it.
    emit window.editorModeChanged(VxMainWindow::ExternalEditorMode);
    QVERIFY(window.openImage(path));
    window.show();
    QVERIFY(window.isReady());
    QVERIFY(window.imageData()->processedImage());
    QCOMPARE(readRgb8(path), before); // opening changes nothing

    QSignalSpy closed(&window, &VxMainWindow::windowClosed);
    window.okClicked();
    QCOMPARE(closed.count(), 1);
    OIIO::ImageSpec spec;
    const std::vector<unsigned char> after = readRgb8(path, &spec);
    // The threshold of 10 levels is there so that the small loss from saving a JPEG again is not
    // mistaken for the effect of the script.
    QVERIFY2(meanDifference(after, before) > 10.0, qPrintable(QString::number(meanDifference(after, before))));
    QCOMPARE(QString::fromStdString(OIIO::ImageInput::open(path.toStdString())->format_name()), format);
    QCOMPARE(spec.format, OIIO::TypeDesc(OIIO::TypeDesc::UINT8));
    // Red and blue of the middle pixel, row 240 and column 256, at three bytes per pixel.
    QCOMPARE(int(after[3 * (240 * 512 + 256)]), int(after[3 * (240 * 512 + 256) + 2])); // grey
    // The window may disappear some time after windowClosed, so this waits instead of checking at
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
    // Hidden files are listed too, so a temporary file left beside the picture would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestWindowEditor::unreadableFileAsks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // Has to exist before openImage(), whose message box would otherwise wait for a user.
    ModalBoxCloser boxes(ModalBoxCloser::Reject);
    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    QVERIFY(!window.openImage(path));
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts.first().startsWith(QStringLiteral("This image failed to load.\n") + path
                                            + QStringLiteral(" could not be opened as a picture")),
             qPrintable(boxes.texts.first()));
    QVERIFY(!window.imageData());
    // Still the 13 bytes of "not a picture": the failed load left the file alone.
    QCOMPARE(QFileInfo(path).size(), qint64(13));
}

void TestWindowEditor::failedApplyKeepsFileAndWindow()
{
    ScriptFolder folder;
    folder.addScript(QStringLiteral("broken.js"), failingScript(QStringLiteral("VX.prepareEffect('f4nothing');"
                                                                              "VX.applyFinalEffect();")));
    VxMainWindow::setFolders(buildDir() + QStringLiteral("/bin"), folder.resources());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(QFile::copy(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), path));
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Raw bytes are a stricter check than pixels: even a rewrite with the same picture would show.
    const QByteArray bytes = original.readAll();
    original.close();

    ModalBoxCloser boxes(ModalBoxCloser::Reject);
    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    emit window.editorModeChanged(VxMainWindow::ExternalEditorMode);
    QVERIFY(window.openImage(path));
    window.show();
    // Drops messages from opening the picture, so that the check below sees only those caused by
    // OK.
    boxes.texts.clear();
    QSignalSpy closed(&window, &VxMainWindow::windowClosed);
    window.okClicked();
    QCOMPARE(closed.count(), 0);
    QVERIFY(boxes.texts.join(QLatin1Char('|')).contains(QStringLiteral("could not be saved")));
    // A successful run may hide the window with a delay, so a wrong close needs time to happen
    // before the visibility check means anything.
    QTest::qWait(1300);
    QVERIFY(window.isVisible()); // the user's work is still there
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("photo.jpg")});
}

// The tighter side decides: 1000 x 6000 in 800 x 600 needs 600 / 6000, a tenth. A view without
// size gives 1 and no division by zero.
void TestWindowEditor::previewDecimationFitsView_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("decimation");
    QTest::newRow("smaller than the view") << QSize(512, 480) << QSize(800, 600) << 1;
    QTest::newRow("twice the view") << QSize(1600, 1200) << QSize(800, 600) << 2;
    QTest::newRow("the longer side still fills the view") << QSize(4000, 3000) << QSize(800, 700) << 5;
    QTest::newRow("tall picture") << QSize(1000, 6000) << QSize(800, 600) << 10;
    QTest::newRow("no view yet") << QSize(1000, 1000) << QSize(0, 0) << 1;
}

void TestWindowEditor::previewDecimationFitsView()
{
    QFETCH(QSize, image);
    QFETCH(QSize, area);
    QTEST(VxImage::decimation(VxImage::fitZoom(image, area)), "decimation");
}

// Two bytes per sample, taken to the next multiple of 16 above that, so a row ends with padding
// even when it would fit exactly: 8 samples fill 16 bytes and get 32, 100 fill 200 and get 208.
void TestWindowEditor::rowBytes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rowBytes");
    QTest::newRow("1") << 1 << 16;
    QTest::newRow("8") << 8 << 32;
    QTest::newRow("100") << 100 << 208;
}

void TestWindowEditor::rowBytes()
{
    QFETCH(int, width);
    QTEST(VxEditorImage::rowBytesFor(width), "rowBytes");
}

void TestWindowEditor::planarConversion()
{
    cv::Mat image(1, 2, CV_16UC4);
    image.at<cv::Vec4w>(0, 0) = cv::Vec4w(65535, 32768, 1, 65535);
    image.at<cv::Vec4w>(0, 1) = cv::Vec4w(0, 2, 65534, 7);
    std::vector<unsigned char> buffers[4];
    unsigned char *planes[4];
    for (int k = 0; k < 4; ++k) {
        buffers[k].assign(16, 0);
        planes[k] = buffers[k].data();
    }
    VxEditorImage::convertMatToPlannerRgba16(image, planes, 16);
    auto at = [&](int k, int x) { return int(reinterpret_cast<uint16_t *>(planes[k])[x]); };
    // Colours are halved and lose their lowest bit, so 65535 becomes 32767 and 1 becomes 0, while
    // alpha is copied unchanged.
    QCOMPARE((QVector<int>{at(0, 0), at(1, 0), at(2, 0), at(3, 0)}), (QVector<int>{32767, 16384, 0, 65535}));
    QCOMPARE((QVector<int>{at(0, 1), at(1, 1), at(2, 1), at(3, 1)}), (QVector<int>{0, 1, 32767, 7}));

    // Back: doubled; the engine's white (32768) stays white instead of wrapping to black.
    reinterpret_cast<uint16_t *>(planes[0])[1] = 32768;
    cv::Mat back;
    VxEditorImage::convertPlannerRgba16ToMat(2, 1, planes, 16, back);
    QCOMPARE(back.type(), CV_16UC4);
    // The bit lost in halving does not return: 65535 comes back as 65534 and 1 as 0.
    QCOMPARE(back.at<cv::Vec4w>(0, 0), cv::Vec4w(65534, 32768, 0, 65535));
    // 32768 doubled is 65536, one more than 16 bits hold, so it has to be limited to 65535.
    QCOMPARE(back.at<cv::Vec4w>(0, 1)[0], uint16_t(65535));
}

void TestWindowEditor::sixteenBitFileKeepsDepth()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.png"));
    const uint16_t rgb[3 * 2] = {65535, 0, 32768, 1000, 2000, 3000};
    {
        auto out = OIIO::ImageOutput::create(path.toStdString());
        QVERIFY(out && out->open(path.toStdString(), OIIO::ImageSpec(2, 1, 3, OIIO::TypeDesc::UINT16)));
        QVERIFY(out->write_image(OIIO::TypeDesc::UINT16, rgb) && out->close());
    }
    VxEditorImage image;
    QString error;
    QVERIFY2(image.load(path, &error), qPrintable(error));
    QCOMPARE(int(reinterpret_cast<uint16_t *>(image.plane(0))[0]), 32767);
    QVERIFY2(image.save(path, &error), qPrintable(error));
    auto in = OIIO::ImageInput::open(path.toStdString());
    QVERIFY(in);
    QCOMPARE(in->spec().format, OIIO::TypeDesc(OIIO::TypeDesc::UINT16));
    uint16_t back[6];
    QVERIFY(in->read_image(0, 0, 0, 3, OIIO::TypeDesc::UINT16, back));
    // Halving and doubling may cost 1. A detour through 8 bits would fail clearly: 1000 would come
    // back as 1028.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(std::abs(int(back[i]) - int(rgb[i])) <= 1, qPrintable(QString::number(i)));
}

QTEST_MAIN(TestWindowEditor)
#include "tst_window_editor.moc"
