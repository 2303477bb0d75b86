#pragma once

#include "image/VxImageData.h"
#include "image/VxParamHistoryTarget.h"

#include <vxifacetra40.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QQueue>
#include <QRect>
#include <QVector>

class QTimer;
class VXFiltersAndEffectsModule;
class VxPreviewPreset;
class VxTrimapHist;

// The open image between its planes (the host's, or those of a loaded file)
// and the effect module: it renders the planes for the screen, composes the
// view for each view mode, prepares the image records of every preview pass,
// turns the module's output into the preview, runs the loupe and thumbnail
// side passes on records of their own, and runs the final pass whose result
// goes back into the planes. It paints, fills, loads and saves the main mask
// and keeps its undo history. The planes and masks are never copied and stay
// their provider's.
class MyImageData : public VxImageData, public VxParamHistoryTarget {
    Q_OBJECT
public:
    // Results of setup besides 0.
    enum SetupError { PlanesUnusable = -1, NotRendered = -2 };
    // Mask values of the trimap: keep (1) and compute (2); cut (0) paints 0, as an unpainted mask holds.
    static constexpr int kKeepValue = 255;
    static constexpr int kComputeValue = 126;
    static int trimapMaskValue(int tmValue);
    // Size of the loupe's region, in full-resolution pixels.
    static constexpr int kLoupeWidth = 240;
    static constexpr int kLoupeHeight = 180;

    explicit MyImageData(VxDocumentOwner *owner = nullptr);
    ~MyImageData() override;

    // Builds the input record over the planes, renders them into the full
    // image and composes the view (full size, ARGB32; the caller's, may be
    // null). 0; PlanesUnusable when the planes cannot be worked on;
    // NotRendered (traced and reported) when the image cannot be held or
    // rendered. Either error leaves the document empty and not valid.
    int setup(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes, int depthCode,
              int width, int height, QImage *viewImage);
    // The planes were changed outside (restored after a save): renders them
    // again; false (traced and reported) when that fails.
    bool reinitImageData();
    // The planes' pixels now also lie at these addresses (a private copy):
    // the document reads and writes there from now on; nothing is rendered again.
    void movePlanes(unsigned char *const *planes);
    void setModule(VXFiltersAndEffectsModule *module) { m_module = module; }
    // Nothing of this document will be shown (a run without a window): the
    // next setup makes no full image and renders nothing.
    void setUnshown() { m_unshown = true; }
    // The main mask (8-bit indexed, the image's size), its record and the
    // seven mask records handed to every pass; all stay the caller's.
    void setMask(QImage *mask, VXPImage *maskRecord, const QVector<VXPImage *> *records);
    void setMasks(QImage *mask, VXPImage *maskRecord, VXPImage *const *records);
    QImage *maskImage() const { return m_maskImage; }
    const QVector<VXPImage *> &maskRecords() const { return m_masks; }
    void setOverlayColor(const QColor &color);

    // Brush settings: the value painted (its low byte), opacity, hardness
    // and edge awareness (0 to 1).
    void setBrushValue(int value) { m_brushValue = value; }
    void setBrushOpacity(float opacity) { m_brushOpacity = opacity; }
    void setBrushHardness(float hardness) { m_brushHardness = hardness; }
    void setBrushEdgeAware(float edgeAware) { m_brushEdgeAware = edgeAware; }
    int brushValue() const { return m_brushValue; }
    float brushOpacity() const { return m_brushOpacity; }
    // The area painted since the stroke began, clipped to the region of interest.
    QRect dirtyRect() const { return m_dirtyRect; }
    bool brushTimerActive() const;

    // Fills the main mask with value and the gradient buffer with 0; no
    // history entry, no redraw.
    void resetMaskTo(int value);
    // A mask file read through the mask library becomes the main mask (file
    // values 0 and 1 swapped). False changes nothing.
    bool loadAlpha(const QString &path);
    // The main mask as a grey TIFF (values 0 and 1 swapped); the writer's result.
    bool saveAlpha(const QString &path) const;
    // A new, empty mask history after the old one was dropped.
    void recreateMaskHist();
    VxTrimapHist *maskHistory() const { return m_trimapHist.get(); }
    // Fills the main mask from five points by nearness in place and colour.
    void initMask();
    // Prepares the preview pass limited to area (full-resolution pixels).
    void setupIOImagesForSelAdj(const QRect &area);

