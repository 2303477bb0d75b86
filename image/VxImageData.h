#pragma once

#include "image/VxParamHistoryInterface.h"

#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

class VXFilterParamGroup;
class VxDocumentOwner;

// The open image as the views see it: its planes, their full rendering, the
// view image previews are composed into, the last processed preview, the
// region of interest, the preview rectangle and decimation, and the
// parameter history. The processing itself belongs to the subclass.
class VxImageData : public QObject {
    Q_OBJECT
public:
    // What a view shows; the document composes for every mode but 4, a
    // second-view mode with nothing of its own.
    enum ViewMode { UnprocessedView = 0, MaskOverlayView = 1, ProcessedView = 3, SecondView = 4, MaskOnlyView = 5 };
    // Depth codes of the planes: 8 or 16 bits per sample (16-bit white is 32768).
    enum SampleMode { Sample8 = 1, Sample16 = 3 };

    // The owner may be null (no window): progress and repaints then go nowhere.
    explicit VxImageData(VxDocumentOwner *owner);
    ~VxImageData() override;
    VxImageData(const VxImageData &) = delete;
    VxImageData &operator=(const VxImageData &) = delete;

    virtual bool doPreProc() const { return isValid(); }
    // Runs the effect over the preview region; a status, 0 when nothing ran.
    virtual int doFilter(QFileInfo effect) = 0;

    // Known depth, positive size, rows long enough for the width, three planes.
    bool isValid() const;
    QRect imageRect() const { return QRect(0, 0, m_width, m_height); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int rowBytes() const { return m_rowBytes; }

    // The full image as it is now, unprocessed (the "before" picture).
    QImage getBeforeImage() const;
    const QImage *fullImage() const { return m_image_p.get(); }
    const QImage *processedImage() const { return m_procImage_p.get(); }
    void setViewImage(QImage *image) { m_viewImage_p = image; }
    // What the next update composes into the view image; nothing is composed now.
    void setPreviewMode(int mode) { m_previewMode = mode; }
    QImage *viewImage() const { return m_viewImage_p; }

    QRect roi() const { return m_roi; }
    QRect inRect() const { return m_inRect; }
    QRect previewRect() const { return m_previewRect; }
    int decimation() const { return m_decimation; }
    int previewMode() const { return m_previewMode; }
    bool needsUpdate() const { return m_needsUpdate; }
    // A run of the document is under way (its progress pumps events).
    bool isBusy() const { return m_busy; }

    // The history parameter requests go to; without one they only report status 0.
    void setParamHistory(std::unique_ptr<VxParamHistoryInterface> history);
    VxParamHistoryInterface *paramHistory() const { return m_paramHistory_p.get(); }

public slots:
    virtual void modeChange(const QRect &rect, int mode) = 0;
    void setRoi(const QRect &rect);
    // The visible part of the image and the decimation of its previews.
    void setInRectDec(const QRect &rect, int decimation);
    void setNeedsUpd(bool needed) { m_needsUpdate = needed; }
    // 0 clear, 1 add the current parameters, 2 undo, 3 redo; any other
    // command only reports the status.
    void paramHistoryRequest(int command);

signals:
    void updateView(QRect &rect);
    void modeChanged(QRect &rect);
    void filterDone();
    void paramHistoryStatusChange(int status);

protected:
    // A deep copy of the effect's parameter groups for the history; the
    // caller owns it.
    virtual QMap<QString, VXFilterParamGroup *> parameterSnapshot() = 0;
    void storePlanes(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes,
                     int depthCode, int width, int height);
    // rect normalised and clipped to the image and to the view image.
    QRect viewArea(const QRect &rect) const;

    VxDocumentOwner *m_mainWindow;

    std::unique_ptr<QImage> m_image_p;
    // Not owned: the window's.
    QImage *m_viewImage_p = nullptr;
    std::unique_ptr<QImage> m_procImage_p;
    std::unique_ptr<VxParamHistoryInterface> m_paramHistory_p;

    unsigned char *m_planes[3] = {nullptr, nullptr, nullptr};
    int m_rowBytes = 0;
    int m_depthCode = Sample8;
    int m_width = 0;
    int m_height = 0;

    QRect m_roi;
    QRect m_inRect;
    QRect m_previewRect;
    int m_previewMode = UnprocessedView;
    int m_decimation = 1;
    bool m_needsUpdate = true;
    bool m_busy = false;
};
