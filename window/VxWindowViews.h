#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class MyImageData;
class NavView;
class QImage;
class QWidget;
class VxImage;
class VxPreviewPreset;
class VxToolController;
class VxViewHost;
class VxWindowRuns;
struct VxWindowWidgets;

// The window's side of the preview: which image each view shows, zoom steps
// and label, keeping a second view in step, the split, the loupe, the side
// panes and the background. The canvases draw; the image document writes
// their pixels.
class VxWindowViews : public QObject {
    Q_OBJECT
public:
    enum ViewModes { OriginalView = 0, ProcessedView = 3 };
    // An effect's zoom support that asks for the whole picture in view.
    static constexpr int kWholePictureZoom = 3;

    VxWindowViews(VxViewHost *host, VxWindowWidgets &ui, VxToolController &tools, VxWindowRuns &runs);
    ~VxWindowViews() override;

    QWidget *createPreviewArea(QWidget *parent);
    NavView *createNavigator(QWidget *parent);
    // The picture the views show; null without one (a run without a window included).
    void setViewImage(std::unique_ptr<QImage> image);
    QImage *mainViewImage() const { return m_viewImage.get(); }
    // A new canvas over the view image, at the fit zoom; none without an image.
    void resetCanvases();
    // The navigator's thumbnail of the picture as it is now, with the visible part.
    void showInNavigator();
    // Canvas 0 always, canvas 1 while split; null before an image.
    VxImage *canvas(int index) const;
    int viewCount() const { return m_viewCount; }
    int viewMode() const { return m_viewMode; }
    void setViewMode(int mode);
    QRect previewRegion() const;
    // The decimation of preview passes for the view as it is now.
    int previewDecimation() const;
    // With a split, the view that shows the processed image gets the output.
    QImage *getViewImagePtr() const;
    VxImage *getImageViewPtr() const;
    // The processed view's canvas repaints imageRect; answers its image.
    QImage *repaintProcessedView(const QRect &imageRect);
    // The processed view's canvas may draw preview as it is over imageRect,
    // and paints it at once if it does; a null preview: no canvas may, the
    // view images were written otherwise.
    void previewInView(const QImage &preview, const QRect &imageRect);

    double zoom() const;
    QString zoomText() const { return m_zoomText; }
    int mouseMode() const { return m_mouseMode; }
    // The tools' mouse mode, as every canvas has it.
    void setMouseModeValue(int mode) { m_mouseMode = mode; }
    int brushSize() const { return m_brushSize; }
    void setBrushSizeValue(int size) { m_brushSize = size; }
    bool isLoupeMode() const { return m_loupeMode; }
    void setMouseMode(int mode);
    // An effect of zoom support 3 is seen on the whole picture: the view fits it.
    void fitForWholePictureEffect();

    void showOriginal();
    void showProcessed();
    void previewButtonPressed(int id);
    void doDisplayOriginal(bool pressed);
    void doModeChanged(QRect &rect);
    void viewRectChanged(const QRect &rect, int dec, int id);
    void doViewChanged();
    void updateView(QRect &rect);
    void zoomIn();
    void zoomOut();
    void zoom400();
    void zoom300();
    void zoom200();
    void zoom100();
    void zoom50();
    void zoomFit();
    void toggleZoom();
    void zoomChanged();
    // A burst of resizes is over: the views take the new size.
    void handleResizeTimerEvent();
    void doSplitView(int id);
    void updateSplitButtons(int id);
    void setLoupeAt(const QPoint &point, bool reread);
    void enterLoupeMode();
    void exitLoupeMode();
    void handeTabSelection(int index);
    void redoLoupe();
    void changePhotoBG();
    // Side panes: each command hides its pane when shown and shows it when hidden.
    void moveLeftSplitter();
    void moveRightSplitter();
    void handleMainSplitter(int pos, int index);

private:
    MyImageData *document() const;
    void connectCanvas(VxImage *canvas);
    QImage *viewImage(int index) const;
    void targetView(int index);
    void switchViewZero(int mode);
    void applyZoomStep(double zoom);
    void zoomTo(double value, const QString &text);
    void split();
    void unsplit();
    void togglePane(int index);

    VxViewHost *m_host;
    VxWindowWidgets &m_ui;
    VxToolController &m_tools;
    VxWindowRuns &m_runs;
    std::unique_ptr<QImage> m_viewImage;
    int m_viewMode = OriginalView;
    VxImage *m_views[2] = {nullptr, nullptr};
    std::unique_ptr<QImage> m_secondViewImage;
    int m_viewCount = 1;
    int m_secondViewMode = ProcessedView;
    int m_activeView = 0;
    int m_viewUpdateCounter = 0;
    bool m_syncingViews = false;
    // The zoom the options button's label was last written for.
    double m_labelZoom = 0.0;
    QString m_zoomText = QStringLiteral("100%");
    bool m_loupeMode = false;
    QPoint m_loupePoint;
    int m_returnToolState = 0;
    VxPreviewPreset *m_appliedPreset = nullptr;
    int m_mouseMode = 0;
    int m_brushSize = 100;
};
