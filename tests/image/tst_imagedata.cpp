/*
 * Checks the picture document from memory planes to files and display profiles, comparing results
 * with values worked out by hand. MyImageData is set up over planes the test owns, so those
 * buffers must outlive it, while VxEditorImage fills its planes from a file and saves them back.
 * The profile tests chain ColorManagementSystem, which finds the profile bytes for a screen point,
 * to VxImProc, which reports them through a callback. The slots share no fixture; each one builds
 * its own objects, buffers and temporary folder.
 */
#include "app/VxImProc.h"
#include "image/ColorManagementSystem.h"
#include "image/MyImageData.h"
#include "image/Workspace.h"
#include "window/VxEditorImage.h"

#include <OpenImageIO/imageio.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <vector>

// Decimated records the document builds over its planes, the preview, file
// reading and writing, and the colour-profile holder the document asks.
class TestImageData : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data: the rows are filled
    // first, then the test runs once for each row.
    void decimatedRecordCoverage_data();
    void decimatedRecordCoverage();
    void invalidSizes_data();
    void invalidSizes();
    void previewOfPlanes();
    void finalRunLeavesHostPlanesAsGiven();
    void fileRoundTrip();
    void sixteenBitFileScales();
    void unreadableFile();
    void iccInfo();
    void displayProfileFallsBackToSrgb();
    void displayProfileFromRootWindow();
    void progressCallbackNeverStops();
};

// The origin is already in full-resolution pixels and is not multiplied; the size is. With
// decimation 4, 50 x 30 becomes 200 x 120, so from (100, 40) the last covered pixel is (299, 159),
// as QRect corners are inclusive.
void TestImageData::decimatedRecordCoverage_data()
{
    QTest::addColumn<int>("decimation");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("covered");
    QTest::newRow("decimation 4") << 4 << QPoint(100, 40) << QSize(50, 30) << QRect(QPoint(100, 40), QPoint(299, 159));
    QTest::newRow("decimation 2") << 2 << QPoint(10, 20) << QSize(100, 50) << QRect(QPoint(10, 20), QPoint(209, 119));
    QTest::newRow("full resolution") << 1 << QPoint(0, 0) << QSize(16, 8) << QRect(0, 0, 16, 8);
    // A decimation of 0 must not collapse the rectangle: 4 x 2 at (3, 5) stays 4 x 2.
    QTest::newRow("zero decimation counts as 1") << 0 << QPoint(3, 5) << QSize(4, 2) << QRect(3, 5, 4, 2);
}

void TestImageData::decimatedRecordCoverage()
{
    QFETCH(int, decimation);
    QFETCH(QPoint, origin);
    QFETCH(QSize, size);
    QFETCH(QRect, covered);
    VXPImage record;
    // Clears the fields the test does not set, so the result cannot depend on stack contents.
    std::memset(&record, 0, sizeof record);
    record.decimation = decimation;
    record.originX = origin.x();
    record.originY = origin.y();
    record.width = size.width();
    record.height = size.height();
    QCOMPARE(MyImageData::fullResolutionRect(record), covered);
}

// Each row breaks one rule and keeps the other values acceptable, so a refusal points to a single
// check. In mode 3 a sample takes two bytes: 16 pixels need 32 bytes, and 16 are given.
void TestImageData::invalidSizes_data()
{
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sampleMode");
    QTest::newRow("zero width") << 16 << 0 << 8 << 1;
    QTest::newRow("negative height") << 16 << 16 << -1 << 1;
    QTest::newRow("row shorter than width") << 15 << 16 << 8 << 1;
    QTest::newRow("16-bit row too short") << 16 << 16 << 8 << 3;
    QTest::newRow("unknown sample mode") << 16 << 16 << 8 << 2;
}

