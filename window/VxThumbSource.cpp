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
    // Steps that read the source photograph read this copy: the window may
    // free or overwrite its own while a thumbnail renders.
    m_reduced.source = &m_reduced;
}

VxThumbSource::~VxThumbSource()
{
    vxVXPImageReAlloc(&m_reduced, m_reduced.format, 0, 0, 0);
}

bool VxThumbSource::copyTo(VXPImage *target) const
{
    // A region is given in the photograph's own pixels.
    const int decimation = m_reduced.decimation;
    const VXROI whole{decimation, m_reduced.originX, m_reduced.originY, m_reduced.width * decimation,
                      m_reduced.height * decimation};
    return m_valid && vxVXPImageROIcopy(&m_reduced, &whole, target) == 1;
}
