/*
 * Keeps byte copies of a mask in a ring of slots so that edits can be stepped back and forward.
 * The constructor obtains all the buffers or turns the object off; after that add() moves on one
 * slot and stores, while undo() and redo() move the position and copy that slot into the caller's
 * image. The slot numbers m_oldest, m_current and m_newest carry the position, and m_current equal
 * to m_oldest means there is nothing to restore. changeRect() compares the image with the current
 * slot, so it must run before add() stores the changed image.
 */
#include "VxTrimapHist.h"

#include <vximaging.h>

#include <QDebug>
#include <QImage>

#include <limits>
#include <new>

namespace {

bool isOneBytePerPixel(const QImage &image)
{
    // Only the pixel bytes are copied later, so restoring an indexed image leaves its colour table
    // as it is.
    return image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Grayscale8
        || image.format() == QImage::Format_Alpha8;
}

} // namespace

VxTrimapHist::VxTrimapHist(int width, int height, const Allocator &allocator)
    : m_width(qMax(0, width))
    , m_height(qMax(0, height))
    , m_stride(0)
{
    // Rows are rounded up to a multiple of four bytes: a width of 5 takes 8. The sum is made in 64
    // bits because a width near the int limit would overflow before the check below.
    const qint64 stride = (qint64(m_width) + 3) / 4 * 4;
    const qint64 bytes = stride * m_height;
    if (m_width == 0 || m_height == 0) {
        disable(QStringLiteral("The mask undo history has no mask to keep (%1 x %2).").arg(width).arg(height));
        return;
    }
    // The engine's copy takes its row strides as int.
    if (stride > std::numeric_limits<int>::max()
        || quint64(bytes) > quint64(std::numeric_limits<size_t>::max())) {
        disable(QStringLiteral("The mask is too big for the mask undo history (%1 x %2).").arg(width).arg(height));
        return;
    }
    m_stride = int(stride);
    for (int slot = m_firstSlot; slot <= m_lastSlot; ++slot) {
        // The buffer is released with delete[], so an allocator passed in must hand out memory
        // made by new uchar[].
        m_buffers[size_t(slot)].reset(allocator(size_t(bytes)));
        if (!m_buffers[size_t(slot)]) {
            disable(QStringLiteral("Not enough memory for the mask undo history (%1 bytes a step); "
                                   "mask undo is off for this image.")
                        .arg(bytes));
            return;
        }
    }
}

VxTrimapHist::~VxTrimapHist() = default;

uchar *VxTrimapHist::allocate(size_t bytes)
{
    // Failure has to come back as null, which the constructor tests; a plain new would throw out
    // of the constructor instead.
    return new (std::nothrow) uchar[bytes];
}

void VxTrimapHist::add(QImage *mask)
{
    if (!accepts(mask))
        return;
    // Stepping on from the current slot, not from the newest, is what drops the redo steps. After
    // clearAll() five adds fill slots 1 to 5; the sixth wraps to slot 0, meets m_oldest there and
    // pushes it to 1, so slot 2 is then the earliest that can be restored.
    m_current = next(m_current);
    if (m_current == m_oldest)
        m_oldest = next(m_oldest);
    m_newest = m_current;
    copyToSlot(*mask, m_current);
}

bool VxTrimapHist::undo(QImage *mask)
{
    // The slot after m_oldest holds the earliest snapshot, so from there nothing is left to go
    // back to.
    if (!accepts(mask) || m_current == m_oldest || m_current == next(m_oldest))
        return false;
    m_current = previous(m_current);
    copyFromSlot(m_current, *mask);
    return true;
}

bool VxTrimapHist::redo(QImage *mask)
{
    if (!accepts(mask) || m_current == m_oldest || m_current == m_newest)
        return false;
    m_current = next(m_current);
    copyFromSlot(m_current, *mask);
    return true;
}

int VxTrimapHist::status() const
{
    if (m_current == m_oldest)
        return 0;
    // The value 1 stands for a possible undo, 2 for a possible redo and 3 for both.
    return (m_current != m_newest ? 2 : 0) | (m_current != next(m_oldest) ? 1 : 0);
}