void TestImageData::invalidSizes()
{
    QFETCH(int, rowBytes);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, sampleMode);
    std::vector<unsigned char> plane(256);
    MyImageData data;
    // A refused setup returns -1 and must leave an object whose later calls fail cleanly: no
    // preprocessing, no full image and no copy back.
    QCOMPARE(data.setup(plane.data(), plane.data(), plane.data(), rowBytes, sampleMode, width, height, nullptr), -1);
    QVERIFY(!data.isValid());
    QVERIFY(!data.doPreProc());
    QVERIFY(!data.fullImage());
    QVERIFY(!data.copyVXPImageOutToIn());
}

// White is 32768 in these planes, so a preview value is sample * 255 / 32768. Half red, 16384,
// gives 127.5, which must come out as 128. The row length of 4 bytes is two samples of two bytes.
void TestImageData::previewOfPlanes()
{
    // 2 x 1 pixels, 16 bits: (white, black), (half red, 0, 0).
    const uint16_t r[2] = {32768, 16384}, g[2] = {32768, 0}, b[2] = {32768, 0};
    MyImageData data;
    QImage view(2, 1, QImage::Format_ARGB32);
    QCOMPARE(data.setup(reinterpret_cast<unsigned char *>(const_cast<uint16_t *>(r)),
                        reinterpret_cast<unsigned char *>(const_cast<uint16_t *>(g)),
                        reinterpret_cast<unsigned char *>(const_cast<uint16_t *>(b)), 4, MyImageData::Sample16, 2, 1,
                        &view),
             0);
    const QImage image = data.getBeforeImage();
    QCOMPARE(image.size(), QSize(2, 1));
    QCOMPARE(image.pixelColor(0, 0), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(1, 0).red(), 128);
    QCOMPARE(image.pixelColor(1, 0).green(), 0);
    // The view starts with the unprocessed picture.
    QCOMPARE(view.pixel(0, 0), image.pixel(0, 0));
}

// Plane k holds i * (k + 1) cut to a byte, so the three planes differ from one another. The middle
// one, 0, 2, 4 up to 254, is copied beforehand and compared at the end.
void TestImageData::finalRunLeavesHostPlanesAsGiven()
{
    // Without a module nothing runs, and the final copy refuses to touch the planes.
    std::vector<unsigned char> planes[3];
    for (int k = 0; k < 3; ++k) {
        planes[k].resize(16 * 8);
        for (size_t i = 0; i < planes[k].size(); ++i)
            planes[k][i] = static_cast<unsigned char>(i * (k + 1));
    }
    const auto before = planes[1];
    MyImageData data;
    QCOMPARE(data.setup(planes[0].data(), planes[1].data(), planes[2].data(), 16, MyImageData::Sample8, 16, 8,
                        nullptr),
             0);
    // Setting up for the final run does not make an output by itself, so the copy back that
    // follows must return false.
    data.setupIOImagesForFinalApply(true);
    QVERIFY(!data.copyVXPImageOutToIn());
    QCOMPARE(planes[1], before);
}

// PNG is lossless, so although the source is a JPEG, the samples decoded from it must return byte
// for byte after a save and a second load.
void TestImageData::fileRoundTrip()
{
    QString error;
    VxEditorImage data;
    QVERIFY2(data.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), &error), qPrintable(error));
    QCOMPARE(data.width(), 512);
    QCOMPARE(data.height(), 480);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("out.png"));
    QVERIFY2(data.save(png, &error), qPrintable(error));
    VxEditorImage again;
    QVERIFY2(again.load(png, &error), qPrintable(error));
    QCOMPARE(again.width(), 512);
    // 8-bit samples survive the halving into the planes and back.
    for (int k = 0; k < 3; ++k)
        QVERIFY(std::memcmp(again.plane(k), data.plane(k), size_t(data.rowBytes()) * 480) == 0);
    // Only the file itself is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("out.png")});
}

