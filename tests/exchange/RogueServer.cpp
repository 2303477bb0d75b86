/*
 * Plays the server's side of a database login, one step at a time, on the thread's own stack.
 * run() publishes the port, accepts one client and hands its descriptor to a RogueWire; serve()
 * then sends each packet and waits for the reply through receive(), which records it. Any failed
 * step ends the talk, and what was recorded until then is kept.
 */
#include "RogueServer.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Guards only: every step ends on the client's bytes or its close.
const int kGuardMs = 30000;
const int kLargest = 64 * 1024;

// Keeps the accepted socket's descriptor for the plain start of the talk.
class DescriptorServer : public QTcpServer {
public:
    qintptr descriptor = -1;

protected:
    void incomingConnection(qintptr handle) override
    {
        // No QTcpSocket is made, so Qt reads nothing from the connection. The first descriptor is
        // left for RogueWire to own; further clients are closed at once.
        if (descriptor < 0)
            descriptor = handle;
        else
            ::close(int(handle));
    }
};

QByteArray packet(quint8 sequence, const QByteArray &payload)
{
    const int n = payload.size();
    QByteArray bytes;
    // The header is the payload length in three bytes, lowest first, then the sequence number: 300
    // bytes under number 2 start with 2C 01 00 02.
    bytes.append(char(n & 0xff)).append(char((n >> 8) & 0xff)).append(char((n >> 16) & 0xff)).append(char(sequence));
    return bytes + payload;
}

QByteArray greeting(bool tls)
{
    // Protocol 4.1 with plug-in logins, found rows and transactions; TLS only
    // when offered.
    const quint32 abilities = 0x1 | 0x2 | 0x4 | 0x8 | 0x200 | 0x400 | 0x2000 | 0x8000 | 0x20000 | 0x80000 | 0x200000
                              | (tls ? 0x800 : 0);
    QByteArray g;
    g.append(char(10)).append("5.5.5-10.11.0-MariaDB").append('\0');
    g.append("\x07\0\0\0", 4).append("abcdefgh").append('\0');
    // The flags travel in two halves with other fields between them. Without TLS they are
    // 0x2AA60F, so 0F A6 goes here and 2A 00 below; with TLS this half becomes 0F AE.
    g.append(char(abilities & 0xff)).append(char((abilities >> 8) & 0xff));
    g.append(char(45)).append("\x02\0", 2);
    g.append(char((abilities >> 16) & 0xff)).append(char((abilities >> 24) & 0xff));
    g.append(char(21)).append(QByteArray(10, '\0'));
    g.append("ijklmnopqrst").append('\0').append("mysql_native_password").append('\0');
    return g;
}

QByteArray switchToClearText()
{
    return QByteArray("\xfe").append("mysql_clear_password").append('\0');
}

QByteArray ok()
{
    // The explicit length is needed because the bytes start with a zero, which would end a plain C
    // string.
    return QByteArray("\0\0\0\x02\0\0\0", 7);
}

} // namespace

// The client's socket: plain reads of exactly what a step needs, so that
// the TLS handshake that follows finds its bytes untouched; then TLS.
class RogueWire {
public:
    explicit RogueWire(int descriptor) : m_descriptor(descriptor) {}
    ~RogueWire()
    {
        // Once it has taken the descriptor, the QSslSocket closes it. A second close could hit an
        // unrelated file that got the same number.
        if (!m_tls)
            ::close(m_descriptor);
    }

    bool startTls(const QString &certificate, const QString &key)
    {
        QFile keyFile(key);
        if (!keyFile.open(QIODevice::ReadOnly))
            return false;
        m_tls = std::make_unique<QSslSocket>();
        if (!m_tls->setSocketDescriptor(m_descriptor))
            return false;
        m_tls->setLocalCertificateChain(QSslCertificate::fromPath(certificate));
        m_tls->setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
        m_tls->setPeerVerifyMode(QSslSocket::VerifyNone);
        m_tls->startServerEncryption();
        return m_tls->waitForEncrypted(kGuardMs);
    }

