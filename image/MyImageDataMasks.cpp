// The image document's masks: brush strokes with their live re-run, fills,
// gradients, mask files and the mask undo history.
#include "image/MyImageData.h"

#include "app/VxMessageIcon.h"
#include "app/VxTrace.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/VxDocumentOwner.h"
#include "image/VxMaskLibrary.h"
#include "image/VxTrimapHist.h"
#include "plugin/interface/VXFilterStatus.h"

#include <QImageWriter>
#include <QMessageBox>
#include <QTimer>

#include <opencv2/imgproc.hpp>

#include <cstring>

namespace {

// Cadence of the live re-run while a stroke lasts.
constexpr int kBrushTickMs = 66;
// How long a mask run waits before it looks again for the run under way to end.
constexpr int kIdleRetryMs = 10;
// Margin around a dot that the live re-run covers.
constexpr int kDirtyMargin = 10;

void trace(const char *label, const QVariant &value)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, value);
}

// Entry i is the opaque grey i, so an image that uses the table shows byte 128 as grey 128.
QVector<QRgb> greyTable()
{
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    return table;
}

// Mask files hold 0 where memory holds 1 and the other way round.
void swapZeroAndOne(QImage &mask)
{
    for (int y = 0; y < mask.height(); ++y) {
        // The non-const scanLine() detaches a shared image first, so other holders of the same
        // pixels do not see the swap.
        uchar *row = mask.scanLine(y);
        // XOR with 1 turns 0 into 1 and 1 into 0, while bytes from 2 up stay as they are. A second
        // pass restores the mask, which lets loading and saving share this function.
        for (int x = 0; x < mask.width(); ++x)
            if (row[x] <= 1)
                row[x] ^= 1;
    }
}

} // namespace

// Keeps the pointers to the mask and its records without copying what they point to. A non-null
// records must hold at least seven entries; null leaves an empty list.
void MyImageData::setMasks(QImage *mask, VXPImage *maskRecord, VXPImage *const *records)
{
    m_maskImage = mask;
    m_maskRecord = maskRecord;
    m_masks = records ? QVector<VXPImage *>(records, records + 7) : QVector<VXPImage *>();
}

// Precondition of the steps that write mask bytes directly: one byte per pixel and exactly the
// document's size, so m_width and m_height are valid bounds for its rows.
bool MyImageData::maskUsable() const
{
    return m_maskImage && m_maskImage->depth() == 8 && m_maskImage->width() == m_width
           && m_maskImage->height() == m_height && m_width > 0 && m_height > 0;
}

// Makes the line buffer on first use and again when the document's size has changed; only a new
// buffer is zeroed. If the allocation fails the pointer is dropped, so the next call tries again.
bool MyImageData::gradientUsable()
{
    if (!m_gradientImage || m_gradientImage->size() != QSize(m_width, m_height)) {
        m_gradientImage = std::make_unique<QImage>(m_width, m_height, QImage::Format_Grayscale8);
        if (m_gradientImage->isNull()) {
            m_gradientImage.reset();
            return false;
        }
        m_gradientImage->fill(0);
    }
    return true;
}

QFileInfo MyImageData::currentEffect() const
{
    return m_mainWindow ? m_mainWindow->currentEffectFile() : QFileInfo();
}

bool MyImageData::brushTimerActive() const
{
    return m_brushTimer->isActive();
}

void MyImageData::emitMaskHistoryStatus()
{
    emit trimapHistoryStatusChange(m_trimapHist ? m_trimapHist->status() : 0);
}

void MyImageData::redrawView(const QRect &rect)
{
    QRect area = rect;
    makeViewImage(area);
    emit updateView(area);
}

void MyImageData::whenIdle(void (MyImageData::*call)())
{
    // Runs pump events: a record must never change under a step that reads it.
    if (runUnderWay())
        QTimer::singleShot(kIdleRetryMs, this, [this, call] { whenIdle(call); });
    else
        (this->*call)();
}

// ---- fills ----------------------------------------------------------------

int MyImageData::trimapMaskValue(int tmValue)
{
    return tmValue == 1 ? kKeepValue : tmValue == 2 ? kComputeValue : 0;
}

