/*
 * Drives pictures through ImageIOManager in both directions and checks the results with the
 * fixture's own readers and writers. Loading a file gives a 16-bit RGBA working image and an
 * Orvane::FileInfo; saving takes both, with the FileInfo supplying depth, channels, orientation
 * and profile where the options do not. Functions ending in _data fill a table whose columns the
 * test of the same name fetches by name. The tests share one temporary folder and one colour
 * management object, and rows overwrite each other's files, so tests that compare a folder listing
 * work in a folder of their own. Two tests run a separate program to limit or kill a save.
 */
#include "ImageFileFixture.h"

#include "StandardProfiles.h"
#include "image/ImageIOManager.h"
#include "app/VxStartup.h"
#include "image/JpegCoding.h"
#include "image/VxFileReplacer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <functional>

namespace {

// These are the spellings the COLOR_SPACE option takes, which need not match the description
// inside the profile: "Adobe RGB(1998)" has no space before the bracket, the embedded description
// has one. The order must stay in step with the descriptions in colourSpaces_data.
const char *const kProfileNames[] = {"sRGB IEC61966-2.1", "ProPhoto RGB", "Adobe RGB(1998)", "Apple RGB",
                                     "Wide Gamut RGB"};

// The upright picture of pixels stored under an orientation tag, by the
// meaning of the tag (where the stored first row and column are shown).
cv::Mat uprightOf(const cv::Mat &stored, int orientation)
{
    // Tags 5 to 8 swap width and height, so a stored 5 x 3 picture comes out 3 x 5. Tag 7 mirrors
    // over the other diagonal, which is a transpose followed by a half turn. Tag 1 and unknown
    // values give a copy, so the result does not share its pixels with the input.
    cv::Mat out;
    switch (orientation) {
    case 2: cv::flip(stored, out, 1); break;
    case 3: cv::rotate(stored, out, cv::ROTATE_180); break;
    case 4: cv::flip(stored, out, 0); break;
    case 5: cv::transpose(stored, out); break;
    case 6: cv::rotate(stored, out, cv::ROTATE_90_CLOCKWISE); break;
    case 7: cv::transpose(stored, out); cv::rotate(out, out, cv::ROTATE_180); break;
    case 8: cv::rotate(stored, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    default: out = stored.clone(); break;
    }
    return out;
}

// The colour channels of a working image in the given depth and channel count.
cv::Mat asFile(const cv::Mat &working, int channels, int depth)
{
    // For one channel red alone is taken, which stands for the picture only while red, green and
    // blue are equal. Three channels drop alpha without blending it in.
    cv::Mat out;
    if (channels == 1) {
        cv::extractChannel(working, out, 0);
    } else if (channels == 3) {
        cv::cvtColor(working, out, cv::COLOR_RGBA2RGB);
    } else {
        out = working.clone();
    }
    // 257 is 65535 / 255, so an 8-bit value v that was widened to v * 257 comes back exactly: 200
    // became 51400, and 51400 / 257 is 200. Other values round to the nearest step.
    if (depth == CV_8U)
        out.convertTo(out, CV_8U, 1.0 / 257.0);
    return out;
}

// Gives the largest difference found in a single channel of a single pixel, so one wrong sample is
// enough to fail a test.
double largestDifference(const cv::Mat &a, const cv::Mat &b)
{
    // cv::norm throws when size or type differ. The 1e9 lies far above the 65535 that two 16-bit
    // images can differ by, so a mismatch fails exact comparisons and tolerances alike.
    if (a.size() != b.size() || a.type() != b.type())
        return 1e9;
    return cv::norm(a, b, cv::NORM_INF);
}

// With the path as the only option, format, depth, compression and colour space are left for the
// save to settle. The tests that use it expect the properties of the source file to carry over.
ImageIOManager::Options fileOnly(const QString &path)
{
    return {{"FILE_URL", path.toStdString()}};
}

// No coder makes noise small: its files are larger than the space a save is given.
cv::Mat noise(int width, int height, int channels)
{
    // The upper bound of randu is exclusive, so 256 is needed for the value 255 to occur.
    cv::Mat m(height, width, CV_8UC(channels));
    cv::randu(m, 0, 256);
    return m;
}

// Everything in the folder, hidden files too.
QStringList folderEntries(const QString &folder)
{
    // Sorting by name makes two listings comparable as plain lists, whatever order the file system
    // returns. Hidden and system entries are included so that a temporary file left by a save
    // shows up under any name.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once for each row
// of its _data function. A new test therefore needs its declaration here, and a data function must
// be named exactly after its test.
class TestImageFiles : public QObject {
    Q_OBJECT
private slots:
    void orientation_data();
    void orientation();
    void roundTrip_data();
    void roundTrip();
    void greyWithGreyProfile();
    void floatFileKeepsItsFormat();
    void hostPlanes();
    void jpegOptions_data();
    void jpegOptions();
    void tiffOptions_data();
    void tiffOptions();
    void pngOptions_data();
    void pngOptions();
    void colourSpaces_data();
    void colourSpaces();
    void unknownColourSpaceKeepsProfile();
    void brokenFiles_data();
    void brokenFiles();
    void failedWriteLeavesTarget();
    void fullDiskKeepsTheFile_data();
    void fullDiskKeepsTheFile();
    void killedSaveIsClearedAtTheNextStart();
    void jpegLongerThanItsCoderHoldsIsRefused();
    void writeBackTargets_data();
    void writeBackTargets();
    void xmpPacketIsKept_data();
    void xmpPacketIsKept();
    void recodingRefusesWhatIsNoJpeg();
    void metaInfo();

private:
    // Lives as long as the test object and is deleted with its contents at the end. Files of
    // earlier tests and rows are still there, so a test that expects a file to be absent needs a
    // name no other test writes.
    QTemporaryDir m_dir;
    // Handed to the loads and saves of all tests, so one object serves conversions between many
    // different profiles during a run.
    ColorManagementSystem m_cms;
};

void TestImageFiles::orientation_data()
{
    QTest::addColumn<int>("tag");
    for (int tag = 1; tag <= 8; ++tag)
        QTest::newRow(qPrintable(QString::number(tag))) << tag;
}

// Loads a file stored under each tag, expects upright pixels, and saves them once to a format that
// keeps the tag and once to one that does not. Saving to TIFF has to undo the turn made on
// loading, otherwise a viewer would turn the picture twice.
void TestImageFiles::orientation()
{
    QFETCH(int, tag);
    // The sides differ on purpose: with a square picture a forgotten quarter turn would keep the
    // size, while here 5 x 3 against 3 x 5 already counts as a mismatch in largestDifference.
    const cv::Mat stored = fixture::pattern(5, 3, 3, CV_16U);
    const QString path = m_dir.filePath(QStringLiteral("turned%1.tif").arg(tag));
    QVERIFY(fixture::write(path, stored, [tag](OIIO::ImageSpec &s) { s.attribute("Orientation", tag); }));

    cv::Mat working;
    Orvane::FileInfo info;
    QVERIFY(ImageIOManager::loadFile(path.toStdString(), working, info, m_cms));
    QCOMPARE(working.type(), CV_16UC4);
    QCOMPARE(largestDifference(asFile(working, 3, CV_16U), uprightOf(stored, tag)), 0.0);

    // A TIFF keeps the tag, so it gets the stored layout back.
    const QString back = m_dir.filePath(QStringLiteral("back%1.tif").arg(tag));
    QVERIFY(ImageIOManager::saveFile(back.toStdString(), working, info, m_cms, fileOnly(back)));
    OIIO::ImageSpec spec;
    QCOMPARE(largestDifference(fixture::read(back, &spec), stored), 0.0);
    // The second argument is what a file without the tag yields. For tag 1 the check therefore
    // passes whether the writer stores the tag or omits it.
    QCOMPARE(spec.get_int_attribute("Orientation", 1), tag);

    // A PNG stores no tag: its pixels are upright.
    const QString png = m_dir.filePath(QStringLiteral("back%1.png").arg(tag));
    QVERIFY(ImageIOManager::saveFile(png.toStdString(), working, info, m_cms, fileOnly(png)));
    QCOMPARE(largestDifference(fixture::read(png, &spec), uprightOf(stored, tag)), 0.0);
    QCOMPARE(spec.get_int_attribute("Orientation", 1), 1);
}

void TestImageFiles::roundTrip_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("profiled");
    // Without a profile values pass exactly; through a profile and back, a little rounding.
    for (const char *suffix : {"tif", "png"})
        for (int channels : {1, 3, 4})
            for (int depth : {CV_8U, CV_16U})
                for (bool profiled : {false, true}) {
                    // The profile used here is an RGB one, which cannot describe a one-channel
                    // file. This leaves five combinations of channels and profile, and with two
                    // suffixes and two depths 20 rows.
                    if (profiled && channels == 1)
                        continue;
                    QTest::newRow(qPrintable(QStringLiteral("%1 %2ch %3bit%4")
                                                 .arg(QLatin1String(suffix))
                                                 .arg(channels)
                                                 .arg(depth == CV_8U ? 8 : 16)
                                                 .arg(profiled ? QStringLiteral(" Adobe") : QString())))
                        << QString::fromLatin1(suffix) << channels << depth << profiled;
                }
}

// Writes a file, loads it, saves it with no options but the path, and compares the result with the
// first file. Depth, alpha and profile must survive because the FileInfo from the load carries
// them to the save.
void TestImageFiles::roundTrip()
{
    QFETCH(QString, suffix);
    QFETCH(int, channels);
    QFETCH(int, depth);
    QFETCH(bool, profiled);
    const cv::Mat stored = fixture::pattern(7, 4, channels, depth, profiled);
    const std::vector<uint8_t> adobe = standardProfileBytes(StandardProfile::AdobeRgb);
    const QString path = m_dir.filePath(QStringLiteral("source.") + suffix);
    QVERIFY(fixture::write(path, stored, [&](OIIO::ImageSpec &s) {
        if (profiled)
            s.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(adobe.size())), adobe.data());
    }));

