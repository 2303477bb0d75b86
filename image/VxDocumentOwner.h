#pragma once

#include <QFileInfo>
#include <QRect>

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
    // The effect script that runs started by the document use.
    virtual QFileInfo currentEffectFile() const = 0;
    // Edge length of the square preset previews.
    virtual int previewSize() const = 0;
    // Loads the preset's values into the effect module.
    virtual void reReadPresetAndUpdateFEParams(VxPreviewPreset *preset) = 0;
    // Nobody watches: errors go to the error stream, not to a box.
    virtual bool isNoWindow() const = 0;
};
