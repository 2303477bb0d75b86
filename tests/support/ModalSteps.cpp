/*
 * Plays a prepared list of answers against modal dialogs. The chained calls only queue functions;
 * a repeating timer later finds the active dialog from within its event loop, records it and runs
 * the next function on it. Steps must be queued before the dialogs they answer appear, since a
 * dialog without a step goes to the fallback at once.
 */
#include "ModalSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

ModalSteps::ModalSteps()
{
    connect(&m_timer, &QTimer::timeout, this, &ModalSteps::answerActive);
    m_timer.start(10);
}

ModalSteps &ModalSteps::click(QMessageBox::StandardButton button)
{
    return then([button](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        // A box without this button, or another kind of dialog, is rejected so that the test does
        // not hang.
        if (box && box->button(button))
            box->button(button)->click();
        else
            dialog->reject();
    });
}

ModalSteps &ModalSteps::then(Action action)
{
    m_steps << std::move(action);
    return *this;
}

ModalSteps &ModalSteps::otherwise(Action action)
{
    m_otherwise = std::move(action);
    return *this;
}

ModalSteps::Action ModalSteps::acceptBoxes(Action others)
{
    return [others = std::move(others)](QDialog *dialog) {
        if (qobject_cast<QMessageBox *>(dialog)) {
            dialog->accept();
            return;
        }
        if (others)
            others(dialog);
        // The action may already have closed the dialog, and a second answer would override its
        // result.
        if (dialog->isVisible())
            dialog->reject();
    };
}

ModalSteps &ModalSteps::chooseFile(const QString &path)
{
    return then([path](QDialog *dialog) {
        auto *chooser = qobject_cast<QFileDialog *>(dialog);
        if (!chooser) {
            dialog->reject();
            return;
        }
        chooser->selectFile(path);
        // The whole path typed in, as a user may: the dialog then needs no
        // answer from its folder view, which fills later on a busy machine.
        if (auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // Accepting may open a question with a loop of its own. The delay lets this handler return
        // first, so the timer can fire for that question; with chooser as context, the call is
        // dropped if the dialog is destroyed before.
        QTimer::singleShot(0, chooser, &QDialog::accept);
    });
}

void ModalSteps::answerActive()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // A dialog stays active for a moment after its answer.
    if (!dialog || dialog == m_handled)
        return;
    // A guarded pointer turns null when the dialog is destroyed, so a new dialog at the same
    // address is not taken for the old one.
    m_handled = dialog;
    auto *box = qobject_cast<QMessageBox *>(dialog);
    seen << QString::fromLatin1(dialog->metaObject()->className()) + (box ? QStringLiteral(": ") + box->text() : QString());
    if (box)
        boxTexts << box->text();
    // The index moves on before the step runs, so allTaken is already true while the last step is
    // at work.
    if (m_next < m_steps.size())
        m_steps.at(m_next++)(dialog);
    else if (m_otherwise)
        m_otherwise(dialog);
    else
        dialog->reject();
}
