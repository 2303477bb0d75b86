/*
 * Answers modal dialogs from a repeating timer, which also fires inside a dialog's own event loop
 * while the test code is blocked in it. Each tick takes the active modal dialog, records it and
 * then clicks, accepts or rejects. The object must therefore exist before the dialog opens.
 */
#include "ModalBoxCloser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QProgressDialog>

ModalBoxCloser::ModalBoxCloser(Answer answer) : m_answer(answer)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxCloser::closeActive);
    m_timer.start(5);
    m_clock.start();
}

// Passes Reject on, which then serves dialogs that are no message box and boxes without this
// button.
ModalBoxCloser::ModalBoxCloser(QMessageBox::StandardButton button) : ModalBoxCloser(Reject)
{
    m_button = button;
}

void ModalBoxCloser::reset()
{
    titles.clear();
    texts.clear();
    informativeTexts.clear();
    detailedTexts.clear();
    icons.clear();
    shownAfterMs.clear();
    // Restarts the clock only; the polling timer runs on.
    m_clock.start();
}

void ModalBoxCloser::closeActive()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // A progress dialog asks nothing and ends by itself; rejecting it would cancel its work.
    if (!dialog || qobject_cast<QProgressDialog *>(dialog))
        return;
    auto *box = qobject_cast<QMessageBox *>(dialog);
    // Each list gets one entry per dialog, so the same index means the same dialog in all of them.
    // Recording comes before the answer, after which the dialog may be gone.
    titles << dialog->windowTitle();
    texts << (box ? box->text() : dialog->windowTitle());
    informativeTexts << (box ? box->informativeText() : QString());
    detailedTexts << (box ? box->detailedText() : QString());
    icons << (box ? box->icon() : QMessageBox::NoIcon);
    shownAfterMs << m_clock.elapsed();
    QAbstractButton *button = box ? box->button(m_button) : nullptr;
    if (button)
        button->click();
    else if (m_answer == Accept)
        dialog->accept();
    else
        dialog->reject();
}
