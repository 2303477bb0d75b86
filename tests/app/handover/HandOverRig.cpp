/*
 * Plays the host's side of a hand-over: the constructor fills a parameter record, three planes and
 * a profile segment, which a test may then spoil through their headers or their files. The run
 * starts the real program as a child process, waits for it up to a limit, and only then reads the
 * answer out of the same record the rig still holds. The rig must therefore outlive the run, and
 * changes have to be made before it.
 */
#include "tests/app/handover/HandOverRig.h"

#include "handover/CVXIPCFolder.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace fs = std::filesystem;

namespace {

// Indexed by Segment, so the order must follow that enum, with the three planes side by side.
const char *const kNames[HandOverRig::SegmentCount] = { IPC_SEGMENT_PARAM, IPC_SEGMENT_PLANE0, IPC_SEGMENT_PLANE1,
                                                         IPC_SEGMENT_PLANE2, IPC_SEGMENT_SRC_ICC,
                                                         IPC_SEGMENT_XCHG_PRESET };

std::string readAll(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

HandOverRig::HandOverRig(int width, int height)
{
    const std::size_t bytes = std::size_t(width) * height;
    m_planeBytes = bytes;
    m_param = std::make_unique<CVXIPC<IPCParams2>>(IPC_SEGMENT_PARAM, 1);
    for (int k = 0; k < 3; ++k) {
        m_planes[k] = std::make_unique<CVXIPC<unsigned char>>(kNames[Plane0 + k], bytes);
        // Each plane gets its own step and offset, so mixed-up planes show: sample 60 of plane 1
        // is 60 * 4 + 40 = 280, stored as 24.
        for (std::size_t i = 0; i < bytes; ++i)
            m_planes[k]->data()[i] = static_cast<unsigned char>((i * (k + 3) + k * 40) % 256);
    }
    m_icc = std::make_unique<CVXIPC<unsigned char>>(IPC_SEGMENT_SRC_ICC, 1);
    IPCParams2 &r = record();
    std::memset(&r, 0, sizeof r);
    r.params = piParamDefaults();
    // Stands until the program writes a status; run() compares against it to tell an answer from
    // none.
    r.status = UntouchedStatus;
    r.width = width;
    r.height = height;
    r.rowBytes = width;
    r.imageType = IPC_IMAGE_8BIT;
}

HandOverRig::~HandOverRig() = default;

CVXIPCHeader *HandOverRig::header(Segment segment) const
{
    switch (segment) {
    case Param:
        return m_param->header();
    case Plane0:
    case Plane1:
    case Plane2:
        return m_planes[segment - Plane0]->header();
    case Icc:
        return m_icc->header();
    // Null until addPreset() has been called, so callers have to check.
    case Preset:
        return m_preset ? m_preset->header() : nullptr;
    default:
        return nullptr;
    }
}

void HandOverRig::addPreset(const std::string &text)
{
    // One more than the text, for its closing zero.
    m_preset = std::make_unique<CVXIPC<char>>(IPC_SEGMENT_XCHG_PRESET, text.size() + 1);
    std::memcpy(m_preset->data(), text.c_str(), text.size() + 1);
    record().exchangePreset = 1;
}

std::string HandOverRig::fileName(Segment segment, bool info)
{
    return std::string(kNames[segment]) + (info ? "Info" : "");
}

void HandOverRig::replaceFile(Segment segment, bool info, const std::string &content, bool asLink) const
{
    const std::string path = CVXIPCFolder::path() + "/" + fileName(segment, info);
    // The old name goes first: a symbolic link cannot be created over an existing entry, and plain
    // content then lands in a new file instead of overwriting the old one.
    fs::remove(path);
    const std::string target = asLink ? CVXIPCFolder::perUserPath() + "/link-target" : path;
    std::ofstream(target, std::ios::binary) << content;
    if (asLink)
        fs::create_symlink(target, path);
}

void HandOverRig::removeFile(Segment segment, bool info) const
{
    fs::remove(CVXIPCFolder::path() + "/" + fileName(segment, info));
}

std::string HandOverRig::programPath()
{
    return FACETRA_BUILD_DIR "/bin/orvane-facetra4";
}

RigResult HandOverRig::run(double limitSeconds, const std::vector<std::string> &environment) const
{
    RigResult result;
    std::vector<std::string> env;
    for (char **entry = environ; *entry; ++entry)
        env.emplace_back(*entry);
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char *> envp;
    // These pointers reach into the strings of env, which must not grow or change from here until
    // the child is started.
    for (std::string &entry : env)
        envp.push_back(&entry[0]);
    envp.push_back(nullptr);
    std::string argv0 = "Orvane_Facetra";
    char *argv[] = { &argv0[0], nullptr };

    char logName[] = "/tmp/facetra-rig-XXXXXX";
    const int log = ::mkstemp(logName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams share one file, so their text stays in the order written and the child
    // never blocks on a full pipe.
    posix_spawn_file_actions_adddup2(&actions, log, 1);
    posix_spawn_file_actions_adddup2(&actions, log, 2);
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::string program = programPath();
    const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(log);
    // posix_spawn returns the error number itself; the record is not looked at in this case.
    if (error != 0) {
        result.output = std::string("cannot start the program: ") + std::strerror(error);
        ::unlink(logName);
        return result;
    }
    int wait = 0;
    // Zero means the child is still running. Past the limit it is killed and then waited for, so
    // that no zombie is left and the signal below reads SIGKILL.
    while (::waitpid(child, &wait, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(limitSeconds)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &wait, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // An exit status keeps only its low eight bits: a program returning -1 shows as 255, while -1
    // here means it did not exit by itself.
    result.exitCode = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
    result.signal = WIFSIGNALED(wait) ? WTERMSIG(wait) : 0;
    result.output = readAll(logName);
    ::unlink(logName);

    const IPCParams2 &r = *m_param->data();
    result.status = r.status;
    result.statusWritten = r.status != UntouchedStatus;
    // Bounded by the field's size, in case the message fills it without a closing zero.
    result.message.assign(r.message, strnlen(r.message, sizeof r.message));
    for (int s = 0; s < SegmentCount; ++s) {
        const CVXIPCHeader *h = header(Segment(s));
        // Only locks in the child's name count; one a test planted under another process id does
        // not.
        if (h && h->lockState != 0 && h->ownerProcess == std::uint32_t(child))
            result.lockLeft = true;
    }
    // With an error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(CVXIPCFolder::path(), ignored))
        result.files.push_back(entry.path().filename().string());
    return result;
}
