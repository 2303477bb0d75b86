#include "app/SingleApplication.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

const int kWaitMs = 1000;
// A message larger than this is not a command line; the rest is dropped.
const qint64 kMaxMessageBytes = 1 << 20;

// Local socket paths are limited to about 100 bytes.
const int kMaxFolderLength = 70;

QString privateFolder()
{
    const QString folder = QStringLiteral("/orvane-%1").arg(::getuid());
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && (runtime + folder).toLocal8Bit().size() <= kMaxFolderLength)
        return runtime + folder;
    return QDir::tempPath() + folder;
}

// The folder must be ours, a real folder and closed to everybody else.
bool preparePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return false;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
    return QFile::permissions(path) == ownerOnly || QFile::setPermissions(path, ownerOnly);
}

QString channelBase(const QString &key)
{
    // Hashed, so any key makes a short, safe file name.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return privateFolder() + QStringLiteral("/si-") + QString::fromLatin1(hash);
}

} // namespace

QString SingleApplication::serverPath(const QString &key)
{
    return channelBase(key) + QStringLiteral(".sock");
}

SingleApplication::SingleApplication(int &argc, char **argv, QString key)
    : QApplication(argc, argv)
    , m_key(key)
{
    if (!preparePrivateFolder(privateFolder())) {
        qDebug() << "Unable to create single instance.";
        return;
    }
    m_lock.reset(new QLockFile(channelBase(key) + QStringLiteral(".lock")));
    // Only a dead owner makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_running = m_lock->error() == QLockFile::LockFailedError;
        if (!m_running)
            qDebug() << "Unable to create single instance.";
        return;
    }

    const QString path = serverPath(key);
    // A socket left by a crashed first instance would make listening fail.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleApplication::receiveMessage);
    if (!m_server->listen(path))
        qDebug() << "SingleApplication: cannot listen:" << m_server->errorString();
}

bool SingleApplication::sendMessage(const QString &message)
{
    if (!m_running)
        return false;

    QLocalSocket socket;
    socket.connectToServer(serverPath(m_key), QIODevice::WriteOnly);
    if (!socket.waitForConnected(kWaitMs)) {
        qDebug() << socket.errorString().toLatin1().constData();
        return false;
    }
    socket.write(message.toUtf8());
    if (!socket.waitForBytesWritten(kWaitMs)) {
        qDebug() << socket.errorString().toLatin1().constData();
        return false;
    }
    socket.disconnectFromServer();
    return true;
}

void SingleApplication::receiveMessage()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Reads until the sender hangs up, so a message in several chunks arrives whole.
        QByteArray bytes;
        const QDeadlineTimer deadline(kWaitMs);
        while (bytes.size() < kMaxMessageBytes && !deadline.hasExpired()) {
            if (socket->bytesAvailable() == 0 && socket->state() != QLocalSocket::ConnectedState)
                break;
            if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(int(deadline.remainingTime())))
                break;
            bytes += socket->read(kMaxMessageBytes - bytes.size());
        }
        if (bytes.isEmpty()) {
            qDebug() << socket->errorString().toLatin1().constData();
        } else {
            const int end = bytes.indexOf('\0');
            emit messageAvailable(QString::fromUtf8(end < 0 ? bytes : bytes.left(end)));
        }
        socket->disconnectFromServer();
        socket->deleteLater();
    }
}
