/*
 * Runs the host program as a separate process, with a driver library loaded into it that answers
 * the window in place of a user. Each test names the driver's part through runHost and gets back
 * the merged output and the exit code. Most checks look for lines in that output, from the driver
 * about what the window showed and from the host about status, planes and segment files. Where a
 * result is handed back, the written picture and record are checked as well.
 */
#include "WindowFixture.h"
#include "app/VXFirstTimeUI.h"
#include "app/VxStartup.h"

#include <OpenImageIO/imageio.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QProcess>
#include <QtTest>

// The host stand-in hands a photograph to the real program with its window
// shown; a preloaded driver plays the user there (keys, APPLY, closing) and
// the test reads the status, the planes and the record that came back.
class TestWindowHostRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void userAnswers_data();
    void userAnswers();
    void closingBeforeTheProgramWaitsCancels();
    void windowlessRunMapsNoWindow();
    void engineErrorInTheFinalRunReachesTheHost();
    void stopControlEndsASlowRun();

private:
    // The values it starts with stand for a host that did not finish: an empty report, in which no
    // expected line is found, and an exit code of -1.
    struct Outcome {
        QString report;
        int exitCode = -1;
        // A failed check's message is cut at about 1000 characters; the host's
        // answer is at the end of the report.
        QByteArray tail() const { return report.right(900).toLocal8Bit(); }
    };
    Outcome runHost(const QStringList &arguments, const QByteArray &drive);
    static std::vector<float> readPixels(const QString &path);

    // Shared by all tests of the class, so each run writes under file names of its own.
    QTemporaryDir m_dir;
    QString m_input;
    QString m_user;
};

// Three interleaved channels as floats from 0 to 1; empty when the file can't be opened.
std::vector<float> TestWindowHostRun::readPixels(const QString &path)
{
    auto in = OIIO::ImageInput::open(path.toStdString());
    if (!in)
        return {};
    std::vector<float> pixels(size_t(in->spec().width) * in->spec().height * 3);
    in->read_image(0, 0, 0, 3, OIIO::TypeDesc::FLOAT, pixels.data());
    return pixels;
}

void TestWindowHostRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_user = QStringLiteral("facetra-hostrun-%1").arg(QCoreApplication::applicationPid());
    m_input = QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg");
    // The program's settings in this test's home: its first-run tips stay away.
    QCoreApplication::setOrganizationName(QLatin1String(VxStartup::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(VxStartup::ApplicationName));
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestWindowHostRun::cleanupTestCase()
{
    QDir(QStringLiteral("/tmp/boost_interprocess_") + m_user).removeRecursively();
}

// The settings for the driver travel in the environment, which processes started by the host
// inherit unless they are given another.
TestWindowHostRun::Outcome TestWindowHostRun::runHost(const QStringList &arguments, const QByteArray &drive)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("USER"), m_user);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), buildDir() + QStringLiteral("/tests/bin/libwindow_driver.so"));
    // In the sanitizer build the preloaded driver comes before the sanitizer's
    // runtime in the library list, which the runtime must be told to accept.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set are kept and the new one is added after a colon: "a=1" becomes
    // "a=1:verify_asan_link_order=0", and an empty value gets no colon.
    env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + (sanitizer.isEmpty() ? "" : ":")
                                                   + QStringLiteral("verify_asan_link_order=0"));
    env.insert(QStringLiteral("FACETRA_WINDOW_DRIVE"), QString::fromLatin1(drive));
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::MergedChannels);
    // The host stops by itself after 60 seconds; the longer wait below leaves it time to report
    // that.
    host.start(buildDir() + QStringLiteral("/bin/facetra-host"),
               arguments + QStringList{QStringLiteral("--timeout"), QStringLiteral("60")});
    Outcome outcome;
    // On a timeout the default outcome goes back, and the host is killed when its QProcess is
    // destroyed.
    if (!host.waitForFinished(90000))
        return outcome;
    outcome.report = QString::fromLocal8Bit(host.readAll());
    outcome.exitCode = host.exitCode();
    return outcome;
}

void TestWindowHostRun::userAnswers_data()
{
    QTest::addColumn<QByteArray>("drive");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("processed");
    QTest::newRow("Ctrl+Return hands the result back") << QByteArray("ok") << 0 << true;
    QTest::newRow("Esc cancels") << QByteArray("esc") << 1 << false;
    // APPLY changes the picture inside the window only. Esc after it must still leave the host's
    // planes as they were.
    QTest::newRow("APPLY then Esc cancels") << QByteArray("apply-esc") << 1 << false;
    QTest::newRow("closing the window cancels") << QByteArray("close") << 1 << false;
}

