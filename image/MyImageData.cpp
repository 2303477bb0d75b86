#include "image/MyImageData.h"

#include "app/VxImProc.h"
#include "app/VxTrace.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxMainWindow.h"

#include <cstdio>
#include <cstring>

namespace {

const char *const kNoMemory = "Memory allocation failure - Image size too big";
// Code of the 4-byte-per-pixel ARGB32 buffers the engine renders into.
constexpr int kQtImageFormat = 68;

void trace(const char *label, const QVariant &value)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, value);
}

VXQtImage qtTarget(QImage *image)
{
    VXQtImage target;
    std::memset(&target, 0, sizeof target);
    target.data = image->bits();
    target.bytesPerLine = image->bytesPerLine();
    target.width = image->width();
    target.height = image->height();
    target.format = kQtImageFormat;
    return target;
}

VXROI wholeImage(int width, int height)
{
    return VXROI{1, 0, 0, width, height};
}

} // namespace

MyImageData::MyImageData(VxMainWindow *owner)
    : QObject(nullptr)
    , m_mainWindow(owner)
    , m_roiInput(newRecord())
    , m_previewOutput(newRecord())
{
}

MyImageData::~MyImageData()
{
    delete m_inputImage;
    releaseRecord(m_roiInput);
    releaseRecord(m_previewOutput);
    releaseRecord(m_finalOutput);
    delete m_image_p;
    delete m_procImage_p;
}

VXPImage *MyImageData::newRecord()
{
    auto *record = new VXPImage;
    std::memset(record, 0, sizeof *record);
    record->source = record;
    return record;
}

void MyImageData::releaseRecord(VXPImage *&record)
{
    if (!record)
        return;
    vxVXPImageReAlloc(record, record->format, 0, 0, 0);
    delete record;
    record = nullptr;
}

QRect MyImageData::fullResolutionRect(const VXPImage &record)
{
    const int step = record.decimation > 0 ? record.decimation : 1;
    return QRect(record.originX, record.originY, record.width * step, record.height * step);
}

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
        std::fprintf(stderr, "Orvane Facetra 4: %s\n", qPrintable(VxTrace::errorMainText(code, text)));
        trace("VQ-MyImageData, unattended error", VxTrace::errorMainText(code, text));
    } else if (gVxTrace_p) {
        gVxTrace_p->reportError(code, text, detail);
    }
}

void MyImageData::traceEngineError(const char *label) const
{
    const char *text = getErrMsg();
    trace(label, QString::fromUtf8(text ? text : ""));
}

int MyImageData::setup(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes,
                       int depthCode, int width, int height, QImage *viewImage)
{
    delete m_image_p;
    m_image_p = nullptr;
    delete m_procImage_p;
    m_procImage_p = nullptr;

    m_planes[0] = plane0;
    m_planes[1] = plane1;
    m_planes[2] = plane2;
    m_rowBytes = rowBytes;
    m_depthCode = depthCode;
    m_width = width;
    m_height = height;
    m_decimation = 1;
    if (!isValid())
        return -1;

    m_image_p = new QImage(width, height, QImage::Format_ARGB32);
    if (m_image_p->bytesPerLine() == 0 || !m_image_p->bits())
        throw kNoMemory;

    buildInputRecord();
    if (renderInput() != 1) {
        traceEngineError("VQ-MyImageData::setup(), vxVXPImage2QImage");
        const char *text = getErrMsg();
        throw text && *text ? text : "The image could not be rendered";
    }
    m_inRect = QRect(0, 0, width, height);
    m_viewImage_p = viewImage;
    m_previewRect = QRect();
    if (m_viewImage_p && m_viewImage_p->size() == m_image_p->size())
        *m_viewImage_p = m_image_p->copy();
    return 0;
}

void MyImageData::reinitImageData()
{
    if (!m_image_p)
        return;
    buildInputRecord();
    if (renderInput() != 1)
        traceEngineError("VQ-MyImageData::setup(), vxVXPImage2QImage");
}

