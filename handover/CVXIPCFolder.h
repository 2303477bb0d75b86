#pragma once

#include <cstdint>
#include <string>

// The folder that holds the hand-over segment files:
// /tmp/boost_interprocess_<user>/Orvane_IPC. Both levels belong to the
// effective user with mode 0700; a symbolic link or a folder of another user
// is refused, and every file is reached relative to the opened folder so no
// link can be slipped in between the check and the use.
// Failures throw std::system_error with a text naming the path.
class CVXIPCFolder {
public:
    // Opens the folder; with create, missing levels are made first.
    explicit CVXIPCFolder(bool create);
    ~CVXIPCFolder();
    CVXIPCFolder(const CVXIPCFolder &) = delete;
    CVXIPCFolder &operator=(const CVXIPCFolder &) = delete;

    // "USER" when it is a usable folder-name part (set, not empty, no "/"),
    // else the login name of the effective user.
    static std::string userName();
    static std::string perUserPath();
    static std::string path();

    // An existing regular file of this user, opened read-write without
    // following a link. Answers the descriptor (close-on-exec).
    int openFile(const std::string &name) const;
    // A new file (mode 0600) of the given size; an existing entry fails.
    int createFile(const std::string &name, std::uint64_t size) const;
    // Deletes the file; a missing file is fine.
    void removeFile(const std::string &name) const noexcept;

private:
    int m_fd;
};