void TestWindowHostRun::userAnswers()
{
    QFETCH(QByteArray, drive);
    QFETCH(int, status);
    QFETCH(bool, processed);
    // Named after the driver's part, so the rows don't find each other's files.
    const QString output = m_dir.filePath(QString::fromLatin1(drive) + QStringLiteral(".png"));
    const QString record = m_dir.filePath(QString::fromLatin1(drive) + QStringLiteral(".rec"));
    const Outcome outcome = runHost({m_input, QStringLiteral("-o"), output, QStringLiteral("--show"),
                                     QStringLiteral("--params-out"), record},
                                    drive);
    QVERIFY2(outcome.report.contains(QStringLiteral("driver: window mapped")), outcome.tail().constData());
    // The answer counts only if the first picture was on show, otherwise a cancel could pass
    // without the window ever having worked.
    QVERIFY2(outcome.report.contains(QStringLiteral("driver: processed shown")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("status: %1\n").arg(status)), outcome.tail().constData());

    QVERIFY2(outcome.report.contains(processed ? QStringLiteral("planes: changed\n")
                                               : QStringLiteral("planes: unchanged\n")),
             outcome.tail().constData());
    // A cancelled run has no picture to compare.
    if (!processed)
        return;
    const std::vector<float> before = readPixels(m_input);
    const std::vector<float> after = readPixels(output);
    QCOMPARE(after.size(), before.size());
    double sum = 0;
    for (size_t i = 0; i < after.size(); ++i)
        sum += std::abs(after[i] - before[i]);
    // If neither file could be read, both lists are empty and pass the size check; the mean is
    // then 0/0, which is not above 12, so the test still fails.
    const double mean = 255.0 * sum / double(after.size());
    QVERIFY2(mean > 12.0, qPrintable(QString::number(mean)));
    // Of the record only the size in bytes is checked here, not its contents.
    QCOMPARE(QFileInfo(record).size(), qint64(976));
}

void TestWindowHostRun::closingBeforeTheProgramWaitsCancels()
{
    // Closed while the program still prepares its first picture: the answer
    // must end the run, not leave the program waiting for a window that is gone.
    const Outcome outcome = runHost({m_input, QStringLiteral("-o"), m_dir.filePath(QStringLiteral("at-once.png")),
                                     QStringLiteral("--show")},
                                    QByteArrayLiteral("close-at-once"));
    QVERIFY2(outcome.report.contains(QStringLiteral("driver: window mapped")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("status: 1\n")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("planes: unchanged\n")), outcome.tail().constData());
    // An early close must clean up as well: no segment files left behind, and a program that ended
    // by itself.
    QVERIFY2(outcome.report.contains(QStringLiteral("segment files: removed\n")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("exit code: 0\n")), outcome.tail().constData());
}

void TestWindowHostRun::windowlessRunMapsNoWindow()
{
    const QString output = m_dir.filePath(QStringLiteral("windowless.png"));
    // The driver is loaded here too, with no part to play, so a window that did appear would be
    // expected to show in the report.
    const Outcome outcome = runHost({m_input, QStringLiteral("-o"), output}, QByteArray());
    QVERIFY2(outcome.report.contains(QStringLiteral("status: 0\n")), outcome.tail().constData());
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(!outcome.report.contains(QStringLiteral("window mapped")), outcome.tail().constData());
}

void TestWindowHostRun::engineErrorInTheFinalRunReachesTheHost()
{
    const QString output = m_dir.filePath(QStringLiteral("engine-error.png"));
    const QString record = m_dir.filePath(QStringLiteral("engine-error.rec"));
    const Outcome outcome = runHost({m_input, QStringLiteral("-o"), output, QStringLiteral("--show"),
                                     QStringLiteral("--params-out"), record},
                                    QByteArrayLiteral("engine-error"));
    // The preview has to succeed first, so that the error belongs to the final run.
    QVERIFY2(outcome.report.contains(QStringLiteral("driver: processed shown")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("Image Proc Error - Error Code: 2008")), outcome.tail().constData());
    // Matched as one text, so the message must stand directly under its status. A failure is
    // status 2 here, apart from the 1 of a cancel.
    QVERIFY2(outcome.report.contains(QStringLiteral("status: 2\nmessage: unknown error from GUI\n")),
             outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("planes: unchanged\n")), outcome.tail().constData());
    // The program itself ends normally: the error is the window's answer.
    QVERIFY2(outcome.report.contains(QStringLiteral("exit code: 0\n")), outcome.tail().constData());
    QVERIFY2(!outcome.report.contains(QStringLiteral("left the parameter segment locked")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("segment files: removed\n")), outcome.tail().constData());
    // A host only writes its picture and the record back after a result.
    QVERIFY(!QFileInfo::exists(output));
    QVERIFY(!QFileInfo::exists(record));
    // The exit code in the report is the program's; this one is the host's, which does count the
    // missing result as a failure.
    QCOMPARE(outcome.exitCode, 1);
}

void TestWindowHostRun::stopControlEndsASlowRun()
{
    // A photograph big enough for APPLY to report progress for a while.
    const QString big = m_dir.filePath(QStringLiteral("big.png"));
    cv::Mat picture = cv::imread(m_input.toStdString(), cv::IMREAD_COLOR);
    QVERIFY(!picture.empty());
    // 4000 by 3000 gives 12 million pixels. The proportions of the photograph need not be kept, as
    // no result is compared.
    cv::resize(picture, picture, cv::Size(4000, 3000), 0, 0, cv::INTER_LINEAR);
    QVERIFY(cv::imwrite(big.toStdString(), picture));
    // No output file is named, since the run is meant to end without a result.
    const Outcome outcome = runHost({big, QStringLiteral("--show")},
                                    QByteArrayLiteral("apply-stop-esc"));
    QVERIFY2(outcome.report.contains(QStringLiteral("driver: progress shown")), outcome.tail().constData());
    // Stopping ends the run but does not answer the host. The window stays open until Esc, and
    // that gives the cancel status.
    QVERIFY2(outcome.report.contains(QStringLiteral("driver: run ended")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("status: 1\n")), outcome.tail().constData());
    QVERIFY2(outcome.report.contains(QStringLiteral("planes: unchanged\n")), outcome.tail().constData());
}

QTEST_MAIN(TestWindowHostRun)
#include "tst_window_hostrun.moc"
