#include "window/VxRunInputGate.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Held keys wait this long again while a run still holds the program.
const int kRetryMs = 20;

bool isEscape(const QEvent *event)
{
    return static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Escape;
}

} // namespace

VxRunInputGate::VxRunInputGate(QWidget *stopControl, std::function<bool()> runUnderWay, QObject *parent)
    : QObject(parent)
    , m_stop(stopControl)
    , m_runUnderWay(std::move(runUnderWay))
{
    QCoreApplication::instance()->installEventFilter(this);
}

VxRunInputGate::~VxRunInputGate()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

void VxRunInputGate::pump()
{
    ++m_shut;
    QCoreApplication::processEvents();
    --m_shut;
    if (isHolding())
        scheduleRelease();
}

bool VxRunInputGate::eventFilter(QObject *watched, QEvent *event)
{
    if (event == m_handingOn)
        return false;
    const QEvent::Type type = event->type();
    // A shortcut goes to its owner, which need not be a widget.
    if (type == QEvent::Shortcut) {
        if (m_shut == 0 && !isHolding())
            return false;
        hold(watched, event);
        return true;
    }
    // Windows hand their input on to widgets; the widget's event decides.
    if (!watched->isWidgetType())
        return false;
    if (m_shut > 0)
        return filterShut(watched, event);
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && isHolding()) {
        hold(watched, event);
        return true;
    }
    return false;
}

bool VxRunInputGate::filterShut(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Esc is the stop control's during a run, never another control's shortcut.
        if (!isEscape(event))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!isEscape(event)) {
            hold(watched, event);
        } else if (auto *button = qobject_cast<QAbstractButton *>(m_stop.data()); button && button->isVisible()) {
            button->click();
        }
        return true;
    case QEvent::KeyRelease:
        if (!isEscape(event))
            hold(watched, event);
        return true;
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

void VxRunInputGate::hold(QObject *receiver, QEvent *event)
{
    std::unique_ptr<QEvent> copy;
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        copy = std::make_unique<QShortcutEvent>(shortcut->key(), shortcut->shortcutId(), shortcut->isAmbiguous());
    } else {
        const auto *key = static_cast<QKeyEvent *>(event);
        copy = std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                                           key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                                           key->isAutoRepeat(), key->count());
    }
    m_held.push_back({receiver, std::move(copy)});
}

void VxRunInputGate::scheduleRelease()
{
    if (m_releaseScheduled)
        return;
    m_releaseScheduled = true;
    QTimer::singleShot(0, this, &VxRunInputGate::release);
}

void VxRunInputGate::release()
{
    m_releaseScheduled = false;
    // Inside a pass of a run the pass itself schedules the next try.
    if (m_shut > 0)
        return;
    if (m_runUnderWay && m_runUnderWay()) {
        m_releaseScheduled = true;
        QTimer::singleShot(kRetryMs, this, &VxRunInputGate::release);
        return;
    }
    // A key handed on may start a run whose keys join the end of the line.
    while (!m_held.empty()) {
        Held next = std::move(m_held.front());
        m_held.pop_front();
        if (!next.receiver)
            continue;
        const QEvent *outer = std::exchange(m_handingOn, next.event.get());
        QCoreApplication::sendEvent(next.receiver, next.event.get());
        m_handingOn = outer;
    }
}
