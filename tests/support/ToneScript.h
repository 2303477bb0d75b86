#pragma once

#include <QString>

// A small two-step effect script called `name`: its Tone/Lift slider
// brightens the picture through the effect that `firstEffect` (a script
// expression) names, then the picture is turned grey.
QString toneScript(const QString &name, int priority, const QString &firstEffect);
