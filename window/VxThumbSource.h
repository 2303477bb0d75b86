#pragma once

#include <vxifacetra40.h>

#include <QFileInfo>
#include <QString>

// What thumbnails are rendered from: a reduced copy of the photograph, the
// display's colour information, the effect script and the module's folders.
// Made on the window's thread and then only read by the render threads; a
// new photograph or effect makes a new one.
class VxThumbSource {
public:
    struct Folders {
        QString filters;
        QString plugins;
        QString masks;
        QString grain;
    };

    // photo reduced by decimation (1 keeps its size).
    VxThumbSource(const VXPImage &photo, int decimation, const VXICCInfo &icc, const QFileInfo &script,
                  const Folders &folders);
    ~VxThumbSource();
    VxThumbSource(const VxThumbSource &) = delete;
    VxThumbSource &operator=(const VxThumbSource &) = delete;

    bool isValid() const { return m_valid; }
    // A copy of the reduced photograph for one run: a run marks its inputs.
    bool copyTo(VXPImage *target) const;
    const VXICCInfo &icc() const { return m_icc; }
    const QFileInfo &script() const { return m_script; }
    const Folders &folders() const { return m_folders; }

private:
    VXPImage m_reduced;
    VXICCInfo m_icc;
    QFileInfo m_script;
    Folders m_folders;
    bool m_valid = false;
};
