/*
 * Moves records between an undo and a redo stack and hands the owner, if there is one, the record
 * then on top of the undo stack.
 */
#include "window/VxHistory.h"

VxHistory::VxHistory(VxHistoryOwner *owner, int limit)
    : m_limit(qMax(1, limit))
    , m_owner(owner)
{
}

void VxHistory::add(const vxHistData &record)
{
    m_redo.clear();
    if (m_undo.size() >= m_limit)
        m_undo.removeFirst();
    m_undo.push(record);
}

bool VxHistory::undo()
{
    // After records A and B, undo moves B to redo and reports A.
    if (m_undo.size() < 2)
        return false;
    m_redo.push(m_undo.pop());
    if (m_owner)
        m_owner->doUndo(m_undo.top());
    return true;
}

bool VxHistory::redo()
{
    if (m_redo.isEmpty())
        return false;
    m_undo.push(m_redo.pop());
    if (m_owner)
        m_owner->doRedo(m_undo.top());
    return true;
}

void VxHistory::clearAll()
{
    clearUndo();
    clearRedo();
}

int VxHistory::status() const
{
    return (m_undo.size() > 1 ? 1 : 0) | (m_redo.isEmpty() ? 0 : 2);
}
