#pragma once

#include <QtGlobal>

// The services' pictures are compiled into a static library, whose linker
// would drop them unless something asks for them by name.
inline void vxInitServicesResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(services);
        done = true;
    }
}
