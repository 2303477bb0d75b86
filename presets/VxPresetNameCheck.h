#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// Preset and collection names become file and folder names under the presets
// root. A name from a file or a dialog passes here first, so that none can
// reach outside that folder or pass for one of the panel's views.
class VxPresetNameCheck {
    Q_DECLARE_TR_FUNCTIONS(VxPresetNameCheck)
public:
    enum Kind { PresetName, CollectionName };

    // Empty when the name may be used; otherwise why not, as a sentence.
    // An empty name passes: whoever needs one refuses it with its own words.
    static QString problem(const QString &name, Kind kind);

    // The panel's views, listed beside the collections ("Collection" names
    // the view of a collection itself).
    static const QStringList &reservedViewNames();
};
