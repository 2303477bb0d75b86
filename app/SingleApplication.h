#pragma once

#include <QApplication>
#include <QLockFile>
#include <QScopedPointer>
#include <QString>

class QLocalServer;

// An application object that knows whether another instance of the same
// user holds the key, and lets a second instance pass a text to the first.
// A lock file marks the first instance, so the mark of a crashed process
// does not block the next start; the message channel is a local socket in a
// folder only the user can enter.
class SingleApplication : public QApplication {
    Q_OBJECT
public:
    SingleApplication(int &argc, char **argv, QString key);

    bool isRunning() const { return m_running; }
    bool sendMessage(const QString &message);

    // The socket of the key's channel; its folder is private to the user.
    static QString serverPath(const QString &key);

signals:
    void messageAvailable(QString message);

public slots:
    void receiveMessage();

private:
    bool m_running = false;
    QString m_key;
    QScopedPointer<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
