/*
 * Keeps the state that views read from an open image: plane pointers, rectangles, decimation and
 * preview mode. storePlanes resets both rectangles to the whole image, and the rectangle setters
 * later clip to that size, so the planes have to be stored first. History requests go to the
 * installed history and are answered with a status signal.
 */
#include "image/VxImageData.h"

VxImageData::VxImageData(VxDocumentOwner *owner)
    : QObject(nullptr)
    , m_mainWindow(owner)
{
}

VxImageData::~VxImageData() = default;

bool VxImageData::isValid() const
{
    if (m_depthCode != Sample8 && m_depthCode != Sample16)
        return false;
    if (m_width <= 0 || m_height <= 0 || !m_planes[0] || !m_planes[1] || !m_planes[2])
        return false;
    // Row length is compared in samples, not bytes: 200 bytes at 16 bits hold 100 samples, so a
    // width of 101 fails.
    const int sampleBytes = m_depthCode == Sample16 ? 2 : 1;
    return m_rowBytes / sampleBytes >= m_width;
}

void VxImageData::storePlanes(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes,
                              int depthCode, int width, int height)
{
    // Only the pointers are kept, so the planes must outlive their use here.
    m_planes[0] = plane0;
    m_planes[1] = plane1;
    m_planes[2] = plane2;
    m_rowBytes = rowBytes;
    m_depthCode = depthCode;
    m_width = width;
    m_height = height;
    m_decimation = 1;
    m_roi = imageRect();
    m_inRect = imageRect();
}

QImage VxImageData::getBeforeImage() const
{
    return m_image_p ? m_image_p->copy() : QImage();
}

QRect VxImageData::viewArea(const QRect &rect) const
{
    if (!m_viewImage_p)
        return QRect();
    // A 100x80 image, a 60x60 view image and a 40x40 rect at (50,50) give 10x10 at (50,50).
    return rect.normalized() & imageRect() & m_viewImage_p->rect();
}

void VxImageData::setParamHistory(std::unique_ptr<VxParamHistoryInterface> history)
{
    m_paramHistory_p = std::move(history);
}

void VxImageData::setRoi(const QRect &rect)
{
    m_roi = rect.normalized() & imageRect();
}

void VxImageData::setInRectDec(const QRect &rect, int decimation)
{
    m_inRect = rect.normalized() & imageRect();
    m_decimation = qMax(1, decimation);
    // In the other modes the flag stays as it was.
    if (m_previewMode == UnprocessedView)
        m_needsUpdate = true;
}

void VxImageData::paramHistoryRequest(int command)
{
    if (m_paramHistory_p) {
        switch (command) {
        case 0:
            m_paramHistory_p->clearAll();
            break;
        case 1:
            m_paramHistory_p->add(parameterSnapshot());
            break;
        case 2:
            m_paramHistory_p->undo();
            break;
        case 3:
            m_paramHistory_p->redo();
            break;
        default:
            break;
        }
    }
    // Sent after the command has run, so listeners get the resulting status, also for an unknown
    // command.
    emit paramHistoryStatusChange(m_paramHistory_p ? m_paramHistory_p->status() : 0);
}