void MyImageData::setAlpha(int kind)
{
    if (!maskUsable())
        return;
    // Any other kind fills with 1, which saveAlpha() writes to the file as 0. The fill comes
    // before add(), so the history records the new mask.
    m_maskImage->fill(kind == 1 ? kKeepValue : kind == 2 ? kComputeValue : 1);
    if (m_trimapHist)
        m_trimapHist->add(m_maskImage);
    emitMaskHistoryStatus();
    redrawView(imageRect());
}

void MyImageData::resetMaskTo(int value)
{
    // Only the low byte counts: -1 fills with 255 and 256 with 0. Neither the history nor the view
    // is updated here.
    if (maskUsable())
        m_maskImage->fill(uint(value) & 0xff);
    if (m_gradientImage)
        m_gradientImage->fill(0);
}

void MyImageData::computeGradient(const QPoint &p0, const QPoint &p1, int width, int p0Value, int p1Value)
{
    // The corners are sorted, widened by width and clipped to the image: p0 (100,50), p1 (40,80)
    // and width 10 give (30,40) to (110,90).
    const QRect box = QRect(QPoint(qMin(p0.x(), p1.x()) - width, qMin(p0.y(), p1.y()) - width),
                            QPoint(qMax(p0.x(), p1.x()) + width, qMax(p0.y(), p1.y()) + width))
                      & imageRect();
    if (box.isEmpty() || !maskUsable() || !gradientUsable())
        return;
    // The engine gets pointers to the box's first pixel, so the end points must be relative to it:
    // with the box at (30,40), p0 (100,50) becomes (70,10). The bytes per line remain those of the
    // whole images.
    const QPoint a = p0 - box.topLeft();
    const QPoint b = p1 - box.topLeft();
    const int lineBytes = m_gradientImage->bytesPerLine();
    uchar *line = m_gradientImage->bits() + size_t(box.y()) * lineBytes + box.x();
    const int maskBytes = m_maskImage->bytesPerLine();
    uchar *mask = m_maskImage->bits() + size_t(box.y()) * maskBytes + box.x();
    // The line buffer is cleared over the box first, so no earlier line blends in.
    vxDrawLine8u(line, lineBytes, box.width(), box.height(), a.x(), a.y(), b.x(), b.y(), width, 1, 255);
    vxDrawGradientLine8u(mask, maskBytes, box.width(), box.height(), line, lineBytes, a.x(), a.y(), b.x(), b.y(),
                         width, p0Value & 0xff, p1Value & 0xff);
}

void MyImageData::initMask()
{
    if (!maskUsable() || !m_image_p || !gradientUsable())
        return;
    VXInitMask setup;
    // Fields not set below reach the engine as zero rather than as stack garbage.
    std::memset(&setup, 0, sizeof setup);
    setup.image = m_image_p->constBits();
    setup.imageBytesPerLine = m_image_p->bytesPerLine();
    setup.mask = m_maskImage->bits();
    setup.maskBytesPerLine = m_maskImage->bytesPerLine();
    setup.lineBuffer = m_gradientImage->bits();
    setup.lineBytesPerLine = m_gradientImage->bytesPerLine();
    setup.imageWidth = m_image_p->width();
    setup.imageHeight = m_image_p->height();
    setup.width = m_width;
    setup.height = m_height;
    setup.bytesPerPixel = 4;
    const int w = m_width;
    const int h = m_height;
    // Five points, each as x, y and value. For 1000 x 800 they are (100,80) and (900,80) with 255,
    // (100,720) and (900,720) with 0, and the centre (500,400) with 128.
    const int status = vxInit_Mask(&setup, w / 10, h / 10, 255, w - w / 10, h / 10, 255, w / 10, h - h / 10, 0,
                                   w - w / 10, h - h / 10, 0, w / 2, h / 2, 128);
    // Progress goes to its end whatever the status, so a failure does not leave the display half
    // way.
    if (m_mainWindow)
        m_mainWindow->doProgressProc(100000, 100000);
    if (status == 1) {
        setupIOImages();
        emit computeCompleted(0);
        m_needsUpdate = true;
        redrawView(imageRect());
    } else if (status == -6 && m_mainWindow && !m_mainWindow->isNoWindow()) {
        // Only status -6 brings up a message, and only with a window: exec() blocks until someone
        // answers.
        QMessageBox box(QMessageBox::NoIcon, QString(),
                        tr("<h3>Initializing mask failure</h3><p>%1").arg(QString::fromUtf8(getErrMsg())),
                        QMessageBox::Ok);
        box.setIconPixmap(VxMessageIcon::pixmap());
        box.exec();
    }
}

