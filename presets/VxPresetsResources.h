#pragma once

#include <QtGlobal>

// The presets' pictures are compiled into a static library, whose linker
// would drop them unless something asks for them by name.
inline void vxInitPresetsResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(presets);
        // The presets panel shares the parameter panel's combo style and button face.
        Q_INIT_RESOURCE(panel);
        done = true;
    }
}
