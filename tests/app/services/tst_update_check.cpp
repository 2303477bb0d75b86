/*
 * Runs the update check against a local HTTP server and looks at three results: the requests made,
 * the message box offered and the link opened. init() points the UPDATE_SERVER_URL setting at
 * UpdateServer, whose body or drop member a test sets before it calls checkForUpdate(). The
 * outcome arrives later through checkFinished, so the tests attach a QSignalSpy first and then
 * wait on it. LinkCatcher takes the http and https addresses that would otherwise go to the
 * browser. The server and the catcher live as long as the test object, hence the reset in init().
 */
#include "app/VxUpdateManager.h"

#include "ModalBoxCloser.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// A tiny HTTP server on 127.0.0.1 that answers every request with one body.
class UpdateServer : public QObject {
    Q_OBJECT
public:
    UpdateServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &UpdateServer::serve);
        // Without a port argument the system picks a free one, so url() has to ask serverPort()
        // and is of use only once this call has succeeded.
        m_server.listen(QHostAddress::LocalHost);
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/updates/orvanefacetra4_linux.txt").arg(m_server.serverPort()));
    }
    QByteArray body;
    bool drop = false;
    QList<QByteArray> requestLines;

private slots:
    void serve()
    {
        // One newConnection signal may stand for several waiting connections, so all of them are
        // taken.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A request may arrive in pieces. They are gathered per socket until the blank
                // line that ends the HTTP head, and only then is the request recorded and
                // answered.
                m_pending[socket] += socket->readAll();
                const QByteArray request = m_pending[socket];
                if (!request.contains("\r\n\r\n"))
                    return;
                // The socket deletes itself after disconnecting, so its pointer must not stay
                // behind as a key.
                m_pending.remove(socket);
                requestLines << request.left(request.indexOf("\r\n"));
                if (!drop) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                }
                // Closes only after pending data has been written, so a reply still goes out
                // whole. With drop set nothing was written, and the client sees the connection end
                // without an answer.
                socket->disconnectFromHost();
            });
        }
    }

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Receives what the program hands to the desktop's browser.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_update_check"));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_links, "open");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    void init()
    {
        QSettings().clear();
        // Has to follow clear(), which would remove the address again. body is not reset here, so
        // a test that depends on a reply sets its own.
        QSettings().setValue(QStringLiteral("UPDATE_SERVER_URL"), m_server.url().toString());
        m_server.requestLines.clear();
        m_server.drop = false;
        m_links.opened.clear();
    }

    void dailyGate_data()
    {
        const QDate today = QDate::currentDate();
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("storedAfter");
        const QString todayText = today.toString(QStringLiteral("yyyyMMdd"));
        // A check that is due replaces the stored date with today's. One that is not due leaves
        // the value alone, as the rows for today and for a date three days ahead show.
        QTest::newRow("missing") << QVariant() << true << todayText;
        QTest::newRow("today") << QVariant(todayText) << false << todayText;
        QTest::newRow("yesterday") << QVariant(today.addDays(-1).toString(QStringLiteral("yyyyMMdd"))) << true
                                   << todayText;
        const QString future = today.addDays(3).toString(QStringLiteral("yyyyMMdd"));
        QTest::newRow("clock set back") << QVariant(future) << false << future;
        // Text that is no date counts like a missing one: the check is due and today's date
        // replaces it.
        QTest::newRow("unreadable") << QVariant(QStringLiteral("garbage")) << true << todayText;
    }
    void dailyGate()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, due);
        QFETCH(QString, storedAfter);
        // An invalid QVariant marks the row in which the key is absent, so nothing is written for
        // it.
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("LAST_AUTOUPD"), stored);
        VxUpdateManager manager;
        QCOMPARE(manager.isTimeToCheckUpdate(), due);
        QCOMPARE(QSettings().value(QStringLiteral("LAST_AUTOUPD")).toString(), storedAfter);
        // The day is spent: a second start the same day does not check again.
        QVERIFY(!manager.isTimeToCheckUpdate());
    }

    // The start-up sequence against the local server: one request on the first start of a day, none after.
    void startUpRequestsOncePerDay()
    {
        // 4.2.0 counts as the same version in reply_data(), so no message box comes up to hold
        // this test.
        m_server.body = "<OrvaneFacetra4><version>4.2.0</version></OrvaneFacetra4>";
        VxUpdateManager manager;
        QSignalSpy finished(&manager, &VxUpdateManager::checkFinished);
        if (manager.isTimeToCheckUpdate())
            manager.checkForUpdate(QStringLiteral("Orvane Facetra 4"));
        // wait() counts only signals sent while it runs. checkFinished must therefore come from
        // the event loop after checkForUpdate() has returned; sent from inside that call, it would
        // make this wait time out.
        QVERIFY(finished.wait(5000));
        QCOMPARE(m_server.requestLines.size(), 1);
        QCOMPARE(m_server.requestLines.first(), QByteArray("GET /updates/orvanefacetra4_linux.txt HTTP/1.1"));
        QCOMPARE(QSettings().value(QStringLiteral("LAST_AUTOUPD")).toString(),
                 QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));

        VxUpdateManager second;
        if (second.isTimeToCheckUpdate())
            second.checkForUpdate(QStringLiteral("Orvane Facetra 4"));
        // Leaves time for an unwanted second request to reach the server before the count is
        // compared.
        QTest::qWait(200);
        QCOMPARE(m_server.requestLines.size(), 1);
    }

    void reply_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("opened");

        const QByteArray head = "<?xml version=\"1.0\"?><OrvaneFacetra4>";
        const QByteArray tail = "</OrvaneFacetra4>";
        // The link shares the host of the update address but not its port or scheme, and it is
        // still expected to open.
        const QString trusted = QStringLiteral("https://127.0.0.1/downloads/facetra-4.2.1.tar.gz");
        QTest::newRow("newer patch, notes and link")
            << head + "<version>4.2.1</version><notes>Faster brushes.</notes><link>" + trusted.toUtf8() + "</link>"
                   + tail
            << true << QStringLiteral("Faster brushes.") << trusted;
        // Guards against comparing versions as text, where 4.10.0 would sort before 4.2.0 because
        // 1 comes before 2. As numbers, 10 is greater than 2.
        QTest::newRow("4.10.0 is newer than 4.2.0")
            << head + "<version>4.10.0</version><notes>n</notes><link>" + trusted.toUtf8() + "</link>" + tail << true
            << QStringLiteral("n") << trusted;
        QTest::newRow("same version") << head + "<version>4.2.0</version>" + tail << false << QString() << QString();
        QTest::newRow("older version") << head + "<version>4.1.9</version>" + tail << false << QString() << QString();
        QTest::newRow("version with a tail") << head + "<version>4.3.0beta</version>" + tail << false << QString()
                                             << QString();
        // The order of the elements matters. With notes ahead of the version even 9.0.0 is not
        // offered, and in the next row a link that no notes precede is not opened although the
        // update is offered.
        QTest::newRow("notes before version")
            << head + "<notes>n</notes><version>9.0.0</version>" + tail << false << QString() << QString();
        QTest::newRow("link without notes is not found")
            << head + "<version>4.3.0</version><link>" + trusted.toUtf8() + "</link>" + tail << true << QString()
            << QString();
        // A refused link does not withdraw the offer: the box still appears with its notes, but
        // answering Yes opens nothing.
        QTest::newRow("plain http link refused")
            << head + "<version>4.3.0</version><notes>n</notes><link>http://127.0.0.1/dl</link>" + tail << true
            << QStringLiteral("n") << QString();
        QTest::newRow("link to another host refused")
            << head + "<version>4.3.0</version><notes>n</notes><link>https://elsewhere.example/dl</link>" + tail
            << true << QStringLiteral("n") << QString();
        QTest::newRow("not xml") << QByteArray("version 9.9.9") << false << QString() << QString();
    }
    void reply()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, offered);
        QFETCH(QString, details);
        QFETCH(QString, opened);
        m_server.body = body;
        // Must exist before the check starts, because the box comes up while finished.wait() runs
        // the event loop and has to be answered there.
        ModalBoxCloser answerer(QMessageBox::Yes);
        VxUpdateManager manager;
        QSignalSpy finished(&manager, &VxUpdateManager::checkFinished);
        manager.checkForUpdate(QStringLiteral("Orvane Facetra 4"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), offered);
        QCOMPARE(answerer.texts.size(), offered ? 1 : 0);
        if (offered) {
            QCOMPARE(answerer.texts.first(), QStringLiteral("Updates Available"));
            const QString informative = answerer.informativeTexts.first();
            // Holds for the rows above because each offered version begins with 4; a row with
            // another major number would need a different text here.
            QVERIFY2(informative.startsWith(QStringLiteral("Do you want to download version V4.")),
                     qPrintable(informative));
            QCOMPARE(answerer.detailedTexts.first(), details);
        }
        QCOMPARE(m_links.opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(m_links.opened.first(), QUrl(opened));
    }

    void answerNoOpensNothing()
    {
        // The root element has another name than in reply_data(), and the box is expected all the
        // same.
        m_server.body = "<P><version>4.3.0</version><notes>n</notes><link>https://127.0.0.1/dl</link></P>";
        ModalBoxCloser answerer(QMessageBox::No);
        VxUpdateManager manager;
        QSignalSpy finished(&manager, &VxUpdateManager::checkFinished);
        manager.checkForUpdate(QStringLiteral("Orvane Facetra 4"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(answerer.texts.size(), 1);
        QVERIFY(m_links.opened.isEmpty());
    }

    void transferErrorIsSilent()
    {
        // The server still reads the request but closes without a reply. That has to end in
        // checkFinished(false) with no box, even though the answerer would say Yes.
        m_server.drop = true;
        ModalBoxCloser answerer(QMessageBox::Yes);
        VxUpdateManager manager;
        QSignalSpy finished(&manager, &VxUpdateManager::checkFinished);
        manager.checkForUpdate(QStringLiteral("Orvane Facetra 4"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(answerer.texts.size(), 0);
    }

    void unsafeAddressIsNotAsked_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1/updates/x.txt");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("plain http off this machine") << QStringLiteral("http://updates.orvane.example/u.txt");
    }
    void unsafeAddressIsNotAsked()
    {
        QFETCH(QString, address);
        // Only the ftp row contains %1; the other two addresses come out of arg() unchanged.
        QSettings().setValue(QStringLiteral("UPDATE_SERVER_URL"), address.arg(m_server.url().port()));
        VxUpdateManager manager;
        QSignalSpy finished(&manager, &VxUpdateManager::checkFinished);
        manager.checkForUpdate(QStringLiteral("Orvane Facetra 4"));
        // A refused address must still report through checkFinished, or a caller waiting for the
        // result would hang.
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(m_server.requestLines.isEmpty());
    }

    void defaultAddressIsHttpsOfOurOwn()
    {
        // init() has set this key, so it must go before updateUrl() can fall back to the built-in
        // address.
        QSettings().remove(QStringLiteral("UPDATE_SERVER_URL"));
        const QUrl url = VxUpdateManager::updateUrl();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(url.path().startsWith(QStringLiteral("/updates/")));
    }

    void saveToDisk()
    {
        QTemporaryDir dir;
        QBuffer data;
        data.setData("payload");
        data.open(QIODevice::ReadOnly);
        VxUpdateManager manager;
        QVERIFY(manager.saveToDisk(dir.filePath(QStringLiteral("a.bin")), &data));
        QFile written(dir.filePath(QStringLiteral("a.bin")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("payload"));
        // The folder missing does not exist, and saveToDisk() is expected to fail instead of
        // creating it.
        QVERIFY(!manager.saveToDisk(dir.filePath(QStringLiteral("missing/a.bin")), &data));
    }

private:
    UpdateServer m_server;
    LinkCatcher m_links;
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_update_check.moc"