// Loading halves a sample and drops the lowest bit; saving doubles it. So 65535 is held as 32767
// and written as 65534, a loss of one step that the checks expect.
void TestImageData::sixteenBitFileScales()
{
    // File samples run 0..65535, the planes' colour 0..32767.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.png"));
    {
        // Samples are interleaved, three to a pixel: (65535, 0, 32768), (0, 65535, 0), (1, 2,
        // 65533).
        const uint16_t rgb[3 * 3] = {65535, 0, 32768, 0, 65535, 0, 1, 2, 65533};
        auto out = OIIO::ImageOutput::create(path.toStdString());
        QVERIFY(out);
        OIIO::ImageSpec layout(3, 1, 3, OIIO::TypeDesc::UINT16);
        QVERIFY(out->open(path.toStdString(), layout));
        QVERIFY(out->write_image(OIIO::TypeDesc::UINT16, rgb));
        QVERIFY(out->close());
    }
    QString error;
    VxEditorImage data;
    QVERIFY2(data.load(path, &error), qPrintable(error));
    const auto *red = reinterpret_cast<const uint16_t *>(data.plane(0));
    const auto *blue = reinterpret_cast<const uint16_t *>(data.plane(2));
    QCOMPARE(int(red[0]), 32767);
    QCOMPARE(int(red[1]), 0);
    QCOMPARE(int(blue[0]), 16384);
    // 65533 / 2 is 32766.5, which shows that the half is cut off and not rounded up.
    QCOMPARE(int(blue[2]), 32766);

    const QString back = dir.filePath(QStringLiteral("back.png"));
    QVERIFY2(data.save(back, &error), qPrintable(error));
    auto in = OIIO::ImageInput::open(back.toStdString());
    QVERIFY(in);
    QCOMPARE(in->spec().format, OIIO::TypeDesc(OIIO::TypeDesc::UINT16));
    uint16_t pixels[9];
    QVERIFY(in->read_image(0, 0, 0, 3, OIIO::TypeDesc::UINT16, pixels));
    QCOMPARE(int(pixels[0]), 65534);
    QCOMPARE(int(pixels[1]), 0);
    // Index 4 is the green sample of the second pixel, 65535 in the source file.
    QCOMPARE(int(pixels[4]), 65534);
}

// A file that exists but cannot be decoded must fail with a message and leave the document empty;
// a missing file must fail as well.
void TestImageData::unreadableFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the text to disk, so the load below meets the bad content and not an empty
    // file.
    file.close();
    QString error;
    VxEditorImage data;
    QVERIFY(!data.load(path, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(data.isEmpty());
    QVERIFY(!data.load(dir.filePath(QStringLiteral("missing.png")), &error));
}

void TestImageData::iccInfo()
{
    VxImProc holder;
    VXICCInfo info;
    // Filling with 0xff makes the pointers non-null and the sizes -1, so the checks pass only if
    // GetIccInfo writes all four fields itself.
    std::memset(&info, 0xff, sizeof info);
    holder.GetIccInfo(nullptr, &info);
    // No window shown yet: no display profile; no host profile either.
    QVERIFY(!info.monitorProfile);
    QCOMPARE(info.monitorProfileSize, 0);
    QVERIFY(!info.sourceProfile);
    QCOMPARE(info.sourceProfileSize, 0);

    const unsigned char bytes[4] = {1, 2, 3, 4};
    holder.setSourceICCData(bytes, 0); // a host ICC size of 0: no profile
    holder.GetIccInfo(nullptr, &info);
    QVERIFY(!info.sourceProfile);
    QCOMPARE(info.sourceProfileSize, 0);
    holder.setSourceICCData(bytes, 4);
    holder.GetIccInfo(nullptr, &info);
    // The same address comes back: the holder keeps the caller's pointer and makes no copy, so the
    // bytes must stay alive while the holder may report them.
    QCOMPARE(static_cast<const void *>(info.sourceProfile), static_cast<const void *>(bytes));
    QCOMPARE(info.sourceProfileSize, 4);
}

void TestImageData::displayProfileFallsBackToSrgb()
{
    QWidget widget;
    widget.show();
    QVERIFY(widget.windowHandle());
    ColorManagementSystem system;
    // A non-null start value proves that the lookup itself clears the pointer when it finds no
    // profile.
    void *bytes = reinterpret_cast<void *>(1);
    // Under xcb the screen may really carry a profile, so its absence is checked on other
    // platforms alone.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QCOMPARE(system.getMonitorColorProfile(&bytes, 0, 0), 0);
        QVERIFY(!bytes);
    }
    // A point outside every screen has no profile.
    QCOMPARE(system.getMonitorColorProfile(&bytes, -100000, -100000), 0);
    QVERIFY(!bytes);
    // With no display profile to read, the call still succeeds and leaves an RGB profile ready for
    // use.
    QVERIFY(system.setDeviceColorProfile(widget.windowHandle()));
    QVERIFY(system.deviceColorProfile().profile());
    QCOMPARE(cmsGetColorSpace(system.deviceColorProfile().profile()), cmsSigRgbData);

    // The lambda holds a reference to system, which is declared earlier and therefore destroyed
    // after the holder.
    VxImProc holder([&system](void **data, int x, int y) { return system.getMonitorColorProfile(data, x, y); });
    holder.setDeviceICCData(widget.windowHandle());
    VXICCInfo info;
    holder.GetIccInfo(nullptr, &info);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QVERIFY(!info.monitorProfile);
        QCOMPARE(info.monitorProfileSize, 0);
    }
}

