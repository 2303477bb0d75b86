#pragma once

#include <QCache>
#include <QObject>
#include <QPair>
#include <QPixmap>

#include <memory>

// Rendered preset thumbnails by preset id and edge length, for the whole
// run: a quick-look tile and the preset list's hover preview show one preset
// at different sizes, and neither may be handed the other's picture. The
// pictures share a byte budget; when a new one would pass it, the least
// recently used ones make room. One instance, made on first use and never
// deleted; GUI thread only.
class VXPreviewCache : public QObject {
    Q_OBJECT
public:
    static VXPreviewCache *instance();

    // side is the edge length the picture was made for.
    bool previewExists(int id, int side) const;
    // The cache keeps the pixmap, valid until it is dropped or replaced; null
    // when there is none. Asking makes it the most recently used.
    QPixmap *getPreview(int id, int side) const;
    // Stores a copy of its own and answers it. A picture larger than the
    // whole budget is not kept under the id; the copy answered then lives
    // until the next insert, so its caller can still show it.
    QPixmap *insert(int id, int side, QPixmap *pixmap);
    // Drops the preset's pictures of every size.
    void remove(int id);
    void clearCache();

    // What the pictures may take together, in bytes.
    void setByteBudget(qint64 bytes);
    qint64 byteBudget() const { return m_previews.maxCost(); }
    qint64 bytesUsed() const { return m_previews.totalCost(); }
    int count() const { return m_previews.count(); }

    // 512 MiB: about 500 previews of 500 × 500 pixels.
    static constexpr qint64 DefaultByteBudget = qint64(512) << 20;

private:
    VXPreviewCache();
    static qint64 bytesOf(const QPixmap &pixmap);

    using Key = QPair<int, int>;
    QCache<Key, QPixmap> m_previews;
    std::unique_ptr<QPixmap> m_unkept;
};
