/*
 * Forwards bytes between pairs of sockets on a private thread, reached through a QObject that
 * lives there. The constructor and cutTo() post their work to it and block until it is done, so
 * port() is settled once construction ends. cutTo() must not run on that thread, which would wait
 * for itself.
 */
#include "CuttingRelay.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

void pipe(QTcpSocket *from, QTcpSocket *to, QObject *context)
{
    QObject::connect(from, &QTcpSocket::readyRead, context, [from, to] { to->write(from->readAll()); });
    QObject::connect(from, &QTcpSocket::disconnected, context, [to] { to->disconnectFromHost(); });
}

} // namespace

CuttingRelay::CuttingRelay(quint16 target) : m_context(new QObject), m_target(target)
{
    m_context->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_server = new QTcpServer(m_context);
            if (m_server->listen(QHostAddress::LocalHost, 0))
                m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_context, [this] { carry(); });
        },
        Qt::BlockingQueuedConnection);
}

CuttingRelay::~CuttingRelay()
{
    // The context parents the server and the upstream sockets, and the server its clients, so this
    // deletion, carried out as the thread finishes, frees them all.
    m_context->deleteLater();
    m_thread.quit();
    m_thread.wait();
}

void CuttingRelay::carry()
{
    while (QTcpSocket *client = m_server->nextPendingConnection()) {
        auto *upstream = new QTcpSocket(m_context);
        m_carried << client << upstream;
        pipe(client, upstream, m_context);
        pipe(upstream, client, m_context);
        upstream->connectToHost(QHostAddress::LocalHost, m_target);
    }
}

void CuttingRelay::cutTo(quint16 target)
{
    QMetaObject::invokeMethod(
        m_context,
        [this, target] {
            m_target = target;
            // abort() discards unsent bytes. The socket objects live on under their parents, so
            // the pointers held by the pipes stay valid.
            for (QTcpSocket *socket : qAsConst(m_carried))
                socket->abort();
            m_carried.clear();
        },
        Qt::BlockingQueuedConnection);
}