    // The parameter history's way back into the module and the preview.
    VXFilterModuleInterace *historyModule() override;
    void rerunCurrentEffect() override;

    // Prepares the next preview pass and hands its records to the module.
    void setupIOImages();
    // Region copy of input at the decimation into the pass input; the pass
    // output becomes the single output.
    void setupIOImages(VXPImage *input, VXPImage *output, const QRect &rect, int decimation);
    int doFilter(QFileInfo effect) override;
    // A new ARGB32 image of the output record; null when the record holds no
    // pixels or its conversion failed (then traced).
    std::unique_ptr<QImage> getOutputImage(VXPImage *output);
    void showImageInPreview(QImage *image, QRect rect);
    void resetIOImageROI();
    void setSuppressFilter(bool suppress) { m_suppressFilter = suppress; }

    // Composes the view image over rect according to the view mode.
    void makeViewImage(const QRect &rect);

    // Side passes. Each refuses (false, 0 or a null picture, nothing run, no
    // record touched) while a run is under way, and leaves the module with
    // the preview records again when it is done.
    // The whole image's rectangle once a preview pass has been prepared.
    QRect getOrigImageInfo() const;
    // The loupe's region around a point, moved inside the image.
    QRect loupeRect(const QPoint &centre) const;
    bool setupIOImagesLoupe(QRect rect, int decimation);
    // A pass over the whole image; the first two arguments are not read.
    bool setupIOImagesThumb(int, int, int decimation);
    // Run the prepared pass; reread loads the preset's values first (they
    // stay in the module). The output goes into out (null when it cannot be
    // rendered); the module's status, 0 when refused.
    int doFilterForLoupe(QFileInfo effect, VxPreviewPreset *preset, QPixmap *out, bool reread);
    int doFilterForThumb(QFileInfo effect, VxPreviewPreset *preset, QPixmap *out, bool reread);
    // The whole image with the preset's values, its longer side about the
    // owner's preview size; null when refused or failed.
    QImage procPresetThumbView(VxPreviewPreset *preset);
    // The decimation that brings the image's longer side to about size.
    static int presetPreviewDecimation(const QSize &image, int size);

    // The final pass: the whole image in, a full-size output; dropPreview
    // also releases the preview image. With intoPlanes the last step may
    // write straight into the planes: only for a run after which the planes
    // are either the result or of no use (the hand-back), since a run that
    // fails or is stopped there leaves them partly written.
    void setupIOImagesForFinalApply(bool dropPreview, bool intoPlanes = false);
    // Writes the final output into the planes (unless the run wrote it there
    // already) and releases it. Answers whether the planes now hold the
    // result; on failure they are unchanged, unless intoPlanes allowed the
    // run to write them.
    bool copyVXPImageOutToIn();

    VXPImage *inputImage() const { return m_inputImage.get(); }
    // The colour information pictures of the engine are shown with.
    VXICCInfo iccInfo() const;
    VXPImage *previewInput() const { return m_roiInput; }
    VXPImage *previewOutput() const { return m_previewOutput; }
    VXPImage *passInput() const { return m_passInput; }
    VXPImage *passOutput() const { return m_passOutput; }

    // The full-resolution rectangle that a record taken at its decimation covers.
    static QRect fullResolutionRect(const VXPImage &record);

public slots:
    void modeChange(const QRect &rect, int mode) override;
    // A null rectangle stands for the whole image.
    void requestUpdate(const QRect &rect);
    // End of a preview run: a successful run's output becomes the preview;
    // whatever the status, the records of the next pass are prepared.
    void handleFilterDone(int errorCode);

