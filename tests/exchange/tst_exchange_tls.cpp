// The exchange client against servers that must not get the account's
// password: rogue servers of the test's own on 127.0.0.1, and a man in the
// middle before the tests' MariaDB server (see exchange-server.sh).
#include "CuttingRelay.h"
#include "ExchangeFixture.h"
#include "RogueServer.h"

#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBModule.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QtTest>

namespace {

const QByteArray kAccount = "facetra";
const QByteArray kPassword = "exchange-test-password";
// A thread that serves one client ends when the client leaves; this is a guard.
const int kServedWithin = 60000;

QString certificate(const char *name)
{
    return QFileInfo(qEnvironmentVariable("FACETRA_EXCHANGE_CA_FILE")).dir().filePath(QLatin1String(name));
}

} // namespace

class ExchangeTlsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    VXDBModule m_module{QStringLiteral("Orvane Facetra"), m_dir.filePath(QStringLiteral("Presets/"))};

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(qEnvironmentVariable("FACETRA_EXCHANGE_USER").toUtf8(), kAccount);
        QCOMPARE(qEnvironmentVariable("FACETRA_EXCHANGE_PASSWORD").toUtf8(), kPassword);
    }

    void rogueServersNeverGetThePassword_data()
    {
        QTest::addColumn<QString>("chain");
        QTest::addColumn<QString>("key");
        // Whether the account name may reach the server: only over TLS to a
        // server verified by chain and host name.
        QTest::addColumn<bool>("verified");
        QTest::newRow("plain TCP") << QString() << QString() << false;
        QTest::newRow("trusted CA, another host name")
            << certificate("wrong-host.pem") << certificate("wrong-host-key.pem") << false;
        QTest::newRow("verified server asks for the clear-text method")
            << certificate("server.pem") << certificate("server-key.pem") << true;
    }

    // Each rogue server asks for the password in clear after the login.
    void rogueServersNeverGetThePassword()
    {
        QFETCH(QString, chain);
        QFETCH(QString, key);
        QFETCH(bool, verified);
        RogueServer rogue(chain, key);
        rogue.start();
        EnvOverride port("FACETRA_EXCHANGE_PORT", QByteArray::number(rogue.port()));
        QString err;
        QCOMPARE(m_module.openExchangeDB(err), int(ExchangeOpenFailed));
        QVERIFY(!err.isEmpty());
        QVERIFY(rogue.wait(kServedWithin));
        QVERIFY(rogue.served());
        QVERIFY2(!rogue.received().contains(kPassword), rogue.received().toHex().constData());
        if (!verified)
            QVERIFY2(!rogue.received().contains(kAccount), rogue.received().toHex().constData());
    }

    // A checked session that is cut is not taken up again behind the checks:
    // the next use opens anew, and a rogue that answers then learns nothing.
    void aCutSessionIsNotResumed()
    {
        CuttingRelay relay(quint16(qEnvironmentVariableIntValue("FACETRA_EXCHANGE_PORT")));
        QVERIFY(relay.port() != 0);
        EnvOverride port("FACETRA_EXCHANGE_PORT", QByteArray::number(relay.port()));
        QString err;
        QCOMPARE(m_module.openExchangeDB(err), int(ExchangeOpened));
        QVERIFY(m_module.numOfEffects() > 0);

        RogueServer rogue;
        rogue.start();
        relay.cutTo(rogue.port());
        QCOMPARE(m_module.numOfEffects(), -1);
        QCOMPARE(m_module.numOfEffects(), -1);
        QVERIFY(rogue.wait(kServedWithin));
        QVERIFY(rogue.served());
        QVERIFY2(!rogue.received().contains(kAccount), rogue.received().toHex().constData());
        QVERIFY2(!rogue.received().contains(kPassword), rogue.received().toHex().constData());
    }
};

QTEST_MAIN(ExchangeTlsTest)
#include "tst_exchange_tls.moc"
