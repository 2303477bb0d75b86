#pragma once

#include <QFileInfo>
#include <QRect>
#include <QtGlobal>

class QImage;
class VxPreviewPreset;

// What the image document asks of the window that owns it: progress, the
// view it shows processed output in, the effect it runs, and
// preset values for side passes. The window implements it; the document
// never needs to know which window it is.
class VxDocumentOwner {
public:
    virtual ~VxDocumentOwner() = default;

    // Advances the progress display and handles pending events (no user input).
    virtual void doProgressProc(long done, long total) = 0;
    // The full-size ARGB32 image that shows processed output (may be null),
    // its canvas asked to repaint the part that shows imageRect. The repaint
    // comes with the canvas's next paint, after the caller has written the pixels.
    virtual QImage *repaintProcessedView(const QRect &imageRect) = 0;
    // The view image over imageRect holds preview enlarged by whole pixels
    // once this returns (the document fills it right after), so a canvas at
    // the zoom that undoes the enlargement may draw preview as it is, and
    // paint it now; a null preview: the view image was written otherwise.
    virtual void previewInView(const QImage &preview, const QRect &imageRect)
    {
        Q_UNUSED(preview)
        Q_UNUSED(imageRect)
    }
    // The effect script that runs started by the document use.
    virtual QFileInfo currentEffectFile() const = 0;
    // Edge length of the square preset previews.
    virtual int previewSize() const = 0;
    // Loads the preset's values into the effect module.
    virtual void reReadPresetAndUpdateFEParams(VxPreviewPreset *preset) = 0;
    // Nobody watches: errors go to the error stream, not to a box.
    virtual bool isNoWindow() const = 0;
};
