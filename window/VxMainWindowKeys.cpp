// Keys the window handles itself, and its filter over the whole program's
// events: tool tips switched off, files the system hands over, Space, which
// shows the original and pans while it is held, the window's own keys
// wherever its focus is, and keys that belong to an open popup.
#include "window/VxMainWindow.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "window/VxEffectList.h"
#include "window/VxImage.h"
#include "window/VxWindowTools.h"
#include "window/VxZoomSteps.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QSettings>
#include <QToolButton>

#include <algorithm>

namespace {

const int kBrushStep = 5;
const int kBrushMin = 10;
const int kBrushMax = 1000;

} // namespace

void VxMainWindow::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    // Space is spaceKey()'s alone, through the event filter.
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl)
            zoomIn();
        return;
    case Qt::Key_Minus:
        if (ctrl)
            zoomOut();
        return;
    case Qt::Key_0:
        if (ctrl)
            zoomFit();
        return;
    case Qt::Key_1:
        if (ctrl)
            zoom100();
        return;
    case Qt::Key_BracketLeft:
        setBrushSize(std::max(kBrushMin, m_preview->brushSize() - kBrushStep));
        return;
    case Qt::Key_BracketRight:
        setBrushSize(std::min(kBrushMax, m_preview->brushSize() + kBrushStep));
        return;
    case Qt::Key_Return:
        if (m_ui.effectList && m_ui.effectList->hasFocus())
            filterItemSelected(m_ui.effectList->currentItem());
        return;
    default:
        QMainWindow::keyPressEvent(event);
    }
}

void VxMainWindow::handleKeyPressEvent(QKeyEvent *event)
{
    keyPressEvent(event);
}

void VxMainWindow::setBrushSize(int size)
{
    m_tools->setBrushSize(size);
}

bool VxMainWindow::takesKey(const QObject *receiver, const QKeyEvent &key) const
{
    const auto *widget = qobject_cast<const QWidget *>(receiver);
    if (!widget || widget->window() != this)
        return false;
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
    case Qt::Key_0:
    case Qt::Key_1:
        return key.modifiers() == Qt::ControlModifier;
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight:
        // A field being typed in keeps its brackets.
        return !widget->testAttribute(Qt::WA_InputMethodEnabled);
    default:
        return false;
    }
}

bool VxMainWindow::spaceKey(bool pressed)
{
    if (!m_spaceEnabled)
        return false;
    if (pressed) {
        if (m_preview->viewMode() == ProcessedView)
            showOriginal();
        m_preview->setMouseMode(VxImage::MM_PAN);
    } else {
        if (m_preview->viewMode() == OriginalView && m_preview->viewCount() == 1)
            showProcessed();
        // The brush tool comes back; any other tool gives way to viewing.
        m_tools->controller().restoreToolState();
    }
    m_spaceHeld = pressed;
    return true;
}

bool VxMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return !QSettings().value(QStringLiteral("ENABLE_TOOLTIP"), true).toBool();
    case QEvent::FileOpen:
        // Only the run whose job is opening files takes them: a host's image,
        // or the file an editor run writes back to, is never replaced.
        if (EditorMode != StandAloneMode)
            return false;
        // Work on the picture shown is asked about before it is replaced.
        if (okToOpen()) {
            EditorMode = ExternalEditorMode;
            emit editorModeChanged(ExternalEditorMode);
            openImage(static_cast<QFileOpenEvent *>(event)->file());
        }
        return true;
    case QEvent::ShortcutOverride:
        // A key pressed while a drop-down or a menu is open is that popup's:
        // Esc closes it and never also cancels the run.
        if (QApplication::activePopupWidget())
            event->accept();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Space) {
            // The window's keys act wherever its focus is: a drop-down or a
            // slider that has it would take Ctrl+0 as a search or a step.
            if (event->type() == QEvent::KeyPress && watched != this && takesKey(watched, *key)) {
                keyPressEvent(key);
                return true;
            }
            break;
        }
        // A field being typed in keeps its spaces (a preset's name, a search).
        const QWidget *focus = QApplication::focusWidget();
        if (focus && focus->testAttribute(Qt::WA_InputMethodEnabled))
            break;
        // Handled where it is first seen and stopped there, so it acts once.
        return spaceKey(event->type() == QEvent::KeyPress);
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}
