#include "window/VxRunInputGate.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

VxRunInputGate::VxRunInputGate(QWidget *stopControl, QObject *parent)
    : QObject(parent)
    , m_stop(stopControl)
{
}

bool VxRunInputGate::eventFilter(QObject *watched, QEvent *event)
{
    // Windows hand their input on to widgets; the widget's event decides.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            if (auto *button = qobject_cast<QAbstractButton *>(m_stop.data()); button && button->isVisible())
                button->click();
        }
        return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return watched != m_stop.data();
    default:
        return false;
    }
}
