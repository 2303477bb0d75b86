/*
 * Runs the facetra-host executable as a child process and checks its report, its exit code, the
 * files it writes and the segment folder it leaves behind. A test puts its input into the
 * fixture's temporary folder, hands the paths and options to runHost and gets back a HostResult
 * parsed from the "key: value" lines of the host's log. Settings travel as the raw bytes of a
 * piParam, pictures through OpenImageIO. The environment set in SetUp has to be in place before
 * runHost, since the host inherits it. Two parameterised suites hold tables of successful and
 * refused hand-overs; the other tests build one special situation by hand.
 */
#include "IpcTestUser.h"
#include "handover/CVXIPCFolder.h"
#include "handover/piParam.h"

#include <gtest/gtest.h>
#include <lcms2.h>
#include <OpenImageIO/imageio.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn, which is how the
// variables set in SetUp reach the host.
extern char **environ;

namespace {

namespace fs = std::filesystem;

const std::string kBin = FACETRA_BUILD_DIR "/bin";
const std::string kTestBin = FACETRA_BUILD_DIR "/tests/bin";

// Two exit codes are kept apart: that of the host process, taken from waitpid, and that of the
// program, read from the host's report. A -1 means that the value could not be had, not that a
// process returned it.
struct HostResult {
    int exitCode = -1; // of facetra-host
    std::string output;
    // Stays -1 when the report has no status line.
    int status = -1;   // status byte as printed
    std::string message;
    // Read from the first "exit code" line. A program that returns -1 shows up here as 255, so -1
    // is left to mean a missing line.
    int programExit = -1;
};

// A file that cannot be opened reads as an empty string, without an error. Callers that need the
// content check its size first.
std::string readAll(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The value of a "key: value" line of the host's report.
std::string lineValue(const std::string &output, const std::string &key)
{
    // The newline put in front lets the first line match like the others, and ties the key to the
    // start of a line, so a longer key that ends in the same words is not taken for it.
    const std::string text = "\n" + output;
    const std::size_t at = text.find("\n" + key + ": ");
    if (at == std::string::npos)
        return std::string();
    // The 3 covers the newline before the key and the colon and space after it. For "status: 2" at
    // the start of the output, at is 0, the key has 6 characters and from is 9, the position of
    // the 2.
    const std::size_t from = at + key.size() + 3;
    // On a last line without a newline, find gives npos; the length is then larger than what
    // remains and substr stops at the end of the text.
    return text.substr(from, text.find('\n', from) - from);
}

// Each case runs the host stand-in against the real program in a folder and
// a segment user of its own; the program's modal boxes are closed for it.
class HostRunTest : public ::testing::Test {
protected:
    IpcTestUser m_user;
    fs::path m_dir;

    void SetUp() override
    {
        // The segment user's name is part of the path, so tests that run under different users do
        // not share a folder.
        m_dir = fs::temp_directory_path() / ("facetra-host-test-" + m_user.user());
        fs::create_directories(m_dir);
        ::setenv("LD_PRELOAD", (kTestBin + "/libhandover_modal_closer.so").c_str(), 1);
        // Under AddressSanitizer the closer comes before the runtime, and Qt's
        // offscreen platform leaves its screen objects at exit.
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
    }
    void TearDown() override
    {
        ::unsetenv("LD_PRELOAD");
        // With an error code remove_all reports a failure there and does not throw, so a folder
        // that cannot be removed does not fail the test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    std::string path(const std::string &name) const { return (m_dir / name).string(); }

    // Starts the host with its output going to host.log, polls until it ends or the deadline
    // passes, then parses the log. The arguments are taken by value because the program path and
    // the time limit are added to them.
    HostResult runHost(std::vector<std::string> args) const
    {
        // posix_spawn does not search PATH, so the first argument has to be the full path.
        args.insert(args.begin(), kBin + "/facetra-host");
        // Bounds for a program that hangs, far above what a slow run on a busy machine takes.
        args.push_back("--timeout");
        args.push_back("600");
        // These pointers lead into the strings of args. args must not change from here until the
        // spawn, or a reallocation would leave them dangling.
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        const std::string log = path("host.log");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File actions run in the order they were added: standard output is opened on the log
        // first, then standard error becomes a copy of it. The other way round, errors would go to
        // the test's own output. O_TRUNC gives a second run in the same test an empty log.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = 0;
        HostResult result;
        // The error number is the return value here; errno is not the place to look.
        const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // Without a child there is nothing to wait for. The codes keep their -1 and the output
        // carries the reason, which the assertions print.
        if (error != 0) {
            result.output = std::string("cannot start the host: ") + std::strerror(error);
            return result;
        }
        // Set above the 600 passed with --timeout, so that the host can act on its own limit first
        // and still write its report.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(660);
        int wait = 0;
        // With WNOHANG waitpid returns 0 as long as the child runs; another value ends the loop.
        while (::waitpid(child, &wait, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &wait, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A host ended by a signal, the SIGKILL above included, has no exit status and gives -1.
        result.exitCode = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
        result.output = readAll(log);
        const std::string status = lineValue(result.output, "status");
        const std::string programExit = lineValue(result.output, "exit code");
        // std::stoi throws on an empty string, so a missing line is turned into -1 beforehand.
        result.status = status.empty() ? -1 : std::stoi(status);
        result.programExit = programExit.empty() ? -1 : std::stoi(programExit);
        result.message = lineValue(result.output, "message");
        return result;
    }

    // A small test picture: colour ramps, 8 or 16 bits, optionally with sRGB attached.
    std::string writePicture(const std::string &name, bool sixteen, bool withProfile) const
    {
        const int width = 64, height = 48;
        std::vector<std::uint16_t> pixels(std::size_t(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint16_t *p = &pixels[(std::size_t(y) * width + x) * 3];
                // Dividing by width - 1 makes the ramp cover the full range: 0 at x = 0 and 63 *
                // 65535 / 63 = 65535 in the last column.
                p[0] = std::uint16_t(x * 65535 / (width - 1));
                p[1] = std::uint16_t(y * 65535 / (height - 1));
                // Sixteen diagonal steps that also end at full scale, as 15 * 4369 = 65535.
                p[2] = std::uint16_t(((x + y) % 16) * 4369);
            }
        // Only the file's format depends on sixteen. The buffer always holds 16-bit values, and
        // write_image is told so and converts them.
        OIIO::ImageSpec spec(width, height, 3, sixteen ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8);
        std::vector<unsigned char> icc;
        if (withProfile) {
            cmsHPROFILE srgb = cmsCreate_sRGBProfile();
            cmsUInt32Number size = 0;
            // The first call, without a buffer, only reports the size needed; the second one fills
            // the buffer.
            cmsSaveProfileToMem(srgb, nullptr, &size);
            icc.resize(size);
            cmsSaveProfileToMem(srgb, icc.data(), &size);
            cmsCloseProfile(srgb);
            spec.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(icc.size())), icc.data());
        }
        const std::string file = path(name);
        auto out = OIIO::ImageOutput::create(file);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns a string.
        EXPECT_TRUE(out && out->open(file, spec) && out->write_image(OIIO::TypeDesc::UINT16, pixels.data())
                    && out->close());
        return file;
    }

    void expectNoSegmentFilesLeft() const
    {
        // A segment folder that was never made or is already gone counts as clean; is_empty would
        // throw on a missing path.
        if (fs::exists(m_user.folder())) {
            EXPECT_TRUE(fs::is_empty(m_user.folder())) << "segment files left in " << m_user.folder();
        }
    }
};

struct PictureCase {
    const char *what;
    bool sixteen;
    bool profile;
    bool glimmora;
};

class HostResultTest : public HostRunTest, public ::testing::WithParamInterface<PictureCase> {
};

// Sends a picture and changed settings through a whole hand-over and checks three things: the
// codes, the settings that come back, and the size, channels and bit depth of the result. Pixel
// values are not compared here.
TEST_P(HostResultTest, planesAndRecordComeBack)
{
    const PictureCase c = GetParam();
    const std::string input = writePicture("in.png", c.sixteen, c.profile);
    piParam params = piParamDefaults();
    params.brightness = 0.25;
    params.useVignette = 1;
    {
        std::ofstream file(path("params.bin"), std::ios::binary);
        file.write(reinterpret_cast<const char *>(&params), sizeof params);
    }
    std::vector<std::string> args{ input, "-o", path("out.png"), "--params", path("params.bin"), "--params-out",
                                   path("back.bin") };
    if (c.glimmora)
        args.push_back("--glimmora");
    const HostResult result = runHost(args);

    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.programExit, 0) << result.output;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    expectNoSegmentFilesLeft();

    const std::string back = readAll(path("back.bin"));
    // Fatal, because the copy below reads sizeof(piParam) bytes and would run past the end of a
    // shorter file.
    ASSERT_EQ(back.size(), sizeof(piParam));
    piParam returned;
    std::memcpy(&returned, back.data(), sizeof returned);
    EXPECT_NEAR(returned.brightness, 0.25, 1e-6) << "the host's settings come back";
    EXPECT_EQ(returned.useVignette, 1);

    auto in = OIIO::ImageInput::open(path("out.png"));
    ASSERT_TRUE(in) << OIIO::geterror();
    EXPECT_EQ(in->spec().width, 64);
    EXPECT_EQ(in->spec().height, 48);
    EXPECT_EQ(in->spec().nchannels, 3);
    EXPECT_EQ(in->spec().format, c.sixteen ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8);
}

// The three flags stand for sixteen, profile and glimmora, in that order. The last case is thus an
// 8-bit picture with a profile, run with --glimmora.
INSTANTIATE_TEST_SUITE_P(Host, HostResultTest,
    ::testing::Values(PictureCase{ "8 bits", false, false, false },
                      PictureCase{ "16 bits with a profile", true, true, false },
                      PictureCase{ "started with -Glimmora", false, true, true }));

// An exchanged preset is applied without a window, even when the host asks
// for one; the preset's text reaches the program through its own segment.
TEST_F(HostRunTest, exchangedPresetRunsWithoutAWindow)
{
    // The stream is a temporary that is closed at the end of this statement, so the preset is
    // fully on disk before the host starts.
    std::ofstream(path("preset.xml")) << "<?xml version=\"1.0\"?>\n<preset name=\"Host preset\"></preset>\n";
    const HostResult result = runHost({ writePicture("in.png", false, false), "-o", path("out.png"), "--show",
                                        "--preset", path("preset.xml") });
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.programExit, 0) << result.output;
    EXPECT_TRUE(fs::exists(path("out.png"))) << result.output;
    expectNoSegmentFilesLeft();
}

// Two programs started on one hand-over: one processes it, the other finds it
// taken or in use, and the picture is the same as from a single program.
TEST_F(HostRunTest, twoProgramsProcessTheHandOverOnce)
{
    const std::string input = writePicture("in.png", false, false);
    const HostResult single = runHost({ input, "-o", path("single.png") });
    ASSERT_EQ(single.status, 0) << single.output;
    const HostResult both = runHost({ input, "-o", path("both.png"), "--programs", "2" });
    EXPECT_EQ(both.status, 0) << both.output;
    // HostResult keeps only the first exit code, so both are looked for in the whole output, in
    // whichever order they were printed. The leading newline serves the same purpose as in
    // lineValue.
    const std::string codes = "\n" + both.output;
    EXPECT_NE(codes.find("\nexit code: 0\n"), std::string::npos) << both.output;
    EXPECT_NE(codes.find("\nexit code: 255\n"), std::string::npos) << both.output;
    // The files are compared byte by byte, so the encoded form has to agree as well as the pixels.
    EXPECT_EQ(readAll(path("single.png")), readAll(path("both.png"))) << "processed twice";
    expectNoSegmentFilesLeft();
}

// A host that ended while holding the record's lock does not block the next run.
TEST_F(HostRunTest, aLockLeftByAnEndedProcessIsTakenOver)
{
    const HostResult result = runHost({ writePicture("in.png", false, false), "-o", path("out.png"), "--stale-lock" });
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.programExit, 0) << result.output;
    expectNoSegmentFilesLeft();
}

// A TIFF header that claims 100000 x 100000 pixels and holds none of them.
TEST_F(HostRunTest, anOversizedImageIsRefusedWithAMessage)
{
    const std::uint16_t shortType = 3;
    const std::uint16_t longType = 4;
    // The members are written one at a time below, 2 + 2 + 4 + 4 = 12 bytes, the length of a TIFF
    // directory entry. A short value sits in the low half of the 4-byte field, which matches the
    // file's byte order on a little-endian machine.
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count, value;
    };
    // TIFF wants the entries in ascending order of their tags; keep that order when adding one.
    const Entry entries[] = { { 256, longType, 1, 100000 }, { 257, longType, 1, 100000 }, { 258, shortType, 1, 8 },
                              { 259, shortType, 1, 1 },     { 262, shortType, 1, 1 },     { 273, longType, 1, 8 },
                              { 277, shortType, 1, 1 },     { 278, longType, 1, 100000 }, { 279, longType, 1, 1 } };
    std::ofstream tiff(path("huge.tif"), std::ios::binary);
    // The length is given because the literal contains NUL bytes. The header's offset of 8 places
    // the directory right behind these 8 bytes.
    tiff.write("II*\0\x08\0\0\0", 8);
    const std::uint16_t count = std::uint16_t(std::size(entries));
    tiff.write(reinterpret_cast<const char *>(&count), 2);
    for (const Entry &e : entries) {
        tiff.write(reinterpret_cast<const char *>(&e.tag), 2);
        tiff.write(reinterpret_cast<const char *>(&e.type), 2);
        tiff.write(reinterpret_cast<const char *>(&e.count), 4);
        tiff.write(reinterpret_cast<const char *>(&e.value), 4);
    }
    // A zero offset to the next directory ends the list.
    tiff.write("\0\0\0\0", 4);
    // Closing flushes the file, which the host could otherwise find incomplete.
    tiff.close();

