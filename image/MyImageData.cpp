/*
 * Moves pictures between the image planes, the effect module and the screen. An input record
 * describes the planes; a preview run works on a region copy of it, a side pass on a second copy,
 * and the final pass on the record itself. Each set-up fills the shared input and output lists and
 * hands them to the module, the run follows, and the output is converted to a QImage or copied
 * back into the planes. A busy flag and the module's state keep runs from nesting, and after a
 * preview run or side pass the preview records are set up again.
 */
#include "image/MyImageData.h"

#include "app/VxImProc.h"
#include "app/VxTrace.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/VxDocumentOwner.h"
#include "image/VxLargeImage.h"
#include "image/ParamHistory.h"
#include "image/VxPreviewPreset.h"
#include "image/VxQtTarget.h"
#include "image/VxTrimapHist.h"
#include "plugin/interface/VXFilterStatus.h"

#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

const char *const kNoMemory = "Memory allocation failure - Image size too big";

struct PassLabels {
    const char *pass;
    const char *error;
    const char *engineTrace;
};
const PassLabels kLoupeLabels{"VQ-MyImageData::doFilterForLoupe()", "VQ-MyImageData::doFilterForLoupe() - Error ",
                              "VQ-MyImageData::doFilterForLoupe(), ImProc Trace"};
const PassLabels kThumbLabels{"VQ-MyImageData::doFilterForThumb()", "VQ-MyImageData::doFilterForThumb() - Error ",
                              "VQ-MyImageData::doFilterForThumb(), ImProc Trace"};

void trace(const char *label, const QVariant &value)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, value);
}

VXROI wholeImage(int width, int height)
{
    return VXROI{1, 0, 0, width, height};
}

QString engineErrorText()
{
    const char *text = getErrMsg();
    return QString::fromUtf8(text ? text : "");
}

} // namespace

// These two records live as long as the object, because the preview set-up uses them without a
// null check. The final and side pass records are made on demand.
MyImageData::MyImageData(VxDocumentOwner *owner)
    : VxImageData(owner)
    , m_roiInput(newRecord())
    , m_previewOutput(newRecord())
    , m_brushTimer(new QTimer(this))
{
    m_brushTimer->setSingleShot(true);
    connect(m_brushTimer, &QTimer::timeout, this, &MyImageData::onBrushTimerExpiry);
    setParamHistory(std::make_unique<ParamHistory>(this));
}

// The input record is not passed to releaseRecord(): its planes belong to their provider, so only
// the struct itself goes, through its unique_ptr.
MyImageData::~MyImageData()
{
    if (m_brushState)
        vxPaintADotTransp_Free(&m_brushState);
    releaseRecord(m_roiInput);
    releaseRecord(m_previewOutput);
    releaseRecord(m_finalOutput);
    releaseRecord(m_passInput);
    releaseRecord(m_passOutput);
}

// A zeroed record has no planes and no size, which is how getOutputImage() recognises a run that
// wrote nothing.
VXPImage *MyImageData::newRecord()
{
    auto *record = new VXPImage;
    std::memset(record, 0, sizeof *record);
    record->source = record;
    return record;
}

// Taking the pointer by reference lets it be set to null, so a second release of the same member
// does nothing.
void MyImageData::releaseRecord(VXPImage *&record)
{
    if (!record)
        return;
    vxVXPImageReAlloc(record, record->format, 0, 0, 0);
    delete record;
    record = nullptr;
}

// The origin is already in full-resolution pixels and only the size is scaled: a 200 x 150 record
// at (100, 50) with decimation 2 covers 400 x 300 pixels from (100, 50). A decimation of 0, as in
// a fresh record, counts as 1.
QRect MyImageData::fullResolutionRect(const VXPImage &record)
{
    const int step = record.decimation > 0 ? record.decimation : 1;
    return QRect(record.originX, record.originY, record.width * step, record.height * step);
}

// Without the library object the zeroed structure is returned, so the conversions still get
// defined contents.
VXICCInfo MyImageData::iccInfo() const
{
    VXICCInfo info;
    std::memset(&info, 0, sizeof info);
    if (gVxLib_p)
        gVxLib_p->GetIccInfo(nullptr, &info);
    return info;
}

