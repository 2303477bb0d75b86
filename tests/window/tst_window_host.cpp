/*
 * Runs the host program as a separate process on a photograph and compares the picture file it
 * writes. The input is first written as PNG in the sample size under test, and the host's report
 * and exit code are checked before the output is opened. The result must differ clearly from the
 * input, keep its size and sample format, and agree with a stored picture of the effect.
 */
#include "WindowFixture.h"

#include <OpenImageIO/imageio.h>

#include <QDir>
#include <QProcess>
#include <QtTest>

// The host stand-in hands a photograph to the real program without a
// window, as an image editor does, and gets a stylised picture back.
class TestWindowHost : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stylisedPictureComesBack_data();
    void stylisedPictureComesBack();

private:
    QString m_user;
};

namespace {

// Gives three interleaved channels as floats, where integer samples are scaled to 0 to 1, so
// pictures of 8 and 16 bits can be compared directly. A file that can't be opened gives an empty
// list and leaves spec untouched.
std::vector<float> readPixels(const QString &path, OIIO::ImageSpec *spec = nullptr)
{
    auto in = OIIO::ImageInput::open(path.toStdString());
    if (!in)
        return {};
    if (spec)
        *spec = in->spec();
    std::vector<float> pixels(size_t(in->spec().width) * in->spec().height * 3);
    in->read_image(0, 0, 0, 3, OIIO::TypeDesc::FLOAT, pixels.data());
    return pixels;
}

} // namespace

void TestWindowHost::initTestCase()
{
    // Segments of a user of our own, so that other hand-over tests may run beside.
    m_user = QStringLiteral("facetra-window-%1").arg(QCoreApplication::applicationPid());
}

// The directory name ends with the user name that the host was given in its environment.
void TestWindowHost::cleanupTestCase()
{
    QDir(QStringLiteral("/tmp/boost_interprocess_") + m_user).removeRecursively();
}

void TestWindowHost::stylisedPictureComesBack_data()
{
    QTest::addColumn<bool>("sixteen");
    QTest::newRow("8 bits") << false;
    QTest::newRow("16 bits") << true;
}

void TestWindowHost::stylisedPictureComesBack()
{
    QFETCH(bool, sixteen);
    // Checked first, so that missing scripts are named as the cause and not met later as a failed
    // run.
    QVERIFY2(QFileInfo(buildDir() + QStringLiteral("/Resources/Filters/Facetra/Facetra.js")).isFile(),
             "the product's scripts are installed");
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.png"));
    {
        OIIO::ImageSpec spec;
        const std::vector<float> fruits = readPixels(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), &spec);
        auto out = OIIO::ImageOutput::create(input.toStdString());
        QVERIFY(out && out->open(input.toStdString(), OIIO::ImageSpec(spec.width, spec.height, 3,
                                                                       sixteen ? OIIO::TypeDesc::UINT16
                                                                               : OIIO::TypeDesc::UINT8)));
        // The floats are converted to the file's sample size while writing. Closing is checked
        // too, since an error may only show there.
        QVERIFY(out->write_image(OIIO::TypeDesc::FLOAT, fruits.data()) && out->close());
    }
    const QString output = dir.filePath(QStringLiteral("out.png"));

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("USER"), m_user);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(buildDir() + QStringLiteral("/bin/facetra-host"),
               {input, QStringLiteral("-o"), output, QStringLiteral("--timeout"), QStringLiteral("60")});
    // Longer than the 60 seconds the host is given, so that its own timeout can end the run and be
    // reported.
    QVERIFY(host.waitForFinished(90000));
    const QString report = QString::fromLocal8Bit(host.readAll());
    QVERIFY2(report.contains(QStringLiteral("status: 0\n")), qPrintable(report));
    QCOMPARE(host.exitCode(), 0);

    OIIO::ImageSpec spec;
    const std::vector<float> before = readPixels(input);
    const std::vector<float> after = readPixels(output, &spec);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(spec.format, OIIO::TypeDesc(sixteen ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8));
    double sum = 0;
    for (size_t i = 0; i < after.size(); ++i)
        sum += std::abs(after[i] - before[i]);
    // Scaled to 8 bit levels: an average change of 0.05 gives 12.75 and passes the limit of 12.
    const double mean = 255.0 * sum / double(after.size());
    // Flat regions and drawn edges, far beyond rounding noise.
    QVERIFY2(mean > 12.0, qPrintable(QString::number(mean)));

    // The hand-over gives the main effect's own picture for the default record.
    const std::vector<float> golden = readPixels(QStringLiteral(FACETRA_TEST_DATA "/profile-facetra-default.png"));
    // Must hold before the loop, which uses one index for both lists.
    QCOMPARE(golden.size(), after.size());
    float worst = 0;
    double total = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        worst = std::max(worst, std::abs(after[i] - golden[i]));
        total += std::abs(after[i] - golden[i]);
    }
    if (sixteen) {
        // Finer samples move a few region borders; on the whole it is the same picture.
        const double away = 255.0 * total / double(after.size());
        QVERIFY2(away < 3.0, qPrintable(QString::number(away)));
    } else {
        // At 8 bits no single sample may be off by more than one level, about 0.0039 on the float
        // scale.
        QVERIFY2(worst * 255.0f <= 1.0f, qPrintable(QString::number(worst * 255.0f)));
    }
}

QTEST_MAIN(TestWindowHost)
#include "tst_window_host.moc"
