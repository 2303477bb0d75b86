/*
 * Keeps the filters replayed before the selected one as a replay order of script files beside
 * three maps keyed by name. add() and remove() keep all four in step, while setOrder() rewrites
 * only the order. Mask pointers are stored and handed back, never deleted here.
 */
#include "engine/VXAppliedFilters.h"

bool VXAppliedFilters::add(const QString &name, const QFileInfo &script, VXPImage *mask)
{
    if (m_order.contains(script))
        return false;
    m_order.append(script);
    m_files.insert(name, script);
    m_enabled.insert(name, true);
    m_masks.insert(name, mask);
    return true;
}

void VXAppliedFilters::remove(const QString &name)
{
    const auto file = m_files.constFind(name);
    if (file != m_files.constEnd())
        m_order.removeAll(*file);
    m_files.remove(name);
    m_enabled.remove(name);
    m_masks.remove(name);
}

void VXAppliedFilters::setOrder(const QStringList &names)
{
    // A name left out keeps its file, switch and mask in the maps, so a later call can bring it
    // back.
    m_order.clear();
    for (const QString &name : names) {
        const auto file = m_files.constFind(name);
        if (file != m_files.constEnd())
            m_order.append(*file);
    }
}

QString VXAppliedFilters::nameOf(const QFileInfo &script) const
{
    QString name;
    for (auto file = m_files.constBegin(); file != m_files.constEnd(); ++file) {
        if (file.value() == script)
            name = file.key();
    }
    return name;
}

void VXAppliedFilters::setEnabled(const QString &name, bool enabled)
{
    if (m_files.contains(name))
        m_enabled.insert(name, enabled);
}

bool VXAppliedFilters::runs(const QString &name, bool selected) const
{
    const auto enabled = m_enabled.constFind(name);
    // The selected filter runs even when it is switched off.
    return enabled == m_enabled.constEnd() ? selected : *enabled || selected;
}

VXPImage *VXAppliedFilters::maskOf(const QString &name, bool *found) const
{
    const auto mask = m_masks.constFind(name);
    *found = mask != m_masks.constEnd();
    return *found ? *mask : nullptr;
}
