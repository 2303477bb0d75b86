/*
 * Sets up a module on a temporary folder tree and attaches the panel to it. Script text reaches
 * the module through a file, so a set-up includes reading and unscrambling it.
 */
#include "ModuleFixture.h"

#include "engine/VXFilterLoader.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>

ModuleFixture::ModuleFixture(const QString &pluginDir)
{
    // Only these two folders are created; the default plug-in, mask and grain paths are just names
    // below the temporary folder.
    QDir(m_dir.path()).mkpath(QStringLiteral("Filters"));
    QDir(m_dir.path()).mkpath(QStringLiteral("Scripts"));
    m_module = std::make_unique<VXFiltersAndEffectsModule>(
        nullptr, m_dir.filePath(QStringLiteral("Filters")),
        pluginDir.isEmpty() ? m_dir.filePath(QStringLiteral("plugins")) : pluginDir,
        m_dir.filePath(QStringLiteral("Masks")), m_dir.filePath(QStringLiteral("Grain")), nullptr);
    m_panel = VXFilterUI::attachTo(m_module.get());
}

QString ModuleFixture::writeScript(const QString &name, const QString &script)
{
    const QString path = m_dir.filePath(QStringLiteral("Scripts/") + name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream out(&file);
        // Must come before the first output, or the text is written in the locale's encoding.
        out.setCodec("UTF-8");
        out << VXFilterLoader::encryptDecrypt(script);
    }
    return path;
}

int ModuleFixture::setup(const QString &script)
{
    // Each set-up overwrites the same effect.js, so only the latest script stays on disk.
    return m_module->setupFilter(QFileInfo(writeScript(QStringLiteral("effect.js"), script)));
}
