#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;

// Answers the modal dialogs of a test in the order they appear, one step per
// dialog: a button of a message box, or an action of the test's own on any
// dialog. A dialog beyond the steps is rejected, or given to the action set
// by otherwise(). Every dialog is recorded as its class name and, for a
// message box, ": " and its text; boxTexts keeps the message boxes' texts.
class ModalSteps : public QObject {
public:
    using Action = std::function<void(QDialog *)>;

    ModalSteps();

    ModalSteps &click(QMessageBox::StandardButton button);
    ModalSteps &then(Action action);
    ModalSteps &otherwise(Action action);
    // Picks the path in a file dialog and accepts it from the dialog's own
    // loop, so that a question the dialog then asks is the next step.
    ModalSteps &chooseFile(const QString &path);
    bool allTaken() const { return m_next >= m_steps.size(); }

    // Accepts a message box; gives any other dialog to the action and rejects
    // it when the action left it open.
    static Action acceptBoxes(Action others = {});

    QStringList seen;
    QStringList boxTexts;

private:
    void answerActive();

    QList<Action> m_steps;
    int m_next = 0;
    Action m_otherwise;
    QPointer<QDialog> m_handled;
    QTimer m_timer;
};
