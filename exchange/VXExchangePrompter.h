#pragma once

#include <QString>
#include <QStringList>

// The questions the exchange authoring operations ask. The program asks
// through modal dialogs without parent (VXExchangeDialogs); tests hand in
// their own answers. Every question returns false when it was cancelled.
class VXExchangePrompter {
public:
    virtual ~VXExchangePrompter() = default;
    virtual bool askText(const QString &title, const QString &label, QString *answer) = 0;
    // `items` is not empty; the first is preselected and the list is not editable.
    virtual bool askItem(const QString &title, const QString &label, const QStringList &items, QString *answer) = 0;
    virtual bool askOpenFile(const QString &caption, const QString &folder, const QString &filter,
                             QString *path) = 0;
    // A warning with a single OK button; returns once it is closed.
    virtual void showWarning(const QString &title, const QString &text) = 0;
};

class VXExchangeDialogs : public VXExchangePrompter {
public:
    bool askText(const QString &title, const QString &label, QString *answer) override;
    bool askItem(const QString &title, const QString &label, const QStringList &items, QString *answer) override;
    bool askOpenFile(const QString &caption, const QString &folder, const QString &filter, QString *path) override;
    void showWarning(const QString &title, const QString &text) override;
};
