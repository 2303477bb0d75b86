/*
 * Checks the conversions and profile handling of ColorManagementSystem on small buffers. One form
 * of convert takes its profile from an ImageSpec, one takes raw profile bytes, and the display
 * forms change the pixels in place using the device profile set before. Pixel layouts are lcms2
 * format codes, from which the helpers derive the matching OpenCV type. A refused conversion is
 * expected to throw a C string, which the tests catch and compare.
 */
#include "ImageFileFixture.h"

#include "image/ColorManagementSystem.h"

#include <QImage>
#include <QtTest>

#include <lcms2.h>
#include <opencv2/imgproc.hpp>

namespace {

OIIO::ImageSpec specWithProfile(const std::vector<uint8_t> &icc)
{
    OIIO::ImageSpec spec(2, 2, 3, OIIO::TypeDesc::UINT8);
    // An empty vector leaves the attribute out altogether, which is how the tests ask for a
    // conversion without an embedded profile.
    if (!icc.empty())
        spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(icc.size())), icc.data());
    return spec;
}

// Adds colour and extra channels, since OpenCV does not tell them apart: TYPE_RGBA_16 has 3 + 1
// and becomes CV_16UC4, TYPE_GRAY_8 becomes CV_8UC1. Any sample size other than two bytes counts
// as 8 bits.
int cvTypeOf(int format)
{
    const int depth = T_BYTES(format) == 2 ? CV_16U : CV_8U;
    return CV_MAKETYPE(depth, T_CHANNELS(format) + T_EXTRA(format));
}

// A 1 x 1 buffer of the format with the given alpha (where it has one) and grey colour.
cv::Mat onePixel(int format, int alpha)
{
    cv::Mat m(1, 1, cvTypeOf(format), cv::Scalar::all(T_BYTES(format) == 2 ? 30000 : 120));
    // Formats without an extra channel ignore the alpha argument. Index 3 assumes three colour
    // channels in front of alpha, so grey with alpha would not fit here.
    if (T_EXTRA(format)) {
        if (T_BYTES(format) == 2)
            m.at<cv::Vec4w>(0, 0)[3] = uint16_t(alpha);
        else
            m.at<cv::Vec4b>(0, 0)[3] = uint8_t(alpha);
    }
    return m;
}

// The matrix must have four channels, as the sample is read through a four-element vector.
int alphaOf(const cv::Mat &m)
{
    return m.depth() == CV_16U ? m.at<cv::Vec4w>(0, 0)[3] : m.at<cv::Vec4b>(0, 0)[3];
}

} // namespace

// Qt Test runs each slot as a test of its own; a slot ending in _data fills the rows that the slot
// of the same name fetches one at a time.
class TestColourManagement : public QObject {
    Q_OBJECT
private slots:
    void alphaPass_data();
    void alphaPass();
    void alphaSurvivesEightToSixteenToEight();
    void withoutProfileValuesPassExactly();
    void refusals_data();
    void refusals();
    void greyProfileConvertsGreyPixels();
    void profileAttribute();
    void profileBytesConversion();
    void displayConversions();
    void workingProfileChanges();
};

void TestColourManagement::alphaPass_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("expected");
    // Going down divides by 257 and rounds: 510 / 257 = 1.98 gives 2, where cutting off would give
    // 1, and 128 / 257 = 0.498 gives 0. Going up multiplies by 257. Sources without alpha must
    // come out opaque, so their 0 is a filler.
    QTest::newRow("16 to 16 copies") << int(TYPE_RGBA_16) << int(TYPE_RGBA_16) << 1234 << 1234;
    QTest::newRow("16 to 8 opaque") << int(TYPE_RGBA_16) << int(TYPE_RGBA_8) << 65535 << 255;
    QTest::newRow("16 to 8 of 510") << int(TYPE_RGBA_16) << int(TYPE_RGBA_8) << 510 << 2;
    QTest::newRow("16 to 8 rounds") << int(TYPE_RGBA_16) << int(TYPE_RGBA_8) << 128 << 0;
    QTest::newRow("8 to 16 opaque") << int(TYPE_RGBA_8) << int(TYPE_RGBA_16) << 255 << 65535;
    QTest::newRow("8 to 16 of 1") << int(TYPE_RGBA_8) << int(TYPE_RGBA_16) << 1 << 257;
    QTest::newRow("8 to 8 copies") << int(TYPE_RGBA_8) << int(TYPE_RGBA_8) << 77 << 77;
    QTest::newRow("RGB 8 to 16") << int(TYPE_RGB_8) << int(TYPE_RGBA_16) << 0 << 65535;
    QTest::newRow("RGB 16 to 8") << int(TYPE_RGB_16) << int(TYPE_RGBA_8) << 0 << 255;
    QTest::newRow("grey 16 to 16") << int(TYPE_GRAY_16) << int(TYPE_RGBA_16) << 0 << 65535;
}

