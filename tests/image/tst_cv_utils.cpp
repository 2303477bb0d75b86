/*
 * Checks the CvUtils helpers that join, split and reorder channels, change depth or channel count,
 * and convert between cv::Mat and QImage. Most inputs come from a helper whose samples count
 * upward, so an expected value follows from its position. Refusals show in several ways: a target
 * left as it was, a false return, an empty matrix or a null image. The tests share no state and
 * can run in any order.
 */
#include "image/CvUtils.h"

#include <QtTest>

namespace {

// Counts sample by sample through channels, columns and rows: with four channels, two columns and
// start 0, pixel (1, 1) holds 12 to 15. Integer samples stop at the largest value of their type.
// Depths other than CV_8U and CV_16U are written as float, so CV_32F is the only other one that
// fits.
cv::Mat filled(int rows, int cols, int type, double start)
{
    cv::Mat m(rows, cols, type);
    double v = start;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols * m.channels(); ++x, v += 1) {
            if (m.depth() == CV_8U)
                m.ptr<uchar>(y)[x] = cv::saturate_cast<uchar>(v);
            else if (m.depth() == CV_16U)
                m.ptr<ushort>(y)[x] = cv::saturate_cast<ushort>(v);
            else
                m.ptr<float>(y)[x] = float(v);
        }
    return m;
}

// Size and type are compared first because cv::norm throws on matrices that differ in either.
bool same(const cv::Mat &a, const cv::Mat &b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0.0;
}

} // namespace

class TestCvUtils : public QObject {
    Q_OBJECT
private slots:
    void mergeInterleaves_data();
    void mergeInterleaves();
    void mergeRefusesMismatchedPlanes_data();
    void mergeRefusesMismatchedPlanes();
    void mergeChannels();
    void split();
    void mixChannels();
    void depthScaling_data();
    void depthScaling();
    void channelCounts();
    void compactMat();
    void qImageRoundTrip();
};

void TestCvUtils::mergeInterleaves_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::newRow("three 8-bit") << int(CV_8UC1) << 3;
    QTest::newRow("one 16-bit") << int(CV_16UC1) << 1;
    QTest::newRow("four 16-bit") << int(CV_16UC1) << 4;
    QTest::newRow("two float") << int(CV_32FC1) << 2;
}

void TestCvUtils::mergeInterleaves()
{
    QFETCH(int, type);
    QFETCH(int, count);
    std::vector<cv::Mat> planes;
    // Each plane has 15 samples and starts 10 higher than the one before, so at any one position
    // the planes differ and a mixed-up order shows.
    for (int i = 0; i < count; ++i)
        planes.push_back(filled(3, 5, type, 10 * i));
    cv::Mat dst;
    CvUtils::merge(planes, dst);
    cv::Mat expected;
    // OpenCV's own merge provides the expected result for both variants.
    cv::merge(planes, expected);
    QVERIFY(same(dst, expected));
    cv::Mat dst2;
    CvUtils::merge2(planes, dst2);
    QVERIFY(same(dst2, expected));
}

void TestCvUtils::mergeRefusesMismatchedPlanes_data()
{
    QTest::addColumn<int>("secondRows");
    QTest::addColumn<int>("secondType");
    QTest::newRow("shorter plane") << 2 << int(CV_8UC1);
    QTest::newRow("other depth") << 3 << int(CV_16UC1);
    QTest::newRow("three-channel planes") << 3 << int(CV_8UC3);
}

void TestCvUtils::mergeRefusesMismatchedPlanes()
{
    QFETCH(int, secondRows);
    QFETCH(int, secondType);
    // For the three-channel row both planes get the same type, so the channel count is the only
    // thing left to refuse. In the other rows the first plane is CV_8UC1 and the second differs in
    // height or depth.
    const int firstType = secondType == CV_8UC3 ? CV_8UC3 : CV_8UC1;
    const std::vector<cv::Mat> planes{filled(3, 4, firstType, 0), filled(secondRows, 4, secondType, 5)};
    // The 1 x 1 target holding 42 shows whether a refused merge resized or overwrote it.
    cv::Mat dst(1, 1, CV_8UC1, cv::Scalar(42));
    CvUtils::merge(planes, dst);
    QCOMPARE(dst.rows, 1);
    QCOMPARE(int(dst.at<uchar>(0, 0)), 42);
    const int order[2] = {0, 1};
    QVERIFY(!CvUtils::mergeChannels(planes, dst, order, 2));
    QCOMPARE(dst.rows, 1);
}

