/*
 * Reaches the segment files by walking down from /tmp one level at a time, holding a descriptor
 * for each level. The constructor keeps only the innermost descriptor, and the file methods work
 * relative to it, so renaming a folder above does not lead them elsewhere. Full path texts are
 * built for error messages and are not what the class opens. Descriptors answered by openFile()
 * and createFile() belong to the caller and stay valid after the folder object is gone.
 */
#include "handover/CVXIPCFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

const char kBaseFolder[] = "/tmp";
const char kUserPrefix[] = "boost_interprocess_";
const char kSubFolder[] = "Orvane_IPC";

[[noreturn]] void fail(int error, const std::string &what)
{
    throw std::system_error(error, std::generic_category(), what);
}

// Asks the open descriptor and not the path, so the thing checked is the very thing used later.
// The caller still has to close it when this throws.
void checkOwned(int fd, const std::string &path, bool wantDirectory)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        fail(errno, path);
    if (wantDirectory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        fail(wantDirectory ? ENOTDIR : EINVAL, path + (wantDirectory ? " is not a folder" : " is not a regular file"));
    if (info.st_uid != ::geteuid())
        fail(EPERM, path + " belongs to another user");
}

// Opens one folder level below parent, making it first when asked.
int openLevel(int parent, const char *name, const std::string &path, bool create)
{
    // An existing entry is accepted here because the open and the owner check below decide whether
    // it may be used.
    if (create && ::mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
        fail(errno, "cannot create " + path);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // O_NOFOLLOW on a link answers ELOOP (or ENOTDIR with O_DIRECTORY).
        const int error = errno;
        // Only sharpens the message; the open has failed and an exception follows either way. The
        // error is saved above because this call may overwrite errno.
        struct stat info;
        if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
            fail(ELOOP, path + " is a symbolic link");
        fail(error, "cannot open " + path);
    }
    try {
        checkOwned(fd, path, true);
        // The mask 07777 leaves out the file type bits, so a folder with mode 0755 is set to 0700
        // and one already at 0700 is left alone.
        struct stat info;
        // An older run may have left group or world access; the folder is ours.
        if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
            fail(errno, "cannot restrict " + path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

// Segment names are plain file names inside the folder.
void checkFileName(const std::string &name)
{
    // Without this a name such as "../x" would lead openat() out of the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        fail(EINVAL, "bad segment file name \"" + name + "\"");
}

} // namespace

std::string CVXIPCFolder::userName()
{
    // Both sides of a hand-over must come to the same name, or they look in different folders.
    // USER set to "anna" leads to /tmp/boost_interprocess_anna/Orvane_IPC.
    const char *user = std::getenv("USER");
    if (user && *user && std::string(user).find('/') == std::string::npos)
        return user;
    if (const struct passwd *entry = ::getpwuid(::geteuid()))
        return entry->pw_name;
    // An account without a password database entry still gets a folder, named by its number.
    return std::to_string(::geteuid());
}

std::string CVXIPCFolder::perUserPath()
{
    return std::string(kBaseFolder) + "/" + kUserPrefix + userName();
}

std::string CVXIPCFolder::path()
{
    return perUserPath() + "/" + kSubFolder;
}

CVXIPCFolder::CVXIPCFolder(bool create)
    : m_fd(-1)
{
    // The owner check is left out for this level, as /tmp belongs to the system.
    const int base = ::open(kBaseFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (base < 0)
        fail(errno, std::string("cannot open ") + kBaseFolder);
    int user = -1;
    try {
        user = openLevel(base, (kUserPrefix + userName()).c_str(), perUserPath(), create);
    } catch (...) {
        ::close(base);
        throw;
    }
    ::close(base);
    // The destructor does not run when a constructor throws, so each step closes its parent
    // descriptor itself.
    try {
        m_fd = openLevel(user, kSubFolder, path(), create);
    } catch (...) {
        ::close(user);
        throw;
    }
    ::close(user);
}

CVXIPCFolder::~CVXIPCFolder()
{
    ::close(m_fd);
}

int CVXIPCFolder::openFile(const std::string &name) const
{
    checkFileName(name);
    const std::string filePath = path() + "/" + name;
    // Without O_CREAT a missing file is an error, so a reader cannot make an empty segment by
    // accident.
    const int fd = ::openat(m_fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        fail(errno, "cannot open " + filePath);
    try {
        checkOwned(fd, filePath, false);
    } catch (...) {
        ::close(fd);
        throw;
    }
    return fd;
}

int CVXIPCFolder::createFile(const std::string &name, std::uint64_t size) const
{
    checkFileName(name);
    const std::string filePath = path() + "/" + name;
    // O_EXCL makes a leftover file an error, so an old segment has to be removed before its name
    // is used again.
    const int fd = ::openat(m_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(errno, "cannot create " + filePath);
    // The mode must not depend on the caller's file-creation mask.
    if (::fchmod(fd, 0600) != 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        // Saved first because closing and unlinking may change errno. The new file is deleted so
        // that none of the wrong size remains.
        const int error = errno;
        ::close(fd);
        ::unlinkat(m_fd, name.c_str(), 0);
        fail(error, "cannot size " + filePath);
    }
    return fd;
}

void CVXIPCFolder::removeFile(const std::string &name) const noexcept
{
    // Returns quietly where the other methods throw, since this one is noexcept and also runs
    // during cleanup.
    if (name.find('/') != std::string::npos)
        return;
    ::unlinkat(m_fd, name.c_str(), 0);
}
