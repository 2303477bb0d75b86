#include "presets/VXPreviewCache.h"

#include <limits>

VXPreviewCache::VXPreviewCache()
    : m_previews(int(DefaultByteBudget))
{
}

VXPreviewCache *VXPreviewCache::instance()
{
    static VXPreviewCache *cache = new VXPreviewCache;
    return cache;
}

qint64 VXPreviewCache::bytesOf(const QPixmap &pixmap)
{
    // An empty picture still takes an entry; count it as one byte.
    return qMax<qint64>(1, qint64(pixmap.width()) * pixmap.height() * qMax(1, pixmap.depth()) / 8);
}

bool VXPreviewCache::previewExists(int id) const
{
    return m_previews.contains(id);
}

QPixmap *VXPreviewCache::getPreview(int id) const
{
    return m_previews.object(id);
}

QPixmap *VXPreviewCache::insert(int id, QPixmap *pixmap)
{
    if (!pixmap)
        return nullptr;
    m_unkept.reset();
    const qint64 bytes = bytesOf(*pixmap);
    if (bytes > m_previews.maxCost()) {
        m_previews.remove(id);
        m_unkept = std::make_unique<QPixmap>(*pixmap);
        return m_unkept.get();
    }
    // QCache drops the least recently used entries to make room.
    m_previews.insert(id, new QPixmap(*pixmap), int(bytes));
    return m_previews.object(id);
}

void VXPreviewCache::remove(int id)
{
    m_previews.remove(id);
}

void VXPreviewCache::clearCache()
{
    m_previews.clear();
    m_unkept.reset();
}

void VXPreviewCache::setByteBudget(qint64 bytes)
{
    m_previews.setMaxCost(int(qBound<qint64>(1, bytes, std::numeric_limits<int>::max())));
}
