/*
 * Starts a separate helper program and checks that the first start under a key becomes the
 * receiver and later starts hand it their message. Instance wraps one helper process, and a test
 * steers it by the lines it prints, such as first, ready, running and sent:1. Waits on one helper
 * must follow its printing order, because lines passed over are not looked at again. Tests that
 * start helpers take their keys from uniqueKey(), which keeps them apart.
 */
#include "app/SingleApplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

namespace {

QString helperPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/single_instance_helper");
}

// A started helper whose output is read line by line, every wait bounded.
class Instance {
public:
    explicit Instance(const QStringList &arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(helperPath(), arguments);
    }
    // A failed QVERIFY leaves the test function at once, so a helper that still runs is ended here
    // instead of outliving the test.
    ~Instance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Reads past lines until one begins with prefix, then copies it, trimmed, to line if given.
    // The limit is checked between waits of up to 200 ms, so a silent helper fails slightly after
    // 8 s.
    bool waitForLine(const QByteArray &prefix, QByteArray *line = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 8000) {
            while (m_process.canReadLine()) {
                const QByteArray read = m_process.readLine().trimmed();
                m_lines << read;
                if (read.startsWith(prefix)) {
                    if (line)
                        *line = read;
                    return true;
                }
            }
            // A helper may end with output still buffered, so this gives up only once it has ended
            // and no whole line is left.
            if (m_process.state() == QProcess::NotRunning && !m_process.canReadLine())
                return false;
            m_process.waitForReadyRead(200);
        }
        return false;
    }
    // QProcess answers false for a process it already knows to have ended, so this can succeed
    // only once per helper.
    bool finish() { return m_process.waitForFinished(8000); }
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QList<QByteArray> m_lines;
};

QString uniqueKey(const char *name)
{
    // The process id separates parallel runs, the name separates tests: crash under id 4711 ends
    // in -4711-crash.
    return QStringLiteral("facetra-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name));
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFileInfo::exists(helperPath()), qPrintable(helperPath())); }

    void messagePassesToTheFirstInstance_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("received");
        QTest::newRow("ascii") << QStringLiteral("open /tmp/a.tif") << QStringLiteral("open /tmp/a.tif");
        QTest::newRow("non-ascii") << QStringLiteral("Grüße, 写真 ✓") << QStringLiteral("Grüße, 写真 ✓");
        // The explicit length 12 takes in the zero byte: 6 for before, 1 for the zero, 5 for
        // after.
        QTest::newRow("cut at zero") << QString::fromUtf8("before\0after", 12) << QStringLiteral("before");
    }
    void messagePassesToTheFirstInstance()
    {
        QFETCH(QString, message);
        QFETCH(QString, received);
        const QString key = uniqueKey(QTest::currentDataTag());
        Instance first({key, QStringLiteral("serve")});
        QVERIFY(first.waitForLine("first"));
        QVERIFY(first.waitForLine("selfsend:0"));
        QVERIFY(first.waitForLine("ready"));

        // The text travels as hex of its UTF-8 bytes, since a program argument cannot hold a zero
        // byte.
        Instance second({key, QStringLiteral("send"), QString::fromLatin1(message.toUtf8().toHex())});
        QVERIFY(second.waitForLine("running"));
        QVERIFY(second.waitForLine("sent:1"));

        QByteArray line;
        QVERIFY(first.waitForLine("message:", &line));
        QCOMPARE(QString::fromUtf8(QByteArray::fromHex(line.mid(8))), received);
        QVERIFY(first.finish());
        QVERIFY(second.finish());
    }

    void crashedInstanceDoesNotBlockTheNextStart()
    {
        const QString key = uniqueKey("crash");
        {
            Instance crashed({key, QStringLiteral("serve")});
            QVERIFY(crashed.waitForLine("ready"));
            // kill() leaves the helper no chance to clean up, so what it held under the key stays
            // behind for the next start.
            crashed.process().kill();
            QVERIFY(crashed.finish());
        }
        Instance next({key, QStringLiteral("serve")});
        QVERIFY(next.waitForLine("first"));
        QVERIFY(next.waitForLine("ready"));

        Instance sender({key, QStringLiteral("send"), QStringLiteral("6869")});
        QVERIFY(sender.waitForLine("running"));
        QVERIFY(sender.waitForLine("sent:1"));
        QByteArray line;
        QVERIFY(next.waitForLine("message:", &line));
        QCOMPARE(line, QByteArray("message:6869"));
    }

    void afterTheFirstEndsTheNextIsFirstAgain()
    {
        const QString key = uniqueKey("sequence");
        {
            Instance first({key, QStringLiteral("serve")});
            QVERIFY(first.waitForLine("ready"));
            Instance sender({key, QStringLiteral("send"), QStringLiteral("71")});
            QVERIFY(sender.waitForLine("sent:1"));
            QVERIFY(first.finish());
        }
        // With nobody left under the key, even a helper told to send reports first, and sent:0 for
        // want of a receiver.
        Instance again({key, QStringLiteral("send"), QStringLiteral("71")});
        QVERIFY(again.waitForLine("first"));
        QVERIFY(again.waitForLine("sent:0"));
    }

    void channelIsPrivateToTheUser()
    {
        const QString key = uniqueKey("private");
        Instance first({key, QStringLiteral("serve")});
        QVERIFY(first.waitForLine("ready"));
        const QFileInfo socket(SingleApplication::serverPath(key));
        QVERIFY2(socket.exists(), qPrintable(socket.filePath()));
        const QFileInfo folder(socket.path());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(folder.permissions() & others, QFile::Permissions());
        QCOMPARE(socket.permissions() & others, QFile::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
