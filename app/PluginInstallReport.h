#pragma once

#include <QStringList>

namespace Orvane {

// What one run of the plug-in installer did. Entries name the place of a
// link; skipped and failed entries add ": " and the reason.
struct PluginInstallReport {
    QStringList linked;
    QStringList skipped;
    QStringList failed;

    bool ok() const { return failed.isEmpty(); }
};

} // namespace Orvane
