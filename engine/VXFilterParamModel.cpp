/*
 * Stores the categories, groups and parameters a script declares and gives groups and parameters
 * numbered keys. Declarations go from the outside in: a group has to exist before addParameter()
 * can fill it. Groups belong to the group map, and categories only point at them. Name lookups go
 * through separate maps that remember the latest key or number for each name.
 */
#include "engine/VXFilterParamModel.h"

#include <QtAlgorithms>

VXFilterParamModel::~VXFilterParamModel()
{
    clear();
}

void VXFilterParamModel::clear()
{
    // Deleting a category leaves its groups alone, so each group is freed once, through m_groups.
    qDeleteAll(m_categories);
    m_categories.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
    m_groupKeys.clear();
    m_paramNumbers.clear();
    m_groupCounter = 0;
    m_paramCounter = 0;
    m_hasParam = false;
    m_lastParamGroup.clear();
}

void VXFilterParamModel::addCategory(const QString &name, const QString &tooltip)
{
    // Redeclaring a name replaces the category with an empty one; the old one's groups stay in
    // m_groups. For a new name take() yields null, which delete ignores.
    delete m_categories.take(name);
    auto *category = new VXFilterParamCategory;
    category->name = name;
    category->tooltip = tooltip;
    m_categories.insert(name, category);
}

VXFilterParamGroup *VXFilterParamModel::addGroup(const QString &name, const QString &tooltip, bool savePreset,
                                                 bool needsUndo, VXFilterParamCategory *category)
{
    ++m_groupCounter;
    // The counter keeps keys unique even for repeated names: two groups "Tone" become "1Tone" and
    // "2Tone", and lookup by name then finds the second. Keys sort as text, so "10Tone" comes
    // before "2Tone".
    const QString key = QString::number(m_groupCounter) + name;
    auto *group = new VXFilterParamGroup;
    group->name = name;
    group->tooltip = tooltip;
    group->savePreset = savePreset;
    group->needsUndo = needsUndo;
    m_groups.insert(key, group);
    m_groupKeys.insert(name, key);
    if (category)
        category->groups.insert(key, group);
    return group;
}

void VXFilterParamModel::handleGroupName(const QString &groupName)
{
    // The flag tells "no group seen yet" apart from a group whose name is empty.
    if (m_hasParam && groupName == m_lastParamGroup)
        return;
    m_hasParam = true;
    m_lastParamGroup = groupName;
    // Rounds up to a multiple of ten, so a change of group starts a new block: after numbers 0 to
    // 2 the counter is 3 and becomes 10, while 10 stays 10.
    m_paramCounter = (m_paramCounter + 9) / 10 * 10;
}

bool VXFilterParamModel::addParameter(const QString &groupName, const QString &paramName, const QString &kind,
                                      const QString &tooltip)
{
    VXFilterParamGroup *group = groupByName(groupName);
    if (!group)
        return false;
    // Runs after the group check, so an unknown group leaves the numbering untouched, and before
    // the key is built from the counter.
    handleGroupName(groupName);
    VXFilterParamDetails details;
    details.name = paramName;
    details.kind = kind;
    details.tooltip = tooltip;
    group->params.insert(QString::number(m_paramCounter) + paramName, details);
    // One entry per parameter name across all groups: a repeated name makes keyForParam() answer
    // with the latest number.
    m_paramNumbers.insert(paramName, m_paramCounter);
    ++m_paramCounter;
    return true;
}

VXFilterParamCategory *VXFilterParamModel::category(const QString &name) const
{
    return m_categories.value(name);
}

VXFilterParamGroup *VXFilterParamModel::groupByName(const QString &groupName) const
{
    const auto key = m_groupKeys.constFind(groupName);
    return key == m_groupKeys.constEnd() ? nullptr : m_groups.value(*key);
}

QString VXFilterParamModel::keyForGroup(const QString &groupName) const
{
    return m_groupKeys.value(groupName);
}

QString VXFilterParamModel::keyForParam(const QString &paramName) const
{
    const auto number = m_paramNumbers.constFind(paramName);
    // Zero is a valid parameter number, so a missing name has to be detected by the iterator and
    // not by a default value.
    if (number == m_paramNumbers.constEnd())
        return QString(QLatin1String(""));
    return QString::number(*number) + paramName;
}

QMap<QString, VXFilterParamGroup *> VXFilterParamModel::snapshot() const
{
    QMap<QString, VXFilterParamGroup *> copy;
    for (auto group = m_groups.constBegin(); group != m_groups.constEnd(); ++group) {
        auto *target = new VXFilterParamGroup;
        target->name = group.value()->name;
        target->savePreset = group.value()->savePreset;
        // Copies keep the original keys, so they can be matched to the live groups, but never ask
        // for undo. Tooltips, formats, choice lists, special types and defaults are not carried
        // over.
        target->needsUndo = false;
        const auto &params = group.value()->params;
        for (auto param = params.constBegin(); param != params.constEnd(); ++param) {
            VXFilterParamDetails details;
            details.name = param->name;
            details.kind = param->kind;
            details.min = param->min;
            details.max = param->max;
            details.value = param->value;
            details.choice = param->choice;
            target->params.insert(param.key(), details);
        }
        copy.insert(group.key(), target);
    }
    return copy;
}