    cv::Mat working;
    Orvane::FileInfo info;
    QVERIFY(ImageIOManager::loadFile(path.toStdString(), working, info, m_cms));
    QCOMPARE(working.type(), CV_16UC4);
    QCOMPARE(working.cols, 7);
    std::vector<cv::Mat> planes;
    cv::split(working, planes);
    // A grey file fills red, green and blue with the same values. asFile relies on this when it
    // takes red alone for the one-channel comparison.
    if (channels == 1) {
        QCOMPARE(cv::norm(planes[0], planes[1], cv::NORM_INF), 0.0);
        QCOMPARE(cv::norm(planes[0], planes[2], cv::NORM_INF), 0.0);
    }
    // A source without alpha must load as fully opaque. The comparison makes a mask of the pixels
    // that are not 65535, and a count of zero means there are none.
    if (channels != 4)
        QCOMPARE(cv::countNonZero(planes[3] != 65535), 0);
    // With a profile the working values are converted to the working space and differ from the
    // stored ones, so only the full way there and back can be compared.
    if (!profiled)
        QCOMPARE(largestDifference(asFile(working, channels, depth), stored), 0.0);

    const QString back = m_dir.filePath(QStringLiteral("back.") + suffix);
    QVERIFY(ImageIOManager::saveFile(back.toStdString(), working, info, m_cms, fileOnly(back)));
    OIIO::ImageSpec spec;
    const cv::Mat written = fixture::read(back, &spec);
    QCOMPARE(spec.format, depth == CV_16U ? OIIO::TypeDesc(OIIO::TypeDesc::UINT16) : OIIO::TypeDesc(OIIO::TypeDesc::UINT8));
    // Grey files come back as RGB with three equal channels.
    QCOMPARE(spec.nchannels, channels == 1 ? 3 : channels);
    // A grey source has one channel and the written file three, so comparing them directly would
    // report a size mismatch of type. The working image, already checked against the source, takes
    // its place.
    const cv::Mat expected = channels == 1 ? asFile(working, 3, depth) : stored;
    // The tolerances count steps of the file's own depth. An 8-bit file may be off by one; a
    // 16-bit file by 24 of 65535, which is less than a tenth of one 8-bit step of 257, so a
    // conversion done with 8-bit precision would be noticed.
    const double tolerance = !profiled ? 0.0 : depth == CV_8U ? 1.0 : 24.0;
    QVERIFY2(largestDifference(written, expected) <= tolerance,
             qPrintable(QString::number(largestDifference(written, expected))));
    if (channels == 4) {
        // Alpha is never colour managed: it comes back exactly.
        cv::Mat alphaIn, alphaOut;
        cv::extractChannel(stored, alphaIn, 3);
        cv::extractChannel(written, alphaOut, 3);
        QCOMPARE(cv::norm(alphaIn, alphaOut, cv::NORM_INF), 0.0);
    }
    QCOMPARE(fixture::embeddedProfileDescription(spec),
             profiled ? QStringLiteral("Adobe RGB (1998)") : QString());
}

