/*
 * Moves snapshots between two stacks and deletes their groups when they are dropped. add() empties
 * the redo stack and pushes onto the undo stack; undo() and redo() pass the top entry across, and
 * apply() then writes the new top into the target's module before the effect runs again. Callers
 * must not use a snapshot's groups after add(), which may already have deleted them.
 */
#include "ParamHistory.h"

#include "VxParamHistoryTarget.h"
#include "engine/VXFilterModuleInterace.h"
#include "engine/VXFilterParamGroup.h"

#include <QDebug>

#include <new>

ParamHistory::ParamHistory(VxParamHistoryTarget *target, int limit)
    : m_maxSize(qMax(1, limit))
    , m_target(target)
{
}

ParamHistory::~ParamHistory()
{
    clearAll();
}

void ParamHistory::add(Snapshot snapshot)
{
    clearRedo();
    if (!m_enabled) {
        release(snapshot);
        return;
    }
    try {
        if (m_undoStack.size() >= m_maxSize) {
            release(m_undoStack.first());
            m_undoStack.removeFirst();
        }
        m_undoStack.push(snapshot);
    } catch (const std::bad_alloc &) {
        // The stack did not take this snapshot, so it is freed here; disable() then frees all the
        // others.
        release(snapshot);
        disable(QStringLiteral("Not enough memory for the parameter undo history; undo is off for this image."));
    }
}

bool ParamHistory::undo()
{
    // The top is the current state, so undo needs another below it. With A and B stacked, one undo
    // moves B across and applies A; the next returns false.
    if (m_undoStack.size() < 2)
        return false;
    m_redoStack.push(m_undoStack.pop());
    apply(m_undoStack.top());
    return true;
}

bool ParamHistory::redo()
{
    if (m_redoStack.isEmpty())
        return false;
    m_undoStack.push(m_redoStack.pop());
    apply(m_undoStack.top());
    return true;
}

void ParamHistory::clearUndo()
{
    releaseAll(m_undoStack);
}

void ParamHistory::clearRedo()
{
    releaseAll(m_redoStack);
}

void ParamHistory::clearAll()
{
    clearUndo();
    clearRedo();
}

int ParamHistory::status() const
{
    return (m_undoStack.size() > 1 ? 1 : 0) | (m_redoStack.isEmpty() ? 0 : 2);
}

void ParamHistory::apply(const Snapshot &snapshot)
{
    if (!m_target)
        return;
    if (VXFilterModuleInterace *module = m_target->historyModule()) {
        // Group-usage switches would otherwise fire their side effects while values change.
        module->setEnableGroup(false);
        module->updateUIGroups(snapshot);
        module->setEnableGroup(true);
    }
    m_target->rerunCurrentEffect();
}

void ParamHistory::disable(const QString &text)
{
    clearAll();
    m_enabled = false;
    m_errorText = text;
    qWarning().noquote() << text;
}

void ParamHistory::release(Snapshot &snapshot)
{
    qDeleteAll(snapshot);
    snapshot.clear();
}

void ParamHistory::releaseAll(QStack<Snapshot> &stack)
{
    while (!stack.isEmpty()) {
        Snapshot snapshot = stack.pop();
        release(snapshot);
    }
}