void TestCvUtils::mergeChannels()
{
    const std::vector<cv::Mat> planes{filled(2, 3, CV_32FC1, 0), filled(2, 3, CV_32FC1, 100),
                                      filled(2, 3, CV_32FC1, 200)};
    const int reversed[3] = {2, 1, 0};
    cv::Mat dst;
    QVERIFY(CvUtils::mergeChannels(planes, dst, reversed, 3));
    QCOMPARE(dst.type(), CV_32FC3);
    // Pixel (1, 2) is sample 5 of each plane, so the planes hold 5, 105 and 205 there and the
    // reversed order turns them round.
    QCOMPARE(dst.at<cv::Vec3f>(1, 2), cv::Vec3f(205, 105, 5));
    // Three planes allow indices 0 to 2, so 3 is the first one outside.
    const int outside[2] = {0, 3};
    cv::Mat untouched;
    QVERIFY(!CvUtils::mergeChannels(planes, untouched, outside, 2));
    QVERIFY(untouched.empty());
    QVERIFY(!CvUtils::mergeChannels(planes, untouched, nullptr, 2));
    QVERIFY(!CvUtils::mergeChannels({}, untouched, reversed, 3));
}

void TestCvUtils::split()
{
    std::vector<cv::Mat> planes;
    CvUtils::split(filled(2, 2, CV_16UC4, 0), planes);
    QCOMPARE(planes.size(), size_t(4));
    QCOMPARE(int(planes[3].at<ushort>(1, 1)), 15);
    // Four float channels are not taken apart.
    std::vector<cv::Mat> floats;
    CvUtils::split(filled(2, 2, CV_32FC4, 0), floats);
    // The vector still gets one entry for each channel, but the entries are empty, so its size
    // does not tell whether the split took place.
    QCOMPARE(floats.size(), size_t(4));
    QVERIFY(floats[0].empty());
}

void TestCvUtils::mixChannels()
{
    const cv::Mat rgba = filled(2, 2, CV_8UC4, 0);
    cv::Mat rgb(2, 2, CV_8UC3, cv::Scalar(7, 8, 9));
    // Pairs are source channel, then target channel. Pixel (1, 1) of the source holds 12 to 15, so
    // 15 replaces the 7, and the 8 and 9 that no pair names must stay.
    const int alphaToFirst[2] = {3, 0};
    QVERIFY(CvUtils::mixChannels(rgba, rgb, alphaToFirst, 1));
    QCOMPARE(rgb.at<cv::Vec3b>(1, 1), cv::Vec3b(15, 8, 9));

    // Channel numbers run on through the second destination.
    std::vector<cv::Mat> sources{rgba};
    std::vector<cv::Mat> targets{cv::Mat(2, 2, CV_8UC1, cv::Scalar(0)), cv::Mat(2, 2, CV_8UC3, cv::Scalar(0))};
    // Target channel 0 is the single-channel matrix and 1 to 3 belong to the second one. Source
    // pixel (1, 0) holds 8 to 11: channel 0 puts 8 into the last channel of the second target, and
    // channel 2 puts 10 into the first target.
    const int pairs[4] = {0, 3, 2, 0};
    QVERIFY(CvUtils::mixChannels(sources, targets, pairs, 2));
    QCOMPARE(int(targets[0].at<uchar>(1, 0)), 10);
    QCOMPARE(targets[1].at<cv::Vec3b>(1, 0), cv::Vec3b(0, 0, 8));

    // Refusals change nothing.
    const int beyond[2] = {4, 0};
    // The refused cases are a source channel past 3, a target of another size, a target of another
    // depth and a pair count of zero.
    QVERIFY(!CvUtils::mixChannels(rgba, rgb, beyond, 1));
    cv::Mat small(1, 2, CV_8UC3, cv::Scalar(1, 1, 1));
    QVERIFY(!CvUtils::mixChannels(rgba, small, alphaToFirst, 1));
    cv::Mat wide(2, 2, CV_16UC3, cv::Scalar(1, 1, 1));
    QVERIFY(!CvUtils::mixChannels(rgba, wide, alphaToFirst, 1));
    QVERIFY(!CvUtils::mixChannels(rgba, rgb, alphaToFirst, 0));
    QCOMPARE(rgb.at<cv::Vec3b>(1, 1), cv::Vec3b(15, 8, 9));
}

void TestCvUtils::depthScaling_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("expected");
    // Full scale maps to full scale, with float running from 0 to 1. 32768 / 257 = 127.502 and 0.5
    // * 255 = 127.5 both become 128, 51 / 255 is 0.2, and 2.0 is cut to the 16-bit maximum.
    QTest::newRow("16 to 8 white") << int(CV_16UC1) << 65535.0 << int(CV_8U) << 255.0;
    QTest::newRow("16 to 8 middle") << int(CV_16UC1) << 32768.0 << int(CV_8U) << 128.0;
    QTest::newRow("float to 8") << int(CV_32FC4) << 0.5 << int(CV_8U) << 128.0;
    QTest::newRow("8 to 16") << int(CV_8UC4) << 255.0 << int(CV_16U) << 65535.0;
    QTest::newRow("float to 16 saturates") << int(CV_32FC1) << 2.0 << int(CV_16U) << 65535.0;
    QTest::newRow("8 to float") << int(CV_8UC1) << 51.0 << int(CV_32F) << 0.2;
    QTest::newRow("16 to float") << int(CV_16UC4) << 65535.0 << int(CV_32F) << 1.0;
}