// Covers the case roundTrip leaves out: a one-channel file with a one-channel profile. The
// conversion to the working space may change the values, so the test checks neutrality and the
// places of the extremes instead of exact numbers.
void TestImageFiles::greyWithGreyProfile()
{
    const std::vector<uint8_t> grey = fixture::greyProfile();
    for (int depth : {CV_8U, CV_16U}) {
        const cv::Mat stored = fixture::pattern(6, 2, 1, depth);
        const QString path = m_dir.filePath(QStringLiteral("grey.tif"));
        QVERIFY(fixture::write(path, stored, [&](OIIO::ImageSpec &s) {
            s.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(grey.size())), grey.data());
        }));
        cv::Mat working;
        Orvane::FileInfo info;
        std::string message;
        QVERIFY2(ImageIOManager::loadFile(path.toStdString(), working, info, m_cms, &message), message.c_str());
        std::vector<cv::Mat> planes;
        cv::split(working, planes);
        // Grey stays grey (red, green and blue within rounding), and brighter stays brighter.
        QVERIFY(cv::norm(planes[0], planes[1], cv::NORM_INF) <= 2 * 257);
        QVERIFY(cv::norm(planes[0], planes[2], cv::NORM_INF) <= 2 * 257);
        double low, high;
        cv::Point lowAt, highAt, storedLow, storedHigh;
        // Positions are compared, not values: the profile's tone curve may move the numbers, but
        // the darkest and the brightest pixel must stay where they were.
        cv::minMaxLoc(planes[1], &low, &high, &lowAt, &highAt);
        cv::minMaxLoc(stored, nullptr, nullptr, &storedLow, &storedHigh);
        QCOMPARE(lowAt, storedLow);
        QCOMPARE(highAt, storedHigh);

        // Written back, the grey profile cannot describe the RGB file: it is dropped.
        const QString back = m_dir.filePath(QStringLiteral("grey-back.tif"));
        QVERIFY(ImageIOManager::saveFile(back.toStdString(), working, info, m_cms, fileOnly(back), &message));
        OIIO::ImageSpec spec;
        fixture::read(back, &spec);
        QCOMPARE(spec.nchannels, 3);
        QVERIFY(!spec.find_attribute("ICCProfile"));
    }
}

// The working image holds 16-bit integers, so a float file passes through a narrower type and
// back. The test pins down that the precision of 16 bits is reached and that the file is again
// written as float.
void TestImageFiles::floatFileKeepsItsFormat()
{
    cv::Mat values = fixture::pattern(6, 4, 3, CV_16U);
    cv::Mat floats;
    // Scales to the range 0 to 1, where 1.0 stands for full white, so 65535 becomes 1.0.
    values.convertTo(floats, CV_32F, 1.0 / 65535.0);
    const QString path = m_dir.filePath(QStringLiteral("float.tif"));
    {
        // The file is written with the library directly and closed before the load opens the same
        // path. Data still buffered in an open writer would be missing from what the load sees.
        auto out = OIIO::ImageOutput::create(path.toStdString());
        QVERIFY(out && out->open(path.toStdString(), OIIO::ImageSpec(6, 4, 3, OIIO::TypeDesc::FLOAT)));
        QVERIFY(out->write_image(OIIO::TypeDesc::FLOAT, floats.data) && out->close());
    }
    cv::Mat working;
    Orvane::FileInfo info;
    QVERIFY(ImageIOManager::loadFile(path.toStdString(), working, info, m_cms));
    // Read with 16-bit precision, not 8.
    QVERIFY(largestDifference(asFile(working, 3, CV_16U), values) <= 1);
    // Source and target are the same path, so the save replaces the file that the working image
    // came from.
    QVERIFY(ImageIOManager::saveFile(path.toStdString(), working, info, m_cms, fileOnly(path)));
    auto in = OIIO::ImageInput::open(path.toStdString());
    QVERIFY(in);
    QCOMPARE(in->spec().format, OIIO::TypeDesc(OIIO::TypeDesc::FLOAT));
    // cv::Mat takes rows first and ImageSpec takes width first, so this 4, 6 is the same picture
    // as the 6, 4, 3 above. A freshly made Mat has no gaps between rows, which read_image expects
    // when it is given no strides.
    cv::Mat back(4, 6, CV_32FC3);
    QVERIFY(in->read_image(0, 0, 0, 3, OIIO::TypeDesc::FLOAT, back.data));
    // Two 16-bit steps, about 0.00003, leave room for rounding to integers on loading and for the
    // way back to float.
    QVERIFY(cv::norm(back, floats, cv::NORM_INF) < 2.0 / 65535.0);
}

// Unlike the file tests, this one goes through planes in the caller's memory, and the working
// image has 8 bits. It checks the value scale, the row stride, and that padding and refused calls
// are handled.
void TestImageFiles::hostPlanes()
{
    // Three 16-bit host planes (white 32768) in rows of 24 bytes, 10 pixels wide.
    const int width = 10, height = 3, rowBytes = 24;
    std::vector<uint16_t> planes[3];
    for (int k = 0; k < 3; ++k) {
        // A row holds 24 / 2 = 12 samples for 10 pixels, so two samples at its end are padding.
        // They are set to 0xffff, beyond the white of 32768, so reading with the wrong stride
        // would bring in values that do not belong to the picture.
        planes[k].assign(size_t(rowBytes / 2 * height), 0xffff);
        // The value depends on column, plane and row, so swapped planes or shifted rows give other
        // numbers. The largest is 9 * 3000 + 2 * 1000 + 2 * 7 = 29014, which stays below white.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                planes[k][size_t(y * rowBytes / 2 + x)] = uint16_t(x * 3000 + k * 1000 + y * 7);
    }
    cv::Mat image;
    QVERIFY(ImageIOManager::loadFromPS(width, height, planes[0].data(), planes[1].data(), planes[2].data(), rowBytes,
                                       2, nullptr, 0, image, m_cms));
    QCOMPARE(image.type(), CV_8UC4);
    QCOMPARE(image.cols, width);
    // Doubling brings the host scale to about 65536, and adding 128 before dividing by 257 rounds
    // to 8 bits. For column 9 that is (27000 * 2 + 128) / 257 = 210.
    QCOMPARE(int(image.at<cv::Vec4b>(0, 9)[0]), (9 * 3000 * 2 + 128) / 257);
    // The host passes three planes and no alpha, so the picture must come out opaque.
    QCOMPARE(int(image.at<cv::Vec4b>(2, 4)[3]), 255);

    std::vector<uint16_t> back[3];
    // The pattern 0xabcd is larger than the host's white, so a sample that still holds it
    // afterwards was not written.
    for (auto &plane : back)
        plane.assign(size_t(rowBytes / 2 * height), 0xabcd);
    QVERIFY(ImageIOManager::saveToPS(width, height, back[0].data(), back[1].data(), back[2].data(), rowBytes, 2,
                                     nullptr, 0, image, m_cms));
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < height; ++y) {
            // One 8-bit step is 32768 / 255, about 128.5 host units. Rounding to the nearest step
            // can be off by half of that, about 64.3, so 65 is the smallest whole tolerance that
            // holds.
            for (int x = 0; x < width; ++x)
                QVERIFY(std::abs(int(back[k][size_t(y * rowBytes / 2 + x)]) - int(planes[k][size_t(y * rowBytes / 2 + x)])) <= 65);
            // The row padding is not written.
            QCOMPARE(int(back[k][size_t(y * rowBytes / 2 + width)]), 0xabcd);
        }
    // 8-bit host planes and a picture of another size are refused.
    QVERIFY(!ImageIOManager::saveToPS(width, height, back[0].data(), back[1].data(), back[2].data(), rowBytes, 1,
                                      nullptr, 0, image, m_cms));
    // The image is 10 pixels wide and the call claims 11. Without the refusal the last column
    // would be read from beyond each row of the image.
    QVERIFY(!ImageIOManager::saveToPS(width + 1, height, back[0].data(), back[1].data(), back[2].data(), rowBytes, 2,
                                      nullptr, 0, image, m_cms));
}

