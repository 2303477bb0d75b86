#ifndef PARAMHISTORY_H
#define PARAMHISTORY_H

#include "image/VxParamHistoryInterface.h"

#include <QMap>
#include <QStack>
#include <QString>

struct VXFilterParamGroup;
class VxParamHistoryTarget;

// Undo and redo of the effect's parameters: snapshots of the module's
// parameter groups (deep copies, owned here once added). The top of the undo
// stack is the current state; undo and redo write a stored snapshot back into
// the module and re-run the effect.
class ParamHistory : public VxParamHistoryInterface
{
public:
    using Snapshot = QMap<QString, VXFilterParamGroup *>;

    static constexpr int DefaultLimit = 1000;

    explicit ParamHistory(VxParamHistoryTarget *target, int limit = DefaultLimit);
    ~ParamHistory() override;
    ParamHistory(const ParamHistory &) = delete;
    ParamHistory &operator=(const ParamHistory &) = delete;

    // Records a new current state and drops whatever could have been redone.
    // At the limit the oldest snapshot gives way, so the newest edits stay undoable.
    void add(Snapshot snapshot) override;
    bool undo() override;
    bool redo() override;
    void clearUndo();
    void clearRedo();
    void clearAll() override;
    // Bit value 1: an earlier state can be restored; bit value 2: a later one.
    int status() const override;

    // False once memory ran out: the history then holds and records nothing.
    bool isEnabled() const { return m_enabled; }
    QString errorText() const { return m_errorText; }

    int undoCount() const { return m_undoStack.size(); }
    int redoCount() const { return m_redoStack.size(); }

private:
    void apply(const Snapshot &snapshot);
    void disable(const QString &text);
    static void release(Snapshot &snapshot);
    static void releaseAll(QStack<Snapshot> &stack);

    QStack<Snapshot> m_undoStack;
    QStack<Snapshot> m_redoStack;
    int m_maxSize;
    VxParamHistoryTarget *m_target;
    bool m_enabled = true;
    QString m_errorText;
};

#endif
