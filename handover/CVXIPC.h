#pragma once

#include "handover/CVXIPCFolder.h"
#include "handover/CVXIPCHeader.h"
#include "handover/CVXIPCLock.h"
#include "handover/CVXIPCMapping.h"
#include "handover/VxTraceFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

// One named hand-over segment: a data file of count elements of T followed
// by the guard bytes, and a companion "Info" file with the header and its
// lock. The host creates segments; the program opens them (count 0).
// Closing deletes both files. Failures throw the negative CVXIPCError codes
// as int; the reason goes to the file trace and to the standard error stream.
template <typename T>
class CVXIPC {
public:
    // count 0 opens an existing segment, any other count creates it anew.
    // name must outlive the object.
    CVXIPC(const char *name, std::uint64_t count = 0);
    ~CVXIPC();
    CVXIPC(const CVXIPC &) = delete;
    CVXIPC &operator=(const CVXIPC &) = delete;

    void openSharedMem();
    std::uint64_t createSharedMem();

    // Elements as the header gave them when the segment was opened; the
    // mapped data file is known to hold them and the guard bytes.
    std::uint64_t count() const { return m_count; }
    T *data() const { return m_data; }
    CVXIPCHeader *header() const { return m_header; }
    const char *name() const { return m_name; }
    std::uint64_t payloadBytes() const { return m_count * sizeof(T); }

    // True when the guard bytes behind the payload are all intact.
    bool memVerify() const;

    bool tryLock() { return m_lock.tryLock(); }
    bool lock(std::chrono::milliseconds limit = CVXIPCLock::DefaultWait) { return m_lock.lock(limit); }
    bool unlock() { return m_lock.unlock(); }
    std::uint32_t lockOwner() const { return m_lock.ownerProcess(); }

    // Deletes both files now while the mappings stay usable, so no later
    // reader finds the segment; the destructor then deletes nothing.
    void removeFiles();
    // Closing then leaves the files to the process that uses them.
    void keepFiles() { m_removeOnClose = false; }
    // False once any process has deleted the data or header file.
    bool filesPresent() const;

private:
    static bool fits(std::uint64_t count, std::uint64_t fileSize);
    void report(const char *label, const char *what) const;

    const char *m_name;
    std::string m_headerName;
    std::uint64_t m_count;
    T *m_data = nullptr;
    CVXIPCHeader *m_header = nullptr;
    CVXIPCMapping m_headerMapping;
    CVXIPCMapping m_dataMapping;
    CVXIPCLock m_lock;
    bool m_removeOnClose = true;
};

template <typename T>
CVXIPC<T>::CVXIPC(const char *name, std::uint64_t count)
    : m_name(name)
    , m_headerName(std::string(name) + "Info")
    , m_count(count)
{
    if (count != 0)
        createSharedMem();
    else
        openSharedMem();
}

template <typename T>
CVXIPC<T>::~CVXIPC()
{
    // Files deleted by someone else may already carry a newer segment's name.
    if (!filesPresent())
        m_removeOnClose = false;
    m_headerMapping.reset();
    m_dataMapping.reset();
    removeFiles();
}

template <typename T>
void CVXIPC<T>::removeFiles()
{
    if (!m_removeOnClose)
        return;
    m_removeOnClose = false;
    try {
        CVXIPCFolder folder(false);
        folder.removeFile(m_name);
        folder.removeFile(m_headerName);
    } catch (const std::exception &) {
        // Nothing to delete where the folder cannot be reached safely.
    }
}

template <typename T>
bool CVXIPC<T>::filesPresent() const
{
    return m_headerMapping.linked() && m_dataMapping.linked();
}

template <typename T>
bool CVXIPC<T>::fits(std::uint64_t count, std::uint64_t fileSize)
{
    if (count > (std::numeric_limits<std::uint64_t>::max() - CVXIPC_GUARD_SIZE) / sizeof(T))
        return false;
    return count * sizeof(T) + CVXIPC_GUARD_SIZE <= fileSize;
}

template <typename T>
void CVXIPC<T>::report(const char *label, const char *what) const
{
    VXTRACE(label, what);
    std::fprintf(stderr, "Orvane_IPC: segment %s: %s\n", m_name, what);
}

