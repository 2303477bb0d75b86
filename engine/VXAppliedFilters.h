#pragma once

#include <vxifacetra40.h>

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The filters applied before the selected one, replayed in order before every
// run. Each entry has a name, its script file, whether it is switched on and
// the mask it was applied with; the order is the panel's list. A name that is
// removed takes all of its data with it.
class VXAppliedFilters {
public:
    // The order of replay.
    QList<QFileInfo> files() const { return m_order; }
    bool isEmpty() const { return m_order.isEmpty(); }
    bool contains(const QFileInfo &script) const { return m_order.contains(script); }

    // Appends the script under the name, switched on; false when it is already in the order.
    bool add(const QString &name, const QFileInfo &script, VXPImage *mask);
    void remove(const QString &name);
    // The order becomes the files of the names given, in that order; unknown names are passed over.
    void setOrder(const QStringList &names);

    // Every name added and not removed, in name order.
    QStringList names() const { return m_files.keys(); }
    // The name a script was added under; the last in name order when there are several.
    QString nameOf(const QFileInfo &script) const;
    bool isEnabled(const QString &name) const { return m_enabled.value(name, false); }
    void setEnabled(const QString &name, bool enabled);
    // A name that was never added runs only when it is the selected one.
    bool runs(const QString &name, bool selected) const;
    // The mask recorded for the name; found is false when there is none.
    VXPImage *maskOf(const QString &name, bool *found) const;

private:
    QList<QFileInfo> m_order;
    QMap<QString, QFileInfo> m_files;
    QMap<QString, bool> m_enabled;
    QMap<QString, VXPImage *> m_masks;
};