void MyImageData::reportError(int code, const QString &detail) const
{
    const QString text = QStringLiteral("Image Proc Error");
    // A box needs someone to close it; without a window the report goes to
    // the error stream and the trace, and the caller's status tells the rest.
    if (!m_mainWindow || m_mainWindow->isNoWindow()) {
        const QString line = VxTrace::errorMainText(code, text)
                             + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
        std::fprintf(stderr, "Orvane Facetra 4: %s\n", qPrintable(line));
        trace("VQ-MyImageData, unattended error", line);
    } else if (gVxTrace_p) {
        gVxTrace_p->reportError(code, text, detail);
    }
}

void MyImageData::traceEngineError(const char *label) const
{
    trace(label, engineErrorText());
}

bool MyImageData::runUnderWay() const
{
    return m_busy || (m_module && m_module->feState() == VXFEStateProcessing);
}

// ---- set-up -------------------------------------------------------------------

int MyImageData::setup(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes,
                       int depthCode, int width, int height, QImage *viewImage)
{
    m_image_p.reset();
    m_procImage_p.reset();
    if (m_paramHistory_p)
        m_paramHistory_p->clearAll();

    // The planes are stored before isValid() is asked, since the check concerns the new image and
    // not the one just dropped.
    storePlanes(plane0, plane1, plane2, rowBytes, depthCode, width, height);
    m_previewRect = QRect();
    if (!isValid())
        return PlanesUnusable;

    QString failure;
    if (m_unshown) {
        // The engine reads the planes; a display image would only cost time and memory.
        buildInputRecord();
        m_viewImage_p = nullptr;
        recreateMaskHist();
        return 0;
    }
    m_image_p = std::make_unique<QImage>(VxLargeImage::make(width, height, QImage::Format_ARGB32));
    // An image that could not be allocated shows up as a zero line length or null bits; it is
    // caught here, before the engine is given a target to write to.
    if (m_image_p->bytesPerLine() == 0 || !m_image_p->bits()) {
        failure = QString::fromLatin1(kNoMemory);
    } else {
        buildInputRecord();
        if (renderInput() != 1) {
            traceEngineError("VQ-MyImageData::setup(), vxVXPImage2QImage");
            failure = engineErrorText();
            if (failure.isEmpty())
                failure = QStringLiteral("The image could not be rendered");
        }
    }
    if (!failure.isEmpty()) {
        // Nothing half-built stays: the document is empty and says so.
        trace("VQ-MyImageData::setup(), failed", failure);
        reportError(1, failure);
        m_image_p.reset();
        m_inputImage.reset();
        // Storing null planes and a zero size takes back what was stored at the start, so later
        // calls find no image to work on.
        storePlanes(nullptr, nullptr, nullptr, 0, depthCode, 0, 0);
        return NotRendered;
    }
    // The caller's view image is taken over only after rendering has succeeded, because
    // makeViewImage() copies from the full image.
    m_viewImage_p = viewImage;
    recreateMaskHist();
    makeViewImage(m_roi);
    return 0;
}

bool MyImageData::reinitImageData()
{
    // An unshown document has no full image, so it gets false here and its input record is left as
    // it is.
    if (!m_image_p)
        return false;
    buildInputRecord();
    if (renderInput() == 1)
        return true;
    traceEngineError("VQ-MyImageData::setup(), vxVXPImage2QImage");
    reportError(1, engineErrorText());
    return false;
}

// The pixels are the same at the new addresses, so the region copies made for preview and side
// passes stay valid and are not dropped, unlike in buildInputRecord().
void MyImageData::movePlanes(unsigned char *const *planes)
{
    for (int k = 0; k < 3; ++k) {
        m_planes[k] = planes[k];
        // The module may hold the record: it is rewritten, never replaced.
        if (m_inputImage)
            m_inputImage->planes[k] = planes[k];
    }
}

