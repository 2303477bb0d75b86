#pragma once

// What the main window's role files share; included by them only.

#include "app/VxTrace.h"

#include <QVariant>

namespace VxMainWindowShared {

inline const char *const kProductName = "Orvane Facetra 4";
// The module reports progress out of this many steps.
inline constexpr int kProgressTotal = 100000;

inline void trace(const char *label, const QVariant &value)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, value);
}

} // namespace VxMainWindowShared