// The picture that the option tests save, in the 16-bit RGBA layout a save requires.
static cv::Mat workingPattern()
{
    cv::Mat rgba = fixture::pattern(16, 16, 4, CV_16U, true);
    // Alpha is made opaque because three-channel files cannot store it: they load as 65535, and
    // colourSpaces compares all four channels with this picture. forEach may run in parallel,
    // which is fine since each call touches its own pixel only.
    rgba.forEach<cv::Vec4w>([](cv::Vec4w &p, const int *) { p[3] = 65535; });
    return rgba;
}

// The description of a 16 x 16 source file, with the attributes `more` adds.
static Orvane::FileInfo sourceInfo(int channels, OIIO::TypeDesc format,
                                   const std::function<void(OIIO::ImageSpec &)> &more = {})
{
    // Stands in for a load, so a test can choose the source's depth, channels and attributes
    // without writing a file. The size matches workingPattern.
    OIIO::ImageSpec spec(16, 16, channels, format);
    // An empty std::function tests as false; calling it would throw.
    if (more)
        more(spec);
    return Orvane::FileInfo(spec);
}

void TestImageFiles::jpegOptions_data()
{
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QString>("coding");
    // The first entry of the quantisation table shows the quality without decoding the picture:
    // the smaller the divisor, the finer the steps. It runs from 1 for Maximum to 80 for Low.
    QTest::addColumn<int>("firstQuant");
    QTest::addColumn<bool>("progressive");
    // Progressive files also count as optimized here, since their Huffman tables are expected to
    // be made for the picture too.
    QTest::addColumn<bool>("optimized");
    QTest::newRow("Maximum Optimized") << "Maximum" << "Optimized" << 1 << false << true;
    QTest::newRow("High") << "High" << "Optimized" << 6 << false << true;
    QTest::newRow("Normal") << "Normal" << "Optimized" << 16 << false << true;
    QTest::newRow("Medium") << "Medium" << "Optimized" << 32 << false << true;
    QTest::newRow("Low Progressive") << "Low" << "Progressive" << 80 << true << true;
    QTest::newRow("Normal, standard coding") << "Normal" << "" << 16 << false << false;
}

// Reads the quality and coding choices from the bytes of the written JPEG, then saves the same
// picture with the standard coding to show that only the coding differs and not the pixels.
void TestImageFiles::jpegOptions()
{
    QFETCH(QString, quality);
    QFETCH(QString, coding);
    const QString path = m_dir.filePath(QStringLiteral("options.jpg"));
    // A 16-bit RGBA TIFF with LZW compression as source: none of it may reach the JPEG.
    const Orvane::FileInfo info =
        sourceInfo(4, OIIO::TypeDesc::UINT16, [](OIIO::ImageSpec &spec) { spec.attribute("Compression", "lzw"); });
    const ImageIOManager::Options options{{"FILE_URL", path.toStdString()},
                                          {"IMAGE_FORMAT", "JPEG"},
                                          {"JPEG_QUALITY", quality.toStdString()},
                                          {"JPEG_FORMAT", coding.toStdString()},
                                          {"COLOR_SPACE", "sRGB IEC61966-2.1"}};
    std::string message;
    QVERIFY2(ImageIOManager::saveFile(path.toStdString(), workingPattern(), info, m_cms, options, &message),
             message.c_str());
    const QByteArray bytes = fixture::fileBytes(path);
    // QTEST compares with the column of that name in the current row, so the names here must match
    // those in jpegOptions_data.
    QTEST(fixture::jpegFirstQuantValue(bytes), "firstQuant");
    QTEST(fixture::jpegIsProgressive(bytes), "progressive");
    // Tables of the standard, or made for this picture.
    const std::vector<int> standardCounts{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    // The sixteen numbers say how many codes there are of each length from 1 to 16 bits; together
    // they make 12 codes. A table built for one small picture is expected to have other counts, so
    // a difference means the tables were optimized.
    QTEST(fixture::jpegFirstHuffmanCounts(bytes) != standardCounts, "optimized");
    OIIO::ImageSpec spec;
    const cv::Mat pixels = fixture::read(path, &spec);
    QVERIFY(!pixels.empty());
    // Optimized coding loses nothing against the standard coding of the same picture.
    const QString plain = m_dir.filePath(QStringLiteral("plain.jpg"));
    // Everything but the target and the coding stays equal, so the quantised coefficients are the
    // same in both files and a decoder must produce identical pixels.
    ImageIOManager::Options standard = options;
    standard["FILE_URL"] = plain.toStdString();
    standard["JPEG_FORMAT"] = "";
    QVERIFY(ImageIOManager::saveFile(plain.toStdString(), workingPattern(), info, m_cms, standard));
    QCOMPARE(cv::norm(fixture::read(plain), pixels, cv::NORM_INF), 0.0);
    QCOMPARE(spec.get_string_attribute("oiio:ColorSpace"), std::string("sRGB"));
    // The source claimed four channels of 16 bits, but a JPEG holds three of 8, so neither may be
    // copied from the FileInfo.
    QCOMPARE(spec.nchannels, 3);
    QCOMPARE(spec.format, OIIO::TypeDesc(OIIO::TypeDesc::UINT8));
    QCOMPARE(fixture::embeddedProfileDescription(spec), QStringLiteral("sRGB IEC61966-2.1"));
}

void TestImageFiles::tiffOptions_data()
{
    QTest::addColumn<QString>("compression");
    QTest::addColumn<QString>("depth");
    // The codes are values of the TIFF compression tag: 1 is uncompressed, 5 is LZW and 8 is
    // Deflate. DEFAULT is expected to give Deflate.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("bits");
    QTest::newRow("DEFAULT 16") << "DEFAULT" << "16 bits" << 8 << 16;
    QTest::newRow("NONE 8") << "NONE" << "8 bits" << 1 << 8;
    QTest::newRow("ADOBE_DEFLATE 8") << "ADOBE_DEFLATE" << "8 bits" << 8 << 8;
    QTest::newRow("LZW 16") << "LZW" << "16 bits" << 5 << 16;
}

void TestImageFiles::tiffOptions()
{
    QFETCH(QString, compression);
    QFETCH(QString, depth);
    const QString path = m_dir.filePath(QStringLiteral("options.tif"));
    const ImageIOManager::Options options{{"FILE_URL", path.toStdString()},
                                          {"IMAGE_FORMAT", "TIFF"},
                                          {"TIFF_COMPRESSION", compression.toStdString()},
                                          {"TIFF_BITDEPTH", depth.toStdString()},
                                          {"COLOR_SPACE", "sRGB IEC61966-2.1"}};
    // The source is described as 8 bits with three channels. The 16-bit rows therefore show that
    // the option outranks the source, and the channel count checked below shows that the working
    // image's alpha is not written.
    QVERIFY(ImageIOManager::saveFile(path.toStdString(), workingPattern(), sourceInfo(3, OIIO::TypeDesc::UINT8),
                                     m_cms, options));
    OIIO::ImageSpec spec;
    QVERIFY(!fixture::read(path, &spec).empty());
    QTEST(spec.get_int_attribute("tiff:Compression"), "code");
    // format.size() gives bytes per channel value, so 2 bytes become 16 bits.
    QTEST(int(spec.format.size() * 8), "bits");
    QCOMPARE(spec.nchannels, 3);
}

void TestImageFiles::pngOptions_data()
{
    QTest::addColumn<QString>("compression");
    QTest::addColumn<QString>("depth");
    // This is the two-bit level hint in the zlib header: 0 fastest, 2 default, 3 best. Storing
    // without compression also gives 0, so the rows for Best Speed and No Compression expect the
    // same number.
    QTest::addColumn<int>("zlibLevel");
    QTest::addColumn<int>("bits");
    QTest::newRow("DEFAULT") << "DEFAULT" << "16 bits" << 2 << 16;
    QTest::newRow("Best Speed") << "Best Speed" << "8 bits" << 0 << 8;
    QTest::newRow("Default Compression") << "Default Compression" << "8 bits" << 2 << 8;
    QTest::newRow("Best Compression") << "Best Compression" << "16 bits" << 3 << 16;
    QTest::newRow("No Compression") << "No Compression" << "8 bits" << 0 << 8;
}

void TestImageFiles::pngOptions()
{
    QFETCH(QString, compression);
    QFETCH(QString, depth);
    const QString path = m_dir.filePath(QStringLiteral("options.png"));
    const ImageIOManager::Options options{{"FILE_URL", path.toStdString()},
                                          {"IMAGE_FORMAT", "PNG"},
                                          {"PNG_COMPRESSION", compression.toStdString()},
                                          {"PNG_INTERLACE", "PNG_NONE"},
                                          {"PNG_BITDEPTH", depth.toStdString()},
                                          {"COLOR_SPACE", "sRGB IEC61966-2.1"}};
    // An alpha channel of the source stays.
    QVERIFY(ImageIOManager::saveFile(path.toStdString(), workingPattern(), sourceInfo(4, OIIO::TypeDesc::UINT8),
                                     m_cms, options));
    QTEST(fixture::pngZlibLevel(fixture::fileBytes(path)), "zlibLevel");
    OIIO::ImageSpec spec;
    QVERIFY(!fixture::read(path, &spec).empty());
    QTEST(int(spec.format.size() * 8), "bits");
    QCOMPARE(spec.nchannels, 4);
    QCOMPARE(fixture::embeddedProfileDescription(spec), QStringLiteral("sRGB IEC61966-2.1"));
}

// Pairs the option's spelling with the description expected in the embedded profile.
void TestImageFiles::colourSpaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    const char *const descriptions[] = {"sRGB IEC61966-2.1", "ProPhoto RGB", "Adobe RGB (1998)", "Apple RGB",
                                        "Wide Gamut RGB"};
    // The count must equal the length of both arrays. Adding a colour space means extending
    // kProfileNames, the descriptions and this bound together.
    for (int i = 0; i < 5; ++i)
        QTest::newRow(kProfileNames[i]) << QString::fromLatin1(kProfileNames[i])
                                        << QString::fromLatin1(descriptions[i]);
}

