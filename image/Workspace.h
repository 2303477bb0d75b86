#pragma once

#include "image/ColorManagementSystem.h"
#include "image/FileInfo.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

// Image-file state that the whole application shares, and a file path with
// the file dialogs that choose it.
class Workspace : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString filePath READ filePath WRITE setFilePath NOTIFY filePathChanged)
public:
    using QObject::QObject;

    static QMap<QString, QVariant> &metaInfo();
    static bool setMetaInfo();
    static bool setDeviceColorProfile(const unsigned char *data, unsigned size);
    static bool setWorkingColorProfile(const unsigned char *data, unsigned size);

    QString filePath() const { return m_filePath; }

    // The suffix of the file path in upper case; empty when there is none.
    Q_INVOKABLE QString getFileExtension() const;
    Q_INVOKABLE QString getSaveFileExtension() const;
    // Asks for a JPEG, TIFF or PNG name to save to; any other suffix gives way
    // to the chosen filter's. Empty when cancelled.
    Q_INVOKABLE QString getSaveFileNameUsingDlg();
    Q_INVOKABLE QString getOpenFileNameUsingDlg();

    // The save-file name for the chosen filter, given the name the user typed.
    static QString withSaveSuffix(const QString &name, const QString &filter);
    // The filter preselected for a path, and the path the dialog starts from.
    static QString saveFilterFor(const QString &path);
    static QString saveStartPath(const QString &path);

    static QMap<QString, QVariant> qMetaInfo;
    // The file read last (also when reading then failed).
    static Orvane::FileInfo m_fileInfo;
    // The one colour management system of the application.
    static ColorManagementSystem m_colorManagementSystem;

public slots:
    void setFilePath(const QString &path);

signals:
    void filePathChanged(const QString &path);

private:
    QString m_filePath;
};