void TestColourManagement::alphaPass()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(int, alpha);
    ColorManagementSystem cms;
    OIIO::ImageSpec spec = specWithProfile({});
    const cv::Mat src = onePixel(in, alpha);
    // Prefilled with 3, a value no row expects, so an alpha that was never written makes the row
    // fail.
    cv::Mat dst(1, 1, cvTypeOf(out), cv::Scalar::all(3));
    QVERIFY(cms.convert(src, dst, spec, in, out, ColorManagementSystem::FILE_TO_WORKSPACE, true));
    QTEST(alphaOf(dst), "expected");
}

void TestColourManagement::alphaSurvivesEightToSixteenToEight()
{
    ColorManagementSystem cms;
    OIIO::ImageSpec spec = specWithProfile({});
    cv::Mat eight(1, 256, CV_8UC4);
    // Runs through all 256 alpha values; red rises and green falls with them, so the colour
    // channels cover their whole range too.
    for (int a = 0; a < 256; ++a)
        eight.at<cv::Vec4b>(0, a) = cv::Vec4b(uchar(a), uchar(255 - a), 9, uchar(a));
    cv::Mat wide(1, 256, CV_16UC4);
    cv::Mat back(1, 256, CV_8UC4);
    cms.convert(eight, wide, spec, TYPE_RGBA_8, TYPE_RGBA_16, ColorManagementSystem::FILE_TO_WORKSPACE, true);
    cms.convert(wide, back, spec, TYPE_RGBA_16, TYPE_RGBA_8, ColorManagementSystem::WORKSPACE_TO_FILE, true);
    // The largest difference over every channel must be 0, so one sample off by a single step is
    // enough to fail.
    QCOMPARE(cv::norm(eight, back, cv::NORM_INF), 0.0);
}

void TestColourManagement::withoutProfileValuesPassExactly()
{
    ColorManagementSystem cms;
    OIIO::ImageSpec spec = specWithProfile({});
    const cv::Mat src = fixture::pattern(9, 5, 3, CV_16U);
    // Mat takes rows before columns, while pattern takes width before height.
    cv::Mat dst(5, 9, CV_16UC4);
    cms.convert(src, dst, spec, TYPE_RGB_16, TYPE_RGBA_16, ColorManagementSystem::FILE_TO_WORKSPACE, true);
    cv::Mat colour;
    // Drops the alpha that the conversion added, because the comparison needs the three channels
    // of the source.
    cv::cvtColor(dst, colour, cv::COLOR_RGBA2RGB);
    QCOMPARE(cv::norm(colour, src, cv::NORM_INF), 0.0);
}

// Each row breaks one condition and keeps the others valid for a source 4 wide and 3 high with a
// CV_16UC4 target, so the reason can be pinned to that condition.
void TestColourManagement::refusals_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QSize>("dstSize");
    QTest::addColumn<int>("dstType");
    QTest::addColumn<QString>("reason");
    QTest::newRow("direction 2") << 2 << false << QSize(4, 3) << int(CV_16UC4) << "wrong direction";
    QTest::newRow("direction 3") << 3 << false << QSize(4, 3) << int(CV_16UC4) << "wrong direction";
    QTest::newRow("grey profile, RGB pixels") << 0 << true << QSize(4, 3) << int(CV_16UC4) << "empty transform";
    QTest::newRow("smaller target") << 0 << false << QSize(4, 2) << int(CV_16UC4) << "wrong buffer size";
    QTest::newRow("narrower target") << 1 << false << QSize(3, 3) << int(CV_16UC4) << "wrong buffer size";
    QTest::newRow("target of 3 channels") << 0 << false << QSize(4, 3) << int(CV_16UC3) << "wrong buffer size";
    QTest::newRow("target of 8 bits") << 0 << false << QSize(4, 3) << int(CV_8UC4) << "wrong buffer size";
}

