#pragma once

#include "window/VxHistory.h"

#include <QObject>
#include <QString>

class MyImageData;
class VxToolController;

// Where the application history switches effects: the window's effect list.
class VxEffectSwitcher {
public:
    virtual ~VxEffectSwitcher() = default;
    virtual QString currentEffectName() const = 0;
    // Selects the effect named name (matched ignoring case); nothing when none is.
    virtual void selectEffectForHistory(const QString &name) = 0;
};

// The application's undo and redo: keeps the history of steps and, for each
// undo or redo, brings back the step's effect or mask slot and moves the
// image document's parameter or mask history one step.
class VxUndoDispatch : public QObject, public VxHistoryOwner {
    Q_OBJECT
public:
    VxUndoDispatch(VxEffectSwitcher *effects, VxToolController *tools, MyImageData *document,
                   QObject *parent = nullptr);

    VxHistory &history() { return m_history; }
    // A new picture brings a new document.
    void setDocument(MyImageData *document) { m_document = document; }
    // Set while an undo or redo selects an effect: that selection records nothing.
    bool isRestoring() const { return m_restoring; }

    void doUndo(const vxHistData &record) override { restore(record, VxHistory::Undo); }
    void doRedo(const vxHistData &record) override { restore(record, VxHistory::Redo); }

public slots:
    // 0 clear, 1 add a record of the kind (0 parameters, 1 mask), 2 undo, 3 redo.
    void onUndoRedoRequest(int histCmd, int histType);

private:
    void restore(const vxHistData &record, int command);

    VxEffectSwitcher *m_effects;
    VxToolController *m_tools;
    MyImageData *m_document;
    VxHistory m_history;
    bool m_restoring = false;
};
