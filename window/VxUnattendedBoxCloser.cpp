/*
 * A repeating timer looks for the active modal widget, and each tick that finds a dialog reports
 * its text and rejects it, so stacked dialogs go one per tick.
 */
#include "window/VxUnattendedBoxCloser.h"

#include "app/VxTrace.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {
// Modal boxes run their own event loop, so the timer fires inside them.
const int kPollMs = 20;
} // namespace

VxUnattendedBoxCloser::VxUnattendedBoxCloser(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &VxUnattendedBoxCloser::closeModalBox);
    m_timer->start(kPollMs);
}

void VxUnattendedBoxCloser::closeModalBox()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    const auto *box = qobject_cast<QMessageBox *>(dialog);
    // A message box titled "Save" with the text "Failed" gives "Save: Failed"; another dialog
    // gives just its title.
    const QString text = box ? box->windowTitle() + QStringLiteral(": ") + box->text() : dialog->windowTitle();
    std::fprintf(stderr, "Orvane Facetra 4: %s\n", qPrintable(text));
    if (gVxTrace_p)
        gVxTrace_p->put("VQ-MainWindow, closed unattended box", text);
    dialog->reject();
}
