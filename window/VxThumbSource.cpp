#include "window/VxThumbSource.h"

#include <cstring>

VxThumbSource::VxThumbSource(const VXPImage &photo, int decimation, const VXICCInfo &icc, const QFileInfo &script,
                             const Folders &folders)
    : m_icc(icc), m_script(script), m_folders(folders)
{
    std::memset(&m_reduced, 0, sizeof m_reduced);
    m_reduced.source = &m_reduced;
    const VXROI region{qMax(1, decimation), 0, 0, photo.width, photo.height};
    m_valid = photo.width > 0 && photo.height > 0 && vxVXPImageROIcopy(&photo, &region, &m_reduced) == 1;
}

VxThumbSource::~VxThumbSource()
{
    vxVXPImageReAlloc(&m_reduced, m_reduced.format, 0, 0, 0);
}

bool VxThumbSource::copyTo(VXPImage *target) const
{
    const VXROI whole{1, 0, 0, m_reduced.width, m_reduced.height};
    return m_valid && vxVXPImageROIcopy(&m_reduced, &whole, target) == 1;
}
