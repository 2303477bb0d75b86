#pragma once

#include <QList>
#include <QThread>

class QObject;
class QTcpServer;
class QTcpSocket;

// A man in the middle on 127.0.0.1, on a thread of its own: it carries every
// client to a target port, byte for byte, until it is told to cut; then it
// drops the connections it carries and takes later clients elsewhere.
class CuttingRelay {
public:
    explicit CuttingRelay(quint16 target);
    ~CuttingRelay();

    quint16 port() const { return m_port; }
    // Drops the carried connections; later clients go to `target`.
    void cutTo(quint16 target);

private:
    void carry();

    QThread m_thread;
    QObject *m_context;
    QTcpServer *m_server = nullptr;
    QList<QTcpSocket *> m_carried;
    quint16 m_target;
    quint16 m_port = 0;
};
