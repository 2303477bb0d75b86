/*
 * Keeps up to seven 8-bit masks of one picture size, each an image paired with an engine record
 * that points straight into its pixels. createDefault sets the size and has to come first, because
 * make refuses while the size is empty; the other slots are then filled on demand. make sets a
 * slot's image, record and raw pointer together and drop clears them together, so the array that
 * records() returns matches the owned records.
 */
#include "window/VxMaskSlots.h"

#include "image/VxLargeImage.h"

#include <vximaging.h>

#include <cstring>
#include <new>

namespace {

const QVector<QRgb> &greyTable()
{
    static const QVector<QRgb> table = [] {
        QVector<QRgb> t(256);
        for (int i = 0; i < 256; ++i)
            t[i] = qRgb(i, i, i);
        return t;
    }();
    return table;
}

} // namespace

VxMaskSlots::VxMaskSlots() = default;

VxMaskSlots::~VxMaskSlots() = default;

// Clears the raw pointer and the record before the pixels they lead to, so neither is left
// pointing at freed memory.
void VxMaskSlots::drop(int n)
{
    m_pointers[n] = nullptr;
    m_records[n].reset();
    m_images[n].reset();
}

bool VxMaskSlots::createDefault(const QSize &size)
{
    for (int n = 0; n < Count; ++n)
        drop(n);
    m_size = size;
    return make(Default);
}

bool VxMaskSlots::make(int n)
{
    if (n < 0 || n >= Count || m_size.isEmpty())
        return false;
    if (has(n))
        return true;
    // Unpainted, a mask is all zeros; most never get painted.
    auto image = std::make_unique<QImage>(
        VxLargeImage::makeZeroed(m_size.width(), m_size.height(), QImage::Format_Indexed8));
    if (image->isNull() || image->bytesPerLine() == 0)
        return false;
    image->setColorTable(greyTable());
    auto record = std::make_unique<VXPImage>();
    std::memset(record.get(), 0, sizeof(VXPImage));
    record->format = VXP_FORMAT_MASK;
    record->planeCount = 1;
    // The record only borrows these pixels. The image is held by pointer, so moving it into its
    // slot below leaves this address valid.
    record->planes[0] = image->bits();
    record->rowBytes = image->bytesPerLine();
    record->width = record->fullWidth = m_size.width();
    record->height = record->fullHeight = m_size.height();
    record->decimation = 1;
    record->flags = VXP_FLAG_PROGRAM_PLANES;
    // The default mask leaves the full-image field empty; the others point to themselves.
    record->source = n == Default ? nullptr : record.get();
    m_images[n] = std::move(image);
    m_records[n] = std::move(record);
    m_pointers[n] = m_records[n].get();
    return true;
}

bool VxMaskSlots::releaseImage(int n)
{
    if (n < 0 || n >= Count || !m_images[n])
        return false;
    // Nothing may point at the pixels once they are gone.
    if (m_records[n])
        m_records[n]->planes[0] = nullptr;
    m_images[n].reset();
    return true;
}

void VxMaskSlots::clearAll()
{
    for (auto &image : m_images)
        if (image)
            image->fill(0);
}

// Results are even and lie in 0 to 254: 101 gives 100, 300 gives 254 and -5 gives 0.
int VxMaskSlots::fillValue(int requested)
{
    const int v = qMax(requested, 0);
    return v <= 255 ? (v & ~1) : 254;
}

QSize VxMaskSlots::previewSize(const QSize &picture)
{
    if (picture.isEmpty())
        return QSize();
    // 6000 x 4000 gives r = 1.5 and 180 x 120; 4000 x 8000 gives 0.5 and 90 x 180. Truncation can
    // bring the short edge to 0, as for 2000 x 10, and preview then returns a null image.
    const double r = double(picture.width()) / picture.height();
    return r >= 1.0 ? QSize(PreviewEdge, int(PreviewEdge / r)) : QSize(int(r * PreviewEdge), PreviewEdge);
}

QImage VxMaskSlots::preview(const QImage &mask)
{
    const QSize size = previewSize(mask.size());
    if (size.isEmpty() || mask.depth() != 8)
        return QImage();
    QImage small(size, QImage::Format_Indexed8);
    if (small.isNull())
        return QImage();
    small.setColorTable(greyTable());
    copyBgraToBgraRect(mask.constBits(), mask.bytesPerLine(), mask.width(), mask.height(), small.bits(),
                       small.bytesPerLine(), 0, 0, size.width(), size.height(), 1);
    return small;
}
