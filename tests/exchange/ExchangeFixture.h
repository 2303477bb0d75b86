#pragma once

#include "exchange/VXExchangePrompter.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

// Answers the authoring questions from a list, in order; a missing answer is
// a cancel. Remembers the title of every question asked.
class ScriptedPrompter : public VXExchangePrompter {
public:
    ScriptedPrompter &answer(const QString &text);
    ScriptedPrompter &cancel();

    bool askText(const QString &title, const QString &label, QString *answer) override;
    bool askItem(const QString &title, const QString &label, const QStringList &items, QString *answer) override;
    bool askOpenFile(const QString &caption, const QString &folder, const QString &filter, QString *path) override;
    void showWarning(const QString &title, const QString &text) override;

    QStringList asked;
    QList<QStringList> offered;
    QStringList warnings;

private:
    bool next(const QString &title, QString *answer);
    QList<QVariant> m_answers;
};

// Sets an environment variable for its lifetime.
class EnvOverride {
public:
    EnvOverride(const char *name, const QByteArray &value);
    ~EnvOverride();

private:
    QByteArray m_name;
    QByteArray m_old;
    bool m_had;
};

// A look at the exchange through a connection of the test's own.
namespace ExchangeServer {
QVariant value(const QString &sql);
QVariantList column(const QString &sql);
// Runs a statement with the values bound in order; false when it failed.
bool run(const QString &sql, const QVariantList &values = {});
QSize jpegSize(const QByteArray &bytes);
} // namespace ExchangeServer

// A picture file of the given size in the folder.
QString writePicture(const QTemporaryDir &dir, const QString &name, const QSize &size);
