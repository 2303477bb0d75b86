#include "window/VxThumbSource.h"

#include "window/VxThumbRecord.h"

namespace {

// A region is given in the photograph's own pixels.
bool copyWhole(const VXPImage &reduced, VXPImage *target)
{
    const int decimation = reduced.decimation;
    const VXROI whole{decimation, reduced.originX, reduced.originY, reduced.width * decimation,
                      reduced.height * decimation};
    return vxVXPImageROIcopy(&reduced, &whole, target) == 1;
}

// The full-size mask's pixels at every decimation-th place: what a run on
// the reduced photograph samples of the full-size mask, so a masked step
// does here what it does in the window's own thumbnail pass.
bool sampleMask(const VXPImage &mask, int decimation, int width, int height, VXPImage *target)
{
    if (!mask.planes[0] || mask.width < (width - 1) * decimation + 1 || mask.height < (height - 1) * decimation + 1
        || vxVXPImageReAlloc(target, VXP_FORMAT_MASK, width, height, 8) != 1)
        return false;
    for (int y = 0; y < height; ++y) {
        const uint8_t *in = mask.planes[0] + size_t(y) * size_t(decimation) * size_t(mask.rowBytes);
        uint8_t *out = target->planes[0] + size_t(y) * size_t(target->rowBytes);
        for (int x = 0; x < width; ++x)
            out[x] = in[size_t(x) * size_t(decimation)];
    }
    target->decimation = decimation;
    target->originX = 0;
    target->originY = 0;
    target->fullWidth = mask.width;
    target->fullHeight = mask.height;
    return true;
}

} // namespace

VxThumbSource::VxThumbSource(const VXPImage &photo, const QVector<VXPImage *> &masks, int decimation,
                             const VXICCInfo &icc, const QFileInfo &script, const Folders &folders)
    : m_icc(icc), m_script(script), m_folders(folders)
{
    auto copy = std::make_shared<VxThumbRecord>();
    VXPImage &reduced = copy->record;
    const VXROI region{qMax(1, decimation), 0, 0, photo.width, photo.height};
    m_valid = photo.width > 0 && photo.height > 0 && vxVXPImageROIcopy(&photo, &region, &reduced) == 1;
    // Steps that read the source photograph read this copy: the window may
    // free or overwrite its own while a thumbnail renders.
    reduced.source = &reduced;
    m_reduced = std::move(copy);
    sampleMasks(masks);
}

VxThumbSource::VxThumbSource(const VxThumbSource &earlier, const QVector<VXPImage *> &masks)
    : m_reduced(earlier.m_reduced), m_icc(earlier.m_icc), m_script(earlier.m_script),
      m_folders(earlier.m_folders), m_valid(earlier.m_valid)
{
    sampleMasks(masks);
}

VxThumbSource::~VxThumbSource() = default;

void VxThumbSource::sampleMasks(const QVector<VXPImage *> &masks)
{
    if (!m_valid)
        return;
    const VXPImage &photo = m_reduced->record;
    for (const VXPImage *mask : masks) {
        auto reduced = mask ? std::make_unique<VxThumbRecord>() : nullptr;
        // A mask that cannot be read is left out rather than read as empty.
        if (reduced && !sampleMask(*mask, photo.decimation, photo.width, photo.height, &reduced->record))
            reduced.reset();
        m_masks.push_back(std::move(reduced));
    }
}

bool VxThumbSource::copyTo(VXPImage *target) const
{
    return m_valid && copyWhole(m_reduced->record, target);
}

bool VxThumbSource::copyMaskTo(int n, VXPImage *target) const
{
    return m_valid && hasMask(n) && copyWhole(m_masks[size_t(n)]->record, target);
}