    bool read(int n, QByteArray *into)
    {
        into->clear();
        while (into->size() < n) {
            if (m_tls) {
                // Bytes already decrypted must be checked first: waitForReadyRead() waits for new
                // data and could sit out the guard while they lie in the buffer.
                if (m_tls->bytesAvailable() == 0 && !m_tls->waitForReadyRead(kGuardMs))
                    return false;
                into->append(m_tls->read(n - into->size()));
                continue;
            }
            pollfd wait{m_descriptor, POLLIN, 0};
            char buffer[4096];
            const ssize_t got = ::poll(&wait, 1, kGuardMs) == 1
                                    ? ::recv(m_descriptor, buffer, size_t(qMin<int>(n - into->size(), sizeof buffer)), 0)
                                    : -1;
            // Zero means the client closed. What arrived before stays in `into`, so receive() can
            // still record a partial payload.
            if (got <= 0)
                return false;
            into->append(buffer, int(got));
        }
        return true;
    }

    bool write(const QByteArray &bytes)
    {
        if (m_tls) {
            m_tls->write(bytes);
            return m_tls->waitForBytesWritten(kGuardMs);
        }
        // MSG_NOSIGNAL makes a closed peer an error result instead of a signal that would end the
        // test process.
        return ::send(m_descriptor, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

private:
    int m_descriptor;
    std::unique_ptr<QSslSocket> m_tls;
};

RogueServer::RogueServer(const QString &certificate, const QString &key)
    : m_certificate(certificate), m_key(key), m_port(m_listening.get_future())
{
}

RogueServer::~RogueServer()
{
    // run() uses the members, so they must outlive it. If no client comes, this can last until the
    // guard runs out.
    wait();
}

quint16 RogueServer::port()
{
    // A std::future gives its value once, so call this once, and only on a started thread, or it
    // blocks.
    return m_port.get();
}

void RogueServer::run()
{
    DescriptorServer listener;
    const bool listening = listener.listen(QHostAddress::LocalHost, 0);
    // Set before any return, so port() is released even when listening failed, with 0.
    m_listening.set_value(listening ? listener.serverPort() : 0);
    if (!listening || !listener.waitForNewConnection(kGuardMs) || listener.descriptor < 0)
        return;
    m_served = true;
    RogueWire wire(int(listener.descriptor));
    serve(wire);
}

void RogueServer::serve(RogueWire &wire)
{
    quint8 sequence = 0;
    // receive() stores the client's number and each answer takes the next. In plain TCP the
    // greeting is 0, the login 1, the switch 2, the reply 3 and the final packet 4; the TLS
    // request shifts the later ones by one.
    if (!wire.write(packet(0, greeting(!m_certificate.isEmpty()))) || !receive(wire, &sequence))
        return;
    // What came was the request for TLS; the login follows inside it.
    if (!m_certificate.isEmpty() && (!wire.startTls(m_certificate, m_key) || !receive(wire, &sequence)))
        return;
    if (!wire.write(packet(++sequence, switchToClearText())) || !receive(wire, &sequence))
        return;
    wire.write(packet(++sequence, ok()));
}

bool RogueServer::receive(RogueWire &wire, quint8 *sequence)
{
    QByteArray header;
    if (!wire.read(4, &header))
        return false;
    m_received += header;
    const int length = quint8(header[0]) | quint8(header[1]) << 8 | quint8(header[2]) << 16;
    *sequence = quint8(header[3]);
    QByteArray payload;
    // The 64 KiB limit covers the whole talk, headers included: after the first header, a payload
    // may have at most 65532 bytes. A longer one is refused unread, leaving only its header in the
    // record.
    const bool whole = length <= kLargest - m_received.size() && wire.read(length, &payload);
    m_received += payload;
    return whole;
}
