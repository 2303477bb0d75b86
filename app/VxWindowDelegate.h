#pragma once

#include "handover/piParam.h"

#include <QMap>
#include <QString>

class VXFiltersAndEffectsModule;
struct VXFilterParamGroup;

// The product profile: moves the flat parameter record into the module's
// parameter groups and back, and holds the product's fixed facts (built-in
// collections, folders) and the import of the previous version's presets.
// One instance, reached through Inst(); GUI thread only.
class VxWindowDelegate {
public:
    static VxWindowDelegate *Inst();
    virtual ~VxWindowDelegate();
    VxWindowDelegate(const VxWindowDelegate &) = delete;
    VxWindowDelegate &operator=(const VxWindowDelegate &) = delete;

    piParam getDefaultParams();

    // Record to module: resets the module to its declared defaults, switches
    // every stage off, then pushes every field of the record.
    void updateFEWithParams(VXFiltersAndEffectsModule *module, const piParam &params);
    // Switches the seven processing stages off (on).
    void forceUndoCustom(VXFiltersAndEffectsModule *module);
    void onRandomParamsSet(VXFiltersAndEffectsModule *module);
    // Opens the global adjustments category and the main stage's group.
    void forceOpenDefaults(VXFiltersAndEffectsModule *module);

    // Groups or an exchanged preset to record, by parameter name; fields whose
    // parameter is not met keep their bytes.
    void setParamsFromParamsMap(const QMap<QString, VXFilterParamGroup *> &groups, piParam *out);
    void setParamsFromPreset(const QMap<QString, QMap<QString, QString>> &preset, piParam *out);

    bool isBuiltInCollection(const QString &name);
    QString defaultCollection();
    float collectionPanelHeight();
    int numOfViews();
    QString macPresetsDBLocation();
    QString macQPluginLocation();
    QString userGuideUrl();

    // Copies the previous version's preset collections into the user's
    // presets; runs once on the first start of a new build. A preset here
    // that differs from what was last carried over is the user's and stays.
    void importUserPresetsFromOldVersion();
    void importUserPresetsFrom(const QString &oldFolder, const QString &newRoot);
    void copyPresetFiles(const QString &from, const QString &to);
    // The previous version's presets folder: the setting
    // "OLD_VERSION_PRESETS_FOLDER", by default the machine-wide folder.
    QString oldPresetsFolder();
    // The user's presets root in the application's data folder.
    QString newPresetsRoot();

private:
    VxWindowDelegate() = default;

    static VxWindowDelegate *m_inst;
};
