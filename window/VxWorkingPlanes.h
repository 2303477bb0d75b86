#pragma once

#include <cstddef>
#include <vector>

// The host's three planes for a run with a window, and a private copy of
// them that APPLY works on: only OK writes the copy into the host's planes,
// so that Cancel leaves the host's picture as it was. The previews only
// read, so the copy waits for the first write and a run without APPLY
// never makes one.
class VxWorkingPlanes {
public:
    // The planes of rowBytes x height bytes each; nothing is copied yet.
    VxWorkingPlanes(unsigned char *const *planes, int rowBytes, int height);

    // Makes the copy unless it exists; false when there is nothing to copy.
    bool makeCopy();
    bool copied() const { return m_bytes != 0 && m_copies[0].size() == m_bytes; }
    unsigned char *plane(int k) { return m_copies[k].data(); }
    // Writes the copy, when there is one, over the planes it was made from.
    void writeBack() const;

private:
    std::vector<unsigned char> m_copies[3];
    unsigned char *m_sources[3] = {nullptr, nullptr, nullptr};
    std::size_t m_bytes = 0;
};
