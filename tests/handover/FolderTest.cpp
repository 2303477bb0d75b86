/*
 * Tests which folders and files CVXIPC will place a segment in, and which it refuses. UserNameTest
 * checks how the folder path follows from USER; the other tests prepare folders, links or owners
 * below the root that IpcTestUser names and then create or open a segment there. createCode and
 * openCode turn the thrown int into a return value, so one test can compare both sides. The tests
 * make the root folder themselves, so it must not exist when they start.
 */
#include "IpcTestUser.h"
#include "handover/CVXIPC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kName[] = "__orvaneFacetra_foldertest";

std::string loginName()
{
    return ::getpwuid(::geteuid())->pw_name;
}

// Uses lstat, so a link reports its own mode and not that of its target. A missing path leaves the
// zeroed struct and gives 0, which fails a comparison with 0700 or 0600. The mask keeps the
// setuid, setgid and sticky bits too, so a stray one also shows.
mode_t modeOf(const std::string &path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A count above zero creates the segment, a count of 0 opens an existing one. The object is closed
// again before the function returns; 0 means that nothing was thrown.
int createCode()
{
    try {
        CVXIPC<unsigned char> host(kName, 10);
    } catch (int code) {
        return code;
    }
    return 0;
}

int openCode()
{
    try {
        CVXIPC<unsigned char> program(kName, 0);
    } catch (int code) {
        return code;
    }
    return 0;
}

struct UserCase {
    const char *value; // nullptr: unset
    bool usable;
};

class UserNameTest : public ::testing::TestWithParam<UserCase> {
protected:
    IpcTestUser m_restore;
};

// An empty value or one with a slash is replaced by the login name. ".." is usable because it only
// ends a longer name: the folder becomes "/tmp/boost_interprocess_..", which does not climb.
TEST_P(UserNameTest, unusableValuesFallBackToTheLoginName)
{
    const UserCase c = GetParam();
    if (c.value)
        ::setenv("USER", c.value, 1);
    else
        ::unsetenv("USER");
    // c.value may be null here, so it is turned into a string only for usable cases.
    const std::string expected = c.usable ? std::string(c.value) : loginName();
    EXPECT_EQ(CVXIPCFolder::userName(), expected);
    EXPECT_EQ(CVXIPCFolder::path(), "/tmp/boost_interprocess_" + expected + "/Orvane_IPC");
}

INSTANTIATE_TEST_SUITE_P(Folder, UserNameTest,
    ::testing::Values(UserCase{ nullptr, false }, UserCase{ "", false }, UserCase{ "a/b", false },
                      UserCase{ "../../etc", false }, UserCase{ "/", false }, UserCase{ "alice", true },
                      UserCase{ "..", true }, UserCase{ "x y", true }));

class FolderTest : public ::testing::Test {
protected:
    IpcTestUser m_user;
    // Lies beside the root, not in it, so TearDown has to remove it. It is built from m_user and
    // must stay declared after it.
    std::string m_elsewhere = m_user.root() + "-elsewhere";

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_elsewhere, ignored);
    }
};

TEST_F(FolderTest, foldersAre0700AndFiles0600WhateverTheMask)
{
    // With a mask of 0 the modes seen are those the code asked for; a usual mask such as 022 could
    // hide one that is too wide. The mask belongs to the whole process, so it is put back
    // afterwards.
    const mode_t old = ::umask(0);
    {
        CVXIPC<unsigned char> host(kName, 10);
        EXPECT_EQ(modeOf(m_user.root()), 0700u);
        EXPECT_EQ(modeOf(m_user.folder()), 0700u);
        EXPECT_EQ(modeOf(m_user.folder() + "/" + kName), 0600u);
        EXPECT_EQ(modeOf(m_user.folder() + "/" + kName + "Info"), 0600u);
    }
    ::umask(old);
}