void VxTrimapHist::clearAll()
{
    m_oldest = m_current = m_newest = 0;
}

void VxTrimapHist::copyIn(QImage *mask)
{
    // Overwrites the current snapshot in place, so the change made since then gets no undo step of
    // its own.
    if (accepts(mask))
        copyToSlot(*mask, m_current);
}

void VxTrimapHist::copyOut(QImage *mask)
{
    if (accepts(mask))
        copyFromSlot(m_current, *mask);
}

void VxTrimapHist::clearRedos()
{
    m_newest = qMax(0, m_current);
}

QRect VxTrimapHist::changeRect(QImage *mask, QPoint point) const
{
    if (!accepts(mask))
        return QRect();
    const uchar *snapshot = m_buffers[size_t(m_current)].get();
    const QImage &image = *mask;
    const int px = qBound(0, point.x(), m_width - 1);
    const int py = qBound(0, point.y(), m_height - 1);
    int left = m_width;
    int right = 0;

    // Compares row y from both ends towards the point; false when its left part is unchanged.
    auto compareRow = [&](int y) {
        const uchar *now = image.constScanLine(y);
        const uchar *then = snapshot + qint64(y) * m_stride;
        int fromLeft = 0;
        while (fromLeft <= px && now[fromLeft] == then[fromLeft])
            ++fromLeft;
        int fromRight = m_width - 1;
        while (fromRight >= px && now[fromRight] == then[fromRight])
            --fromRight;
        left = qMin(left, fromLeft);
        right = qMax(right, fromRight);
        return fromLeft <= px;
    };

    int top = 0;
    for (int y = py; y >= 0; --y) {
        // The walk ends at the first row that is unchanged from its left edge up to px, so changes
        // beyond that row do not stretch the rectangle upwards.
        if (!compareRow(y)) {
            top = y + 1;
            break;
        }
    }
    int bottom = m_height - 1;
    for (int y = py; y < m_height; ++y) {
        if (!compareRow(y)) {
            bottom = y - 1;
            break;
        }
    }
    left = qBound(0, left, m_width - 1);
    // When row py itself is unchanged, both walks end at once with top = py + 1 and bottom = py -
    // 1, which gives the empty rectangle.
    if (left > right || top > bottom)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom)).normalized();
}

int VxTrimapHist::next(int slot)
{
    return slot < LastSlot ? slot + 1 : FirstSlot;
}

int VxTrimapHist::previous(int slot)
{
    return slot > FirstSlot ? slot - 1 : LastSlot;
}

bool VxTrimapHist::accepts(const QImage *mask) const
{
    if (!m_enabled || !mask)
        return false;
    if (mask->width() != m_width || mask->height() != m_height || !isOneBytePerPixel(*mask)) {
        qWarning().noquote() << QStringLiteral("The mask undo history keeps %1 x %2 masks of one byte a pixel; "
                                               "a %3 x %4 image of %5 bits a pixel was refused.")
                                    .arg(m_width).arg(m_height).arg(mask->width()).arg(mask->height())
                                    .arg(mask->depth());
        return false;
    }
    return true;
}

void VxTrimapHist::copyToSlot(const QImage &mask, int slot)
{
    if (slot < m_firstSlot || slot > m_lastSlot)
        return;
    copyImageToImage(mask.constBits(), int(mask.bytesPerLine()), m_buffers[size_t(slot)].get(), m_stride,
                     m_width, m_height, 1);
}

void VxTrimapHist::copyFromSlot(int slot, QImage &mask) const
{
    if (slot < m_firstSlot || slot > m_lastSlot)
        return;
    // bits() detaches an image that shares its pixels, so other QImage copies of it keep their old
    // content.
    copyImageToImage(m_buffers[size_t(slot)].get(), m_stride, mask.bits(), int(mask.bytesPerLine()), m_width,
                     m_height, 1);
}

void VxTrimapHist::disable(const QString &text)
{
    // Slots obtained before a later one failed are given back too, so a disabled history holds no
    // mask memory.
    for (auto &buffer : m_buffers)
        buffer.reset();
    m_enabled = false;
    m_errorText = text;
    qWarning().noquote() << text;
}
