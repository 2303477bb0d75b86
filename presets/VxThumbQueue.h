#pragma once

#include <QImage>
#include <QObject>

class PresetItem;

// Thumbnails rendered away from the window's thread: a request is answered
// later through thumbnailReady, on the thread that made the request. Each
// view that shows thumbnails has its own queue, so that dropping one view's
// work leaves the others' alone.
class VxThumbQueue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts rendering the preset's thumbnail, answered scaled to side pixels
    // along its longer edge; false when it has nothing to render (a preset
    // whose file is gone, no photograph).
    virtual bool request(PresetItem *item, int ticket, int side) = 0;
    // Drops every request made so far: none of them is answered after this,
    // and those not started are never rendered.
    virtual void cancel() = 0;

signals:
    void thumbnailReady(int ticket, const QImage &image);
};