bool MyImageData::isValid() const
{
    if (m_depthCode != Sample8 && m_depthCode != Sample16)
        return false;
    if (m_width <= 0 || m_height <= 0 || !m_planes[0] || !m_planes[1] || !m_planes[2])
        return false;
    const int sampleBytes = m_depthCode == Sample16 ? 2 : 1;
    return m_rowBytes / sampleBytes >= m_width;
}

void MyImageData::buildInputRecord()
{
    // The module may hold the record: it is rewritten, never replaced.
    if (!m_inputImage)
        m_inputImage = new VXPImage;
    std::memset(m_inputImage, 0, sizeof *m_inputImage);
    m_inputImage->format = VXP_FORMAT_RGB;
    m_inputImage->planeCount = 3;
    for (int k = 0; k < 3; ++k)
        m_inputImage->planes[k] = m_planes[k];
    m_inputImage->rowBytes = m_rowBytes;
    m_inputImage->width = m_width;
    m_inputImage->height = m_height;
    m_inputImage->source = m_inputImage;
    m_inputImage->decimation = 1;
    m_inputImage->fullWidth = m_width;
    m_inputImage->fullHeight = m_height;
    // The engine reads the sample depth from the record.
    m_inputImage->flags = VXP_FLAG_PROGRAM_PLANES | (m_depthCode == Sample16 ? uint32_t(VXP_FLAG_16BIT) : 0u);
}

int MyImageData::renderInput()
{
    const VXICCInfo icc = iccInfo();
    VXQtImage target = qtTarget(m_image_p);
    return vxVXPImage2QImage(&icc, m_inputImage, &target);
}

void MyImageData::setupIOImages(VXPImage *input, VXPImage *output, const QRect &rect, int decimation)
{
    trace("VQ-MyImageData::setupIOImages()", "begin");
    m_inputs.clear();
    m_outputs.clear();
    const VXROI region{decimation, rect.x(), rect.y(), rect.width(), rect.height()};
    vxVXPImageROIcopy(input, &region, m_roiInput);
    m_inputs.append(m_roiInput);
    m_outputs.append(output);
    trace("VQ-MyImageData::setupIOImages()", "end");
}

void MyImageData::setupIOImages()
{
    if (!m_inputImage)
        return;
    setupIOImages(m_inputImage, m_previewOutput, m_inRect, m_decimation);
    m_roiInput->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    if (m_module)
        m_module->setupImageIO(m_inputs, m_masks, m_outputs);
}

int MyImageData::doFilter(QFileInfo effect)
{
    trace("VQ-MyImageData::doFilter()", "begin");
    if (m_suppressFilter || !m_module || !m_inputImage)
        return 0;
    if (m_busy) {
        trace("VQ-MyImageData::doFilter(), end", "reentry blocked");
        return 0;
    }
    m_busy = true;
    setupIOImages();
    const int status = m_module->doFilter(effect);
    if (status == VXStatusSuccess) {
        handleFilterDone(status);
        m_busy = false;
        trace("VQ-MyImageData::doFilter()", "end");
        return status;
    }
    m_busy = false;
    trace("VQ-MyImageData::doFilter() - Error ", status);
    traceEngineError("VQ-MyImageData::doFilter(), ImProc Trace");
    if (status == VXStatusEngineError)
        reportError(1, QStringLiteral("Image Proc Trace"));
    return status;
}

void MyImageData::handleFilterDone(int errorCode)
{
    Q_UNUSED(errorCode)
    delete m_procImage_p;
    m_procImage_p = nullptr;
    if (!m_outputs.isEmpty() && m_outputs.first()) {
        const VXPImage &output = *m_outputs.first();
        getOutputImage(m_outputs.first(), m_procImage_p);
        if (m_procImage_p) {
            m_previewRect = fullResolutionRect(output);
            showImageInPreview(m_procImage_p, m_previewRect);
        }
    }
    if (m_mainWindow)
        m_mainWindow->doProgressProc(100000, 100000);
    setupIOImages();
    emit filterDone();
}

