// Preloaded into the program by the host tests: a program run by the host
// stand-in has no user to close its modal boxes, so this closes them (as
// Cancel) and writes their text to the standard error stream for the test.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void closeModalBoxes()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        std::fprintf(stderr, "modal box: %s\n", qPrintable(box->text()));
    else
        std::fprintf(stderr, "modal dialog: %s\n", qPrintable(dialog->windowTitle()));
    dialog->reject();
}

void startModalCloser()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    auto *timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, &closeModalBoxes);
    timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startModalCloser)
