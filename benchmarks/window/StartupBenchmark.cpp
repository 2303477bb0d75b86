// Time from the host's hand-over to the first processed preview on screen (as
// its first paint begins), for a 12-megapixel photograph through the host
// stand-in and the real program (offscreen), and the windowless run: the program's part, its peak
// memory and the whole run with the stand-in. Beside each of the program's
// times, its processor time (all threads), which a busy machine changes less.

#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Each run starts the host twice, once with the preview shown and once windowless.
constexpr int kRuns = 5;
constexpr double kTargetSeconds = 0.35;
constexpr double kWindowlessTargetSeconds = 0.40;
constexpr double kWindowlessTargetMegabytes = 150;

// Builds on the caller's environment; insert replaces a variable that is already set, so an
// LD_PRELOAD from outside is dropped in favour of the driver library. Processes started by the
// host inherit these values unless it changes them, which is how the driver can reach the program
// as well.
QProcessEnvironment environment(const QString &drive)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The process id keeps two benchmarks running side by side under different user names, while
    // all runs of one benchmark share the same name.
    env.insert(QStringLiteral("USER"), QStringLiteral("facetra-startup-bench-%1").arg(QCoreApplication::applicationPid()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FACETRA_BUILD_DIR "/tests/bin/libwindow_driver.so"));
    env.insert(QStringLiteral("FACETRA_WINDOW_DRIVE"), drive);
    return env;
}