void TestColourManagement::refusals()
{
    QFETCH(int, direction);
    QFETCH(bool, grey);
    QFETCH(QSize, dstSize);
    QFETCH(int, dstType);
    QFETCH(QString, reason);
    ColorManagementSystem cms;
    OIIO::ImageSpec spec = specWithProfile(grey ? fixture::greyProfile() : std::vector<uint8_t>());
    const cv::Mat src(3, 4, CV_8UC3, cv::Scalar::all(50));
    cv::Mat dst(dstSize.height(), dstSize.width(), dstType, cv::Scalar::all(5));
    // A plain Mat copy would share the pixels with dst and the final comparison could not fail,
    // hence the clone.
    const cv::Mat before = dst.clone();
    // Stays null when nothing is thrown, which differs from every expected reason.
    QString thrown;
    try {
        cms.convert(src, dst, spec, TYPE_RGB_8, TYPE_RGBA_16, ColorManagementSystem::DIRECTION(direction), true);
    } catch (const char *text) {
        thrown = QString::fromLatin1(text);
    }
    QCOMPARE(thrown, reason);
    QCOMPARE(cv::norm(dst, before, cv::NORM_INF), 0.0);
}

void TestColourManagement::greyProfileConvertsGreyPixels()
{
    ColorManagementSystem cms;
    OIIO::ImageSpec spec = specWithProfile(fixture::greyProfile());
    cv::Mat grey(1, 3, CV_8UC1);
    grey.at<uchar>(0, 0) = 0;
    grey.at<uchar>(0, 1) = 128;
    grey.at<uchar>(0, 2) = 255;
    cv::Mat dst(1, 3, CV_16UC4);
    QVERIFY(cms.convert(grey, dst, spec, TYPE_GRAY_8, TYPE_RGBA_16, ColorManagementSystem::FILE_TO_WORKSPACE, true));
    const cv::Vec4w mid = dst.at<cv::Vec4w>(0, 1);
    // Grey has to stay neutral, but the transform may leave small differences: 600 is under one
    // percent of 65535.
    QVERIFY(std::abs(int(mid[0]) - int(mid[2])) < 600);
    // Only the order of black, middle and white is checked, as the exact middle depends on the
    // tone curves of both profiles.
    QVERIFY(dst.at<cv::Vec4w>(0, 0)[1] < mid[1] && mid[1] < dst.at<cv::Vec4w>(0, 2)[1]);
    QCOMPARE(int(mid[3]), 65535);
}

void TestColourManagement::profileAttribute()
{
    OIIO::ImageSpec spec(1, 1, 3, OIIO::TypeDesc::UINT8);
    // Both outputs start with wrong values, so the checks prove that the getter clears them when
    // there is no profile. The pointer is only compared with null.
    unsigned char *data = reinterpret_cast<unsigned char *>(1);
    unsigned int size = 99;
    QVERIFY(!ColorManagementSystem::getImageColorProfile(spec, &data, size));
    QVERIFY(!data);
    QCOMPARE(size, 0u);

    const unsigned char first[3] = {1, 2, 3};
    const unsigned char second[5] = {9, 8, 7, 6, 5};
    const unsigned char *p = first;
    // A differently spelt attribute is the same attribute.
    spec.attribute("iccprofile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, 3), first);
    QVERIFY(ColorManagementSystem::setImageColorProfile(spec, &p, 3));
    p = second;
    QVERIFY(ColorManagementSystem::setImageColorProfile(spec, &p, 5));
    // Counting every spelling shows a leftover duplicate, which a lookup by name would hide by
    // returning one match.
    int count = 0;
    for (const OIIO::ParamValue &attribute : spec.extra_attribs)
        count += OIIO::Strutil::iequals(attribute.name().string(), "ICCProfile");
    QCOMPARE(count, 1);
    QVERIFY(ColorManagementSystem::getImageColorProfile(spec, &data, size));
    QCOMPARE(size, 5u);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(data), 5), QByteArray("\x09\x08\x07\x06\x05", 5));
    // Setting no bytes removes the attribute instead of storing an empty one.
    QVERIFY(ColorManagementSystem::setImageColorProfile(spec, nullptr, 0));
    QVERIFY(!spec.find_attribute("ICCProfile"));
}

