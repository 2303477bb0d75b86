#pragma once

#include "handover/piParam.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVector>

class PresetItem;
struct VXFilterParamGroup;

// What the program remembers about presets while it runs: the records of
// snapshots, the record in effect after each applied preset, and one shared
// item per preset id. One instance, made on first use and never deleted;
// GUI thread only. Neither the groups nor the items are owned.
class VXPresetsCache : public QObject {
    Q_OBJECT
public:
    using GroupMap = QMap<QString, VXFilterParamGroup *>;
    using TextMap = QMap<QString, QMap<QString, QString>>;

    static VXPresetsCache *instance();

    void insertSnapshot(int id, const piParam &params);
    void insertSnapshot(int id, const GroupMap &groups);
    void insertSnapshot(int id, const TextMap &texts);
    void insertApplied(int id, const piParam &params);
    bool snapshotExists(int id) const;
    bool presetApplied(int id) const;
    bool anySnapshots() const;
    bool anyApplied() const;
    // All zero bytes when the id has no record.
    piParam getSnapshotParams(int id) const;
    GroupMap getSnapshotFEParams(int id) const;
    TextMap getSnapshotParamsMap(int id) const;
    piParam getAppliedParams(int id) const;
    // Forgets the record only; the groups and texts stay.
    void removeSnapshot(int id);
    QVector<int> getSnapshotPUIDs() const;
    QVector<int> getAppliedPUIDs() const;

    void insertPreset(int id, PresetItem *item);
    void removePreset(int id);
    PresetItem *getPresetItem(int id) const;
    bool presetExists(int id) const;

private:
    VXPresetsCache() = default;
    static piParam recordOrZero(const QHash<int, piParam> &records, int id);

    QHash<int, GroupMap> m_snapshotGroups;
    QHash<int, piParam> m_snapshots;
    QHash<int, TextMap> m_snapshotTexts;
    QHash<int, piParam> m_applied;
    QHash<int, PresetItem *> m_items;
    // Items the cache no longer lists are kept, not freed: a shown tile or
    // the applied history may still point to one.
    QVector<PresetItem *> m_retired;
};
