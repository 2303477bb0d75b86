/*
 * Plays the host's side of one exchange through named segments. exec() first reads the image, the
 * preset and the parameter record into private memory, so a bad file ends the run before any
 * segment exists. It then fills the segments while holding the record's lock, releases it, and has
 * startAndWait() run the programs to their end. The answer comes back in the same record and
 * planes. The private image stays as it was read, to show whether the planes changed and to give
 * the result its size, depth and profile.
 */
#include "standin/facetra-host/HostRun.h"

#include "handover/CVXIPC.h"
#include "handover/IPCParams2.h"
#include "standin/facetra-host/HostImage.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

// Serves both as the file name looked for beside this executable and as argv[0] in the -Glimmora
// start.
const char kProgramName[] = "orvane-facetra4";
const char kHostArgv0[] = "Orvane_Facetra";
const char kNoAnswer[] = "no answer from the program";

} // namespace

HostRun::HostRun(const HostOptions &options)
    : m_options(options)
{
}

// Binary mode keeps the bytes exactly as stored, which the size check on a raw record relies on.
// An empty file succeeds with empty bytes.
bool HostRun::readFile(const std::string &path, std::string &bytes, std::string &error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

bool HostRun::loadParams(piParam &params, std::string &error) const
{
    if (m_options.m_paramsFile.empty()) {
        params = piParamDefaults();
        return true;
    }
    std::string bytes;
    if (!readFile(m_options.m_paramsFile, bytes, error))
        return false;
    // The bytes are copied over the struct as they are, so only a file of exactly its size will
    // do. The values inside are not examined.
    if (bytes.size() != sizeof(piParam)) {
        error = m_options.m_paramsFile + " holds " + std::to_string(bytes.size()) + " bytes, a parameter record has "
            + std::to_string(sizeof(piParam));
        return false;
    }
    std::memcpy(&params, bytes.data(), bytes.size());
    return true;
}

// Looks in this executable's own folder, whatever the working directory is: /opt/demo/facetra-host
// leads to /opt/demo/orvane-facetra4.
std::string HostRun::programPath()
{
    char self[4096];
    // readlink writes no terminating null, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // posix_spawn does not search PATH, so this bare name is looked up in the working directory.
    if (length <= 0)
        return kProgramName;
    std::string path(self, std::size_t(length));
    return path.substr(0, path.rfind('/') + 1) + kProgramName;
}

// The statuses come in starting order, one for each program. As parse() allows no fewer than one
// program, an empty answer can only mean a failed start.
std::vector<int> HostRun::startAndWait() const
{
    const std::string program = programPath();
    std::string argv0 = m_options.m_glimmora ? std::string(kProgramName) : std::string(kHostArgv0);
    std::string glimmora = "-Glimmora";
    // The first null ends the list, so without -Glimmora the program gets argv[0] alone. The
    // strings are local copies because posix_spawn takes pointers to non-const char.
    char *argv[] = { &argv0[0], m_options.m_glimmora ? &glimmora[0] : nullptr, nullptr };
    std::vector<pid_t> children;
    for (int i = 0; i < m_options.m_programs; ++i) {
        pid_t child = 0;
        const int error = ::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ);
        if (error != 0) {
            std::cerr << "facetra-host: cannot start " << program << ": " << std::strerror(error) << "\n";
            // Ends and reaps the programs already running, so that a failed start leaves neither a
            // process at work on the segments nor a zombie.
            for (pid_t started : children) {
                ::kill(started, SIGKILL);
                ::waitpid(started, nullptr, 0);
            }
            return {};
        }
        children.push_back(child);
    }
    // One deadline covers all programs: with 5 seconds and three programs the limit is about 5
    // seconds in total, not 15.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_options.m_timeout);
    std::vector<int> statuses(children.size(), 0);
    for (std::size_t i = 0; i < children.size(); ++i) {
        for (;;) {
            // Without a time limit this blocks until the child ends. With one it returns 0 while
            // the child runs, and the loop asks again every 10 ms.
            const pid_t done = ::waitpid(children[i], &statuses[i], m_options.m_timeout > 0 ? WNOHANG : 0);
            if (done == children[i])
                break;
            if (done < 0 && errno != EINTR) {
                // -1 reads neither as an exit nor as a signal, so exec() reports it as signal 0
                // and does not count it as finished.
                statuses[i] = -1;
                break;
            }
            // Tested only after waitpid, so a child that has already ended keeps its own status
            // even when the deadline has passed.
            if (m_options.m_timeout > 0 && std::chrono::steady_clock::now() >= deadline) {
                std::cerr << "facetra-host: the program did not end within " << m_options.m_timeout
                          << " s; stopping it\n";
                ::kill(children[i], SIGKILL);
                ::waitpid(children[i], &statuses[i], 0);
                break;
            }
            if (done == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return statuses;
}

// The child leaves through _exit, so no destructors or exit handlers run in it for the objects it
// shares with the parent. Waiting for it makes sure that the lock's owner has really ended before
// the programs start.
void HostRun::leaveStaleLock(CVXIPC<IPCParams2> &param)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(param.tryLock() ? 0 : 1);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
}

int HostRun::exec()
{
    std::string error;
    bool sixteen = false;
    // Types 1 and 2 also decide the depth of the samples handed over. Any other value, say 7, only
    // goes into the record, and the depth then follows the file.
    if (m_options.m_type == IPC_IMAGE_8BIT || m_options.m_type == IPC_IMAGE_16BIT)
        sixteen = *m_options.m_type == IPC_IMAGE_16BIT;
    else {
        sixteen = HostImage::fileIsDeep(m_options.m_input, error);
        // fileIsDeep() answers false for an 8-bit file too, so the text alone tells a failure.
        if (!error.empty()) {
            std::cerr << "facetra-host: cannot read " << m_options.m_input << ": " << error << "\n";
            return 2;
        }
    }
    HostImage image;
    if (!image.read(m_options.m_input, sixteen)) {
        std::cerr << "facetra-host: " << image.error() << "\n";
        return 2;
    }
    std::string preset;
    piParam params;
    if ((!m_options.m_presetFile.empty() && !readFile(m_options.m_presetFile, preset, error))
        || !loadParams(params, error)) {
        std::cerr << "facetra-host: " << error << "\n";
        return 2;
    }

    // Declared outside the try block so that the segments last until exec() returns: the programs
    // work on them, and the results are read from them afterwards.
    std::unique_ptr<CVXIPC<IPCParams2>> param;
    std::unique_ptr<CVXIPC<unsigned char>> planes[3];
    std::unique_ptr<CVXIPC<unsigned char>> icc;
    std::unique_ptr<CVXIPC<char>> xchg;
    const char *names[3] = { IPC_SEGMENT_PLANE0, IPC_SEGMENT_PLANE1, IPC_SEGMENT_PLANE2 };
    try {
        param.reset(new CVXIPC<IPCParams2>(IPC_SEGMENT_PARAM, 1));
        for (int p = 0; p < 3; ++p)
            planes[p].reset(new CVXIPC<unsigned char>(names[p], image.plane(p).size()));
        // The program always opens the profile segment, so it exists even without a profile.
        icc.reset(new CVXIPC<unsigned char>(IPC_SEGMENT_SRC_ICC, std::max<std::size_t>(image.iccProfile().size(), 1)));
        // One byte more than the text, for the terminating null that is copied with it.
        if (!m_options.m_presetFile.empty())
            xchg.reset(new CVXIPC<char>(IPC_SEGMENT_XCHG_PRESET, preset.size() + 1));
    } catch (int code) {
        std::cerr << "facetra-host: cannot create the hand-over segments (" << code << ") in "
                  << CVXIPCFolder::path() << "\n";
        return 2;
    }

    // Held until planes, profile and preset are all in place, so whoever takes the lock next finds
    // a complete hand-over.
    if (!param->lock()) {
        std::cerr << "facetra-host: the new parameter segment is locked by process " << param->lockOwner() << "\n";
        return 2;
    }
    IPCParams2 &record = *param->data();
    // Clears the fields that are not set below as well, so none of them carries leftover bytes to
    // the program.
    std::memset(&record, 0, sizeof record);
    record.params = params;
    record.showWindow = m_options.m_show ? 1 : 0;
    // Starts out as a failure: a program that ends without writing an answer leaves this status
    // and text for the report.
    record.status = IPC_STATUS_ERROR;
    ipcSetMessage(record, kNoAnswer);
    // A claimed value changes the record alone. With --claim-width 5000 on an image 100 pixels
    // wide, the plane segments still hold rows of 100 pixels.
    record.width = m_options.m_claimWidth.value_or(image.width());
    record.height = m_options.m_claimHeight.value_or(image.height());
    record.rowBytes = m_options.m_claimStride.value_or(image.rowBytes());
    record.imageType = m_options.m_type.value_or(sixteen ? IPC_IMAGE_16BIT : IPC_IMAGE_8BIT);
    record.verifyMemory = m_options.m_verify ? 1 : 0;
    // The real size is 0 for an image without a profile, although its segment holds one byte.
    record.iccSize = m_options.m_claimIcc.value_or(int(image.iccProfile().size()));
    record.exchangePreset = xchg ? 1 : 0;
    for (int p = 0; p < 3; ++p) {
        if (!planes[p]->lock()) {
            std::cerr << "facetra-host: a new plane segment is locked by process " << planes[p]->lockOwner() << "\n";
            return 2;
        }
        std::memcpy(planes[p]->data(), image.plane(p).data(), image.plane(p).size());
        // Index count() is the first byte past the samples. One more than the guard value can
        // never equal it, and without the option the empty optional matches no plane.
        if (m_options.m_corruptGuard == p)
            planes[p]->data()[planes[p]->count()] = CVXIPC_GUARD_VALUE + 1;
        planes[p]->unlock();
    }
    if (!image.iccProfile().empty())
        std::memcpy(icc->data(), image.iccProfile().data(), image.iccProfile().size());
    if (xchg)
        std::memcpy(xchg->data(), preset.c_str(), preset.size() + 1);
    param->unlock();
    // Comes after the unlock, so that the child finds the lock free to take.
    if (m_options.m_staleLock)
        leaveStaleLock(*param);

    const std::vector<int> waits = startAndWait();
    if (waits.empty())
        return 2;

    // Every program has ended, and a lock taken over from an ended owner
    // would hide it: an owner still named here never released the record.
    if (param->lockOwner() != 0)
        std::cerr << "facetra-host: the program left the parameter segment locked\n";
    // strnlen stops at the end of the array, so a message that fills it without a null is not read
    // past.
    const std::string message(record.message, strnlen(record.message, sizeof record.message));
    std::cout << "status: " << int(record.status) << "\n";
    // The text counts only with an error status; otherwise the line stays blank, so the text set
    // beforehand cannot appear beside another status.
    std::cout << "message: " << (record.status == IPC_STATUS_ERROR ? message : std::string()) << "\n";
    // What a host would find in its planes whatever the status, e.g. after a Cancel.
    bool changed = false;
    for (int p = 0; p < 3; ++p)
        changed = changed || !std::equal(image.plane(p).begin(), image.plane(p).end(), planes[p]->data());
    std::cout << "planes: " << (changed ? "changed" : "unchanged") << "\n";
    // A program that took the hand-over deletes its files before it lets go of it.
    bool filesLeft = param->filesPresent() || icc->filesPresent() || (xchg && xchg->filesPresent());
    for (const auto &plane : planes)
        filesLeft = filesLeft || plane->filesPresent();
    std::cout << "segment files: " << (filesLeft ? "left" : "removed") << "\n";
    bool finished = false;
    // One program ending with 0 is enough: of three started on the same hand-over, codes 0, 1 and
    // 1 still count as finished.
    for (const int wait : waits) {
        if (WIFEXITED(wait))
            std::cout << "exit code: " << WEXITSTATUS(wait) << "\n";
        else
            std::cout << "killed by signal: " << (WIFSIGNALED(wait) ? WTERMSIG(wait) : 0) << "\n";
        finished = finished || (WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
    }
    std::cout.flush();

    // Both signs are needed, since a program can end with 0 and leave the record's status at
    // error. Without both, neither output file is written.
    const bool done = finished && record.status == IPC_STATUS_DONE;
    if (!done)
        return 1;
    if (!m_options.m_paramsOutFile.empty()) {
        std::ofstream out(m_options.m_paramsOutFile, std::ios::binary | std::ios::trunc);
        // Only the parameter part goes out, in the raw form that --params reads, so it can be
        // handed over again.
        out.write(reinterpret_cast<const char *>(&record.params), sizeof record.params);
        if (!out) {
            std::cerr << "facetra-host: cannot write " << m_options.m_paramsOutFile << "\n";
            return 2;
        }
    }
    if (!m_options.m_output.empty()) {
        const unsigned char *const result[3] = { planes[0]->data(), planes[1]->data(), planes[2]->data() };
        // Size and depth come from the image as read, not from the record, so claimed sizes do not
        // affect the result file.
        if (!image.write(m_options.m_output, result)) {
            std::cerr << "facetra-host: " << image.error() << "\n";
            return 2;
        }
        std::cout << "result: " << m_options.m_output << "\n";
    }
    return 0;
}
