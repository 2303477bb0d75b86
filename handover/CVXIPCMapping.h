#pragma once

#include <cstddef>

// One segment file mapped whole, read-write and shared. Owns the descriptor
// and the mapping; both go when the object goes.
class CVXIPCMapping {
public:
    CVXIPCMapping() = default;
    // Takes the descriptor over and maps the file as large as it is now.
    // Throws std::system_error (the descriptor is closed then too).
    explicit CVXIPCMapping(int fd);
    ~CVXIPCMapping();
    CVXIPCMapping(CVXIPCMapping &&other) noexcept;
    CVXIPCMapping &operator=(CVXIPCMapping &&other) noexcept;
    CVXIPCMapping(const CVXIPCMapping &) = delete;
    CVXIPCMapping &operator=(const CVXIPCMapping &) = delete;

    void *address() const { return m_address; }
    std::size_t size() const { return m_size; }
    // True while the mapped file still has a name in some folder.
    bool linked() const;

    // Unmaps, then closes the file.
    void reset() noexcept;

private:
    int m_fd = -1;
    void *m_address = nullptr;
    std::size_t m_size = 0;
};
