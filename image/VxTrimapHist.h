#ifndef VXTRIMAPHIST_H
#define VXTRIMAPHIST_H

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class QImage;

// A short undo history of the 8-bit mask: a ring of full-size copies of the
// mask, all allocated up front. Of the six slots, the one before the oldest
// reachable snapshot is never restored, so the current state and four undo
// steps are held.
class VxTrimapHist
{
public:
    static constexpr int SlotRoom = 32;
    static constexpr int FirstSlot = 0;
    static constexpr int LastSlot = 5;

    // Gives a buffer of the asked size, or null when there is no memory for it.
    using Allocator = std::function<uchar *(size_t bytes)>;
    static uchar *allocate(size_t bytes);

    VxTrimapHist(int width, int height, const Allocator &allocator = allocate);
    ~VxTrimapHist();
    VxTrimapHist(const VxTrimapHist &) = delete;
    VxTrimapHist &operator=(const VxTrimapHist &) = delete;

    // Each operation refuses a mask that is not one byte a pixel of the
    // history's size, and a disabled history refuses everything.
    void add(QImage *mask);
    bool undo(QImage *mask);
    bool redo(QImage *mask);
    int status() const;
    void clearAll();
    void copyIn(QImage *mask);
    void copyOut(QImage *mask);
    void clearRedos();
    // The rows around point whose bytes differ from the current snapshot, as one rectangle.
    QRect changeRect(QImage *mask, QPoint point) const;

    // False when the snapshot buffers could not be had: the history then
    // records nothing and errorText() says why.
    bool isEnabled() const { return m_enabled; }
    QString errorText() const { return m_errorText; }

    int stride() const { return m_stride; }
    // Bytes that one snapshot takes.
    qint64 snapshotBytes() const { return qint64(m_height) * m_stride; }

private:
    static int next(int slot);
    static int previous(int slot);
    bool accepts(const QImage *mask) const;
    void copyToSlot(const QImage &mask, int slot);
    void copyFromSlot(int slot, QImage &mask) const;
    void disable(const QString &text);

    int m_width;
    int m_height;
    std::array<std::unique_ptr<uchar[]>, SlotRoom> m_buffers;
    int m_stride;
    int m_firstSlot = FirstSlot;
    int m_lastSlot = LastSlot;
    int m_oldest = 0;
    int m_current = 0;
    int m_newest = 0;
    bool m_enabled = true;
    QString m_errorText;
};

#endif
