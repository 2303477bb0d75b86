#include "presets/VXPreviewCache.h"

#include <QPixmap>

VXPreviewCache *VXPreviewCache::instance()
{
    static VXPreviewCache *cache = new VXPreviewCache;
    return cache;
}

VXPreviewCache::~VXPreviewCache()
{
    clearCache();
}

bool VXPreviewCache::previewExists(int id) const
{
    return m_previews.contains(id);
}

QPixmap *VXPreviewCache::getPreview(int id) const
{
    return m_previews.value(id, nullptr);
}

void VXPreviewCache::insert(int id, QPixmap *pixmap)
{
    if (!pixmap || m_previews.size() >= MaxPreviews)
        return;
    delete m_previews.value(id, nullptr);
    m_previews.insert(id, new QPixmap(*pixmap));
}

void VXPreviewCache::clearCache()
{
    qDeleteAll(m_previews);
    m_previews.clear();
}
