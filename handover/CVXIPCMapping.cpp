/*
 * Ties a file descriptor and its shared mapping together as one unit that moves but is not copied.
 * The constructor reads the file's size and maps that many bytes, so later growth of the file is
 * not seen. A moved-from object goes back to -1, null and 0, a state in which reset() releases
 * nothing, so no descriptor or mapping is released twice.
 */
#include "handover/CVXIPCMapping.h"

#include <cerrno>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

CVXIPCMapping::CVXIPCMapping(int fd)
    : m_fd(fd)
{
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        // Keep errno before reset(), whose close() may overwrite it. reset() is called by hand
        // because the destructor does not run when a constructor throws.
        const int error = errno;
        reset();
        throw std::system_error(error, std::generic_category(), "cannot read the size of a segment file");
    }
    if (info.st_size <= 0) {
        reset();
        throw std::system_error(EINVAL, std::generic_category(), "segment file is empty");
    }
    m_size = static_cast<std::size_t>(info.st_size);
    void *address = ::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        const int error = errno;
        m_size = 0;
        reset();
        throw std::system_error(error, std::generic_category(), "cannot map a segment file");
    }
    m_address = address;
}

CVXIPCMapping::~CVXIPCMapping()
{
    reset();
}

CVXIPCMapping::CVXIPCMapping(CVXIPCMapping &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
    , m_address(std::exchange(other.m_address, nullptr))
    , m_size(std::exchange(other.m_size, 0))
{
}

CVXIPCMapping &CVXIPCMapping::operator=(CVXIPCMapping &&other) noexcept
{
    if (this != &other) {
        reset();
        m_fd = std::exchange(other.m_fd, -1);
        m_address = std::exchange(other.m_address, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool CVXIPCMapping::linked() const
{
    struct stat info;
    // Once the last name is unlinked the count is 0, though the mapping itself stays usable.
    return m_fd >= 0 && ::fstat(m_fd, &info) == 0 && info.st_nlink > 0;
}

void CVXIPCMapping::reset() noexcept
{
    if (m_address)
        ::munmap(m_address, m_size);
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_address = nullptr;
    m_size = 0;
}