// Checks the embedded profile by its description and the pixels by loading the file again. A file
// with the right profile but unconverted pixels would pass the first check and fail the second.
void TestImageFiles::colourSpaces()
{
    QFETCH(QString, name);
    const QString path = m_dir.filePath(QStringLiteral("space.tif"));
    const ImageIOManager::Options options{{"FILE_URL", path.toStdString()},
                                          {"IMAGE_FORMAT", "TIFF"},
                                          {"TIFF_COMPRESSION", "LZW"},
                                          {"TIFF_BITDEPTH", "16 bits"},
                                          {"COLOR_SPACE", name.toStdString()}};
    const cv::Mat working = workingPattern();
    QVERIFY(ImageIOManager::saveFile(path.toStdString(), working, sourceInfo(3, OIIO::TypeDesc::UINT16), m_cms,
                                     options));
    OIIO::ImageSpec spec;
    QVERIFY(!fixture::read(path, &spec).empty());
    QTEST(fixture::embeddedProfileDescription(spec), "description");
    // Read back into the working space, the colours are those that were written.
    cv::Mat again;
    Orvane::FileInfo info;
    QVERIFY(ImageIOManager::loadFile(path.toStdString(), again, info, m_cms));
    // 64 of 65535 is a quarter of an 8-bit step, which leaves room for rounding in two 16-bit
    // conversions.
    QVERIFY2(largestDifference(again, working) <= 64, qPrintable(QString::number(largestDifference(again, working))));
}

// "Display P3" is not among kProfileNames. The save must still succeed, and it falls back to the
// profile of the source instead of writing the file without one.
void TestImageFiles::unknownColourSpaceKeepsProfile()
{
    const std::vector<uint8_t> adobe = standardProfileBytes(StandardProfile::AdobeRgb);
    // The lambda captures the profile bytes by reference, which holds because sourceInfo calls it
    // before returning.
    const Orvane::FileInfo info = sourceInfo(3, OIIO::TypeDesc::UINT16, [&](OIIO::ImageSpec &spec) {
        spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(adobe.size())), adobe.data());
    });
    const QString path = m_dir.filePath(QStringLiteral("kept.png"));
    const ImageIOManager::Options options{{"FILE_URL", path.toStdString()},
                                          {"IMAGE_FORMAT", "PNG"},
                                          {"PNG_COMPRESSION", "DEFAULT"},
                                          {"PNG_BITDEPTH", "16 bits"},
                                          {"COLOR_SPACE", "Display P3"}};
    QVERIFY(ImageIOManager::saveFile(path.toStdString(), workingPattern(), info, m_cms, options));
    OIIO::ImageSpec spec;
    fixture::read(path, &spec);
    QCOMPARE(fixture::embeddedProfileDescription(spec), QStringLiteral("Adobe RGB (1998)"));
}

void TestImageFiles::brokenFiles_data()
{
    QTest::addColumn<QString>("name");
    // Text that the error message must contain. It is left empty where the wording comes from
    // elsewhere, and such a row checks only that there is some message.
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated JPEG") << "truncated.jpg" << "";
    QTest::newRow("PNG with a bad CRC") << "crc.png" << "";
    QTest::newRow("TIFF of 100000 x 100000") << "huge.tif" << "too large";
    // 70000 to 2 is a ratio of 35000 to 1, so the shape is refused although the picture has only
    // 140000 pixels.
    QTest::newRow("PNG of 70000 x 2") << "narrow.png" << "at most 100 times its short side";
    QTest::newRow("empty file") << "empty.png" << "";
    QTest::newRow("two channels") << "grey-alpha.png" << "wrong channels";
    QTest::newRow("tiled TIFF") << "tiled.tif" << "tiles";
    QTest::newRow("CMYK JPEG") << "cmyk.jpg" << "CMYK";
    QTest::newRow("CMYK TIFF") << "cmyk.tif" << "CMYK";
    QTest::newRow("TIFF of three pages") << "pages.tif" << "3 pages";
    QTest::newRow("not a picture") << "text.jpg" << "";
    QTest::newRow("missing") << "missing.tif" << "";
}

