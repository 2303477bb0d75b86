#include "ModalBoxCloser.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

ModalBoxCloser::ModalBoxCloser(Answer answer) : m_answer(answer)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalBoxCloser::closeActive);
    m_timer.start(5);
}

void ModalBoxCloser::reset()
{
    titles.clear();
    texts.clear();
}

void ModalBoxCloser::closeActive()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    titles << dialog->windowTitle();
    auto *box = qobject_cast<QMessageBox *>(dialog);
    texts << (box ? box->text() : dialog->windowTitle());
    if (m_answer == Accept)
        dialog->accept();
    else
        dialog->reject();
}
