#pragma once

#include <QSize>
#include <QString>

class QCursor;
class QImage;
class QPoint;

// What the mask and brush tools need of the main window: its preview
// canvases (every call applies to the canvas of every view), its status
// tips, cursor and runs. The window implements it.
class VxToolHost {
public:
    virtual ~VxToolHost() = default;

    virtual void setCanvasMouseMode(int mode) = 0;
    virtual void setCanvasBrushMode(int mode) = 0;
    virtual void setCanvasToolValue(int value) = 0;
    virtual void setCanvasSmartBrushRatio(double ratio) = 0;
    virtual void setCanvasLineWidth(int width) = 0;
    virtual void setCanvasCursor(int mouseMode, int toolValue) = 0;
    // Zoom of view 0's canvas (1.0 shows image pixels one to one).
    virtual double canvasZoom() const = 0;

    virtual void updateStatusTip(const QString &text, bool show) = 0;
    virtual void setWindowCursor(const QCursor &cursor) = 0;
    virtual void unsetWindowCursor() = 0;
    // Runs the current effect over the preview.
    virtual int callDoFilter() = 0;
    // After a pick: a single view shows the processed preview again.
    virtual void showProcessedAfterPick() = 0;
    // The navigator shows its loupe: the loupe mode comes back after a pick.
    virtual bool loupeShown() const = 0;
    virtual bool loupeMode() const = 0;
    virtual void setLoupeAt(const QPoint &point) = 0;
    virtual void enterLoupeMode() = 0;
    // The host's OK started the final full-size run.
    virtual bool finalApplyRunning() const = 0;
    virtual QSize imageSize() const = 0;
};
