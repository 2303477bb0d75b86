#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While a run pumps events, the user reaches only the stop control: its
// clicks and the Esc key get through (Esc as a click on it); every other key,
// click and wheel turn is dropped, so that nothing starts another run or
// closes the window in the middle of one.
class VxRunInputGate : public QObject {
    Q_OBJECT
public:
    explicit VxRunInputGate(QWidget *stopControl, QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_stop;
};
