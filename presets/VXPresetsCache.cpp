/*
 * Holds per-preset state in hashes keyed by preset id, each filled and read on its own. Storing
 * under an id that is already there replaces the value. Items are treated differently from
 * records: one that is displaced or removed moves to a retired list, so pointers handed out
 * earlier are not freed here.
 */
#include "presets/VXPresetsCache.h"

#include <cstring>

VXPresetsCache *VXPresetsCache::instance()
{
    static VXPresetsCache *cache = new VXPresetsCache;
    return cache;
}

// Both copies work on raw bytes, so piParam must stay a trivially copyable type.
piParam VXPresetsCache::recordOrZero(const QHash<int, piParam> &records, int id)
{
    piParam params;
    std::memset(&params, 0, sizeof params);
    const auto found = records.constFind(id);
    if (found != records.constEnd())
        std::memcpy(&params, &found.value(), sizeof params);
    return params;
}

void VXPresetsCache::insertSnapshot(int id, const piParam &params)
{
    m_snapshots.insert(id, params);
}

void VXPresetsCache::insertSnapshot(int id, const GroupMap &groups)
{
    m_snapshotGroups.insert(id, groups);
}

void VXPresetsCache::insertSnapshot(int id, const TextMap &texts)
{
    m_snapshotTexts.insert(id, texts);
}

void VXPresetsCache::insertApplied(int id, const piParam &params)
{
    m_applied.insert(id, params);
}

// Only the parameter record counts: an id with groups or texts alone is no snapshot.
bool VXPresetsCache::snapshotExists(int id) const
{
    return m_snapshots.contains(id);
}

bool VXPresetsCache::presetApplied(int id) const
{
    return m_applied.contains(id);
}

bool VXPresetsCache::anySnapshots() const
{
    return !m_snapshots.isEmpty();
}

bool VXPresetsCache::anyApplied() const
{
    return !m_applied.isEmpty();
}

piParam VXPresetsCache::getSnapshotParams(int id) const
{
    return recordOrZero(m_snapshots, id);
}

VXPresetsCache::GroupMap VXPresetsCache::getSnapshotFEParams(int id) const
{
    return m_snapshotGroups.value(id);
}

VXPresetsCache::TextMap VXPresetsCache::getSnapshotParamsMap(int id) const
{
    return m_snapshotTexts.value(id);
}

piParam VXPresetsCache::getAppliedParams(int id) const
{
    return recordOrZero(m_applied, id);
}

void VXPresetsCache::removeSnapshot(int id)
{
    m_snapshots.remove(id);
}

// Each id appears once, in the hash's arbitrary order.
QVector<int> VXPresetsCache::getSnapshotPUIDs() const
{
    return m_snapshots.keys().toVector();
}

QVector<int> VXPresetsCache::getAppliedPUIDs() const
{
    return m_applied.keys().toVector();
}

void VXPresetsCache::insertPreset(int id, PresetItem *item)
{
    PresetItem *old = m_items.value(id, nullptr);
    // With A stored under 7, inserting B retires A; inserting A again retires nothing, as it is
    // still listed.
    if (old && old != item)
        m_retired.append(old);
    m_items.insert(id, item);
}

void VXPresetsCache::removePreset(int id)
{
    // An unknown id yields null, so nothing is retired.
    if (PresetItem *old = m_items.take(id))
        m_retired.append(old);
}

PresetItem *VXPresetsCache::getPresetItem(int id) const
{
    return m_items.value(id, nullptr);
}

// Tests the key, so an id stored with a null item exists although getPresetItem answers null.
bool VXPresetsCache::presetExists(int id) const
{
    return m_items.contains(id);
}
