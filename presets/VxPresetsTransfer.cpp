// Importing a preset file into the collection on show, and exporting the
// selected preset's file.
#include "presets/VxPresets.h"

#include "presetdb/VXDBModule.h"
#include "presets/PresetItem.h"
#include "presets/VxPresetPaths.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <memory>

namespace {

void errorLine(const char *prefix, const QString &path, const QString &error)
{
    std::fprintf(stderr, "%s%s: %s\n", prefix, path.toLocal8Bit().constData(), qPrintable(error));
}

// The source's bytes into the destination, which is replaced whole or not
// at all; false, with a line on the standard error stream, on a failure.
bool copyBytes(const QString &source, const QString &destination)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly)) {
        errorLine("Error: Cannot read file ", source, from.errorString());
        return false;
    }
    const QByteArray bytes = from.readAll();
    QSaveFile to(destination);
    if (!to.open(QIODevice::WriteOnly) || to.write(bytes) != bytes.size() || !to.commit()) {
        errorLine("Error: Cannot write file ", destination, to.errorString());
        return false;
    }
    return true;
}

} // namespace

void VxPresets::doImportPreset()
{
    const QString picked =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Open Preset File"), QDir::homePath(),
                                     QStringLiteral("*.vxp"));
    if (picked.isEmpty())
        return;
    const QString destination = QDir(collectionFolder(m_currentCollection)).filePath(QFileInfo(picked).fileName());
    if (m_currentCollection.isEmpty() || !VxPresetPaths::isInsideCollection(m_presetsRoot, destination)) {
        message(tr("<p>Please choose the collection to import the preset into."));
        return;
    }
    if (QFileInfo::exists(destination)) {
        message(tr("<p>The preset file already exists."));
        return;
    }
    const std::unique_ptr<PresetItem> preset(readPresetFile(picked));
    if (!preset)
        return;
    // The same preset twice would be one database row for two files.
    QString error;
    const QVector<VXDBModuleEffect *> rows = database()->getEffectsForPUIDs(error, {preset->m_presetID});
    const bool known = !rows.isEmpty();
    qDeleteAll(rows);
    if (known) {
        message(tr("<p>This preset is already among your presets."));
        return;
    }
    if (!copyBytes(picked, destination))
        return;
    if (!recordPresetFile(destination, m_currentCollection)) {
        // A copy without a row would only come back at the next synchronisation.
        QFile::remove(destination);
        return;
    }
    refreshShownView();
}

void VxPresets::doExportPreset()
{
    const QString chosen = QFileDialog::getSaveFileName(nullptr, tr("Save File"), QDir::homePath(),
                                                        tr("Orvane Preset files (*.vxp)"));
    const PresetItem *item = currentPresetItem();
    if (chosen.isEmpty() || !item)
        return;
    const QFileInfo source(item->m_filePath);
    const QFileInfo target(chosen);
    if (target.exists() && target.canonicalFilePath() == source.canonicalFilePath())
        return;
    if (!copyBytes(item->m_filePath, chosen))
        message(tr("<h3>Export Preset Failed</h3><p>Failed to write the file."));
}
