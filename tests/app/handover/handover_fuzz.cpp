// Hands the real program randomly spoilt hand-overs and counts what went
// wrong: crashes (a signal or a sanitizer report), hangs (no end within the
// limit) and leftovers (a lock still held by the ended program, or a consumed
// record whose files stayed). Not part of the suite; run it on the sanitizer
// build:  handover_fuzz [RUNS] [WORKERS] [SEED]
#include "IpcTestUser.h"
#include "tests/app/handover/HandOverRig.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kLimit = 30.0;
// The sanitizers end a process with this code on any report.
constexpr int kSanitizerExit = 86;

struct Counts {
    std::atomic<int> runs{0};
    std::atomic<int> finished{0};
    std::atomic<int> refused{0};
    std::atomic<int> crashes{0};
    std::atomic<int> hangs{0};
    std::atomic<int> leftovers{0};
};

// One spoilt byte, word or field; a few of them per run.
void spoil(HandOverRig &rig, std::mt19937 &random)
{
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const std::int32_t interesting[] = { 0, 1, -1, 2, 3, 7, 8, 255, 256, 32767, 32768, 65535, 65536,
                                         0x7fffffff, int(0x80000000u), 16, 12, 100000 };
    auto number = [&]() -> std::int32_t {
        return pick(2) ? interesting[pick(int(sizeof interesting / sizeof *interesting))] : std::int32_t(random());
    };
    IPCParams2 &r = rig.record();
    const int changes = 1 + pick(3);
    for (int i = 0; i < changes; ++i) {
        switch (pick(12)) {
        case 0: r.width = number(); break;
        case 1: r.height = number(); break;
        case 2: r.rowBytes = number(); break;
        case 3: r.imageType = pick(2) ? pick(4) : number(); break;
        case 4: r.iccSize = number(); break;
        case 5: r.verifyMemory = pick(3); break;
        case 6: r.exchangePreset = pick(2); break;
        case 7: // any byte of the record, the parameters included
            reinterpret_cast<unsigned char *>(&r)[pick(int(sizeof r))] = static_cast<unsigned char>(random());
            break;
        case 8: { // a guard byte
            const int plane = pick(3);
            rig.plane(plane)[rig.planeBytes() + std::size_t(pick(int(CVXIPC_GUARD_SIZE)))] = static_cast<unsigned char>(random());
            break;
        }
        default: { // a field of an Info header
            CVXIPCHeader *h = rig.header(HandOverRig::Segment(pick(HandOverRig::Preset)));
            switch (pick(5)) {
            case 0: h->count = pick(2) ? std::uint64_t(number()) : random(); break;
            case 1: h->lockState = std::uint32_t(pick(3)); break;
            case 2: h->recursion = std::uint32_t(number()); break;
            case 3: // an owner that has ended, or none
                h->ownerProcess = pick(2) ? 0u : 0x3ffffff0u;
                break;
            default: h->ownerThread = random(); break;
            }
        }
        }
    }
}

void worker(int index, int runs, unsigned seed, Counts &counts)
{
    std::mt19937 random(seed + unsigned(index) * 7919u);
    IpcTestUser user;
    for (int i = 0; i < runs; ++i) {
        RigResult result;
        {
            HandOverRig rig(16, 12);
            spoil(rig, random);
            result = rig.run(kLimit, { "ASAN_OPTIONS=exitcode=86:detect_leaks=1:abort_on_error=0",
                                       "UBSAN_OPTIONS=exitcode=86:halt_on_error=1:print_stacktrace=1",
                                       "LSAN_OPTIONS=suppressions=" FACETRA_SOURCE_DIR
                                       "/tests/sanitizer/lsan.supp:print_suppressions=0" });
        }
        ++counts.runs;
        const bool crashed = result.signal != 0 || result.exitCode == kSanitizerExit
            || (result.exitCode != 0 && result.exitCode != 255 && !result.timedOut);
        // A consumed record: the program wrote its answer, so its own files must be gone.
        const bool left = result.lockLeft
            || (result.statusWritten
                && std::find(result.files.begin(), result.files.end(), HandOverRig::fileName(HandOverRig::Param, false))
                    != result.files.end());
        if (result.timedOut)
            ++counts.hangs;
        else if (crashed)
            ++counts.crashes;
        else if (result.exitCode == 0)
            ++counts.finished;
        else
            ++counts.refused;
        if (left)
            ++counts.leftovers;
        if (result.timedOut || crashed || left) {
            std::fprintf(stderr, "worker %d run %d: exit %d signal %d%s%s\n%s\n", index, i, result.exitCode,
                         result.signal, result.timedOut ? " hang" : "", left ? " leftover" : "",
                         result.output.c_str());
        }
        // A fresh folder for the next run: leftovers of one run must not shape the next.
        std::error_code ignored;
        std::filesystem::remove_all(user.folder(), ignored);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int workers = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 16) : 4;
    const unsigned seed = argc > 3 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 20261217u;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Workers are processes, each with a segment folder (USER) of its own;
    // they count into one shared page.
    void *page = ::mmap(nullptr, sizeof(Counts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        std::perror("handover_fuzz: mmap");
        return 2;
    }
    Counts &counts = *new (page) Counts;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        const pid_t child = ::fork();
        if (child == 0) {
            worker(w, runs / workers + (w < runs % workers ? 1 : 0), seed, counts);
            std::fflush(nullptr);
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children)
        ::waitpid(child, nullptr, 0);
    std::printf("runs %d: finished %d, refused %d, crashes %d, hangs %d, leftovers %d\n", counts.runs.load(),
                counts.finished.load(), counts.refused.load(), counts.crashes.load(), counts.hangs.load(),
                counts.leftovers.load());
    return counts.crashes + counts.hangs + counts.leftovers == 0 ? 0 : 1;
}