void TestImageData::displayProfileFromRootWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run with QT_QPA_PLATFORM=xcb)");
    // Publish a profile on the root window as a colour manager does.
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // The first call, with a null buffer, yields the size needed; the second fills the buffer.
    cmsUInt32Number size = 0;
    QVERIFY(cmsSaveProfileToMem(srgb, nullptr, &size));
    QByteArray profile(int(size), '\0');
    QVERIFY(cmsSaveProfileToMem(srgb, profile.data(), &size));
    cmsCloseProfile(srgb);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(connection));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // 12 is the length of the atom name, and the 0 before it asks the server to create the atom if
    // it does not exist yet.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 12, "_ICC_PROFILE"), nullptr);
    QVERIFY(atom);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8,
                        uint32_t(profile.size()), profile.constData());
    xcb_flush(connection);
    // Waiting for any reply is a round trip. The server handles one connection's requests in
    // order, so the property is in place before Qt looks for it over its own connection.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    QWidget widget;
    widget.setGeometry(10, 10, 100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    ColorManagementSystem system;
    void *bytes = nullptr;
    // A window manager may place the window elsewhere than asked, so the lookup uses its real
    // position on screen.
    const QPoint corner = widget.windowHandle()->mapToGlobal(QPoint(0, 0));
    const int length = system.getMonitorColorProfile(&bytes, corner.x(), corner.y());
    QCOMPARE(length, profile.size());
    QCOMPARE(QByteArray(static_cast<const char *>(bytes), length), profile);

    VxImProc holder([&system](void **data, int x, int y) { return system.getMonitorColorProfile(data, x, y); });
    holder.setDeviceICCData(widget.windowHandle());
    VXICCInfo info;
    holder.GetIccInfo(nullptr, &info);
    QCOMPARE(info.monitorProfileSize, profile.size());
    QVERIFY(system.setDeviceColorProfile(widget.windowHandle()));
    QCOMPARE(cmsGetColorSpace(system.deviceColorProfile().profile()), cmsSigRgbData);

    // A root window property outlives the client that set it, so it is removed here, and flushed
    // before disconnecting, to keep it from later programs.
    xcb_delete_property(connection, root, atom->atom);
    xcb_flush(connection);
    free(atom);
    xcb_disconnect(connection);
}

// The callback must return 1 at the start and at the end of the range, and must accept a null last
// argument.
void TestImageData::progressCallbackNeverStops()
{
    QCOMPARE(progProc(0, 100, nullptr), 1);
    QCOMPARE(progProc(100, 100, nullptr), 1);
}

// Creates the application object before the slots run; the widgets and the platform name checks
// above depend on it.
QTEST_MAIN(TestImageData)
#include "tst_imagedata.moc"
