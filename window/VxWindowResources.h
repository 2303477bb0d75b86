#pragma once

#include "panel/VxPanelResources.h"

// The preview's cursors and icons, and the drop zone's button style, are
// compiled into a static library, whose linker would drop them unless
// something asks for them by name; the colour picker cursor is the panel's.
inline void vxInitWindowResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(window);
        Q_INIT_RESOURCE(files);
        vxInitPanelResources();
        done = true;
    }
}
