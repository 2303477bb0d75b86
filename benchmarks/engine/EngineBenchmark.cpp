// facetra-engine-benchmark [photo] [--runs N] [--no-reference] [--only step,step...] [--timeline]
//                          [--threads N]
// Prints the median wall and processor time and the peak memory of every
// engine step on a 12-megapixel 8-bit photograph and on a 1-megapixel
// decimated region.
#include "PeakMemory.h"
#include "PhotoRecord.h"
#include "StepCatalogue.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of every thread of the process: on a busy machine it
// changes far less than the wall time.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct Figure {
    double median = 0;
    double processor = 0; // median processor seconds, all threads
    double peakMb = 0;
    bool ok = true;
};

Figure measure(const EngineStep &step, VXPImage *input, int runs)
{
    Figure figure;
    std::vector<double> times, processor;
    // The program's module keeps each step's output record between runs.
    EngineOutput out;
    for (int i = 0; i < runs; ++i) {
        PeakMemory::reset();
        const double before = PeakMemory::residentMb();
        const Clock::time_point start = Clock::now();
        const double startProcessor = processorSeconds();
        const int result = step.run(nullptr, input, out.record());
        times.push_back(secondsSince(start));
        processor.push_back(processorSeconds() - startProcessor);
        figure.peakMb = std::max(figure.peakMb, PeakMemory::peakMb() - before);
        if (result != 1) {
            std::fprintf(stderr, "  %s failed (%d): %s\n", step.name.c_str(), result, getErrMsg());
            figure.ok = false;
            break;
        }
    }
    std::sort(times.begin(), times.end());
    figure.median = times[times.size() / 2];
    std::sort(processor.begin(), processor.end());
    figure.processor = processor[processor.size() / 2];
    return figure;
}