void TestCvUtils::depthScaling()
{
    QFETCH(int, type);
    QFETCH(double, value);
    QFETCH(int, to);
    QFETCH(double, expected);
    const cv::Mat src(1, 1, type, cv::Scalar::all(value));
    const cv::Mat out = to == CV_8U    ? CvUtils::convertTo8U(src)
                        : to == CV_16U ? CvUtils::convertTo16U(src)
                                       : CvUtils::convertTo32F(src);
    QCOMPARE(out.depth(), to);
    QCOMPARE(out.channels(), src.channels());
    cv::Mat asDouble;
    out.convertTo(asDouble, CV_64F);
    // Reads the first channel only. The tolerance is there for 0.2, which a float cannot hold
    // exactly.
    QVERIFY(std::abs(asDouble.at<double>(0, 0) - expected) < 1e-6);
}

void TestCvUtils::channelCounts()
{
    // The second pixel holds 4 to 7, and the conversion drops the 7.
    const cv::Mat c3 = CvUtils::convertC4ToC3(filled(1, 2, CV_16UC4, 0));
    QCOMPARE(c3.type(), CV_16UC3);
    QCOMPARE(c3.at<cv::Vec3w>(0, 1), cv::Vec3w(4, 5, 6));
    // The added alpha is opaque at the scale of the depth: 65535 here, 255 for 8 bits and 1.0 for
    // float.
    QCOMPARE(CvUtils::convertC3ToC4(c3).at<cv::Vec4w>(0, 1), cv::Vec4w(4, 5, 6, 65535));
    QCOMPARE(CvUtils::convertC1ToC4(filled(1, 2, CV_8UC1, 9)).at<cv::Vec4b>(0, 1), cv::Vec4b(10, 10, 10, 255));
    QCOMPARE(CvUtils::convertC3ToC4(filled(1, 1, CV_32FC3, 0)).at<cv::Vec4f>(0, 0)[3], 1.0f);
    QVERIFY(CvUtils::convertC3ToC4(cv::Mat(1, 1, CV_64FC3)).empty());
    // The wrong channel count is refused rather than read past the row.
    QVERIFY(CvUtils::convertC4ToC3(filled(1, 2, CV_8UC3, 0)).empty());
}

void TestCvUtils::compactMat()
{
    const cv::Mat parent = filled(4, 6, CV_8UC3, 0);
    const cv::Mat whole = CvUtils::compactMat(parent);
    // A matrix without gaps between its rows comes back without a copy, so result and argument
    // share their pixels and writing to one changes the other.
    QCOMPARE(whole.data, parent.data);
    // Three of the six columns leave gaps between the rows, so this view has to be copied to
    // become continuous.
    const cv::Mat part = parent(cv::Rect(1, 1, 3, 2));
    const cv::Mat packed = CvUtils::compactMat(part);
    QVERIFY(packed.data != parent.data);
    QVERIFY(packed.isContinuous());
    QVERIFY(same(packed, part));
}

void TestCvUtils::qImageRoundTrip()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(16, 32, 48, 255));
    const cv::Mat m = CvUtils::qImageToMat(image);
    QCOMPARE(m.type(), CV_8UC4);
    // The matrix holds red first, whatever the byte order inside an ARGB32 pixel.
    QCOMPARE(m.at<cv::Vec4b>(0, 0), cv::Vec4b(16, 32, 48, 255));
    QCOMPARE(CvUtils::matToQImage(m).pixel(0, 0), qRgba(16, 32, 48, 255));

    // Here 16 bits shrink to their high byte, unlike convertTo8U, which rounds: 0x00ff gives 0
    // where 255 / 257 would round to 1, and 0xff00 gives 0xff where rounding gives 0xfe.
    cv::Mat wide(1, 1, CV_16UC4, cv::Scalar(0x1234, 0xff00, 0x00ff, 0xffff));
    QCOMPARE(CvUtils::matToQImage(wide).pixel(0, 0), qRgba(0x12, 0xff, 0x00, 0xff));
    const QImage grey = CvUtils::matToQImage(cv::Mat(2, 3, CV_8UC1, cv::Scalar(77)));
    QCOMPARE(grey.format(), QImage::Format_Indexed8);
    // QImage takes x before y, so this is the last pixel of 2 rows by 3 columns, looked up through
    // the colour table.
    QCOMPARE(grey.pixel(2, 1), qRgb(77, 77, 77));
    QVERIFY(CvUtils::matToQImage(cv::Mat(2, 2, CV_16UC3)).isNull());
    QVERIFY(CvUtils::qImageToMat(QImage(2, 2, QImage::Format_Grayscale8)).empty());
    QVERIFY(CvUtils::qImageToMat(QImage()).empty());
}

QTEST_MAIN(TestCvUtils)
#include "tst_cv_utils.moc"