void MyImageData::buildInputRecord()
{
    // Both region copies were taken from the former plane contents. Without this reset the next
    // preview or side pass would reuse old pixels when its region and decimation had not changed.
    m_previewCopyValid = false;
    m_passCopyValid = false;
    // The module may hold the record: it is rewritten, never replaced.
    if (!m_inputImage)
        m_inputImage = std::make_unique<VXPImage>();
    // Clearing in place keeps the record's address while removing every old field; the source
    // pointer to itself has to be set again afterwards.
    std::memset(m_inputImage.get(), 0, sizeof *m_inputImage);
    m_inputImage->format = VXP_FORMAT_RGB;
    m_inputImage->planeCount = 3;
    for (int k = 0; k < 3; ++k)
        m_inputImage->planes[k] = m_planes[k];
    m_inputImage->rowBytes = m_rowBytes;
    m_inputImage->width = m_width;
    m_inputImage->height = m_height;
    m_inputImage->source = m_inputImage.get();
    m_inputImage->decimation = 1;
    m_inputImage->fullWidth = m_width;
    m_inputImage->fullHeight = m_height;
    // The engine reads the sample depth from the record.
    m_inputImage->flags = VXP_FLAG_PROGRAM_PLANES | (m_depthCode == Sample16 ? uint32_t(VXP_FLAG_16BIT) : 0u);
}

// The result 1 means success, as with the engine's own calls. An unshown document answers 1
// without rendering, so callers need no special case.
int MyImageData::renderInput()
{
    if (m_unshown)
        return 1;
    const VXICCInfo icc = iccInfo();
    VXQtImage target = vxQtTarget(m_image_p.get());
    return vxVXPImage2QImage(&icc, m_inputImage.get(), &target);
}

void MyImageData::setMask(QImage *mask, VXPImage *maskRecord, const QVector<VXPImage *> *records)
{
    m_maskImage = mask;
    m_maskRecord = maskRecord;
    m_masks = records ? *records : QVector<VXPImage *>();
}

void MyImageData::setOverlayColor(const QColor &color)
{
    m_overlayColor[0] = uint8_t(color.red());
    m_overlayColor[1] = uint8_t(color.green());
    m_overlayColor[2] = uint8_t(color.blue());
}

// ---- view composition ----------------------------------------------------------

void MyImageData::makeViewImage(const QRect &rect)
{
    const QRect r = viewArea(rect);
    if (r.isEmpty() || !m_image_p)
        return;
    const bool writes = m_previewMode == UnprocessedView || m_previewMode == MaskOverlayView
                        || m_previewMode == MaskOnlyView;
    // The empty image withdraws the preview that showImageInPreview() gave to the canvas;
    // otherwise it could go on covering the view composed below.
    if (writes && m_mainWindow)
        m_mainWindow->previewInView(QImage(), QRect());
    const int viewLine = m_viewImage_p->bytesPerLine();
    // The row offset is computed as size_t because it can exceed an int: row 20000 of a view 40000
    // pixels wide starts at byte 3,200,000,000. The 4 is the bytes per ARGB32 pixel; the mask
    // below has one byte per pixel.
    uint8_t *view = m_viewImage_p->bits() + size_t(r.y()) * viewLine + size_t(r.x()) * 4;
    if (m_previewMode == UnprocessedView || m_previewMode == MaskOverlayView)
        copyImageToImage(m_image_p->constBits() + size_t(r.y()) * m_image_p->bytesPerLine() + size_t(r.x()) * 4,
                         m_image_p->bytesPerLine(), view, viewLine, r.width(), r.height(), 4);
    if (m_previewMode != MaskOverlayView && m_previewMode != MaskOnlyView)
        return;
    // The overlay needs a mask of the image's size; without one only the copy shows.
    if (!m_maskImage || m_maskImage->width() < m_width || m_maskImage->height() < m_height
        || m_maskImage->depth() != 8)
        return;
    const int maskLine = m_maskImage->bytesPerLine();
    vxShowImageAlpha(view, viewLine, r.width(), r.height(),
                     m_maskImage->constBits() + size_t(r.y()) * maskLine + size_t(r.x()), maskLine, m_alphaHigh,
                     m_alphaLow, m_previewMode, m_overlayColor);
}

void MyImageData::modeChange(const QRect &rect, int mode)
{
    trace("VQ-MyImageData::modeChange()", "begin");
    if (mode == m_previewMode)
        return;
    // The mode is stored before anything is drawn, since makeViewImage() chooses what to compose
    // from it.
    m_previewMode = mode;
    if (mode == ProcessedView) {
        // An up-to-date preview is shown again without a run. Only when an update is pending does
        // the effect run, after the module's region has been put back to the whole image.
        if (m_needsUpdate) {
            resetIOImageROI();
            doFilter(m_mainWindow ? m_mainWindow->currentEffectFile() : QFileInfo());
        } else {
            showImageInPreview(m_procImage_p.get(), m_previewRect);
        }
        return;
    }
    makeViewImage(rect);
    QRect changed = rect;
    emit modeChanged(changed);
}

