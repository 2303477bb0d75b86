#pragma once

#include <QListWidget>
#include <QMap>
#include <QString>

// The list of installed effects, one row per effect in priority order. It is
// filled once and kept hidden: effects are selected through it by the
// window, never by a click.
class VxEffectList : public QListWidget {
    Q_OBJECT
public:
    explicit VxEffectList(QWidget *parent);

    // Rows 0, 1, ... hold the effect of priority 0, 1, ... (the first by name
    // when several share one; an empty row when none has it).
    void fill(const QMap<QString, int> &priorities);
    // The effect name of a display name or of an effect name; empty when unknown.
    QString effectName(const QString &name) const { return m_names.value(name); }
    bool knows(const QString &name) const { return m_names.contains(name); }

private:
    QMap<QString, QString> m_names;
};
