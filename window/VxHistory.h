#pragma once

#include <QStack>
#include <QString>

// One step of the application's undo history: what kind of change it was,
// in which effect, and for a mask change which mask slot. The states
// themselves live in the image document's parameter and mask histories.
struct vxHistData {
    // 0 a parameter entry, 1 a mask entry.
    int kind = 0;
    QString effectName;
    int maskIndex = 0;
};

// Who brings back the state a record describes.
class VxHistoryOwner {
public:
    virtual ~VxHistoryOwner() = default;
    virtual void doUndo(const vxHistData &record) = 0;
    virtual void doRedo(const vxHistData &record) = 0;
};

// The application's undo history: records of the steps done so far (the top
// describes the current state) and of the steps undone.
class VxHistory {
public:
    // History commands and kinds, shared with the document's histories.
    enum Command { Clear = 0, Add = 1, Undo = 2, Redo = 3 };
    enum Kind { ParameterEntry = 0, MaskEntry = 1 };
    static constexpr int DefaultLimit = 1000;

    explicit VxHistory(VxHistoryOwner *owner, int limit = DefaultLimit);

    // Empties the redo records and keeps the new one; at the limit the oldest
    // record gives way, so the newest steps stay undoable.
    void add(const vxHistData &record);
    // Hands the owner the record of the state to return to. False when there
    // is no earlier state (the first record is the state at start).
    bool undo();
    // Hands the owner the record of the step done again; false when none.
    bool redo();
    void clearAll();
    void clearUndo() { m_undo.clear(); }
    void clearRedo() { m_redo.clear(); }
    // Bit 0: an earlier state can be restored; bit 1: a step can be redone.
    int status() const;

    int undoCount() const { return m_undo.size(); }
    int redoCount() const { return m_redo.size(); }

private:
    QStack<vxHistData> m_undo;
    QStack<vxHistData> m_redo;
    int m_limit;
    VxHistoryOwner *m_owner;
};
