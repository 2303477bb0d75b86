#pragma once

#include <vxifacetra40.h>

#include <QFileInfo>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>
#include <vector>

struct VxThumbRecord;

// What thumbnails are rendered from: a reduced copy of the photograph and of
// its painted masks, the display's colour information, the effect script and
// the module's folders. Made on the window's thread and then only read by
// the render threads; a new photograph or effect makes a new one, and a
// run of the window's (after a stroke, say) one with the masks renewed.
class VxThumbSource {
public:
    struct Folders {
        QString filters;
        QString plugins;
        QString masks;
        QString grain;
    };

    // photo reduced by decimation (1 keeps its size); masks are the window's
    // mask slots in order, null where a slot has no mask.
    VxThumbSource(const VXPImage &photo, const QVector<VXPImage *> &masks, int decimation, const VXICCInfo &icc,
                  const QFileInfo &script, const Folders &folders);
    // The earlier source's photograph (shared, not reduced again) with the
    // masks as they are now.
    VxThumbSource(const VxThumbSource &earlier, const QVector<VXPImage *> &masks);
    ~VxThumbSource();
    VxThumbSource(const VxThumbSource &) = delete;
    VxThumbSource &operator=(const VxThumbSource &) = delete;

    bool isValid() const { return m_valid; }
    // A copy of the reduced photograph for one run: a run marks its inputs.
    bool copyTo(VXPImage *target) const;
    // How many mask slots there are, and whether slot n has a mask.
    int maskCount() const { return int(m_masks.size()); }
    bool hasMask(int n) const { return m_masks[size_t(n)] != nullptr; }
    // A copy of slot n's reduced mask for one run.
    bool copyMaskTo(int n, VXPImage *target) const;
    const VXICCInfo &icc() const { return m_icc; }
    const QFileInfo &script() const { return m_script; }
    const Folders &folders() const { return m_folders; }
    // A source the window has replaced: renders from it stop early.
    void retire() const { m_retired = true; }
    bool isRetired() const { return m_retired; }

private:
    void sampleMasks(const QVector<VXPImage *> &masks);

    std::shared_ptr<const VxThumbRecord> m_reduced;
    // The masks at the places of the reduced photograph's pixels.
    std::vector<std::unique_ptr<VxThumbRecord>> m_masks;
    VXICCInfo m_icc;
    QFileInfo m_script;
    Folders m_folders;
    bool m_valid = false;
    mutable std::atomic<bool> m_retired{false};
};
