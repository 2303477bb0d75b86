/*
 * Checks the web addresses that VXVendor builds from a vendor number, a program name and an
 * address type. initTestCase() stores three made-up base addresses in the settings once, and the
 * data rows show which base, path and vendor suffix each type uses. The last test removes one of
 * those keys, so it has to stay behind addresses(); Qt Test runs the slots in the order of their
 * declaration.
 */
#include "app/VXVendor.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

class TestVendor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_vendor"));
        // Must come after the organization and application names, which decide the store this
        // object opens.
        QSettings settings;
        settings.clear();
        // Set without the closing "/" on purpose: the bases gain it.
        settings.setValue(QStringLiteral("VENDOR_WEB_URL"), QStringLiteral("https://s.test"));
        settings.setValue(QStringLiteral("VENDOR_GALLERY_URL"), QStringLiteral("https://g.test/"));
        settings.setValue(QStringLiteral("VENDOR_DOWNLOAD_URL"), QStringLiteral("https://d.test/"));
    }

    void addresses_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<QString>("app");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("url");

        const QString app = QStringLiteral("OrvaneFacetra");
        // The support rows pin the border for the suffix: 31 adds nothing, 32 adds /32, and a
        // negative number is treated like a small one.
        QTest::newRow("support 31") << 31 << app << int(SupportURL) << "https://s.test/support";
        QTest::newRow("support 32") << 32 << app << int(SupportURL) << "https://s.test/support/32";
        QTest::newRow("support -5") << -5 << app << int(SupportURL) << "https://s.test/support";
        QTest::newRow("product") << 0 << app << int(ProductURL) << "https://s.test/facetra";
        // The product page takes no vendor suffix, even for 40.
        QTest::newRow("product 40") << 40 << app << int(ProductURL) << "https://s.test/facetra";
        QTest::newRow("gallery") << 0 << app << int(GalleryURL) << "https://g.test/keyword/facetra";
        QTest::newRow("gallery 99") << 99 << app << int(GalleryURL) << "https://g.test/keyword/facetra/99";
        QTest::newRow("forum") << 0 << app << int(ForumURL) << "https://s.test/forum/";
        QTest::newRow("forum 50") << 50 << app << int(ForumURL) << "https://s.test/forum/50";
        QTest::newRow("tutorials") << 0 << app << int(TutorialsURL) << "https://s.test/tutorials/facetra";
        QTest::newRow("tutorials 33") << 33 << app << int(TutorialsURL) << "https://s.test/tutorials/facetra/33";
        QTest::newRow("guide") << 0 << app << int(UsersGuideURL) << "https://d.test/facetra/doc/en/usersguide.pdf";
        // From a number such as 32 on, the guide changes its base too: a web page instead of the
        // PDF under the download address. The quick start does the same.
        QTest::newRow("guide 32") << 32 << app << int(UsersGuideURL) << "https://s.test/userguide/facetra/32";
        QTest::newRow("quick start") << 1 << app << int(QuickStartURL) << "https://d.test/facetra/doc/en/quickstart.pdf";
        QTest::newRow("quick start 64") << 64 << app << int(QuickStartURL) << "https://s.test/quickstart/facetra/64";
        QTest::newRow("downloads") << 0 << app << int(DownloadsURL) << "https://s.test/downloads/";
        QTest::newRow("downloads 32") << 32 << app << int(DownloadsURL) << "https://s.test/downloads/32";
        QTest::newRow("account") << 0 << app << int(MyAccountURL) << "https://s.test/my-account";
        QTest::newRow("account 32") << 32 << app << int(MyAccountURL) << "https://s.test/my-account/32";
        // 10 and 7 are passed as bare numbers that match no address type. The result must be
        // empty, with or without a vendor suffix.
        QTest::newRow("unknown type") << 0 << app << 10 << "";
        QTest::newRow("unknown type 32") << 32 << app << 7 << "";
        // Blanks and capitals in the name must not matter, and its first word is dropped. If
        // nothing remains after that, as in the last row, the bare base address is left.
        QTest::newRow("blanks everywhere") << 0 << "  Orvane  Facetra " << int(ProductURL) << "https://s.test/facetra";
        QTest::newRow("capitals run together") << 0 << "ORVANEFACETRA" << int(ProductURL) << "https://s.test/facetra";
        QTest::newRow("maker only") << 0 << " Orvane " << int(ProductURL) << "https://s.test/";
    }
    void addresses()
    {
        QFETCH(int, vendor);
        QFETCH(QString, app);
        QFETCH(int, type);
        QFETCH(QString, url);
        QCOMPARE(VXVendor::instance()->getURL(vendor, app, VXVendorURLType(type)), url);
    }

    void defaultsAreHttpsOfOurOwn()
    {
        // addresses() has already used the shared instance, so this passes only if getURL()
        // notices a setting removed after its first use.
        QSettings().remove(QStringLiteral("VENDOR_WEB_URL"));
        const QUrl url(VXVendor::instance()->getURL(0, QStringLiteral("OrvaneFacetra"), SupportURL));
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QVERIFY(url.host().endsWith(QStringLiteral(".example")));
        QCOMPARE(VXVendor::instance(), VXVendor::instance());
    }
};

QTEST_MAIN(TestVendor)
#include "tst_vendor.moc"