// ---- mask files -----------------------------------------------------------

bool MyImageData::loadAlpha(const QString &path)
{
    if (!maskUsable())
        return false;
    QString why;
    // The mask's own size is passed in because the row copy below relies on the loaded image
    // having it.
    QImage loaded = VxMaskLibrary::read(path, m_maskImage->size(), &why);
    if (loaded.isNull()) {
        trace("VQ-MyImageData::loadAlpha(), failed", why);
        return false;
    }
    // The bytes are copied as read: a colour transform would move the values 1, 126 and 255.
    swapZeroAndOne(loaded);
    // Copied row by row, as the two images may pad their rows differently; only the m_width pixel
    // bytes are taken.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_maskImage->scanLine(y), loaded.constScanLine(y), size_t(m_width));
    if (m_trimapHist)
        m_trimapHist->add(m_maskImage);
    emitMaskHistoryStatus();
    redrawView(m_roi);
    return true;
}

bool MyImageData::saveAlpha(const QString &path) const
{
    if (!maskUsable())
        return false;
    // A deep copy, so that the palette and the swap of 0 and 1 leave the mask in use alone.
    QImage copy = m_maskImage->copy();
    copy.setColorTable(greyTable());
    swapZeroAndOne(copy);
    QImageWriter writer(path, "TIFF");
    writer.setQuality(100);
    if (writer.write(copy))
        return true;
    trace("VQ-MyImageData::saveAlpha(), failed", writer.errorString());
    return false;
}

// ---- mask history ---------------------------------------------------------

void MyImageData::recreateMaskHist()
{
    // The old history goes first: a document without a size ends up with none, and the old and new
    // ones never take memory together.
    m_trimapHist.reset();
    if (m_width <= 0 || m_height <= 0)
        return;
    m_trimapHist = std::make_unique<VxTrimapHist>(m_width, m_height);
    if (!m_trimapHist->isEnabled()) {
        trace("VQ-MyImageData::recreateMaskHist(), no mask history", m_trimapHist->errorText());
        reportError(1001, m_trimapHist->errorText());
    }
}

void MyImageData::trimapHistoryRequest(int command)
{
    // whenIdle() passes no argument, so the command waits in a queue. Each request schedules one
    // call that takes one entry, which keeps the commands in order whichever retry fires first.
    m_pendingMaskCommands.enqueue(command);
    whenIdle(&MyImageData::runMaskHistoryCommand);
}

void MyImageData::runMaskHistoryCommand()
{
    if (m_pendingMaskCommands.isEmpty())
        return;
    // Taken off the queue even when there is no history or usable mask, so a command that cannot
    // run is dropped instead of being left for a later request.
    const int command = m_pendingMaskCommands.dequeue();
    if (m_trimapHist && maskUsable()) {
        bool changed = false;
        switch (command) {
        case 0:
            m_trimapHist->clearAll();
            break;
        case 1:
            m_trimapHist->add(m_maskImage);
            break;
        case 2:
            changed = m_trimapHist->undo(m_maskImage);
            break;
        case 3:
            changed = m_trimapHist->redo(m_maskImage);
            break;
        default:
            break;
        }
        // Only an undo or redo that reports a change runs the effect again. The record stays the
        // same object, so its flag has to announce the new pixels before the run.
        if (changed && m_module) {
            if (m_maskRecord)
                m_maskRecord->flags |= VXP_FLAG_CHANGED;
            handleFilterDone(m_module->doFilter(currentEffect()));
        }
    }
    emitMaskHistoryStatus();
}

// ---- brush ----------------------------------------------------------------

