#pragma once

#include <QByteArray>
#include <QString>
#include <QThread>

#include <future>

class RogueWire;

// A server on 127.0.0.1 that plays an exchange server to one client: it sends
// the greeting (offering TLS when it has a certificate), takes the login and
// then asks for the clear-text password method. It keeps every byte the
// client sent, decrypted where the client spoke TLS. Bounded: one client,
// 64 KiB, and a generous guard on each wait; it ends when the client leaves.
class RogueServer : public QThread {
public:
    // No certificate: plain TCP only.
    explicit RogueServer(const QString &certificate = QString(), const QString &key = QString());
    ~RogueServer() override;

    // The port it listens on; waits until it listens.
    quint16 port();
    // Once the thread has ended: whether a client came, and what it sent.
    bool served() const { return m_served; }
    QByteArray received() const { return m_received; }

protected:
    void run() override;

private:
    void serve(RogueWire &wire);
    bool receive(RogueWire &wire, quint8 *sequence);

    QString m_certificate;
    QString m_key;
    std::promise<quint16> m_listening;
    std::future<quint16> m_port;
    bool m_served = false;
    QByteArray m_received;
};
