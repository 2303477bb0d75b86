#pragma once

#include "app/VxImProc.h"

// The display profiles of the program's colour management, in the form the
// colour-profile holder asks for them.
class VxWorkspaceDisplayProfile {
public:
    static VxDisplayProfileLookup lookup();
};