template <typename T>
void CVXIPC<T>::openSharedMem()
{
    if (m_data)
        return;
    try {
        CVXIPCFolder folder(true);
        CVXIPCMapping headerMapping(folder.openFile(m_headerName));
        if (headerMapping.size() < sizeof(CVXIPCHeader))
            throw std::system_error(EINVAL, std::generic_category(), "header file is shorter than a header");
        auto *header = static_cast<CVXIPCHeader *>(headerMapping.address());
        const std::uint64_t count = __atomic_load_n(&header->count, __ATOMIC_ACQUIRE);
        CVXIPCMapping dataMapping(folder.openFile(m_name));
        // A data file shorter than its header claims would fault on access.
        if (!fits(count, dataMapping.size()))
            throw std::system_error(EINVAL, std::generic_category(),
                                    "data file holds fewer bytes than its header claims");
        m_headerMapping = std::move(headerMapping);
        m_dataMapping = std::move(dataMapping);
        m_header = header;
        m_data = static_cast<T *>(m_dataMapping.address());
        m_count = count;
        m_lock = CVXIPCLock(m_header);
    } catch (const std::system_error &error) {
        report("VA-OpenSharedMem(), exception CVXIPC_SHM_OPEN_NOT_READY", error.what());
        throw static_cast<int>(CVXIPC_SHM_OPEN_NOT_READY);
    } catch (...) {
        report("VA-OpenSharedMem(), exception", "CVXIPC_SHM_OPEN_NOT_READY");
        throw static_cast<int>(CVXIPC_SHM_OPEN_NOT_READY);
    }
}

template <typename T>
std::uint64_t CVXIPC<T>::createSharedMem()
{
    const std::uint64_t count = m_count;
    try {
        if (!fits(count, std::numeric_limits<std::uint64_t>::max()))
            throw std::system_error(EOVERFLOW, std::generic_category(), "element count too large");
        const std::uint64_t payload = count * sizeof(T);
        CVXIPCFolder folder(true);
        folder.removeFile(m_name);
        folder.removeFile(m_headerName);
        try {
            CVXIPCMapping headerMapping(folder.createFile(m_headerName, sizeof(CVXIPCHeader)));
            CVXIPCMapping dataMapping(folder.createFile(m_name, payload + CVXIPC_GUARD_SIZE));
            auto *bytes = static_cast<unsigned char *>(dataMapping.address());
            std::memset(bytes + payload, CVXIPC_GUARD_VALUE, CVXIPC_GUARD_SIZE);
            auto *header = static_cast<CVXIPCHeader *>(headerMapping.address());
            CVXIPCLock::initialise(header, count);
            m_headerMapping = std::move(headerMapping);
            m_dataMapping = std::move(dataMapping);
            m_header = header;
            m_data = static_cast<T *>(m_dataMapping.address());
            m_lock = CVXIPCLock(m_header);
        } catch (...) {
            // Half-made files would mislead the next reader.
            folder.removeFile(m_name);
            folder.removeFile(m_headerName);
            throw;
        }
    } catch (const std::system_error &error) {
        if (error.code() == std::errc::not_enough_memory) {
            report("VA-createSharedMem(), exception", "CVXIPC_MEMALLOC_FAILURE");
            throw static_cast<int>(CVXIPC_MEMALLOC_FAILURE);
        }
        report("VA-createSharedMem(), CVXIPC_NEWALLOC_FAILURE", error.what());
        throw static_cast<int>(CVXIPC_NEWALLOC_FAILURE);
    } catch (const std::exception &error) {
        report("VA-createSharedMem(), CVXIPC_NEWALLOC_FAILURE", error.what());
        throw static_cast<int>(CVXIPC_NEWALLOC_FAILURE);
    }
    return count;
}

template <typename T>
bool CVXIPC<T>::memVerify() const
{
    if (!m_data)
        return false;
    const auto *guard = reinterpret_cast<const unsigned char *>(m_data) + payloadBytes();
    for (std::size_t i = 0; i < CVXIPC_GUARD_SIZE; ++i) {
        if (guard[i] != CVXIPC_GUARD_VALUE)
            return false;
    }
    return true;
}
