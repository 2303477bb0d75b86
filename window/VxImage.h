#pragma once

#include <QFrame>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

// The zoomable, pannable canvas of one preview view. It draws the view image
// (owned by the window, written by the image document) between the fit zoom
// and 400 %, and turns left-button gestures into signals by its mouse mode,
// the tool the window selected. It knows nothing of masks or effects: whoever
// receives its signals paints, fills, picks and processes.
class VxImage : public QFrame {
    Q_OBJECT
public:
    enum MMODE {
        MM_VIEW = 0,
        MM_BRUSH = 1,
        MM_FILL = 2,
        MM_SELECT = 3,
        MM_PAN = 4,
        MM_PICK_COLOR = 5,
        MM_BRUSH_PICK_BOTH = 6,
        MM_BRUSH_PICK_FG = 7,
        MM_BRUSH_PICK_BG = 8,
        MM_EDGE_BRUSH = 9,
        MM_BRUSH_SMOOTH_FILL = 10,
        MM_SMART_BRUSH = 11,
        MM_PICK_POSITION = 12,
        MM_GRADIENT = 13
    };
    enum BRUSHMODE { BM_DRAW = 0, BM_PICK_FG = 1, BM_PICK_BG = 2 };
    static constexpr double kMaxZoom = 4.0;

    VxImage(QImage *image, QWidget *parent);

    // Tool state, written by the window; it refreshes the cursor afterwards.
    int m_mouseMode = MM_BRUSH;
    int m_brushMode = BM_DRAW;
    // Brush radius in image pixels.
    int m_lineWidth = 0;
    // Trimap value of strokes and fills: 0 cut, 1 keep, 2 compute, 3 tool's own.
    int m_tmValue = 0;
    int m_autoCompute = 0;
    float m_smartBrushRatio = 1.0f;
    int m_viewId = 0;

    QImage *image() const { return m_image; }
    double zoom() const { return m_zoom; }
    QPoint origin() const { return m_orig; }
    void setOrigin(const QPoint &origin);
    QRect selection() const { return m_selection; }
    QPoint gradientStart() const { return m_gradStart; }
    QPoint gradientEnd() const { return m_gradEnd; }
    bool gradientActive() const { return m_gradActive; }

    // Zoom, origin, tool fields and selection of another canvas; this one
    // becomes view viewId.
    void copyFromImage(const VxImage &other, int viewId);

    QPoint transformFromDeviceToImageCoordinates(const QPoint &p) const;
    QRect transformFromDeviceToImageCoordinates(const QRect &r) const;
    QPoint transformFromImageToDeviceCoordinates(const QPoint &p) const;
    QRect transformFromImageToDeviceCoordinates(const QRect &r) const;
    QPointF transformFromDeviceToImageCoordinates(const QPointF &p) const;
    QPointF transformFromImageToDeviceCoordinates(const QPointF &p) const;

    // Largest zoom of 1 or 1/n that shows the whole image; 1 while either is empty.
    static double fitZoom(const QSize &image, const QSize &area);
    // Every n-th pixel of every n-th row is enough at this zoom.
    static int decimation(double zoom);
    double getFitZoom() const;
    // 0 or anything below the fit zoom asks for the fit zoom; above 4 gives 4.
    void setZoom(double zoom);
    // Centres a smaller image; otherwise keeps the image over the widget's edges.
    void confineOrig();
    // The visible part in image coordinates; right and bottom are one past.
    QRect getViewImageRect() const;
    int getViewImageDec() const;

    void setSelection(const QRect &deviceRect);
    void setEndPoint(const QPoint &devicePoint);

    void handleMousePressEventAsDraw(QMouseEvent *event);
    void handleMousePressEventAsPaint(QMouseEvent *event);

    // After a processing run; the canvas keeps drawing its own view image,
    // into which the output was copied.

    // The integer argument is kept for callers that pass a trimap value; the
    // cursor is built from the members.
    void setMyCursor(int mode, int value);
    void setLineWidth(int width);

    // The view image over imageRect holds preview enlarged by whole pixels:
    // at the zoom that undoes that, the canvas draws preview as it is, the
    // same pixels as smoothing the view image down; a null preview forgets it.
    void showPreview(const QImage &preview, const QRect &imageRect);
    // Paints the shown preview now where it is drawn as it is; otherwise the
    // update asked for already paints the view image later.
    void repaintPreview();

    QString bgColor() const { return m_bgName; }
    void setBGColor(const QString &name);

public slots:
    void updateView(const QRect &imageRect);
    void updateOrigPositionWithOffset(const QPoint &offset);
    void changeBGColor();

signals:
    void drawAlphaFlood(const QPoint &pos, int tmValue);
    void drawAlphaLine(const QPoint &p0, const QPoint &p1, int width, int tmValue, int mouseMode);
    void setRoi(const QRect &rect);
    void viewChanged();
    void mousePressedOnImage(bool pressed);
    void smallMouseMovement();
    void pickFgColorAt(const QPoint &pos);
    void pickBgColorAt(const QPoint &pos);
    void viewRectChanged(const QRect &rect, int dec, int id);
    void brushModeChanged(int brushMode, int tmValue);
    void positionSelected(const QPoint &pos);
    void drawGradientLine(const QPoint &p0, const QPoint &p1, int width);
    void smoothFill(int lineWidth);
    void paintCircle(const QPoint &center, int radius, int eventId, bool requestUpdate);
    void panningStarted();
    void panningCompleted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool insideImage(const QPoint &imagePoint) const;
    QPoint clampedToImage(const QPoint &imagePoint) const;
    void emitViewRect();
    void strokeSegment(const QPoint &pointer);
    void strokeEnd(const QPoint &pointer);
    void smartBrushPath(const QPoint &pointer);
    void releaseBrushPick(const QPoint &pointer, int afterStroke, int afterPick);
    void pan(const QPoint &pointer);
    bool cursorFollowsBrush() const;
    QColor trimapColor() const;
    void setBrushCircleCursor(const QColor &color);
    void setPixmapCursor(const QString &resource, int side, int hotX, int hotY);
    QRect gradientDeviceBounds() const;
    // Where the shown preview lies on the canvas at this zoom; empty when it cannot be drawn as it is.
    QRect previewDeviceRect() const;

    QImage *m_image;
    QImage m_preview;
    QRect m_previewRect;
    QPoint m_lastPos;
    QPoint m_lastStroke;
    QPoint m_pressPos;
    double m_zoom = 1.0;
    QPoint m_orig;
    QString m_bgName;
    QRect m_selection;
    QPoint m_gradStart;
    QPoint m_gradEnd;
    bool m_gradActive = false;
};
