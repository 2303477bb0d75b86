#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAction;

// The image files opened last, newest first and each once, kept in the
// settings so that the next start offers them again. A file that has
// disappeared is dropped the next time the menu is filled.
class VxRecentFiles {
public:
    // The menu shows this many; the list itself has no limit.
    static constexpr int kShown = 12;

    // Reads the list from the settings.
    VxRecentFiles();

    QStringList files() const { return m_files; }
    // Puts path at the front, removing its older entries, and stores the list.
    void add(const QString &path);
    // Drops entries that are no longer files, stores the list, and gives the
    // actions the texts "&1 name" ... and the full paths as data; actions
    // beyond the list are hidden.
    void fillActions(const QList<QAction *> &actions);

private:
    void store() const;

    QStringList m_files;
};