namespace {

// A minimal little-endian TIFF header: one grey 8-bit strip, any size claimed.
QByteArray claimingTiff(quint32 width, quint32 height)
{
    // The length is given because the bytes contain zeros, at which a plain string constructor
    // would stop. The last four bytes say that the directory starts at offset 8, right behind this
    // header.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    // Where the pixel data begins: 8 bytes of header, 2 for the entry count, nine entries of 12
    // bytes and 4 for the offset of the next directory, 122 in all. Adding an entry means changing
    // the 9 here and in put16 below.
    const quint32 dataAt = 8 + 2 + 9 * 12 + 4;
    // The entries are sorted by tag number, as TIFF requires. Type 3 is a 16-bit and type 4 a
    // 32-bit value. One strip holds all rows, so rows per strip equals the height.
    const Entry entries[] = {{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, 1, 8},     {259, 3, 1, 1},
                             {262, 3, 1, 1},     {273, 4, 1, dataAt}, {277, 3, 1, 1},     {278, 4, 1, height},
                             {279, 4, 1, 16}};
    auto put16 = [&](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    // Writes the low byte first. This also suits the 16-bit values in the four-byte value field,
    // because their two meaningful bytes then come first, as the format wants.
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            tiff.append(char((v >> (8 * i)) & 0xff));
    };
    put16(9);
    for (const Entry &e : entries) {
        put16(e.tag);
        put16(e.type);
        put32(e.count);
        put32(e.value);
    }
    // A next-directory offset of zero ends the chain, so the file has a single page.
    put32(0);
    // Sixteen bytes match the strip size declared in the last entry. With 100000 x 100000 the
    // header claims ten thousand million pixels in a file of 138 bytes, so a reader that trusts
    // the header would ask for about 10 GB.
    tiff.append(QByteArray(16, '\x7f'));
    return tiff;
}

} // namespace

// Builds the file that the row names, then expects the load to fail with a message and without
// touching the caller's image. The names here must match those in brokenFiles_data; "missing.tif"
// has no branch, so no file is made for it.
void TestImageFiles::brokenFiles()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(name);
    const cv::Mat rgb = fixture::pattern(64, 48, 3, CV_8U);
    if (name == QLatin1String("truncated.jpg")) {
        QVERIFY(fixture::write(path, rgb));
        const QByteArray whole = fixture::fileBytes(path);
        QVERIFY(fixture::writeBytes(path, whole.left(whole.size() / 2)));
    } else if (name == QLatin1String("crc.png")) {
        QVERIFY(fixture::write(path, rgb));
        QByteArray bytes = fixture::fileBytes(path);
        // Four bytes of chunk name and six of data are skipped, so the changed byte lies inside
        // the compressed data. The stored checksum is left alone and no longer fits.
        const int data = bytes.indexOf("IDAT") + 10;
        bytes[data] = char(bytes[data] ^ 0x5a);
        QVERIFY(fixture::writeBytes(path, bytes));
    } else if (name == QLatin1String("huge.tif")) {
        QVERIFY(fixture::writeBytes(path, claimingTiff(100000, 100000)));
    } else if (name == QLatin1String("narrow.png")) {
        QVERIFY(fixture::write(path, fixture::pattern(70000, 2, 3, CV_8U)));
    } else if (name == QLatin1String("empty.png")) {
        QVERIFY(fixture::writeBytes(path, QByteArray()));
    } else if (name == QLatin1String("grey-alpha.png")) {
        QVERIFY(fixture::write(path, fixture::pattern(8, 8, 2, CV_8U)));
    } else if (name == QLatin1String("tiled.tif")) {
        QVERIFY(fixture::write(path, fixture::pattern(32, 32, 3, CV_8U), [](OIIO::ImageSpec &s) {
            s.tile_width = 16;
            s.tile_height = 16;
        }));
    } else if (name == QLatin1String("cmyk.jpg")) {
        QVERIFY(fixture::writeCmykJpeg(path, 16, 8));
    } else if (name == QLatin1String("cmyk.tif")) {
        QVERIFY(fixture::write(path, fixture::pattern(16, 8, 4, CV_8U), [](OIIO::ImageSpec &s) {
            s.attribute("tiff:ColorSpace", "CMYK");
            // A fourth channel counts as alpha by default. Clearing that makes it the black ink of
            // a CMYK file.
            s.alpha_channel = -1;
        }));
    } else if (name == QLatin1String("pages.tif")) {
        QVERIFY(fixture::writePages(path, {rgb, rgb, rgb}));
    } else if (name == QLatin1String("text.jpg")) {
        QVERIFY(fixture::writeBytes(path, "this is not a picture"));
    }

    // A refusal leaves the caller's image as it was.
    cv::Mat working(2, 3, CV_16UC4, cv::Scalar::all(7));
    Orvane::FileInfo info;
    std::string message;
    QVERIFY(!ImageIOManager::loadFile(path.toStdString(), working, info, m_cms, &message));
    QVERIFY(!message.empty());
    QVERIFY2(QString::fromStdString(message).contains(reason), message.c_str());
    QCOMPARE(working.cols, 3);
    QCOMPARE(working.at<cv::Vec4w>(1, 2)[0], uint16_t(7));
    // A file that opened and was then refused leaves its description.
    if (!reason.isEmpty())
        QVERIFY(info.spec() && info.spec()->width > 0);
    // The description lets a caller report what was wrong with the file, here its two channels.
    if (reason == QLatin1String("wrong channels"))
        QCOMPARE(info.spec()->nchannels, 2);
}

// Goes through three failures: a folder that does not exist, a target that cannot be replaced, and
// a working image of the wrong type.
void TestImageFiles::failedWriteLeavesTarget()
{
    const cv::Mat working = workingPattern();
    const Orvane::FileInfo info = sourceInfo(3, OIIO::TypeDesc::UINT8);
    std::string message;
    const QString nowhere = m_dir.filePath(QStringLiteral("no/such/folder/out.png"));
    QVERIFY(!ImageIOManager::saveFile(nowhere.toStdString(), working, info, m_cms, fileOnly(nowhere), &message));
    // The missing folder is reported when the file is closed, so a caller has to check the result
    // of the whole save and not only of the start.
    QVERIFY2(QString::fromStdString(message).startsWith(QStringLiteral("Error closing")), message.c_str());

    // A target that cannot be replaced stays as it was, and no temporary file is left.
    QDir folder(m_dir.filePath(QStringLiteral("blocked")));
    // The target name belongs to a folder with a file in it. A file cannot be renamed over a
    // folder, so the last step of a save fails whatever rights the test runs with.
    QVERIFY(folder.mkpath(QStringLiteral("taken.png")));
    QVERIFY(fixture::writeBytes(folder.filePath(QStringLiteral("taken.png/inside")), "keep"));
    const QString taken = folder.filePath(QStringLiteral("taken.png"));
    // Emptied so that the text of the first failure cannot satisfy the check after the second.
    message.clear();
    QVERIFY(!ImageIOManager::saveFile(taken.toStdString(), working, info, m_cms, fileOnly(taken), &message));
    QVERIFY(!message.empty());
    QCOMPARE(fixture::fileBytes(folder.filePath(QStringLiteral("taken.png/inside"))), QByteArray("keep"));
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("taken.png")});

    // Nothing but a 16-bit RGBA working image is written.
    const QString path = m_dir.filePath(QStringLiteral("wrong.png"));
    QVERIFY(!ImageIOManager::saveFile(path.toStdString(), cv::Mat(4, 4, CV_8UC3), info, m_cms, fileOnly(path)));
    QVERIFY(!QFile::exists(path));
}

