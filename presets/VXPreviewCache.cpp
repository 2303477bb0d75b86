/*
 * Keeps copies of rendered pictures in a QCache whose cost is their size in bytes, so the budget
 * limits memory and not the number of entries. One slot beside it holds the latest picture too big
 * for the cache.
 */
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

// A picture of 500 × 500 at 32 bits counts 1,000,000 bytes.
qint64 VXPreviewCache::bytesOf(const QPixmap &pixmap)
{
    // An empty picture still takes an entry; count it as one byte.
    return qMax<qint64>(1, qint64(pixmap.width()) * pixmap.height() * qMax(1, pixmap.depth()) / 8);
}

bool VXPreviewCache::previewExists(int id, int side) const
{
    return m_previews.contains(Key(id, side));
}

QPixmap *VXPreviewCache::getPreview(int id, int side) const
{
    return m_previews.object(Key(id, side));
}

QPixmap *VXPreviewCache::insert(int id, int side, QPixmap *pixmap)
{
    if (!pixmap)
        return nullptr;
    m_unkept.reset();
    const Key key(id, side);
    const qint64 bytes = bytesOf(*pixmap);
    // QCache would delete such an object at once. The older picture under the key goes too, as it
    // is out of date. Below this test the cost fits an int.
    if (bytes > m_previews.maxCost()) {
        m_previews.remove(key);
        m_unkept = std::make_unique<QPixmap>(*pixmap);
        return m_unkept.get();
    }
    // QCache drops the least recently used entries to make room.
    m_previews.insert(key, new QPixmap(*pixmap), int(bytes));
    return m_previews.object(key);
}

void VXPreviewCache::remove(int id)
{
    const QList<Key> keys = m_previews.keys();
    for (const Key &key : keys) {
        if (key.first == id)
            m_previews.remove(key);
    }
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