void MyImageData::finishMaskChange()
{
    // Stopped before the wait, so no live tick can slip in ahead of the final run.
    m_brushTimer->stop();
    whenIdle(&MyImageData::finishStroke);
}

void MyImageData::beginStrokeIfIdle(bool first)
{
    // A running timer means a stroke is in progress, and its dirty area must be kept. With first
    // set, a new stroke begins even then.
    if (!first && m_brushTimer->isActive())
        return;
    // The box starts inside out so that the first dot sets all four sides. On 800 x 600 it is
    // (800,600,0,0); a dot over 100 to 120 both ways, with its margin, makes it (90,90,130,130).
    m_dirtyBox[0] = m_width;
    m_dirtyBox[1] = m_height;
    m_dirtyBox[2] = 0;
    m_dirtyBox[3] = 0;
    m_dirtyRect = QRect();
    m_brushTimer->start(kBrushTickMs);
}

void MyImageData::growDirtyArea(const QRect &touched, const QRect &area)
{
    const QRect grown = touched.adjusted(-kDirtyMargin, -kDirtyMargin, kDirtyMargin, kDirtyMargin) & imageRect();
    m_dirtyBox[0] = qMin(m_dirtyBox[0], grown.left());
    m_dirtyBox[1] = qMin(m_dirtyBox[1], grown.top());
    m_dirtyBox[2] = qMax(m_dirtyBox[2], grown.right());
    m_dirtyBox[3] = qMax(m_dirtyBox[3], grown.bottom());
    // The box only grows until the next stroke begins, so a tick covers the whole stroke so far,
    // not just the latest dot.
    m_dirtyRect = QRect(QPoint(m_dirtyBox[0], m_dirtyBox[1]), QPoint(m_dirtyBox[2], m_dirtyBox[3])) & area;
}

void MyImageData::drawAlphaLine(const QPoint &p0, const QPoint &p1, int width, int tmValue, int mode)
{
    Q_UNUSED(mode)
    if (width < 0) {
        // A negative width is the end-of-stroke signal; the points are not looked at.
        finishMaskChange();
        return;
    }
    const QRect area = m_roi.isValid() ? m_roi : imageRect();
    const QRect touched = QRect(p0, p1).normalized().adjusted(-width, -width, width, width);
    // Tested before the stroke begins, so a line wholly outside the area starts no timer.
    if (!touched.intersects(area) || !maskUsable())
        return;
    beginStrokeIfIdle(false);
    // Drawn inside the region of interest only, as the brush paints.
    cv::Mat mask(m_height, m_width, CV_8UC1, m_maskImage->bits(), size_t(m_maskImage->bytesPerLine()));
    // Both matrices are views of the mask's own bytes, so cv::line writes into m_maskImage and
    // clips at the edges of the area. The area must lie within the image, or OpenCV throws.
    cv::Mat inside = mask(cv::Rect(area.x(), area.y(), area.width(), area.height()));
    const QPoint a = p0 - area.topLeft();
    const QPoint b = p1 - area.topLeft();
    // width acts as a radius: 3 draws 7 pixels thick and 0 draws one, matching the margin given to
    // touched.
    cv::line(inside, cv::Point(a.x(), a.y()), cv::Point(b.x(), b.y()), cv::Scalar(trimapMaskValue(tmValue)),
             2 * width + 1, cv::LINE_8);
    growDirtyArea(touched, area);
}

void MyImageData::drawAlphaFlood(const QPoint &p, int tmValue)
{
    if (!maskUsable() || !imageRect().contains(p))
        return;
    cv::Mat mask(m_height, m_width, CV_8UC1, m_maskImage->bits(), size_t(m_maskImage->bytesPerLine()));
    // With both tolerances 0 and 4 neighbours, the fill takes only pixels equal to the seed's
    // value that join side to side; a one-pixel diagonal line stops it. The region of interest
    // does not limit it.
    cv::floodFill(mask, cv::Point(p.x(), p.y()), cv::Scalar(trimapMaskValue(tmValue)), nullptr, cv::Scalar(0),
                  cv::Scalar(0), 4);
    finishMaskChange();
}

