#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QUrl>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// Asks the update server whether a newer version exists and offers to open
// its download page. The server's address is the setting "UPDATE_SERVER_URL".
class VxUpdateManager : public QObject {
    Q_OBJECT
public:
    VxUpdateManager();
    ~VxUpdateManager() override;
    // The program's one update manager while it exists, else null.
    static VxUpdateManager *instance();

    // True at most once per calendar day; records today in "LAST_AUTOUPD".
    bool isTimeToCheckUpdate();
    // Starts one request in the background; the reply is handled by the event loop.
    void checkForUpdate(QString productName);

    bool saveToDisk(const QString &fileName, QIODevice *data);

    static QUrl updateUrl();
    // Compares as version numbers, so 4.10.0 is newer than 4.2.0.
    static bool isNewerVersion(const QString &current, const QString &latest);
    // Only https addresses on the update server's host are opened.
    static bool isTrustedLink(const QUrl &link);

signals:
    void updateStarted();
    // Emitted once per check, after the offer (if any) was answered; false
    // for a refused address, a failed transfer or no newer version.
    void checkFinished(bool updateOffered);

public slots:
    void chkUpd_Parse(QNetworkReply *updXml);
    void onProcessStarted();
    void onProcessError(QProcess::ProcessError error);

private:
    bool offerUpdate(const QString &notes, const QString &link);

    QString m_currentVersion;
    QString m_latestVersion;
    QString m_productTag;
    QNetworkAccessManager *m_network = nullptr;
};