void MyImageData::getOutputImage(VXPImage *output, QImage *&result)
{
    // A run that wrote nothing leaves the record empty; stale or empty
    // contents are never rendered.
    if (!output || !output->planes[0] || output->width <= 0 || output->height <= 0 || output->width > m_width
        || output->height > m_height) {
        traceEngineError("VQ-MyImageData::handleFilterDone(), empty output");
        return;
    }
    auto *image = new QImage(output->width, output->height, QImage::Format_ARGB32);
    const VXICCInfo icc = iccInfo();
    VXQtImage target = qtTarget(image);
    if (vxVXPImage2QImage(&icc, output, &target) != 1) {
        traceEngineError("VQ-MyImageData::setup(), handleFilterDone");
        delete image;
        return;
    }
    result = image;
}

void MyImageData::showImageInPreview(QImage *image, QRect rect)
{
    if (!image)
        return;
    if (m_mainWindow)
        m_viewImage_p = m_mainWindow->getViewImagePtr();
    if (m_viewImage_p && !rect.isEmpty()) {
        const QRect clipped = rect & QRect(0, 0, m_viewImage_p->width(), m_viewImage_p->height());
        if (clipped == rect)
            copyBgraToBgraRect(image->constBits(), image->bytesPerLine(), image->width(), image->height(),
                               m_viewImage_p->bits(), m_viewImage_p->bytesPerLine(), rect.x(), rect.y(),
                               rect.width(), rect.height(), 4);
    }
    emit updateView(rect);
}

void MyImageData::resetIOImageROI()
{
    if (m_module)
        m_module->setROI(wholeImage(m_width, m_height));
}

void MyImageData::setInRectDec(const QRect &rect, int decimation)
{
    m_inRect = rect.normalized() & QRect(0, 0, m_width, m_height);
    m_decimation = qMax(1, decimation);
}

void MyImageData::setupIOImagesForFinalApply(bool dropPreview)
{
    if (dropPreview) {
        delete m_procImage_p;
        m_procImage_p = nullptr;
    }
    m_inputs.clear();
    m_outputs.clear();
    if (!m_module || !m_inputImage)
        return;
    m_module->setROI(wholeImage(m_width, m_height));
    if (!m_finalOutput)
        m_finalOutput = newRecord();
    m_inputs.append(m_inputImage);
    m_inputImage->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    m_outputs.append(m_finalOutput);
    m_module->setupImageIO(m_inputs, m_masks, m_outputs);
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
    if (sameDepth && m_finalOutput->planes[0] && m_finalOutput->width == m_width
        && m_finalOutput->height == m_height) {
        const VXROI region = wholeImage(m_width, m_height);
        status = vxVXPImageROIcopy(m_finalOutput, &region, m_inputImage);
    }
    if (status != 1) {
        trace("VQ-MyImageData::copyVXPImageOutToIn(), vxVXPImageROIcopy RC", status);
        traceEngineError("VQ-MyImageData::copyVXPImageOutToIn(), ImProc Trace");
        reportError(2008, QString());
    }
    // After a run the module reads its last output as the next input: it
    // must not hold the final output once that is released.
    m_inputs = {m_inputImage};
    m_outputs.clear();
    if (m_module)
        m_module->setupImageIO(m_inputs, m_masks, m_outputs);
    releaseRecord(m_finalOutput);
    // The copy marks its target changed; the planes are the new input.
    m_inputImage->flags &= ~uint32_t(VXP_FLAG_CHANGED);
    renderInput();
    return status == 1;
}

QImage MyImageData::getBeforeImage() const
{
    return m_image_p ? m_image_p->copy() : QImage();
}