void TestImageFiles::fullDiskKeepsTheFile_data()
{
    QTest::addColumn<QString>("name");
    // The largest file the saving process may write, in bytes. The values aim at failures at the
    // start and at later points of the write.
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("reason");
    QTest::newRow("PNG, no room") << "photo.png" << 0 << "File too large";
    QTest::newRow("PNG, 12 KB") << "photo.png" << 12 * 1024 << "File too large";
    QTest::newRow("PNG, 40 KB") << "photo.png" << 40 * 1024 << "File too large";
    QTest::newRow("JPEG, no room") << "photo.jpg" << 0 << "File too large";
    QTest::newRow("JPEG, 12 KB") << "photo.jpg" << 12 * 1024 << "File too large";
    // The TIFF writer writes a file of its own first, and says so.
    QTest::newRow("TIFF, 40 KB") << "photo.tif" << 40 * 1024 << "Write error";
}

// The write-back in a process that may write no file beyond the room given.
void TestImageFiles::fullDiskKeepsTheFile()
{
    // The limit applies to the separate program, so the test itself can still write its files.
    QFETCH(QString, name);
    QFETCH(int, room);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(fixture::write(path, noise(256, 256, 3)));
    const QByteArray before = fixture::fileBytes(path);
    // Guards the test's own premise: the picture must be larger than the greatest room in the
    // table, otherwise a save could succeed and the row would prove nothing.
    QVERIFY(before.size() > 40 * 1024);

    QProcess save;
    // The program's path comes from the build as a macro. It receives the picture and the room in
    // bytes.
    save.start(QStringLiteral(FACETRA_LIMITED_SAVE), {path, QString::number(room)});
    QVERIFY(save.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(save.readAllStandardOutput()).trimmed();
    // Refused with its reason: neither a success nor a program ended by a library.
    QCOMPARE(save.exitStatus(), QProcess::NormalExit);
    // 2 is the code by which the program reports a refused save. The kind of exit is checked
    // before it, because the code of a crashed process has no meaning.
    QVERIFY2(save.exitCode() == 2, qPrintable(QStringLiteral("exit %1: %2").arg(save.exitCode()).arg(said)));
    QVERIFY2(said.contains(reason), qPrintable(said));
    QCOMPARE(fixture::fileBytes(path), before);
    QCOMPARE(folderEntries(folder.path()), QStringList{name});
}

void TestImageFiles::killedSaveIsClearedAtTheNextStart()
{
    // Qt derives the places for settings and application data from these two names, so they are
    // set before removeLeftovers is called.
    QCoreApplication::setOrganizationName(QLatin1String(VxStartup::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(VxStartup::ApplicationName));
    QTemporaryDir folder;
    const QString name = QStringLiteral("large.tif");
    const QString path = folder.filePath(name);
    // 3000 x 2000 x 3 is 18 million bytes of noise. Writing them takes long enough for the kill to
    // arrive while a save is under way.
    QVERIFY(fixture::write(path, noise(3000, 2000, 3)));
    // A program that saves again and again is killed as soon as a file
    // appears beside the picture.
    const int watch = inotify_init1(IN_CLOEXEC);
    QVERIFY(watch >= 0);
    // The watch is in place before the program starts, so its first new file cannot be missed.
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(folder.path()).constData(), IN_CREATE) >= 0);
    QProcess save;
    save.start(QStringLiteral(FACETRA_LIMITED_SAVE), {path, QStringLiteral("none"), QStringLiteral("repeat")});
    QVERIFY(save.waitForStarted());
    pollfd created{watch, POLLIN, 0};
    // One readable event is enough and its content is not needed. A timeout returns 0 and an error
    // -1, so both fail the check.
    QVERIFY(::poll(&created, 1, 120000) == 1);
    ::kill(pid_t(save.processId()), SIGKILL);
    // Waits until the process is really gone; only then is the folder's content final.
    QVERIFY(save.waitForFinished(60000));
    ::close(watch);
    // Whatever moment the kill hit, the picture under its own name must be complete, either as it
    // was or as a finished save left it.
    QVERIFY(!fixture::read(path).empty());

    VxFileReplacer::removeLeftovers();
    QCOMPARE(folderEntries(folder.path()), QStringList{name});
}

void TestImageFiles::jpegLongerThanItsCoderHoldsIsRefused()
{
    // The JPEG coder would end the program, and this test with it.
    const cv::Mat working(1, 65501, CV_16UC4, cv::Scalar(30000, 20000, 10000, 65535));
    const QString path = m_dir.filePath(QStringLiteral("long.jpg"));
    const ImageIOManager::Options options{{"FILE_URL", path.toStdString()},
                                          {"IMAGE_FORMAT", "JPEG"},
                                          {"JPEG_QUALITY", "High"},
                                          {"JPEG_FORMAT", "Progressive"}};
    std::string message;
    QVERIFY(!ImageIOManager::saveFile(path.toStdString(), working, sourceInfo(3, OIIO::TypeDesc::UINT8), m_cms,
                                      options, &message));
    QVERIFY2(message.find("at most 65500 pixels a side") != std::string::npos, message.c_str());
    // The size must be checked before a file is created, so not even an empty one may remain.
    QVERIFY(!QFile::exists(path));
}

void TestImageFiles::writeBackTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("plain file") << "plain" << true;
    QTest::newRow("symbolic link, written through") << "link" << true;
    QTest::newRow("name of 250 characters") << "long" << true;
    QTest::newRow("PNG named .jpg stays PNG") << "misnamed" << true;
    QTest::newRow("read-only file refused") << "read-only" << false;
}

