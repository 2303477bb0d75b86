/*
 * Tests the files behind a segment and what opening one demands of them. The data file holds the
 * payload and then 16 guard bytes; a second file, with "Info" added to its name, holds a 32-byte
 * header that starts with the element count. The tests create a segment as the host, read or
 * damage its files by ordinary file calls or through the mapping, and then open it a second time
 * with count 0, as the program does. Closing that second object deletes both files, so a segment
 * can be opened this way once.
 */
#include "IpcTestUser.h"
#include "handover/CVXIPC.h"
#include "handover/IPCParams2.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kName[] = "__orvaneFacetra_test";

// A file that cannot be opened gives an empty string, so a missing file fails the size checks of
// the callers. Zero bytes are kept.
std::string readAll(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// lstat does not follow links, so a dangling link counts as existing.
bool exists(const std::string &path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// A successful open gives 0, but the object is closed on the way out, which also removes the
// files.
int openCode(const char *name)
{
    try {
        CVXIPC<unsigned char> segment(name, 0);
    } catch (int code) {
        return code;
    }
    return 0;
}

class SegmentTest : public ::testing::Test {
protected:
    IpcTestUser m_user;
    std::string dataPath() const { return m_user.folder() + "/" + kName; }
    std::string infoPath() const { return dataPath() + "Info"; }
};

TEST_F(SegmentTest, createWritesHeaderGuardsAndSizes)
{
    CVXIPC<unsigned char> host(kName, 100);
    EXPECT_EQ(host.count(), 100u);

    // The files are read while the host is still open; what it wrote through its shared mapping is
    // visible here.
    const std::string info = readAll(infoPath());
    ASSERT_EQ(info.size(), 32u);
    std::uint64_t count = 0;
    std::memcpy(&count, info.data(), 8);
    EXPECT_EQ(count, 100u);
    EXPECT_EQ(info.substr(8), std::string(24, '\0')) << "lock free, no owner";

    const std::string data = readAll(dataPath());
    // 100 payload bytes and 16 guard bytes make 116, and the guard starts right behind the payload
    // at offset 100.
    ASSERT_EQ(data.size(), 100u + 16u);
    EXPECT_EQ(data.substr(100), std::string(16, '\x08'));
    EXPECT_TRUE(host.memVerify());
}

TEST_F(SegmentTest, recordSegmentHoldsOneRecordAndGuards)
{
    // The count is in elements, not bytes: one record of 1280 bytes gives a file of 1296.
    CVXIPC<IPCParams2> host(IPC_SEGMENT_PARAM, 1);
    EXPECT_EQ(readAll(m_user.folder() + "/" + IPC_SEGMENT_PARAM).size(), 1280u + 16u);
    EXPECT_TRUE(exists(m_user.folder() + "/" + IPC_SEGMENT_PARAM + "Info"));
}

TEST_F(SegmentTest, openTakesTheCountFromTheHeaderAndSharesTheBytes)
{
    CVXIPC<unsigned char> host(kName, 4000);
    // 3999 is the last payload byte, so the whole length has to be mapped on both sides.
    host.data()[3999] = 77;
    CVXIPC<unsigned char> program(kName, 0);
    EXPECT_EQ(program.count(), 4000u);
    EXPECT_EQ(program.data()[3999], 77);
    program.data()[0] = 5;
    EXPECT_EQ(host.data()[0], 5);
    EXPECT_TRUE(program.memVerify());
}

// The file-trace line of this failure is not checked here: the trace file is
// one fixed path that the trace's own tests create and delete in parallel.
TEST_F(SegmentTest, openingAMissingSegmentThrows)
{
    EXPECT_EQ(openCode(kName), CVXIPC_SHM_OPEN_NOT_READY);
    CVXIPC<unsigned char> host(kName, 10);
    ASSERT_EQ(::unlink(infoPath().c_str()), 0);
    EXPECT_EQ(openCode(kName), CVXIPC_SHM_OPEN_NOT_READY) << "a data file without its header";
}

TEST_F(SegmentTest, openingCreatesTheFoldersAndLeavesOtherEntries)
{
    ASSERT_EQ(::mkdir(m_user.root().c_str(), 0700), 0);
    std::ofstream(m_user.root() + "/keep.txt") << "mine";
    EXPECT_EQ(openCode(kName), CVXIPC_SHM_OPEN_NOT_READY);
    struct stat info;
    ASSERT_EQ(::lstat(m_user.folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(readAll(m_user.root() + "/keep.txt"), "mine");
}

// A data file shorter than its header claims would let the program read past
// the mapping; such a segment must not open.
struct Damage {
    const char *what;
    std::uint64_t headerCount; // 0: leave as created
    off_t dataSize;            // -1: leave
    off_t infoSize;            // -1: leave
};

class DamagedSegmentTest : public SegmentTest, public ::testing::WithParamInterface<Damage> {
};

TEST_P(DamagedSegmentTest, isRefused)
{
    const Damage damage = GetParam();
    CVXIPC<unsigned char> host(kName, 100);
    // The header is changed through the host's live mapping and the files by truncate, so the host
    // has to stay open until the segment is opened again.
    if (damage.headerCount)
        host.header()->count = damage.headerCount;
    if (damage.dataSize >= 0) {
        ASSERT_EQ(::truncate(dataPath().c_str(), damage.dataSize), 0);
    }
    if (damage.infoSize >= 0) {
        ASSERT_EQ(::truncate(infoPath().c_str(), damage.infoSize), 0);
    }
    EXPECT_EQ(openCode(kName), CVXIPC_SHM_OPEN_NOT_READY) << damage.what;
}

// The intact files have 116 and 32 bytes. A count of 101 needs 117. The huge count is 2^64 - 5;
// adding the 16 guard bytes wraps round to 11, so a plain sum would seem to fit. Cutting the data
// file to 110 keeps the payload but loses guard bytes.
INSTANTIATE_TEST_SUITE_P(Segments, DamagedSegmentTest,
    ::testing::Values(Damage{ "count beyond the file", 101, -1, -1 },
                      Damage{ "huge count", ~std::uint64_t(0) - 4, -1, -1 },
                      Damage{ "guard bytes cut off", 0, 110, -1 },
                      Damage{ "empty data file", 0, 0, -1 },
                      Damage{ "short header file", 0, -1, 20 },
                      Damage{ "empty header file", 0, -1, 0 }));

TEST_F(SegmentTest, closingDeletesBothFilesWhileTheHostKeepsItsMapping)
{
    CVXIPC<unsigned char> host(kName, 10);
    {
        CVXIPC<unsigned char> program(kName, 0);
        program.data()[9] = 42;
    }
    // The program's destructor has removed the names by now. The host's mapping keeps the contents
    // alive until it is unmapped, so the 42 written by the program can still be read.
    EXPECT_FALSE(exists(dataPath()));
    EXPECT_FALSE(exists(infoPath()));
    EXPECT_EQ(host.data()[9], 42);
    EXPECT_TRUE(host.memVerify());
}

TEST_F(SegmentTest, createReplacesStaleFiles)
{
    ASSERT_EQ(::mkdir(m_user.root().c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(m_user.folder().c_str(), 0700), 0);
    // These 27 bytes are more than the 19 of the new segment, so leftovers of the old file would
    // show in its size.
    std::ofstream(dataPath()) << "stale data of a crashed run";
    std::ofstream(infoPath()) << "stale";
    CVXIPC<unsigned char> host(kName, 3);
    EXPECT_EQ(readAll(dataPath()).size(), 3u + 16u);
    EXPECT_EQ(host.header()->lockState, 0u);
    EXPECT_TRUE(host.memVerify());
}

class GuardTest : public SegmentTest, public ::testing::WithParamInterface<int> {
};

TEST_P(GuardTest, anySpoiltGuardByteFails)
{
    CVXIPC<unsigned char> host(kName, 33);
    // The parameter runs from 0 to 15 and hits indexes 33 to 48, each guard byte once. The sizes
    // stay right, so the segment still opens and only memVerify reports the damage.
    host.data()[33 + GetParam()] = 0;
    CVXIPC<unsigned char> program(kName, 0);
    EXPECT_FALSE(program.memVerify());
}

INSTANTIATE_TEST_SUITE_P(Segments, GuardTest, ::testing::Range(0, 16));

TEST_F(SegmentTest, payloadUpToItsLastByteLeavesTheGuardIntact)
{
    // 33 elements of two bytes put the guard at byte 66. Were its place counted in elements, this
    // loop would overwrite it.
    CVXIPC<std::uint16_t> host(kName, 33);
    for (std::uint64_t i = 0; i < host.count(); ++i)
        host.data()[i] = 0xffff;
    EXPECT_TRUE(host.memVerify());
    EXPECT_EQ(readAll(dataPath()).size(), 66u + 16u);
}

TEST(IPCParams2Test, messageIsCutToTheFieldAndKeepsTheBytesAfterItsEnd)
{
    IPCParams2 record;
    // Filling the record with 'x' (0x78) makes any write past the message visible in width, which
    // must still read 0x78787878.
    std::memset(&record, 'x', sizeof record);
    ipcSetMessage(record, std::string(300, 'a').c_str());
    EXPECT_EQ(std::strlen(record.message), 257u);
    EXPECT_EQ(record.width, 0x78787878) << "the field after the message is untouched";

    ipcSetMessage(record, "short");
    EXPECT_STREQ(record.message, "short");
    // "short" and its NUL take bytes 0 to 5, so byte 6 is still an 'a' of the longer message
    // before it.
    EXPECT_EQ(record.message[6], 'a') << "bytes after the NUL stay as they were";
}

} // namespace
