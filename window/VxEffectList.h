#pragma once

#include <QListWidget>
#include <QMap>
#include <QString>
#include <QStringList>

// The list of installed effects, one row per effect in priority order. It is
// filled once and kept hidden: effects are selected through it by the
// window, never by a click.
class VxEffectList : public QListWidget {
    Q_OBJECT
public:
    explicit VxEffectList(QWidget *parent);

    // One row per effect, ordered by (priority, name): effects sharing a
    // priority or with one beyond the count are all listed, and no row is empty.
    void fill(const QMap<QString, int> &priorities);
    static QStringList rowOrder(const QMap<QString, int> &priorities);
    // The effect name of a display name or of an effect name; empty when unknown.
    QString effectName(const QString &name) const { return m_names.value(name); }
    bool knows(const QString &name) const { return m_names.contains(name); }

private:
    QMap<QString, QString> m_names;
};