void MyImageData::requestUpdate(const QRect &rect)
{
    QRect area = rect.isNull() ? imageRect() : rect;
    // In the processed view the rectangle plays no part: the effect runs again on the current
    // preview region, and the run itself shows the result.
    if (m_previewMode == ProcessedView) {
        doFilter(m_mainWindow ? m_mainWindow->currentEffectFile() : QFileInfo());
        return;
    }
    makeViewImage(area);
    emit updateView(area);
}

QMap<QString, VXFilterParamGroup *> MyImageData::parameterSnapshot()
{
    return m_module ? m_module->uiGroupsSnapshot() : QMap<QString, VXFilterParamGroup *>();
}

// ---- preview passes ----------------------------------------------------------

void MyImageData::setupIOImages(VXPImage *input, VXPImage *output, const QRect &rect, int decimation)
{
    trace("VQ-MyImageData::setupIOImages()", "begin");
    m_inputs.clear();
    m_outputs.clear();
    const VXROI region{decimation, rect.x(), rect.y(), rect.width(), rect.height()};
    const bool copied = vxVXPImageROIcopy(input, &region, m_roiInput) == 1;
    // The copy counts as reusable only if it succeeded and came from the input record. A failed
    // copy, or one of another record, makes the next set-up copy again even for the same region.
    m_previewCopyValid = copied && input == m_inputImage.get();
    m_copiedRect = rect;
    m_copiedDecimation = decimation;
    m_inputs.append(m_roiInput);
    m_outputs.append(output);
    trace("VQ-MyImageData::setupIOImages()", "end");
}

void MyImageData::setupIOImages()
{
    if (!m_inputImage)
        return;
    // Every run prepares the records of the next one; the region copy of
    // unchanged planes is made once.
    if (m_previewCopyValid && m_copiedRect == m_inRect && m_copiedDecimation == m_decimation) {
        // The lists are filled again even when the copy is reused, because a side pass or the
        // final pass may have left its own records in them.
        m_inputs = {m_roiInput};
        m_outputs = {m_previewOutput};
    } else {
        setupIOImages(m_inputImage.get(), m_previewOutput, m_inRect, m_decimation);
    }
    // The region copy marks its target as changed; the mark is removed so that the module gets the
    // record as fresh input.
    m_roiInput->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    if (m_module)
        m_module->setupImageIO(m_inputs, m_masks, m_outputs);
}

int MyImageData::doFilter(QFileInfo effect)
{
    trace("VQ-MyImageData::doFilter()", "begin");
    if (m_suppressFilter || !m_module || !m_inputImage)
        return 0;
    // This test comes before setupIOImages(), which would otherwise exchange the records of the
    // run in progress.
    if (runUnderWay()) {
        trace("VQ-MyImageData::doFilter(), end", "reentry blocked");
        return 0;
    }
    m_busy = true;
    setupIOImages();
    const int status = m_module->doFilter(effect);
    if (status == VXStatusSuccess) {
        // The busy flag is still set here. The progress report inside handles events, and a
        // doFilter() call arriving through them returns 0 instead of starting a nested run.
        handleFilterDone(status);
        m_busy = false;
        trace("VQ-MyImageData::doFilter()", "end");
        return status;
    }
    m_busy = false;
    trace("VQ-MyImageData::doFilter() - Error ", status);
    traceEngineError("VQ-MyImageData::doFilter(), ImProc Trace");
    // Only an engine error is reported to the user; any other unsuccessful status is just traced
    // and returned.
    if (status == VXStatusEngineError)
        reportError(1, QStringLiteral("Image Proc Trace"));
    return status;
}

void MyImageData::handleFilterDone(int errorCode)
{
    // A failed or refused run leaves stale or half-written output: the last
    // preview stays.
    std::unique_ptr<QImage> converted;
    if (errorCode == VXStatusSuccess && !m_outputs.isEmpty() && m_outputs.first()
        && (converted = getOutputImage(m_outputs.first()))) {
        // The old preview is replaced only once the new one has been fully converted, so a failed
        // conversion leaves the former picture and its rectangle together.
        m_procImage_p = std::move(converted);
        m_previewRect = fullResolutionRect(*m_outputs.first());
        showImageInPreview(m_procImage_p.get(), m_previewRect);
    }
    // The module now reads the run's output as its next input; the progress
    // report handles events, and a run started there must read the photograph.
    setupIOImages();
    if (m_mainWindow)
        m_mainWindow->doProgressProc(100000, 100000);
    emit filterDone();
}

