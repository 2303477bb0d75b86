/*
 * Keeps the list of recent paths in memory and writes it back to the settings whenever it changes.
 * Missing files are removed only when the menu actions are filled, so files() can still name some
 * until then.
 */
#include "window/VxRecentFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

const char *const kRecentFilesKey = "recentFiles";

} // namespace

VxRecentFiles::VxRecentFiles()
    : m_files(QSettings().value(QLatin1String(kRecentFilesKey)).toStringList())
{
}

void VxRecentFiles::add(const QString &path)
{
    // Compares the text exactly, so two spellings of one file's path remain separate entries.
    m_files.removeAll(path);
    m_files.prepend(path);
    store();
}

void VxRecentFiles::fillActions(const QList<QAction *> &actions)
{
    const int before = m_files.size();
    m_files.erase(std::remove_if(m_files.begin(), m_files.end(),
                                 [](const QString &path) { return !QFileInfo(path).isFile(); }),
                  m_files.end());
    // The settings are written only if an entry was removed.
    if (m_files.size() != before)
        store();
    for (int i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        const bool listed = i < m_files.size();
        if (listed) {
            action->setText(QCoreApplication::translate("VxMainWindow", "&%1 %2")
                                .arg(i + 1)
                                .arg(QFileInfo(m_files.at(i)).fileName()));
            action->setData(m_files.at(i));
        }
        // A hidden action keeps its former text and path until an entry fills it again.
        action->setVisible(listed);
    }
}

void VxRecentFiles::store() const
{
    QSettings().setValue(QLatin1String(kRecentFilesKey), m_files);
}