// Runs a program without a shell; returns its wall time, or -1 when it could not run.
double runProgram(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = secondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// The reference: a cartoon filter of an image-processing toolkit, less its load and save.
double referenceSeconds(const cv::Mat &photo)
{
    char folder[] = "/tmp/facetra-bench-XXXXXX";
    if (!mkdtemp(folder))
        return -1;
    const std::string dir = folder, in = dir + "/photo.png", out = dir + "/out.png";
    cv::imwrite(in, photo);
    const double plain = runProgram({"gmic", in, "o", out});
    const double cartoon = plain < 0 ? -1 : runProgram({"gmic", in, "cartoon", "3,150,20,0.25,1.5,8", "o", out});
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(folder);
    return cartoon < 0 ? -1 : cartoon - plain;
}

struct CallbackTimes {
    std::vector<Clock::time_point> at;
    std::vector<int> done;
};

int noteCallback(int done, int, void *context)
{
    auto *times = static_cast<CallbackTimes *>(context);
    times->at.push_back(Clock::now());
    times->done.push_back(done);
    return 1;
}

// The longest stretch without a progress callback, as a share of the run: a
// cancel takes effect at the next callback. With `timeline`, every callback's
// time and progress is printed too. Negative for a function that takes no
// progress callback.
double longestGapShare(const EngineStep &step, VXPImage *input, bool timeline)
{
    CallbackTimes times;
    VXProgressPart part{1000, 1000, noteCallback, &times, 0};
    // An output record of an earlier run, as the program's module keeps it.
    EngineOutput out;
    step.run(nullptr, input, out.record());
    const Clock::time_point start = Clock::now();
    step.run(&part, input, out.record());
    const Clock::time_point end = Clock::now();
    if (times.at.empty())
        return -1;
    double longest = 0;
    Clock::time_point previous = start;
    times.at.push_back(end);
    for (size_t i = 0; i < times.at.size(); ++i) {
        const double gap = std::chrono::duration<double>(times.at[i] - previous).count();
        if (timeline)
            std::printf("  %s: %7.2f ms, then %s\n", step.name.c_str(), 1000 * gap,
                        i < times.done.size() ? std::to_string(times.done[i]).c_str() : "the end");
        longest = std::max(longest, gap);
        previous = times.at[i];
    }
    return longest / std::chrono::duration<double>(end - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures show as they come, also into a file
    std::string photoPath = FACETRA_BENCH_PHOTO;
    int runs = 5;
    bool reference = true;
    // Steps to time besides the main stage, which every ratio needs; empty: all.
    std::string only;
    bool timeline = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--no-reference"))
            reference = false;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = std::string(",") + argv[++i] + ",";
        else if (!std::strcmp(argv[i], "--timeline"))
            timeline = true;
        else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc)
            cv::setNumThreads(std::max(1, std::atoi(argv[++i]))); // as on a machine with fewer cores
        else
            photoPath = argv[i];
    }
    cv::Mat source = cv::imread(photoPath, cv::IMREAD_COLOR);
    if (source.empty()) {
        std::fprintf(stderr, "cannot read %s\n", photoPath.c_str());
        return 1;
    }
    cv::Mat photo;
    cv::resize(source, photo, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    std::printf("photograph: %s scaled to %d x %d (%.1f MP), 8 bit; %d runs each, %u threads\n",
                photoPath.c_str(), photo.cols, photo.rows, photo.total() / 1e6, runs, cv::getNumThreads());

    // Decimation 2 of a 2000 x 2000 region: 1 megapixel, as a preview sees it.
    const cv::Rect region(1000, 500, 2000, 2000);
    PhotoRecord full(photo, false);
    PhotoRecord preview(photo, false, 2, region);
    // Records sized for the whole photograph: a preview shows the same effect.
    const float extent = float(std::max(photo.cols, photo.rows));
    StepCatalogue fullSteps(extent);
    StepCatalogue previewSteps(extent);
    fullSteps.keepBlendInputsFor(full.record());
    previewSteps.keepBlendInputsFor(preview.record());

    const auto timed = [&only](const EngineStep &step) {
        const std::string base = step.name.substr(0, step.name.find(' '));
        return only.empty() || step.name == "main-regions-edges" || only.find("," + base + ",") != std::string::npos
               || only.find("," + step.name + ",") != std::string::npos;
    };
    std::map<std::string, Figure> previewFigures;
    for (const EngineStep &step : previewSteps.stepsWithLooks())
        if (timed(step))
            previewFigures[step.name] = measure(step, preview.record(), runs);

    // gap: the longest stretch between two progress callbacks, as a share of
    // the run (a cancel waits that long at most; target at most 10 %), the
    // median of three runs; "-" for a function without a progress callback.
    std::printf("\n%-32s %10s %10s %10s %12s %8s\n", "step", "12 MP (s)", "cpu (s)", "peak (MB)", "1 MP dec (s)",
                "gap (%)");
    double worstGap = 0;
    double mainSeconds = 0, mainProcessor = 0;
    std::vector<std::pair<std::string, Figure>> others;
    for (const EngineStep &step : fullSteps.stepsWithLooks()) {
        if (!timed(step))
            continue;
        const Figure f = measure(step, full.record(), runs);
        const Figure &p = previewFigures[step.name];
        // The median of three runs: a thread held up once by the system is
        // not the step's own gap.
        std::vector<double> gaps;
        for (int i = 0; i < 3; ++i)
            gaps.push_back(longestGapShare(step, full.record(), timeline && i == 0));
        std::sort(gaps.begin(), gaps.end());
        const double gap = gaps[1];
        worstGap = std::max(worstGap, gap);
        const std::string gapText = gap < 0 ? "-" : std::to_string(int(std::lround(100 * gap)));
        std::printf("%-32s %10.3f %10.3f %10.1f %12.4f %8s%s\n", step.name.c_str(), f.median, f.processor, f.peakMb,
                    p.median,
                    gapText.c_str(), f.ok && p.ok ? "" : "  (failed)");
        if (step.name == "main-regions-edges") {
            mainSeconds = f.median;
            mainProcessor = f.processor;
        } else if (!step.mainStage) {
            others.emplace_back(step.name, f);
        }
    }

    const double imageMb = photo.total() * 3 / 1048576.0;
    std::printf("\nthe photograph's own size: %.1f MB; target: peak under %.1f MB per step\n", imageMb, 4 * imageMb);

    const double mainPreview = previewFigures["main-regions-edges"].median;
    std::printf("main stage (default record): %.3f s on 12 MP; %.4f s on 1 MP (target at most 0.1 s: %s)\n",
                mainSeconds, mainPreview, mainPreview <= 0.1 ? "met" : "MISSED");
    std::printf("longest gap between progress callbacks: %.0f %% of a run (target at most 10 %%: %s)\n",
                100 * worstGap, worstGap <= 0.1 ? "met" : "MISSED");
    // A step's share of the main stage by wall time, and by processor time,
    // which a second load beside the benchmark disturbs less.
    for (const auto &o : others)
        if (o.second.median > mainSeconds / 3 || o.second.processor > mainProcessor / 3)
            std::printf("  %s takes %.3f s (%.2f of the main stage), %.3f processor s (%.2f): over a third "
                        "(target missed)\n",
                        o.first.c_str(), o.second.median, o.second.median / mainSeconds, o.second.processor,
                        o.second.processor / mainProcessor);

    if (!reference) {
        std::printf("reference skipped (--no-reference)\n");
        return 0;
    }
    const double cartoon = referenceSeconds(photo);
    if (cartoon < 0) {
        std::printf("reference skipped: gmic is not installed or failed (apt-get install gmic)\n");
        return 0;
    }
    std::printf("reference cartoon (gmic cartoon 3,150,20,0.25,1.5,8, less load and save): %.2f s\n", cartoon);
    std::printf("main stage / reference = 1/%.1f (target at most 1/10: %s)\n", cartoon / mainSeconds,
                mainSeconds <= cartoon / 10 ? "met" : "MISSED");
    return 0;
}