// Saves over the file that was loaded, for targets where replacing a file can go wrong, and
// compares the folder listing before and after to show that nothing was added or lost.
void TestImageFiles::writeBackTargets()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    QTemporaryDir folder;
    // 246 letters and ".png" make 250 characters. File names are commonly limited to 255, so a
    // temporary name made by adding more than five characters to this one would fail.
    const QString stored = folder.filePath(kind == QLatin1String("long") ? QString(246, QLatin1Char('n')) + ".png"
                                                                          : QStringLiteral("photo.png"));
    QVERIFY(fixture::write(stored, fixture::pattern(24, 16, 4, CV_8U)));
    QString path = stored;
    if (kind == QLatin1String("link")) {
        path = folder.filePath(QStringLiteral("link.png"));
        QVERIFY(QFile::link(stored, path));
    } else if (kind == QLatin1String("misnamed")) {
        path = folder.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(QFile::rename(stored, path));
    } else if (kind == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // Resolved before the save. For the link this is the stored file, so the later checks show
    // that the content arrived there and not in a new file in the link's place.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QStringList entries = folderEntries(folder.path());
    const QByteArray before = fixture::fileBytes(real);

    cv::Mat working;
    Orvane::FileInfo info;
    QVERIFY(ImageIOManager::loadFile(path.toStdString(), working, info, m_cms));
    // Replaces the loaded pixels with one colour that differs from the pattern, so an unchanged
    // file cannot pass for a written one.
    working.setTo(cv::Scalar(65535, 0, 0, 30000));
    std::string message;
    QCOMPARE(ImageIOManager::saveFile(path.toStdString(), working, info, m_cms, fileOnly(path), &message), written);
    if (written) {
        OIIO::ImageSpec spec;
        const cv::Mat back = fixture::read(real, &spec);
        // The first four bytes identify a PNG. For the file named .jpg this shows that the format
        // follows the content and not the suffix.
        QCOMPARE(fixture::fileBytes(real).left(4), QByteArray("\x89PNG", 4));
        QCOMPARE(spec.nchannels, 4);
        // 30000 / 257 is 116.7, which rounds to 117. Red stays at 255, so colour is not multiplied
        // by alpha. All pixels are equal, so any position would do.
        QCOMPARE(back.at<cv::Vec4b>(5, 7), cv::Vec4b(255, 0, 0, 117));
    } else {
        QVERIFY2(message.find("read-only") != std::string::npos, message.c_str());
        QCOMPARE(fixture::fileBytes(real), before);
    }
    QCOMPARE(QFileInfo(path).isSymLink(), kind == QLatin1String("link"));
    QCOMPARE(folderEntries(folder.path()), entries);
}

void TestImageFiles::xmpPacketIsKept_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("JPEG written back") << "photo.jpg" << "photo.jpg";
    QTest::newRow("PNG written back") << "photo.png" << "photo.png";
    QTest::newRow("TIFF written back") << "photo.tif" << "photo.tif";
    QTest::newRow("JPEG saved as PNG") << "photo.jpg" << "copy.png";
    QTest::newRow("PNG saved as JPEG") << "photo.png" << "copy.jpg";
}

// Puts a packet into a file, loads and saves it, and looks for the same bytes in the result.
// Entries the library does not know would be lost if the packet were parsed and written anew.
void TestImageFiles::xmpPacketIsKept()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    // Keywords, a rating and another program's own entry.
    const QByteArray packet(
        "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:lk=\"http://example.org/lake/1.0/\" "
        "xmp:Rating=\"4\" lk:Edit=\"crop 10 20 300 200\"><dc:subject><rdf:Bag><rdf:li>lake</rdf:li>"
        "<rdf:li>winter</rdf:li></rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>");
    QTemporaryDir folder;
    const QString path = folder.filePath(source);
    QVERIFY(fixture::write(path, fixture::pattern(32, 24, 3, CV_8U), [](OIIO::ImageSpec &s) {
        s.attribute("Artist", "Lake Painter");
    }));
    // Added after the picture is written, so the packet reaches the file byte for byte and not
    // through the library's own metadata writer.
    QVERIFY(fixture::addXmpPacket(path, packet));

    cv::Mat working;
    Orvane::FileInfo info;
    QVERIFY(ImageIOManager::loadFile(path.toStdString(), working, info, m_cms));
    const QString written = folder.filePath(target);
    ImageIOManager::Options options = fileOnly(written);
    // Format options are given only when the target differs from the source; a write-back has just
    // the path and must keep the format itself.
    if (target.endsWith(QLatin1String(".png")) && source != target)
        options.insert({{"IMAGE_FORMAT", "PNG"}, {"PNG_COMPRESSION", "DEFAULT"}, {"PNG_BITDEPTH", "8 bits"}});
    else if (source != target)
        options.insert({{"IMAGE_FORMAT", "JPEG"}, {"JPEG_QUALITY", "High"}, {"JPEG_FORMAT", "Optimized"}});
    std::string message;
    QVERIFY2(ImageIOManager::saveFile(written.toStdString(), working, info, m_cms, options, &message),
             message.c_str());
    const QByteArray bytes = fixture::fileBytes(written);
    QCOMPARE(bytes.count(packet), 1);
    // The first count finds exact copies of the packet. This one also finds a second packet with
    // other content, which would leave readers to choose between two.
    QCOMPARE(bytes.count("<?xpacket begin"), 1);
    // The file still reads, with the metadata the library carries itself.
    OIIO::ImageSpec spec;
    QVERIFY(!fixture::read(written, &spec).empty());
    QCOMPARE(spec.get_string_attribute("Artist"), std::string("Lake Painter"));
}

void TestImageFiles::recodingRefusesWhatIsNoJpeg()
{
    const QString path = m_dir.filePath(QStringLiteral("half.jpg"));
    QVERIFY(fixture::write(path, fixture::pattern(32, 32, 3, CV_8U)));
    // The first 300 bytes begin like a real JPEG and then break off, so a check of the opening
    // bytes alone would let them through.
    const QByteArray half = fixture::fileBytes(path).left(300);
    for (const QByteArray &content : {QByteArray("no picture"), half, QByteArray()}) {
        // The function recodes the vector in place, so each round gets a fresh copy and the
        // original remains for the comparison. On refusal the vector must be unchanged.
        std::vector<unsigned char> bytes(content.begin(), content.end());
        std::string error;
        QVERIFY(!JpegCoding::optimizeHuffmanTables(bytes, &error));
        QVERIFY(!error.empty());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())), content);
    }
}

// Checks that the attributes of a file description are added to a map the caller has already
// filled.
void TestImageFiles::metaInfo()
{
    const Orvane::FileInfo info = sourceInfo(3, OIIO::TypeDesc::UINT8, [](OIIO::ImageSpec &spec) {
        spec.attribute("Orientation", 6);
        spec.attribute("ImageDescription", "a lake");
    });
    // One key is unknown to the description and must stay; the other is also an attribute, so its
    // old value must be replaced.
    std::map<std::string, std::string> text{{"kept", "yes"}, {"Orientation", "old"}};
    QVERIFY(info.getMetaInfo(text));
    QCOMPARE(QString::fromStdString(text["kept"]), QStringLiteral("yes"));
    QCOMPARE(QString::fromStdString(text["ImageDescription"]), QStringLiteral("\"a lake\""));
    // Only the start is compared, as a readable explanation may follow the number.
    QVERIFY(QString::fromStdString(text["Orientation"]).startsWith(QLatin1Char('6')));
    // Numbers are padded on the left to a fixed width, 20 characters in the check below, so that
    // columns of them line up.
    QCOMPARE(QString::fromStdString(num2str(1.5f)), QStringLiteral("                 1.5"));
    QCOMPARE(num2str(1234567.f).size(), size_t(20));
}

// Provides main with an application object. The moc output has to be included below because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestImageFiles)
#include "tst_image_files.moc"