    const HostResult result = runHost({ path("huge.tif"), "-o", path("out.png") });
    // Here the host itself refuses and exits with 2. A hand-over that the program refuses makes it
    // exit with 1, as in HostFailureTest.
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_NE(result.output.find("too large to hand over"), std::string::npos) << result.output;
}

// Transparent pixels reach the program as they look on white, not darkened.
TEST_F(HostRunTest, anImageWithAlphaIsHandedOverOnWhite)
{
    const int width = 32, height = 24;
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4), flat(std::size_t(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {
        const std::uint8_t colour[3] = { 200, 40, 90 };
        // 7 and 256 have no common factor, so the 768 pixels run through all 256 alpha values,
        // three times over.
        const int alpha = (i * 7) % 256;
        for (int c = 0; c < 3; ++c) {
            rgba[std::size_t(i) * 4 + c] = colour[c];
            // Blends over white, and the 127 rounds to nearest. For colour 40 and alpha 252: 10080
            // + 765 + 127 = 10972, divided by 255 gives 43, where plain truncation would give 42.
            flat[std::size_t(i) * 3 + c] = std::uint8_t((colour[c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
        rgba[std::size_t(i) * 4 + 3] = std::uint8_t(alpha);
    }
    OIIO::ImageSpec withAlpha(width, height, 4, OIIO::TypeDesc::UINT8);
    withAlpha.alpha_channel = 3;
    // OpenImageIO takes colours as already multiplied by alpha unless this is set, and would
    // change them when writing the PNG.
    withAlpha.attribute("oiio:UnassociatedAlpha", 1);
    auto out = OIIO::ImageOutput::create(path("alpha.png"));
    ASSERT_TRUE(out && out->open(path("alpha.png"), withAlpha) && out->write_image(OIIO::TypeDesc::UINT8, rgba.data())
                && out->close());
    const OIIO::ImageSpec opaque(width, height, 3, OIIO::TypeDesc::UINT8);
    out = OIIO::ImageOutput::create(path("flat.png"));
    ASSERT_TRUE(out && out->open(path("flat.png"), opaque) && out->write_image(OIIO::TypeDesc::UINT8, flat.data())
                && out->close());

    const HostResult alpha = runHost({ path("alpha.png"), "-o", path("alpha-out.png") });
    const HostResult plain = runHost({ path("flat.png"), "-o", path("flat-out.png") });
    ASSERT_EQ(alpha.status, 0) << alpha.output;
    ASSERT_EQ(plain.status, 0) << plain.output;
    // Mean over all pixels and channels. Values are read as floats from 0 to 1, hence the factor
    // 255 to get back to 8-bit levels.
    auto mean = [](const std::string &file) {
        auto in = OIIO::ImageInput::open(file);
        std::vector<float> pixels(std::size_t(in->spec().image_pixels()) * in->spec().nchannels);
        in->read_image(0, 0, 0, in->spec().nchannels, OIIO::TypeDesc::FLOAT, pixels.data());
        double sum = 0;
        for (const float v : pixels)
            sum += v;
        return 255.0 * sum / double(pixels.size());
    };
    // Two levels leave room for rounding. Blending over black would be far outside: the colours
    // average 110 and alpha about half, so the input mean would be near 55 in place of about 182.
    EXPECT_NEAR(mean(path("alpha-out.png")), mean(path("flat-out.png")), 2.0);
}

struct FailureCase {
    const char *what;
    // Added after the input and output arguments that the test supplies itself.
    std::vector<std::string> args;
    const char *message;   // a part of the record's message
    const char *box;       // a part of the error box, or nullptr
};

class HostFailureTest : public HostRunTest, public ::testing::WithParamInterface<FailureCase> {
};

TEST_P(HostFailureTest, endsWithStatusTwoAndAClearMessage)
{
    const FailureCase c = GetParam();
    // The picture carries a profile because one of the cases overstates the profile's size.
    std::vector<std::string> args{ writePicture("in.png", false, true), "-o", path("out.png") };
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HostResult result = runHost(args);

    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.output;
    EXPECT_EQ(result.programExit, 255) << "exit code -1: " << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
    // The cases that only claim wrong sizes have nullptr here and are judged by the record's
    // message alone.
    if (c.box) {
        // Whoever closes the box (the program itself or the preloaded closer) prints its text.
        EXPECT_NE(result.output.find(c.box), std::string::npos) << result.output;
    }
    EXPECT_FALSE(fs::exists(path("out.png"))) << "no result from a failed hand-over";
    expectNoSegmentFilesLeft();
}

// The sizes in the messages follow from the 64 x 48 test picture: an 8-bit plane holds 64 * 48 =
// 3072 bytes, far fewer than 100000 rows need, and a stride of 10 is shorter than a row of 64.
INSTANTIATE_TEST_SUITE_P(Host, HostFailureTest, ::testing::Values(
    FailureCase{ "guard of plane 2", { "--corrupt-guard", "2" }, "IPC memory verify fail",
                 "IPC Memory Verify Failed - Error Code: 2005" },
    FailureCase{ "guard of plane 0, verify flag", { "--corrupt-guard", "0", "--verify" }, "IPC memory verify fail",
                 "IPC Memory Verify Failed - Error Code: 2005" },
    FailureCase{ "image type 3", { "--type", "3" }, "Unsupported image type",
                 "Unsupported image type - Error Code: 2006" },
    FailureCase{ "more rows than the planes hold", { "--claim-height", "100000" }, "plane 0 holds 3072 bytes",
                 nullptr },
    FailureCase{ "rows shorter than the width", { "--claim-stride", "10" }, "row stride 10", nullptr },
    FailureCase{ "negative width", { "--claim-width", "-1" }, "image size -1 x 48", nullptr },
    FailureCase{ "profile larger than its segment", { "--claim-icc", "1000000" }, "colour profile", nullptr }));

} // namespace