// The size limits hold because no pass produces more pixels than the image has; a larger record
// cannot belong to the current image.
std::unique_ptr<QImage> MyImageData::getOutputImage(VXPImage *output)
{
    // A run that wrote nothing leaves the record empty; stale or empty
    // contents are never rendered.
    if (!output || !output->planes[0] || output->width <= 0 || output->height <= 0 || output->width > m_width
        || output->height > m_height) {
        traceEngineError("VQ-MyImageData::handleFilterDone(), empty output");
        return nullptr;
    }
    auto image = std::make_unique<QImage>(output->width, output->height, QImage::Format_ARGB32);
    if (image->isNull()) {
        trace("VQ-MyImageData::setup(), handleFilterDone", kNoMemory);
        return nullptr;
    }
    const VXICCInfo icc = iccInfo();
    VXQtImage target = vxQtTarget(image.get());
    if (vxVXPImage2QImage(&icc, output, &target) != 1) {
        traceEngineError("VQ-MyImageData::setup(), handleFilterDone");
        return nullptr;
    }
    return image;
}

void MyImageData::showImageInPreview(QImage *image, QRect rect)
{
    if (!image)
        return;
    // The window may answer with a different view image, so the pointer is taken again each time
    // before anything is drawn.
    if (m_mainWindow)
        m_viewImage_p = m_mainWindow->repaintProcessedView(rect);
    // The stretch clips only at the top and left: the rectangle must lie inside the view.
    if (m_viewImage_p && !rect.isEmpty() && viewArea(rect) == rect) {
        // A canvas that draws the preview as it is shows it before the
        // full-size view image is filled, which nothing reads meanwhile.
        if (m_mainWindow)
            m_mainWindow->previewInView(*image, rect);
        // The preview is stretched to its full-resolution rectangle: at decimation 2 an output of
        // 200 x 150 pixels fills 400 x 300 in the view.
        copyBgraToBgraRect(image->constBits(), image->bytesPerLine(), image->width(), image->height(),
                           m_viewImage_p->bits(), m_viewImage_p->bytesPerLine(), rect.x(), rect.y(), rect.width(),
                           rect.height(), 4);
    }
    // With the flag cleared, a later switch back to the processed view shows the stored picture
    // instead of running the effect again.
    m_needsUpdate = false;
    m_previewMode = ProcessedView;
}

void MyImageData::resetIOImageROI()
{
    if (m_module)
        m_module->setROI(wholeImage(m_width, m_height));
}

// ---- side passes -------------------------------------------------------------

QRect MyImageData::getOrigImageInfo() const
{
    // Before the first region copy the record is still zeroed and the rectangle is empty.
    return QRect(0, 0, m_roiInput->fullWidth, m_roiInput->fullHeight);
}

QRect MyImageData::loupeRect(const QPoint &centre) const
{
    QRect rect(0, 0, qMin(kLoupeWidth, m_width), qMin(kLoupeHeight, m_height));
    rect.moveTopLeft(centre - QPoint(rect.width() / 2, rect.height() / 2));
    const QRect image = imageRect();
    // right() is the last column inside the rectangle, hence the + 1. In an image 1000 pixels wide
    // the loupe is 240 wide, so its left edge lies between 0 and 760: a centre at x = 50 gives
    // -70, moved to 0, and one at 950 gives 830, moved to 760. A narrower image makes the loupe as
    // wide as itself and leaves 0 as the only position.
    rect.moveLeft(qBound(0, rect.left(), image.right() + 1 - rect.width()));
    rect.moveTop(qBound(0, rect.top(), image.bottom() + 1 - rect.height()));
    return rect;
}

bool MyImageData::setupIOImagesLoupe(QRect rect, int decimation)
{
    // A rectangle drawn backwards is put in order and then cut to the image. If nothing remains,
    // setupPass() refuses the empty region.
    const QRect area = rect.normalized() & imageRect();
    return setupPass(VXROI{qMax(1, decimation), area.x(), area.y(), area.width(), area.height()});
}

