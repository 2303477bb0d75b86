/*
 * Keeps the source and display colour profiles as pointer and length pairs, and gives the engine
 * its C callbacks. The setters store a pair and GetIccInfo() hands out the same pointers, so the
 * bytes must outlive their use. The progress callbacks cast their context back to a
 * VxProgressTarget; without one they answer 1.
 */
#include "app/VxImProc.h"

#include "app/VxProgressTarget.h"
#include "app/VxTrace.h"

#include <QWindow>

#include <cstdlib>

VxImProc *gVxLib_p = nullptr;

VxImProc::VxImProc(VxDisplayProfileLookup displayProfile)
    : m_displayProfile(std::move(displayProfile))
    , m_displayIccSize(0)
    , m_displayIcc(nullptr)
    , m_srcIccSize(0)
    , m_srcIcc(nullptr)
{
    if (gVxTrace_p)
        gVxTrace_p->put("VQ-VxImProc() - load library", "begin");
}

void VxImProc::setSourceICCData(const void *bytes, int size)
{
    // Pointer and size are set together, so a reader never meets a null pointer with a length.
    const bool present = bytes && size > 0;
    m_srcIcc = present ? bytes : nullptr;
    m_srcIccSize = present ? size : 0;
}

void VxImProc::setDeviceICCData(QWindow *window)
{
    // Without a window or a lookup the former display profile stays; a lookup that finds none
    // clears it.
    if (!window || !m_displayProfile)
        return;
    const QPoint corner = window->mapToGlobal(QPoint(0, 0));
    void *bytes = nullptr;
    const int size = m_displayProfile(&bytes, corner.x(), corner.y());
    m_displayIccSize = size > 0 ? size : 0;
    m_displayIcc = size > 0 ? bytes : nullptr;
}

void VxImProc::GetIccInfo(QWidget *, VXICCInfo *info) const
{
    if (!info)
        return;
    info->sourceProfile = static_cast<const uint8_t *>(m_srcIcc);
    info->sourceProfileSize = m_srcIccSize;
    info->monitorProfile = static_cast<const uint8_t *>(m_displayIcc);
    info->monitorProfileSize = m_displayIccSize;
}

int VxImProc::PS2QImage(QWidget *, VXPSImage *, unsigned char *, int, int, int, float)
{
    return 0;
}

void VxImProc::setup(QWidget *)
{
}

extern "C" {

int progProc(int done, int total, void *context)
{
    if (context)
        static_cast<VxProgressTarget *>(context)->doProgressProc(done, total);
    return 1;
}

int progDlgProc(int done, int total, void *context)
{
    if (!context)
        return 1;
    return static_cast<VxProgressTarget *>(context)->doProgressDlgProc(done, total, true) ? 1 : 0;
}

void *memAllocProc(size_t size)
{
    return std::malloc(size);
}

// Takes buffers from memAllocProc, as malloc and free must be paired; null is harmless.
void memFreeProc(void *buffer)
{
    if (gVxTrace_p)
        gVxTrace_p->put("VQ-memFreeProc, free buffer_p", buffer);
    std::free(buffer);
}
}