    // 1 fills the main mask with 255, 2 with 126, anything else with 1; one
    // history entry and a redraw of the whole view.
    void setAlpha(int kind);
    // A ramp from p0Value at p0 to p1Value at p1 in a band of width around
    // the line, into the main mask; no history entry, no redraw.
    void computeGradient(const QPoint &p0, const QPoint &p1, int width, int p0Value, int p1Value);
    // 0 clear, 1 add the main mask, 2 undo, 3 redo (a changed mask re-runs
    // the effect); every command reports the status.
    void trimapHistoryRequest(int command);
    // A brush dot: evId 0 begins a stroke, 2 ends it, anything else paints on.
    void onPaintCircle(const QPoint &p, int radius, int evId, bool bReqUpd);
    // A segment of a masking brush's stroke, width pixels either side of the
    // line, in the trimap value's mask value (kKeepValue, kComputeValue or 0 to
    // cut); a negative width ends the stroke. The mouse mode is not read.
    void drawAlphaLine(const QPoint &p0, const QPoint &p1, int width, int tmValue, int mode);
    // The area of the main mask around p that holds p's value takes the
    // trimap value's mask value; then the effect runs as after a stroke.
    void drawAlphaFlood(const QPoint &p, int tmValue);
    // The main mask was changed outside a stroke (a gradient line): the
    // effect runs over the whole preview and the change is reported as a
    // stroke's end is.
    void finishMaskChange();
    // The live re-run of the area painted so far.
    void onBrushTimerExpiry();

signals:
    void trimapHistoryStatusChange(int status);
    void paintCirclesCompleted();
    void computeCompleted(int status);

protected:
    QMap<QString, VXFilterParamGroup *> parameterSnapshot() override;

private:
    static VXPImage *newRecord();
    // Releases the engine's buffers of the record and the record itself.
    static void releaseRecord(VXPImage *&record);
    void buildInputRecord();
    // Renders the input record into the full image; the engine's result.
    int renderInput();
    void traceEngineError(const char *label) const;
    // The error report: a box with a window, the error stream without one.
    void reportError(int code, const QString &detail) const;
    // The document's own run, a pass, or a run the panel started on the module.
    bool runUnderWay() const;
    bool setupPass(const VXROI &region);
    int runPass(bool loupe, VxPreviewPreset *preset, QPixmap *out, bool reread);
    QFileInfo currentEffect() const;
    // The main mask is one byte a pixel of the image's size.
    bool maskUsable() const;
    bool gradientUsable();
    void emitMaskHistoryStatus();
    void redrawView(const QRect &rect);
    // Runs the call now, or a moment after the run under way has returned.
    void whenIdle(void (MyImageData::*call)());
    void finishStroke();
    void runMaskHistoryCommand();
    // A stroke's first touch clears the area painted so far and starts the live re-run.
    void beginStrokeIfIdle(bool first);
    void growDirtyArea(const QRect &touched, const QRect &area);

    VXFiltersAndEffectsModule *m_module = nullptr;

    std::unique_ptr<VXPImage> m_inputImage;
    VXPImage *m_roiInput = nullptr;
    VXPImage *m_previewOutput = nullptr;
    VXPImage *m_finalOutput = nullptr;
    VXPImage *m_passInput = nullptr;
    VXPImage *m_passOutput = nullptr;
    QVector<VXPImage *> m_inputs;
    QVector<VXPImage *> m_masks;
    QVector<VXPImage *> m_outputs;

    QImage *m_maskImage = nullptr;
    VXPImage *m_maskRecord = nullptr;
    uint8_t m_overlayColor[3] = {100, 100, 100};
    int m_alphaHigh = 255;
    int m_alphaLow = 0;
    std::unique_ptr<VxTrimapHist> m_trimapHist;
    std::unique_ptr<QImage> m_gradientImage;

    int m_brushValue = 255;
    float m_brushOpacity = 0.1f;
    float m_brushHardness = 0.5f;
    float m_brushEdgeAware = 0.25f;
    void *m_brushState = nullptr;
    int m_dirtyBox[4] = {0, 0, 0, 0};
    QRect m_dirtyRect;
    QTimer *m_brushTimer;
    // Mask history commands waiting for the run under way to return.
    QQueue<int> m_pendingMaskCommands;

    bool m_suppressFilter = false;
    bool m_unshown = false;
    // What the preview input holds: a copy of the input record's region at
    // the decimation, valid until the planes change. Runs reuse it.
    QRect m_copiedRect;
    int m_copiedDecimation = 0;
    bool m_previewCopyValid = false;
    // The same for the side passes' input (a preset preview after another).
    VXROI m_passRegion{0, 0, 0, 0, 0};
    bool m_passCopyValid = false;
};