// Seconds until the line appears on the run's output, or until the run ends
// when the line is empty; negative when it never comes. The output goes to output.
double secondsUntil(const QStringList &arguments, const QString &drive, const QByteArray &line, QByteArray *output)
{
    QProcess host;
    host.setProcessEnvironment(environment(drive));
    // Error output is merged in, so the line is found whichever stream it is written to.
    host.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray seen;
    QElapsedTimer clock;
    // Started before the process, so launching the host is part of the time.
    clock.start();
    host.start(QStringLiteral(FACETRA_BUILD_DIR "/bin/facetra-host"), arguments);
    double seconds = -1;
    while (clock.elapsed() < 120000) {
        // Waits at most 5 ms a turn, which is also about how finely the arrival of a line is
        // timed. The state is checked too because waitForFinished returns false for a process that
        // has already ended or never started.
        const bool ended = host.waitForFinished(5) || host.state() == QProcess::NotRunning;
        // Output is gathered over all turns, so a line split between two reads is still found.
        seen += host.readAll();
        // Only the first sighting sets the time. The loop then goes on to the end of the run,
        // because the caller also needs the lines printed later.
        if (!line.isEmpty() && seconds < 0 && seen.contains(line))
            seconds = clock.nsecsElapsed() / 1e9;
        if (ended) {
            // When the end itself is timed, a non-zero exit code leaves the result at -1, so a
            // failed run can't pass for a fast one.
            if (line.isEmpty() && host.exitCode() == 0)
                seconds = clock.nsecsElapsed() / 1e9;
            break;
        }
    }
    // Gives a run that outlasted the 120 seconds another minute; for one that has ended it returns
    // at once.
    host.waitForFinished(60000);
    *output = seen + host.readAll();
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo12mp.png"));
    cv::Mat source = cv::imread(FACETRA_BENCH_PHOTO, cv::IMREAD_COLOR);
    if (source.empty()) {
        std::fprintf(stderr, "cannot read %s\n", FACETRA_BENCH_PHOTO);
        return 1;
    }
    cv::Mat big;
    // A fixed size, whatever the shape of the source, so each run handles exactly 12 million
    // pixels.
    cv::resize(source, big, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    cv::imwrite(photo.toStdString(), big);
    const QString out = dir.filePath(QStringLiteral("out.png"));

    std::vector<double> firstPreview;
    std::vector<double> programPart;
    std::vector<double> programProcessor;
    std::vector<double> programNoticed;
    std::vector<double> windowless;
    std::vector<double> windowlessProgram;
    std::vector<double> windowlessPeak;
    std::vector<double> windowlessProcessor;
    const QByteArray paintedLine("driver: processed painted at age ");
    const QByteArray ageLine("driver: program age ");
    const QByteArray endLine("driver: ended at age ");
    for (int run = 0; run < kRuns; ++run) {
        QByteArray output;
        firstPreview.push_back(secondsUntil({photo, QStringLiteral("-o"), out, QStringLiteral("--show")},
                                            QStringLiteral("esc"), "driver: processed shown", &output));
        // "driver: processed painted at age 0.301 s, processor time 0.452 s"
        const int at = output.indexOf(paintedLine);
        // Splitting "0.301 s, processor time 0.452 s" at spaces puts the age at word 0 and the
        // processor time at word 4, hence the test for more than 4 words. Changing the wording of
        // the driver's line shifts these positions.
        const QList<QByteArray> paintedWords =
            at < 0 ? QList<QByteArray>() : output.mid(at + paintedLine.size()).split('\n').first().split(' ');
        programPart.push_back(paintedWords.size() > 4 ? paintedWords.at(0).toDouble() : -1);
        programProcessor.push_back(paintedWords.size() > 4 ? paintedWords.at(4).toDouble() : -1);
        // "driver: program age 0.351 s, ...": when the driver's next check noticed it.
        const int noticed = output.indexOf(ageLine);
        programNoticed.push_back(noticed < 0 ? -1
                                             : output.mid(noticed + ageLine.size()).split(' ').first().toDouble());
        // The empty line asks for the time of the whole run. The program's own figures come from
        // the driver's last line in the output.
        windowless.push_back(
            secondsUntil({photo, QStringLiteral("-o"), out}, QStringLiteral("report-end"), QByteArray(), &output));
        // "driver: ended at age 0.412 s, peak memory 143.2 MB, processor time 0.911 s"
        const int end = output.indexOf(endLine);
        // Here "0.412 s, peak memory 143.2 MB, processor time 0.911 s" gives the age at word 0,
        // the megabytes at word 4 and the processor time at word 8.
        const QList<QByteArray> words =
            end < 0 ? QList<QByteArray>() : output.mid(end + endLine.size()).split('\n').first().split(' ');
        windowlessProgram.push_back(words.size() > 8 ? words.at(0).toDouble() : -1);
        windowlessPeak.push_back(words.size() > 8 ? words.at(4).toDouble() : -1);
        windowlessProcessor.push_back(words.size() > 8 ? words.at(8).toDouble() : -1);
    }
    // A missing figure was stored as -1 and would pull its median down unnoticed, so a single one
    // in any list ends the benchmark with an error before results are printed.
    for (const auto *figures : {&firstPreview, &programPart, &programProcessor, &programNoticed, &windowless,
                                &windowlessProgram, &windowlessPeak, &windowlessProcessor}) {
        if (*std::min_element(figures->begin(), figures->end()) < 0) {
            std::fprintf(stderr, "a run did not reach its end\n");
            return 1;
        }
    }
    // Taken from the age the driver prints, so the host's own start and file reading are left out;
    // firstPreview, timed from outside, includes them.
    const double first = BenchTiming::median(programPart);
    std::printf("12-megapixel photograph (4000 x 3000, 8 bits) through the host stand-in, median of %d runs:\n", kRuns);
    std::printf("  program start to first processed preview shown: %.3f s (target %.2f s) %s, processor time %.3f s\n",
                first, kTargetSeconds, first <= kTargetSeconds ? "met" : "MISSED",
                BenchTiming::median(programProcessor));
    std::printf("  the same as the driver's check every 50 ms noticed it: %.3f s\n",
                BenchTiming::median(programNoticed));
    std::printf("  the same with the stand-in reading the file and making the hand-over, as noticed: %.3f s\n",
                BenchTiming::median(firstPreview));
    const double windowlessSeconds = BenchTiming::median(windowlessProgram);
    const double windowlessMegabytes = BenchTiming::median(windowlessPeak);
    std::printf("  program's part of the windowless run: %.3f s (target %.2f s) %s, processor time %.3f s\n",
                windowlessSeconds, kWindowlessTargetSeconds,
                windowlessSeconds <= kWindowlessTargetSeconds ? "met" : "MISSED",
                BenchTiming::median(windowlessProcessor));
    std::printf("  program's peak memory in the windowless run: %.1f MB (target %.0f MB) %s\n", windowlessMegabytes,
                kWindowlessTargetMegabytes, windowlessMegabytes <= kWindowlessTargetMegabytes ? "met" : "MISSED");
    std::printf("  whole windowless run (read, hand-over, final run, write): %.3f s\n", BenchTiming::median(windowless));
    // Missed targets are only printed; the exit code is 1 just for an unreadable photograph or an
    // incomplete run.
    return 0;
}
