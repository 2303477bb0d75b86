#pragma once

#include <QImage>
#include <QSize>

#include <vxrecords.h>

#include <array>
#include <memory>

// The seven masks of the selective adjustments (0 the default mask, 1 Dodge,
// 2 Burn, 3 Color, 4 Detail, 5 Smooth, 6 Brush Out): 8-bit images of the
// picture's size, each with the engine record over its pixels. A slot's
// mask is made the first time it is used and keeps its painting.
class VxMaskSlots {
public:
    static constexpr int Count = 7;
    enum Slot { Default = 0, Dodge = 1, Burn = 2, Color = 3, Detail = 4, Smooth = 5, BrushOut = 6 };
    // Edge of the square the mask preview fits in.
    static constexpr int PreviewEdge = 180;

    VxMaskSlots();
    ~VxMaskSlots();
    VxMaskSlots(const VxMaskSlots &) = delete;
    VxMaskSlots &operator=(const VxMaskSlots &) = delete;

    // Drops every mask and makes the default mask, all 0, for a picture of
    // size. False when there is no memory for it.
    bool createDefault(const QSize &size);
    // Makes slot n's mask (all 0) unless it has one. False when n is no slot
    // or there is no memory; the slot then stays empty.
    bool make(int n);
    bool has(int n) const { return n >= 0 && n < Count && m_images[n] && m_records[n]; }

    QImage *image(int n) const { return n >= 0 && n < Count ? m_images[n].get() : nullptr; }
    VXPImage *record(int n) const { return n >= 0 && n < Count ? m_records[n].get() : nullptr; }
    // The seven records in slot order; empty slots are null.
    VXPImage *const *records() const { return m_pointers.data(); }

    // Frees slot n's pixels; its record stays but no longer points at them.
    // False when the slot had no image.
    bool releaseImage(int n);
    // Every existing mask to 0; the masks keep their memory.
    void clearAll();

    // The value a fill writes: below 0 gives 0, above 255 gives 254, the
    // lowest bit is cleared.
    static int fillValue(int requested);
    // The preview's size: the picture's shape within a 180-pixel square.
    static QSize previewSize(const QSize &picture);
    // The whole mask resampled into a grey preview of previewSize.
    static QImage preview(const QImage &mask);

private:
    void drop(int n);

    QSize m_size;
    std::array<std::unique_ptr<QImage>, Count> m_images;
    std::array<std::unique_ptr<VXPImage>, Count> m_records;
    std::array<VXPImage *, Count> m_pointers{};
};
