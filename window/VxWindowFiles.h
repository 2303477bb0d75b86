#pragma once

#include "window/VxRecentFiles.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QWidget;
class VxEditorImage;
class VxFilesHost;
class VxWindowRuns;
struct VxWindowWidgets;

// The window's image files: opening (dialog, recent files, drops), loading,
// saving under the same or a new name, writing back the external editor's
// file, and the questions that keep unsaved changes from being lost.
class VxWindowFiles : public QObject {
    Q_OBJECT
public:
    // The window parents the dialogs, shows the busy cursor and is closed by exit.
    VxWindowFiles(QWidget *window, VxFilesHost *host, VxWindowRuns &runs, VxWindowWidgets &ui);
    ~VxWindowFiles() override;

    // The stand-alone window opens files: the drop zone, BROWSE and recent files.
    void acceptImageFiles();
    void updateRecentFileActions();
    QStringList recentFiles() const { return m_recentFiles.files(); }
    // The picture loaded from a file; null in a host's run.
    VxEditorImage *editorImage() const { return m_editorImage.get(); }
    QString currentFile() const { return m_currentFile; }

    bool openImage(const QString &path);
    void open();
    void openRecentFile(QAction *action);
    void openDroppedFile(const QString &path);
    // Set by every change of the picture's settings since it was loaded or saved.
    bool hasUnsavedChanges() const { return m_unsavedChanges; }
    void setUnsavedChanges() { m_unsavedChanges = true; }
    // Asks about unsaved changes before they would be lost; false keeps them.
    bool okToOpen();
    bool okToClose();
    void exit();
    // Over the opened file, once the user agreed; true when written.
    bool save();
    // Under a new name with its format's options; true when written.
    bool saveAs();
    // The current effect over the whole picture, written to path with the
    // options; the planes hold the loaded picture again afterwards. A
    // failure is reported and keeps the unsaved changes.
    bool writeResult(const QString &path, const QMap<QString, QString> &options, bool dropPreview);

private:
    void browseForImage();
    // False with the reader's reason in error.
    bool loadImage(const QString &path, QString *error);
    // Answers the unsaved-changes question with a save: true when saved.
    bool saveChanges();
    bool agreesToReplace(const QString &path);

    QWidget *m_window;
    VxFilesHost *m_host;
    VxWindowRuns &m_runs;
    VxWindowWidgets &m_ui;
    QString m_currentFile;
    bool m_unsavedChanges = false;
    VxRecentFiles m_recentFiles;
    std::unique_ptr<VxEditorImage> m_editorImage;
};
