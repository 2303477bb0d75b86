/*
 * Defers copying three equally sized planes until a write needs it, then puts the copy back on
 * request.
 */
#include "window/VxWorkingPlanes.h"

#include <algorithm>

VxWorkingPlanes::VxWorkingPlanes(unsigned char *const *planes, int rowBytes, int height)
{
    for (int k = 0; k < 3; ++k)
        m_sources[k] = planes[k];
    const bool whole = m_sources[0] && m_sources[1] && m_sources[2];
    // One null plane or a non-positive size makes the count zero, which turns both methods below
    // into no-ops.
    m_bytes = whole && rowBytes > 0 && height > 0 ? std::size_t(rowBytes) * std::size_t(height) : 0;
}

bool VxWorkingPlanes::makeCopy()
{
    if (m_bytes == 0)
        return false;
    // Copying again would overwrite changes already made in the copy.
    if (!copied()) {
        for (int k = 0; k < 3; ++k)
            m_copies[k].assign(m_sources[k], m_sources[k] + m_bytes);
    }
    return true;
}

void VxWorkingPlanes::writeBack() const
{
    if (!copied())
        return;
    for (int k = 0; k < 3; ++k)
        std::copy(m_copies[k].begin(), m_copies[k].end(), m_sources[k]);
}