void MyImageData::onPaintCircle(const QPoint &p, int radius, int evId, bool bReqUpd)
{
    Q_UNUSED(bReqUpd)
    if (evId == 2) {
        // Handled before the position test, so a stroke also ends when the pointer is outside the
        // area.
        finishMaskChange();
        return;
    }
    const QRect area = m_roi.isValid() ? m_roi : imageRect();
    if (!area.contains(p) || !maskUsable() || !m_image_p)
        return;
    beginStrokeIfIdle(evId == 0);
    // m_brushState carries over from dot to dot. Opacity also shrinks the second radius: radius 20
    // at opacity 0.5 passes 10, with 0.5 as the transparency.
    const int status = vxPaintADotTransp(&m_brushState, m_width, m_height, m_maskImage->bits(),
                                         m_maskImage->bytesPerLine(), m_image_p->constBits(),
                                         m_image_p->bytesPerLine(), p.x(), p.y(), m_decimation, radius,
                                         int(radius * m_brushOpacity), m_brushValue & 0xff, evId,
                                         1.0f - m_brushOpacity, m_brushHardness, m_brushEdgeAware);
    if (status == 1)
        growDirtyArea(QRect(QPoint(p.x() - radius, p.y() - radius), QPoint(p.x() + radius, p.y() + radius)), area);
}

void MyImageData::onBrushTimerExpiry()
{
    // Restarted before the checks, so a tick that returns early still has a successor.
    m_brushTimer->start(kBrushTickMs);
    const QRect area = m_dirtyRect & m_inRect;
    // Nothing painted yet, or a run under way that still reads the records: wait for the next tick.
    if (area.isEmpty() || !m_module || !m_inputImage || runUnderWay())
        return;
    // A tick is a run of the document like any other: the panel's runs,
    // which come from timers too, wait for it to end, and then read the
    // photograph over the whole preview, not the tick's area and output.
    m_busy = true;
    setupIOImagesForSelAdj(area);
    m_module->setInteractiveMode(true);
    m_module->doFilter(currentEffect());
    m_module->setInteractiveMode(false);
    std::unique_ptr<QImage> converted;
    // Without a converted image the preview keeps its last picture and rectangle.
    if (!m_outputs.isEmpty() && (converted = getOutputImage(m_outputs.first()))) {
        m_procImage_p = std::move(converted);
        m_previewRect = fullResolutionRect(*m_outputs.first());
        showImageInPreview(m_procImage_p.get(), m_previewRect);
    }
    setupIOImages();
    resetIOImageROI();
    m_busy = false;
}

void MyImageData::setupIOImagesForSelAdj(const QRect &area)
{
    if (!m_inputImage)
        return;
    // The preview copy is remade only when the rectangle or decimation differs, which spares the
    // ticks of a stroke that work.
    if (!(m_previewCopyValid && m_copiedRect == m_inRect && m_copiedDecimation == m_decimation))
        setupIOImages(m_inputImage.get(), m_previewOutput, m_inRect, m_decimation);
    m_inputs = {m_roiInput};
    m_outputs = {m_previewOutput};
    // A tick alters the mask, not the photograph, so the input is marked unchanged; its other
    // flags stay.
    m_roiInput->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    if (m_module)
        m_module->setupImageIO(m_inputs, m_masks, m_outputs, VXROI{1, area.x(), area.y(), area.width(), area.height()});
}

void MyImageData::finishStroke()
{
    if (m_module && m_inputImage) {
        setupIOImages();
        // Replaces the small area of the last tick, so the final run covers the full document.
        m_module->setROI(VXROI{1, 0, 0, m_width, m_height});
        handleFilterDone(m_module->doFilter(currentEffect()));
        m_module->setInteractiveMode(false);
    }
    // Sent even when no run was possible, so whoever waits for the stroke's end is not left
    // waiting.
    emit paintCirclesCompleted();
}

// ---- parameter history ----------------------------------------------------

VXFilterModuleInterace *MyImageData::historyModule()
{
    return m_module;
}

void MyImageData::rerunCurrentEffect()
{
    doFilter(currentEffect());
}
