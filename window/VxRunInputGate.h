#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QWidget;

// While a run pumps events, the user reaches only the stop control: its
// clicks and the Esc key get through (Esc as a click on it); every other
// click and wheel turn is dropped, so that nothing starts another run or
// closes the window in the middle of one. Keys are not dropped: they are held
// in the order typed and handed to their widgets once the run is over, so
// that a word typed into a field arrives whole and a key meant for the window
// acts after the run. Keys typed while held ones wait go behind them.
class VxRunInputGate : public QObject {
    Q_OBJECT
public:
    // `runUnderWay` tells whether held keys must wait longer.
    VxRunInputGate(QWidget *stopControl, std::function<bool()> runUnderWay, QObject *parent = nullptr);
    ~VxRunInputGate() override;

    // One pass of the event loop with the gate shut.
    void pump();
    bool isHolding() const { return !m_held.empty(); }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    bool filterShut(QObject *watched, QEvent *event);
    void hold(QObject *receiver, QEvent *event);
    void scheduleRelease();
    void release();

    QPointer<QWidget> m_stop;
    std::function<bool()> m_runUnderWay;
    int m_shut = 0;
    bool m_releaseScheduled = false;
    std::deque<Held> m_held;
    // The held event being handed on passes the gate.
    const QEvent *m_handingOn = nullptr;
};
