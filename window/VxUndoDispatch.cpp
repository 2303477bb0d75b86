/*
 * Keeps one list of steps beside the document's own parameter and mask histories. An Add goes into
 * both, so that a later undo or redo, coming back through doUndo or doRedo to restore, can send
 * the same command to the matching document history.
 */
#include "window/VxUndoDispatch.h"

#include "image/MyImageData.h"
#include "window/VxToolController.h"

VxUndoDispatch::VxUndoDispatch(VxEffectSwitcher *effects, VxToolController *tools, MyImageData *document,
                               QObject *parent)
    : QObject(parent)
    , m_effects(effects)
    , m_tools(tools)
    , m_document(document)
    , m_history(this)
{
}

void VxUndoDispatch::onUndoRedoRequest(int histCmd, int histType)
{
    switch (histCmd) {
    case VxHistory::Clear:
        m_history.clearAll();
        break;
    case VxHistory::Add: {
        const bool mask = histType == VxHistory::MaskEntry;
        // Only a mask step stores a slot; the 0 of other steps is not read by restore.
        m_history.add({histType, m_effects->currentEffectName(), mask && m_tools ? m_tools->selectedMask() : 0});
        if (histType == VxHistory::ParameterEntry)
            m_document->paramHistoryRequest(VxHistory::Add);
        else if (mask)
            m_document->trimapHistoryRequest(VxHistory::Add);
        break;
    }
    case VxHistory::Undo:
        m_history.undo();
        break;
    case VxHistory::Redo:
        m_history.redo();
        break;
    default:
        break;
    }
}

void VxUndoDispatch::restore(const vxHistData &record, int command)
{
    if (record.kind == VxHistory::MaskEntry) {
        // After a slot switch the mask history is empty: the step only changes the slot in use.
        if (m_tools && record.maskIndex != m_tools->selectedMask())
            m_tools->switchSlot(record.maskIndex);
        m_document->trimapHistoryRequest(command);
        if (m_tools)
            m_tools->showMaskInPanel();
    } else if (record.kind == VxHistory::ParameterEntry) {
        m_restoring = true;
        // The effect is selected before the command goes to the document, and both happen while
        // isRestoring is true.
        if (record.effectName != m_effects->currentEffectName())
            m_effects->selectEffectForHistory(record.effectName);
        m_document->paramHistoryRequest(command);
        m_restoring = false;
    }
}
