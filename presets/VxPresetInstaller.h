#pragma once

#include <QString>
#include <QStringList>

class QSettings;
class VxManifestCopy;

// Puts the presets that ship with the program into the user's presets root,
// one folder per collection, and keeps them current across builds without
// ever overwriting a file the user changed. The root holds a manifest of the
// shipped files' contents as last installed: a file is replaced by a newer
// shipped version only while its content still matches that entry.
class VxPresetInstaller {
public:
    enum Outcome {
        UpToDate,        // this build's presets were installed before: nothing to do
        Installed,       // every shipped file is in place (or kept as the user's edit)
        Incomplete,      // a folder or a file could not be written: tried again at the next start
        RootUnavailable  // the presets root itself cannot be made
    };

    // sourceRoot: the shipped "Presets" folder, one sub-folder per collection.
    VxPresetInstaller(const QString &sourceRoot, const QString &presetsRoot);

    // One start of the program: installs when the stamp stored under
    // "BUILD_TIMESTAMP" differs from `buildStamp`, and stores the stamp only
    // once the installation is complete, so that a failed one runs again.
    Outcome installForBuild(QSettings &settings, const QString &buildStamp);
    // Installs every shipped collection, whatever the stamp says.
    Outcome install();

    // Files written, and shipped files left alone because the user changed them, by the last run.
    int copiedCount() const { return m_copied; }
    QStringList keptFiles() const { return m_kept; }

    static QString settingsKey();
    // The manifest's file name in the presets root.
    static QString manifestName();

private:
    // False when the folder could not be made or a file not written.
    bool copyPresetFiles(VxManifestCopy &copier, const QString &collection);

    QString m_source;
    QString m_root;
    int m_copied = 0;
    QStringList m_kept;
};
