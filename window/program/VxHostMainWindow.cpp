/*
 * Translates the host's calls into calls on one main window, which is built straight from the
 * host's picture.
 */
#include "window/program/VxHostMainWindow.h"

#include "image/VxImageData.h"

VxHostMainWindow::VxHostMainWindow(const Picture &picture)
    : m_window(picture.planes[0], picture.planes[1], picture.planes[2], picture.rowBytes, picture.width,
               picture.height, picture.sixteenBits ? VxImageData::Sample16 : VxImageData::Sample8, picture.params,
               picture.noWindow)
{
}

std::unique_ptr<VxHostWindow> VxHostMainWindow::make(const Picture &picture)
{
    return std::make_unique<VxHostMainWindow>(picture);
}

void VxHostMainWindow::applyExchangedPreset(const QString &xml)
{
    // The preset is read first, so the steps after it run with it loaded; okForGlimmora() comes
    // last, once processing is done.
    m_window.readPreset(xml);
    m_window.setDefaultParams();
    m_window.doPreProcessing(3);
    m_window.okForGlimmora();
}

bool VxHostMainWindow::prepare(bool shown)
{
    return m_window.doPreProcessing(shown ? 1 : 0);
}

void VxHostMainWindow::setDevicePixelRatio(float ratio)
{
    // Qt signals are public methods, so the signal can be emitted from outside its class.
    emit m_window.devicePixelRatioChanged(ratio);
}
