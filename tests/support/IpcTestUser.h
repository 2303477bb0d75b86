/*
 * Points USER at a name of its own for the lifetime of one object. The constructor saves the old
 * value, sets the new one and only then asks for the folder path; the destructor deletes that
 * folder and puts USER back. The environment belongs to the whole process, so objects must be
 * nested, not overlap.
 */
#pragma once

#include "handover/CVXIPCFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Gives each test its own segment folder through a unique USER, and removes
// that folder afterwards, so parallel runs never share segments.
class IpcTestUser {
public:
    IpcTestUser()
    {
        static int serial = 0;
        const char *old = std::getenv("USER");
        // Tells an unset USER from an empty one, so that the destructor can restore either.
        m_hadUser = old != nullptr;
        if (old)
            m_oldUser = old;
        // The process number separates parallel runs, the serial objects within one run:
        // facetra-ipc-4711-2 is the second of process 4711.
        m_user = "facetra-ipc-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        ::setenv("USER", m_user.c_str(), 1);
        m_root = CVXIPCFolder::perUserPath();
        // Process numbers come round again, so a folder of an earlier run may still be there.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    ~IpcTestUser()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
        if (m_hadUser)
            ::setenv("USER", m_oldUser.c_str(), 1);
        else
            ::unsetenv("USER");
    }

    const std::string &user() const { return m_user; }
    // /tmp/boost_interprocess_<user>
    const std::string &root() const { return m_root; }
    std::string folder() const { return m_root + "/Orvane_IPC"; }

private:
    std::string m_user;
    std::string m_oldUser;
    bool m_hadUser = false;
    std::string m_root;
};
