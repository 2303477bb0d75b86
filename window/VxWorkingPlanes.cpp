#include "window/VxWorkingPlanes.h"

#include <algorithm>

void VxWorkingPlanes::copyFrom(unsigned char *const *planes, int rowBytes, int height)
{
    m_bytes = rowBytes > 0 && height > 0 ? std::size_t(rowBytes) * std::size_t(height) : 0;
    for (int k = 0; k < 3; ++k) {
        m_sources[k] = planes[k];
        if (planes[k] && m_bytes)
            m_copies[k].assign(planes[k], planes[k] + m_bytes);
        else
            m_copies[k].clear();
    }
}

void VxWorkingPlanes::writeBack() const
{
    for (int k = 0; k < 3; ++k) {
        if (m_sources[k] && m_copies[k].size() == m_bytes)
            std::copy(m_copies[k].begin(), m_copies[k].end(), m_sources[k]);
    }
}