void TestColourManagement::profileBytesConversion()
{
    ColorManagementSystem cms;
    // Host rows padded to 32 bytes; only the pixels are read.
    cv::Mat padded(2, 8, CV_16UC3, cv::Scalar::all(0));
    // The view uses 5 * 6 = 30 bytes of rows that are 48 bytes apart, so a conversion that took
    // the rows as packed would read the zeros beside it.
    cv::Mat host = padded(cv::Rect(0, 0, 5, 2));
    host.setTo(cv::Scalar(1000, 20000, 65535));
    cv::Mat dst(2, 5, CV_8UC4, cv::Scalar::all(1));
    QVERIFY(cms.convert(host, dst, TYPE_RGB_16, TYPE_RGBA_8, nullptr, 0, ColorManagementSystem::HOST_TO_WORKSPACE,
                        true));
    // With no profile only the depth changes: 1000 / 257 = 3.9 gives 4 and 20000 / 257 = 77.8
    // gives 78. The last pixel is checked because a wrong row step shows there.
    QCOMPARE(dst.at<cv::Vec4b>(1, 4), cv::Vec4b(4, 78, 255, 255));

    // Grey input converts nothing but still sets alpha.
    const cv::Mat grey(2, 5, CV_8UC1, cv::Scalar(40));
    // The ones mark the colour samples, so any that convert writes would stand out.
    cv::Mat untouched(2, 5, CV_8UC4, cv::Scalar::all(1));
    QVERIFY(cms.convert(grey, untouched, TYPE_GRAY_8, TYPE_RGBA_8, nullptr, 0,
                        ColorManagementSystem::HOST_TO_WORKSPACE, true));
    QCOMPARE(untouched.at<cv::Vec4b>(0, 0), cv::Vec4b(1, 1, 1, 255));

    // Bytes that are no profile make no transform.
    const char junk[8] = "garbage";
    QString thrown;
    try {
        cms.convert(host, dst, TYPE_RGB_16, TYPE_RGBA_8, junk, 8, ColorManagementSystem::WORKSPACE_TO_HOST, false);
    } catch (const char *text) {
        thrown = QString::fromLatin1(text);
    }
    QCOMPARE(thrown, QStringLiteral("empty transform"));
}

void TestColourManagement::displayConversions()
{
    // The device profile is a darker grey ramp than the working sRGB.
    ColorManagementSystem cms;
    // Exponent 1.0 makes the profile linear. Middle grey in sRGB is about 0.21 in linear light, so
    // 128 lands near 55, 32768 near 14000 and 0.5 near 0.21, well under the limits tested below.
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve *curves[3] = {gamma, gamma, gamma};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsHPROFILE linear = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    // The profile keeps its own copies of the curve, and the three array entries are one curve, so
    // it is freed once.
    cmsFreeToneCurve(gamma);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(linear, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(linear, bytes.data(), &size);
    cmsCloseProfile(linear);
    QVERIFY(cms.setDeviceColorProfile(bytes.data(), int(bytes.size())));

    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(128, 128, 128, 200));
    cms.convert(image);
    QVERIFY(qRed(image.pixel(2, 1)) < 100);
    QCOMPARE(qAlpha(image.pixel(2, 1)), 200);

    cv::Mat wide(2, 3, CV_16UC4, cv::Scalar(32768, 32768, 32768, 1234));
    cms.convert(wide);
    QVERIFY(wide.at<cv::Vec4w>(1, 2)[0] < 25000);
    QCOMPARE(int(wide.at<cv::Vec4w>(1, 2)[3]), 1234);

    // More pixels than one chunk.
    std::vector<float> pixels(3 * 40000, 0.5f);
    // The count is in pixels, not floats: 40000 pixels of three floats each. Equal first and last
    // samples show that the final chunk was converted like the first.
    QVERIFY(cms.convert(pixels.data(), 40000));
    QVERIFY(pixels.front() < 0.4f);
    QVERIFY(pixels.back() < 0.4f);
    QCOMPARE(pixels.back(), pixels.front());
}

void TestColourManagement::workingProfileChanges()
{
    ColorManagementSystem cms;
    QVERIFY(cms.workingColorProfile().isBuiltInSrgb());
    const std::vector<uint8_t> grey = fixture::greyProfile();
    QVERIFY(cms.setWorkingColorProfile(grey.data(), int(grey.size())));
    QCOMPARE(cmsGetColorSpace(cms.workingColorProfile().profile()), cmsSigGrayData);
    const unsigned char junk[4] = {1, 2, 3, 4};
    // Bytes that are no profile still report success, but leave the working profile without a
    // handle; the return value alone does not tell whether a profile is in place.
    QVERIFY(cms.setWorkingColorProfile(junk, 4));
    QVERIFY(!cms.workingColorProfile().profile());
    // Passing nothing brings back an RGB working profile, also after unusable bytes.
    QVERIFY(cms.setWorkingColorProfile(nullptr, 0));
    QCOMPARE(cmsGetColorSpace(cms.workingColorProfile().profile()), cmsSigRgbData);
    // A copy shares the profiles.
    const ColorManagementSystem copy = cms;
    QCOMPARE(copy.workingColorProfile().profile(), cms.workingColorProfile().profile());
}

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included here,
// after the declaration.
QTEST_MAIN(TestColourManagement)
#include "tst_colour_management.moc"
