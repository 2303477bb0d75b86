#pragma once

#include <QString>

// The text that names this build's shipped presets. It is fixed when the
// program is built and changes whenever the shipped preset files change, so
// that a start compares it with the stamp of the last installation.
class VxBuildStamp {
public:
    static QString text();
};
