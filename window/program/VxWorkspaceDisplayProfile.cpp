#include "window/program/VxWorkspaceDisplayProfile.h"

#include "image/Workspace.h"

VxDisplayProfileLookup VxWorkspaceDisplayProfile::lookup()
{
    return [](void **bytes, int x, int y) {
        // A copy shares the profiles and asks the display the same way.
        ColorManagementSystem system = Workspace::m_colorManagementSystem;
        return system.getMonitorColorProfile(bytes, x, y);
    };
}