bool MyImageData::setupIOImagesThumb(int, int, int decimation)
{
    if (!m_inputImage)
        return false;
    return setupPass(VXROI{qMax(1, decimation), 0, 0, m_inputImage->width, m_inputImage->height});
}

bool MyImageData::setupPass(const VXROI &region)
{
    // The module's records belong to the running step until it returns.
    if (!m_inputImage || runUnderWay() || region.width <= 0 || region.height <= 0)
        return false;
    m_inputs.clear();
    m_outputs.clear();
    // The region includes the decimation, so the same area at another scale counts as different
    // and is copied anew.
    const bool sameRegion = std::memcmp(&region, &m_passRegion, sizeof region) == 0;
    if (!m_passCopyValid || !sameRegion || !m_passInput) {
        releaseRecord(m_passInput);
        m_passInput = newRecord();
        m_passCopyValid = vxVXPImageROIcopy(m_inputImage.get(), &region, m_passInput) == 1;
        m_passRegion = region;
    }
    // The output starts empty for each pass. A kept one could pass off the picture of an earlier
    // run as the result of a run that wrote nothing.
    releaseRecord(m_passOutput);
    m_passOutput = newRecord();
    m_passInput->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    m_inputs.append(m_passInput);
    m_outputs.append(m_passOutput);
    if (m_module)
        m_module->setupImageIO(m_inputs, m_masks, m_outputs);
    return true;
}

int MyImageData::doFilterForLoupe(QFileInfo effect, VxPreviewPreset *preset, QPixmap *out, bool reread)
{
    Q_UNUSED(effect) // the module runs the effect already set up
    return runPass(true, preset, out, reread);
}

int MyImageData::doFilterForThumb(QFileInfo effect, VxPreviewPreset *preset, QPixmap *out, bool reread)
{
    Q_UNUSED(effect)
    return runPass(false, preset, out, reread);
}

// Each pass set-up serves one run: the closing setupIOImages() puts the preview records back into
// the lists, so a second call without a new set-up finds another output there and is refused with
// 0. The order is set-up, then run, for every picture.
int MyImageData::runPass(bool loupe, VxPreviewPreset *preset, QPixmap *out, bool reread)
{
    const PassLabels &labels = loupe ? kLoupeLabels : kThumbLabels;
    trace(labels.pass, "begin");
    // The picture is emptied first, so a refused or failed pass cannot leave an earlier one in the
    // caller's hands.
    if (out)
        *out = QPixmap();
    // Only the records a pass set-up made are run, and never inside another run.
    if (!m_module || runUnderWay() || m_outputs.size() != 1 || m_outputs.first() != m_passOutput
        || !m_passOutput) {
        trace(labels.pass, "refused");
        return 0;
    }
    m_busy = true;
    // Thumbnail mode covers the loading of the preset as well as the run, and is switched off
    // straight after so that later preview runs do not inherit it.
    m_module->setThumbnailMode(true);
    if (reread && m_mainWindow)
        m_mainWindow->reReadPresetAndUpdateFEParams(preset);
    const int status = m_module->doFilterForThumb(QFileInfo());
    m_module->setThumbnailMode(false);
    if (status == VXStatusEngineError) {
        trace(labels.error, status);
        traceEngineError(labels.engineTrace);
        reportError(1, QStringLiteral("Image Proc Trace"));
    }
    // The conversion takes place while the busy flag is still set, before the records can be given
    // to another run.
    const std::unique_ptr<QImage> converted =
        status == VXStatusSuccess ? getOutputImage(m_passOutput) : std::unique_ptr<QImage>();
    const bool rendered = bool(converted);
    if (rendered && out)
        *out = QPixmap::fromImage(*converted);
    m_busy = false;
    // Runs the panel starts next work on the canvas preview again.
    setupIOImages();
    trace(labels.pass, "end");
    // A successful run whose output could not be rendered answers VXStatusNoResult, so that
    // success always means a picture was made. Other statuses pass through unchanged.
    return rendered ? status : (status == VXStatusSuccess ? int(VXStatusNoResult) : status);
}

