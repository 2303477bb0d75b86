#pragma once

#include "engine/VXFilterParamCategory.h"
#include "engine/VXFilterParamGroup.h"

#include <QMap>
#include <QString>

// The categories, groups and parameters one effect script declared, with the
// keys they are stored under. The model owns every group and category it
// holds; clear() and the destructor free them. Snapshots are new objects that
// belong to whoever asked for them.
class VXFilterParamModel {
public:
    VXFilterParamModel() = default;
    ~VXFilterParamModel();
    VXFilterParamModel(const VXFilterParamModel &) = delete;
    VXFilterParamModel &operator=(const VXFilterParamModel &) = delete;

    void clear();

    // A category of an existing name is replaced (and freed).
    void addCategory(const QString &name, const QString &tooltip);
    // Stores a new group under the next group key; also into the category when one is given.
    VXFilterParamGroup *addGroup(const QString &name, const QString &tooltip, bool savePreset, bool needsUndo,
                                 VXFilterParamCategory *category = nullptr);
    // Inserts a fresh descriptor under the next parameter key of the group named.
    // False when no group of that name exists.
    bool addParameter(const QString &groupName, const QString &paramName, const QString &kind,
                      const QString &tooltip);
    // Starts a new block of ten parameter numbers when the group changes.
    void handleGroupName(const QString &groupName);

    VXFilterParamCategory *category(const QString &name) const;
    VXFilterParamGroup *groupByName(const QString &groupName) const;
    QString keyForGroup(const QString &groupName) const;
    QString keyForParam(const QString &paramName) const;

    QMap<QString, VXFilterParamGroup *> groups() const { return m_groups; }
    QMap<QString, VXFilterParamCategory *> categories() const { return m_categories; }

    // Deep copy of the values of every group; the caller owns the result.
    QMap<QString, VXFilterParamGroup *> snapshot() const;

private:
    QMap<QString, VXFilterParamGroup *> m_groups;
    QMap<QString, VXFilterParamCategory *> m_categories;
    QMap<QString, QString> m_groupKeys;
    QMap<QString, int> m_paramNumbers;
    int m_groupCounter = 0;
    int m_paramCounter = 0;
    bool m_hasParam = false;
    QString m_lastParamGroup;
};
