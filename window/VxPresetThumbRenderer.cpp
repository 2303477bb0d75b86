#include "window/VxPresetThumbRenderer.h"

#include "image/Workspace.h"

#include <algorithm>

int VxPresetThumbRenderer::previewSize() const
{
    return m_window->previewSize();
}

QImage VxPresetThumbRenderer::procPresetThumbView(PresetItem *item)
{
    return m_window->procPresetThumbView(item);
}

void VxPresetThumbRenderer::prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    std::copy(source, source + 4, pixel.bits());
    Workspace::m_colorManagementSystem.convert(pixel);
    std::copy(pixel.constBits(), pixel.constBits() + 4, destination);
}

bool VxPresetThumbRenderer::showsWindow() const
{
    return m_window->showsWindow();
}
