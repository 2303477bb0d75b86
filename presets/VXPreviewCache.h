#pragma once

#include <QHash>
#include <QObject>

class QPixmap;

// Rendered preset thumbnails by preset id, for the whole run. One instance,
// made on first use and never deleted; GUI thread only.
class VXPreviewCache : public QObject {
    Q_OBJECT
public:
    static VXPreviewCache *instance();
    ~VXPreviewCache() override;

    bool previewExists(int id) const;
    // The cache keeps the pixmap; null when there is none.
    QPixmap *getPreview(int id) const;
    // Stores a copy of its own, unless a thousand are held already.
    void insert(int id, QPixmap *pixmap);
    void clearCache();

    enum { MaxPreviews = 1000 };

private:
    VXPreviewCache() = default;
    QHash<int, QPixmap *> m_previews;
};
