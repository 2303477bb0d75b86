/*
 * Puts each question to the user through a static Qt dialog that blocks until closed, and reports
 * a cancel as false.
 */
#include "exchange/VXExchangePrompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

bool VXExchangeDialogs::askText(const QString &title, const QString &label, QString *answer)
{
    // An accepted but empty text returns true, so callers test the answer themselves.
    bool ok = false;
    *answer = QInputDialog::getText(nullptr, title, label, QLineEdit::Normal, QString(), &ok);
    return ok;
}

bool VXExchangeDialogs::askItem(const QString &title, const QString &label, const QStringList &items,
                                QString *answer)
{
    bool ok = false;
    *answer = QInputDialog::getItem(nullptr, title, label, items, 0, false, &ok);
    return ok;
}

bool VXExchangeDialogs::askOpenFile(const QString &caption, const QString &folder, const QString &filter,
                                    QString *path)
{
    *path = QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
    // This dialog has no ok flag; a cancel shows only as an empty path.
    return !path->isEmpty();
}

void VXExchangeDialogs::showWarning(const QString &title, const QString &text)
{
    QMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}