int MyImageData::presetPreviewDecimation(const QSize &image, int size)
{
    if (size <= 0)
        return 1;
    const double ratio = qMax(double(image.height()) / size, double(image.width()) / size);
    // Adding 0.9 rounds up unless the ratio is less than about a tenth above a whole number. For
    // size 500, a longer side of 3000 gives 6, and 3100 gives 6.2 + 0.9, so 7 and a picture of
    // about 443 pixels; 3040 stays at 6 and comes out slightly over 500. An image smaller than
    // size gives 1.
    return qMax(1, int(std::floor(ratio + 0.9)));
}

QImage MyImageData::procPresetThumbView(VxPreviewPreset *preset)
{
    trace("VQ-MyImageData::procPresetThumbView()", "start");
    // Without a window there is no preview size to ask for, and 500 is used.
    const int size = m_mainWindow ? m_mainWindow->previewSize() : 500;
    if (runUnderWay()) {
        trace("VQ-MyImageData::procPresetThumbView(), end", "reentry blocked");
        return QImage();
    }
    if (!setupIOImagesThumb(0, 0, presetPreviewDecimation(QSize(m_width, m_height), size)))
        return QImage();
    QPixmap pixmap;
    const QFileInfo collection(preset ? preset->collectionName() : QString());
    // The preset is read into the module as part of this pass. Only full success yields a picture;
    // a refusal or failure gives the null image.
    if (doFilterForThumb(collection, preset, &pixmap, true) != VXStatusSuccess)
        return QImage();
    return pixmap.toImage();
}

// ---- final apply -------------------------------------------------------------

void MyImageData::setupIOImagesForFinalApply(bool dropPreview, bool intoPlanes)
{
    // The preview image is released even when the set-up ends below for want of a module or an
    // input record.
    if (dropPreview)
        m_procImage_p.reset();
    m_inputs.clear();
    m_outputs.clear();
    if (!m_module || !m_inputImage)
        return;
    m_module->setROI(wholeImage(m_width, m_height));
    if (!m_finalOutput)
        m_finalOutput = newRecord();
    // The final pass reads the input record directly instead of a region copy, so the module works
    // from the planes themselves at full size.
    m_inputs.append(m_inputImage.get());
    m_inputImage->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    m_outputs.append(m_finalOutput);
    m_module->setupImageIO(m_inputs, m_masks, m_outputs);
    if (intoPlanes)
        m_module->allowResultIntoInput();
}

bool MyImageData::copyVXPImageOutToIn()
{
    if (!m_inputImage)
        return false;
    int status = 0;
    // Only a complete result of the image's size and depth may replace the
    // planes; anything else leaves them as they were.
    const bool sameDepth = m_finalOutput
                           && (m_finalOutput->flags & VXP_FLAG_16BIT) == (m_inputImage->flags & VXP_FLAG_16BIT);
    // When the module wrote its result into the planes already, there is nothing to copy, and the
    // size and depth of the final output are not looked at.
    if (m_module && m_module->resultWentIntoInput()) {
        status = 1;
    } else if (sameDepth && m_finalOutput->planes[0] && m_finalOutput->width == m_width
               && m_finalOutput->height == m_height) {
        const VXROI region = wholeImage(m_width, m_height);
        // The input record is the target here, so the copy writes straight into the planes it
        // points to. sameDepth is false without a final output, which keeps this branch from using
        // a null record.
        status = vxVXPImageROIcopy(m_finalOutput, &region, m_inputImage.get());
    }
    // A failure is reported but does not return early: the module still has to be given other
    // records, and the final output released, in either case.
    if (status != 1) {
        trace("VQ-MyImageData::copyVXPImageOutToIn(), vxVXPImageROIcopy RC", status);
        traceEngineError("VQ-MyImageData::copyVXPImageOutToIn(), ImProc Trace");
        reportError(2008, QString());
    }
    // After a run the module reads its last output as the next input: it
    // must not hold the final output once that is released.
    m_inputs = {m_inputImage.get()};
    m_outputs.clear();
    if (m_module)
        m_module->setupImageIO(m_inputs, m_masks, m_outputs);
    releaseRecord(m_finalOutput);
    // The copy marks its target changed; the planes are the new input.
    m_inputImage->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    // The planes may hold new pixels now, so both region copies are given up; after a failure this
    // costs no more than a fresh copy.
    m_previewCopyValid = false;
    m_passCopyValid = false;
    // The full image is brought in line with the planes. The result is not checked, since the
    // answer below concerns the planes and not the display.
    renderInput();
    return status == 1;
}
