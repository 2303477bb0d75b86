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

// Writes the error line and answers it without its "Error: ", for the user.
QString errorLine(const char *prefix, const QString &path, const QString &error)
{
    std::fprintf(stderr, "%s%s: %s\n", prefix, path.toLocal8Bit().constData(), qPrintable(error));
    return QString::fromLatin1(prefix).remove(QStringLiteral("Error: ")) + QDir::toNativeSeparators(path)
           + QStringLiteral(": ") + error;
}

// The source's bytes into the destination, which is replaced whole or not
// at all; on a failure, a line on the standard error stream and its text.
QString copyBytes(const QString &source, const QString &destination)
{
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        return errorLine("Error: Cannot read file ", source, from.errorString());
    const QByteArray bytes = from.readAll();
    QSaveFile to(destination);
    if (!to.open(QIODevice::WriteOnly) || to.write(bytes) != bytes.size() || !to.commit())
        return errorLine("Error: Cannot write file ", destination, to.errorString());
    return QString();
}

} // namespace

QString VxPresets::cannotImport(const QString &problem)
{
    return tr("<p>Cannot import preset.") + QStringLiteral("<p>") + problem.toHtmlEscaped();
}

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
    QString problem;
    const std::unique_ptr<PresetItem> preset(readPresetFile(picked, &problem));
    if (!preset) {
        // An unknown format version has told the user already.
        if (!problem.isEmpty())
            message(cannotImport(problem));
        return;
    }
    // The same preset twice would be one database row for two files.
    QString error;
    const QVector<VXDBModuleEffect *> rows = database()->getEffectsForPUIDs(error, {preset->m_presetID});
    const bool known = !rows.isEmpty();
    qDeleteAll(rows);
    if (known) {
        message(tr("<p>This preset is already among your presets."));
        return;
    }
    problem = copyBytes(picked, destination);
    if (!problem.isEmpty()) {
        message(cannotImport(problem));
        return;
    }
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
    if (!copyBytes(item->m_filePath, chosen).isEmpty())
        message(tr("<h3>Export Preset Failed</h3><p>Failed to write the file."));
}
