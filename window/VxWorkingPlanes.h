#pragma once

#include <cstddef>
#include <vector>

// A private copy of the host's three planes for a run with a window: APPLY
// and the previews work on it, and only OK writes it into the host's planes,
// so that Cancel leaves the host's picture as it was.
class VxWorkingPlanes {
public:
    // Copies rowBytes x height bytes of each plane.
    void copyFrom(unsigned char *const *planes, int rowBytes, int height);
    // Writes the copy over the planes it was made from.
    void writeBack() const;

    bool isEmpty() const { return m_bytes == 0; }
    unsigned char *plane(int k) { return m_copies[k].data(); }

private:
    std::vector<unsigned char> m_copies[3];
    unsigned char *m_sources[3] = {nullptr, nullptr, nullptr};
    std::size_t m_bytes = 0;
};
