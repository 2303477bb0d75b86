#pragma once

#include "app/VxStyleSheet.h"

#include <QFile>
#include <QString>

// The panel's pictures and style sheets are compiled into a static library,
// whose linker would drop them unless something asks for them by name.
inline void vxInitPanelResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(panel);
        done = true;
    }
}

// A compiled-in style sheet as Latin-1 text; empty when it cannot be read.
inline QString vxPanelStyleSheet(const QString &path)
{
    vxInitPanelResources();
    QFile file(path);
    return VxStyleSheet::read(file);
}
