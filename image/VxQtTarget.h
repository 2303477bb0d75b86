#pragma once

#include <vxifacetra40.h>

#include <QImage>

#include <cstring>

// The engine's description of a 4-byte-per-pixel ARGB32 picture it renders into.
inline VXQtImage vxQtTarget(QImage *image)
{
    // The engine's code for ARGB32 buffers.
    constexpr int kQtImageFormat = 68;
    VXQtImage target;
    std::memset(&target, 0, sizeof target);
    target.data = image->bits();
    target.bytesPerLine = image->bytesPerLine();
    target.width = image->width();
    target.height = image->height();
    target.format = kQtImageFormat;
    return target;
}
