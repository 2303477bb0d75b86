#pragma once

#include <vxifacetra40.h>

#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QVector>

class VXFiltersAndEffectsModule;
class VxMainWindow;

// The open image between its planes (the host's, or those of a loaded file)
// and the effect module: it renders the planes for the screen, prepares the
// image records of every preview pass, turns the module's output into the
// preview, and runs the final pass whose result goes back into the planes.
// The planes are never copied and stay their provider's.
class MyImageData : public QObject {
    Q_OBJECT
public:
    // Depth codes of the planes: 8 or 16 bits per sample (16-bit white is 32768).
    enum SampleMode { Sample8 = 1, Sample16 = 3 };

    // The owner may be null (no window): progress and view refreshes then go nowhere.
    explicit MyImageData(VxMainWindow *owner = nullptr);
    ~MyImageData() override;
    MyImageData(const MyImageData &) = delete;
    MyImageData &operator=(const MyImageData &) = delete;

    // Builds the input record over the planes and renders them into the full
    // image; answers 0, or -1 (nothing built) for planes it cannot work on.
    // Throws a C string when the image cannot be held or rendered.
    // The view image (full size, ARGB32) is where previews are composed; it
    // stays the caller's and may be null.
    int setup(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes, int depthCode,
              int width, int height, QImage *viewImage);
    // The planes were changed outside (restored after a save): renders them again.
    void reinitImageData();
    void setModule(VXFiltersAndEffectsModule *module) { m_module = module; }

    // Agrees to process when setup was given planes it can work on.
    bool doPreProc() const { return isValid(); }
    // Known depth, positive size, rows long enough for the width, three planes.
    bool isValid() const;

    // Prepares the next preview pass and hands its records to the module.
    void setupIOImages();
    // Region copy of input at the decimation into the pass input; the pass
    // output becomes the single output.
    void setupIOImages(VXPImage *input, VXPImage *output, const QRect &rect, int decimation);
    // Runs the effect over the preview region; the module's status, or 0
    // when nothing ran (suppressed, or a run is already under way).
    virtual int doFilter(QFileInfo effect);
    // A new ARGB32 image of the output record, or result unchanged when the
    // record holds no pixels (or cannot be rendered).
    void getOutputImage(VXPImage *output, QImage *&result);
    void showImageInPreview(QImage *image, QRect rect);
    void resetIOImageROI();
    void setInRectDec(const QRect &rect, int decimation);
    void setSuppressFilter(bool suppress) { m_suppressFilter = suppress; }

    // The final pass: the whole image in, a full-size output; dropPreview
    // also releases the preview images.
    void setupIOImagesForFinalApply(bool dropPreview);
    // Writes the final output into the planes and releases it. Answers
    // whether the planes now hold the result; on failure they are unchanged.
    bool copyVXPImageOutToIn();

    // The full image as it is now, unprocessed (the "before" picture).
    QImage getBeforeImage() const;
    const QImage *fullImage() const { return m_image_p; }
    const QImage *processedImage() const { return m_procImage_p; }
    void setViewImage(QImage *image) { m_viewImage_p = image; }
    QRect previewRect() const { return m_previewRect; }
    int decimation() const { return m_decimation; }
    // A run of the document is under way (its progress pumps events).
    bool isBusy() const { return m_busy; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowBytes() const { return m_rowBytes; }
    VXPImage *inputImage() const { return m_inputImage; }

    // The full-resolution rectangle that a record taken at its decimation covers.
    static QRect fullResolutionRect(const VXPImage &record);

public slots:
    // End of a preview run: the output becomes the preview and the records of
    // the next pass are prepared, whatever the status.
    void handleFilterDone(int errorCode);

signals:
    void updateView(QRect &rect);
    void filterDone();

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

    VxMainWindow *m_mainWindow;
    VXFiltersAndEffectsModule *m_module = nullptr;

    unsigned char *m_planes[3] = {nullptr, nullptr, nullptr};
    int m_rowBytes = 0;
    int m_depthCode = Sample8;
    int m_width = 0;
    int m_height = 0;

    QImage *m_image_p = nullptr;
    QImage *m_viewImage_p = nullptr;
    QImage *m_procImage_p = nullptr;

    VXPImage *m_inputImage = nullptr;
    VXPImage *m_roiInput = nullptr;
    VXPImage *m_previewOutput = nullptr;
    VXPImage *m_finalOutput = nullptr;
    QVector<VXPImage *> m_inputs;
    // Mask records: the main window's, handed over once masks exist.
    QVector<VXPImage *> m_masks;
    QVector<VXPImage *> m_outputs;

    QRect m_inRect;
    QRect m_previewRect;
    int m_decimation = 1;
    bool m_busy = false;
    bool m_suppressFilter = false;
};