TEST_F(FolderTest, anOpenFolderOfOursIsClosedTo0700)
{
    ASSERT_EQ(::mkdir(m_user.root().c_str(), 0777), 0);
    // mkdir's mode is narrowed by the mask, 0777 to 0755 under 022, so chmod sets the open mode
    // for certain.
    ASSERT_EQ(::chmod(m_user.root().c_str(), 0777), 0);
    EXPECT_EQ(createCode(), 0);
    EXPECT_EQ(modeOf(m_user.root()), 0700u);
}

// A planted link must never lead the segments (or their deletion) elsewhere.
TEST_F(FolderTest, aLinkedPerUserFolderIsRefused)
{
    ASSERT_EQ(::mkdir(m_elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::symlink(m_elsewhere.c_str(), m_user.root().c_str()), 0);
    EXPECT_EQ(createCode(), CVXIPC_NEWALLOC_FAILURE);
    EXPECT_EQ(openCode(), CVXIPC_SHM_OPEN_NOT_READY);
    EXPECT_TRUE(std::filesystem::is_empty(m_elsewhere));
}

TEST_F(FolderTest, aLinkedSubFolderIsRefused)
{
    ASSERT_EQ(::mkdir(m_elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(m_user.root().c_str(), 0700), 0);
    // The root is a proper folder here, so only a check of the second level can refuse this.
    ASSERT_EQ(::symlink(m_elsewhere.c_str(), m_user.folder().c_str()), 0);
    EXPECT_EQ(createCode(), CVXIPC_NEWALLOC_FAILURE);
    EXPECT_TRUE(std::filesystem::is_empty(m_elsewhere));
}

TEST_F(FolderTest, linkedSegmentFilesAreNotFollowed)
{
    ASSERT_EQ(::mkdir(m_elsewhere.c_str(), 0700), 0);
    const std::string target = m_elsewhere + "/precious";
    std::ofstream(target) << std::string(64, 'p');
    ASSERT_EQ(::mkdir(m_user.root().c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(m_user.folder().c_str(), 0700), 0);
    // Both names lead to one target, so a write or a truncation through either link would change
    // its 64 bytes.
    for (const char *suffix : { "", "Info" })
        ASSERT_EQ(::symlink(target.c_str(), (m_user.folder() + "/" + kName + suffix).c_str()), 0);

    // Opening comes first, while the links are still there; the create after it replaces them.
    EXPECT_EQ(openCode(), CVXIPC_SHM_OPEN_NOT_READY);
    EXPECT_EQ(createCode(), 0) << "stale links are removed, new files made";
    std::ifstream file(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
              std::string(64, 'p'));
}

class ForeignOwnerTest : public FolderTest {
protected:
    // Skipping in SetUp keeps the test body from running, since chown to another user fails
    // without root.
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to hand a folder to another user";
    }
    static uid_t nobody() { return ::getpwnam("nobody") ? ::getpwnam("nobody")->pw_uid : 65534; }
};

TEST_F(ForeignOwnerTest, aPerUserFolderOfAnotherUserIsRefused)
{
    ASSERT_EQ(::mkdir(m_user.root().c_str(), 0777), 0);
    ASSERT_EQ(::chown(m_user.root().c_str(), nobody(), nobody()), 0);
    EXPECT_EQ(createCode(), CVXIPC_NEWALLOC_FAILURE);
    EXPECT_EQ(openCode(), CVXIPC_SHM_OPEN_NOT_READY);
    // The test runs as root, which file permissions would not stop, so the folder stays untouched
    // only if the owner is checked first.
    EXPECT_FALSE(std::filesystem::exists(m_user.folder()));
}

TEST_F(ForeignOwnerTest, segmentFilesOfAnotherUserAreRefused)
{
    CVXIPC<unsigned char> host(kName, 10);
    // Only the data file changes hands; one foreign file of the pair is enough for a refusal.
    ASSERT_EQ(::chown((m_user.folder() + "/" + kName).c_str(), nobody(), nobody()), 0);
    EXPECT_EQ(openCode(), CVXIPC_SHM_OPEN_NOT_READY);
}

} // namespace
