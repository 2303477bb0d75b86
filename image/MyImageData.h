#pragma once

#include "image/VxImageData.h"

#include <vxifacetra40.h>

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QVector>

class VXFiltersAndEffectsModule;
class VxPreviewPreset;

// The open image between its planes (the host's, or those of a loaded file)
// and the effect module: it renders the planes for the screen, composes the
// view for each view mode, prepares the image records of every preview pass,
// turns the module's output into the preview, runs the loupe and thumbnail
// side passes on records of their own, and runs the final pass whose result
// goes back into the planes. The planes are never copied and stay their
// provider's.
class MyImageData : public VxImageData {
    Q_OBJECT
public:
    // Results of setup besides 0.
    enum SetupError { PlanesUnusable = -1, NotRendered = -2 };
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
    void setModule(VXFiltersAndEffectsModule *module) { m_module = module; }
    // The main mask (8-bit indexed, the image's size), its record and the
    // seven mask records handed to every pass; all stay the caller's.
    void setMask(QImage *mask, VXPImage *maskRecord, const QVector<VXPImage *> *records);
    void setOverlayColor(const QColor &color);

    // Prepares the next preview pass and hands its records to the module.
    void setupIOImages();
    // Region copy of input at the decimation into the pass input; the pass
    // output becomes the single output.
    void setupIOImages(VXPImage *input, VXPImage *output, const QRect &rect, int decimation);
    int doFilter(QFileInfo effect) override;
    // A new ARGB32 image of the output record into result. False leaves
    // result unchanged: the record holds no pixels, or its conversion failed
    // (then traced).
    bool getOutputImage(VXPImage *output, QImage *&result);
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
    // also releases the preview image.
    void setupIOImagesForFinalApply(bool dropPreview);
    // Writes the final output into the planes and releases it. Answers
    // whether the planes now hold the result; on failure they are unchanged.
    bool copyVXPImageOutToIn();

    VXPImage *inputImage() const { return m_inputImage; }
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

protected:
    QMap<QString, VXFilterParamGroup *> parameterSnapshot() override;

private:
    static VXPImage *newRecord();
    // Releases the engine's buffers of the record and the record itself.
    static void releaseRecord(VXPImage *&record);
    void buildInputRecord();
    // Renders the input record into the full image; the engine's result.
    int renderInput();
    VXICCInfo iccInfo() const;
    void traceEngineError(const char *label) const;
    // The error report: a box with a window, the error stream without one.
    void reportError(int code, const QString &detail) const;
    // The document's own run, a pass, or a run the panel started on the module.
    bool runUnderWay() const;
    bool setupPass(const VXROI &region);
    int runPass(bool loupe, VxPreviewPreset *preset, QPixmap *out, bool reread);

    VXFiltersAndEffectsModule *m_module = nullptr;

    VXPImage *m_inputImage = nullptr;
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

    bool m_suppressFilter = false;
    // What the preview input holds: a copy of the input record's region at
    // the decimation, valid until the planes change. Runs reuse it.
    QRect m_copiedRect;
    int m_copiedDecimation = 0;
    bool m_previewCopyValid = false;
    // The same for the side passes' input (a preset preview after another).
    VXROI m_passRegion{0, 0, 0, 0, 0};
    bool m_passCopyValid = false;
};
