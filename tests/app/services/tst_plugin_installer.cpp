/*
 * Checks how PluginInstaller finds host programs and links the plug-in and preset into their
 * folders, using a temporary directory in place of the real file system root. A Fixture builds the
 * folder tree and hands its root and application path to PluginInstaller through static setters,
 * so each test creates one before calling the installer. Preference files feed detectHost(), whose
 * map of host name to folder goes into installPlugins(). The tests then compare the returned
 * report with the links found on disk.
 */
#include "app/PluginInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using Orvane::PluginInstaller;
using Orvane::PluginInstallReport;

namespace {

// Only kProduct is passed to installPlugins(). The tests expect links named kPlugin and kPreset,
// which are the product name without its spaces plus an extension.
const QString kProduct = QStringLiteral("Orvane Facetra 4");
const QString kPlugin = QStringLiteral("OrvaneFacetra4.plugin");
const QString kPreset = QStringLiteral("OrvaneFacetra4.lrtemplate");
const QString kShared = QStringLiteral("/Library/Application Support/Adobe/Plug-ins/CC");
const QString kLightroom = QStringLiteral("/Library/Application Support/Adobe/Lightroom/External Editor Presets");
const QString kPhotoshop = QStringLiteral("/Applications/Adobe Photoshop 2024/Plug-ins");

// A root with the editors' folders and an installed program beside it.
struct Fixture {
    // Must stay the first member: the paths below are initialised from it in declaration order.
    // Its destructor removes the whole tree.
    QTemporaryDir tmp;
    QString root = tmp.filePath(QStringLiteral("root"));
    // A sibling of root inside the same temporary directory, so a link that escapes the root lands
    // where the tests can see it.
    QString outside = tmp.filePath(QStringLiteral("outside"));
    // Sits beside app/bin. The installer is told only about app/bin, yet its links are expected to
    // point here.
    QString resources = tmp.filePath(QStringLiteral("app/Resources"));

    Fixture()
    {
        // The editors' plug-in and preset folders are not made here; a test adds those it wants
        // with mkdir().
        QDir().mkpath(root + QStringLiteral("/Library/Preferences"));
        QDir().mkpath(outside);
        QDir().mkpath(tmp.filePath(QStringLiteral("app/bin")));
        // The plug-in is a directory, while the preset is a plain file, empty here.
        QDir().mkpath(resources + QLatin1Char('/') + kPlugin);
        touch(resources + QLatin1Char('/') + kPreset);
        PluginInstaller::setRootPath(root);
        PluginInstaller::setApplicationPath(tmp.filePath(QStringLiteral("app/bin")));
    }
    // The path must begin with a slash, as it is appended to root as it stands.
    QString mkdir(const QString &path) const
    {
        QDir().mkpath(root + path);
        return root + path;
    }
    // QVERIFY returns from the function it stands in, so a failed open marks the test as failed
    // but the caller carries on.
    static void touch(const QString &path, const QByteArray &bytes = QByteArray())
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void preferences(const QString &name, const QByteArray &bytes) const
    {
        touch(root + QStringLiteral("/Library/Preferences/") + name, bytes);
    }
    // The link at folder/name and where it points, or empty when there is none.
    static QString linkTarget(const QString &folder, const QString &name)
    {
        // isSymLink() is also true for a link whose target is gone, so a dangling link still
        // yields its target.
        const QFileInfo link(folder + QLatin1Char('/') + name);
        return link.isSymLink() ? link.symLinkTarget() : QString();
    }
};

using HostMap = QMap<QString, QString>;
using Files = QList<QPair<QString, QByteArray>>;

} // namespace

class TestPluginInstaller : public QObject {
    Q_OBJECT
private slots:
    void detectHost_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<HostMap>("hosts");
        const QByteArray ps = "/Applications/Adobe Photoshop 2024/Plug-ins/";
        QTest::newRow("no files") << Files() << HostMap();
        // The explicit length of 45 covers 43 characters of path, the written zero and the
        // literal's own closing zero; without it the array would stop at the first zero. Only the
        // Plug-ins piece is expected back, with its last slash kept and the newline dropped.
        QTest::newRow("pieces split at zero")
            << Files{{QStringLiteral("Adobe Photoshop 2024 Paths"),
                      QByteArray("/Applications/Adobe Photoshop 2024/Presets/\0", 45) + ps + "\n"}}
            << HostMap{{QStringLiteral("Adobe Photoshop 2024"), QString::fromUtf8(ps)}};
        // The key "Elements" is the folder above plug-ins in the path, not a part of the file
        // name.
        QTest::newRow("lower case folder and file name")
            << Files{{QStringLiteral("adobe elements paths"), QByteArray("/Applications/Elements/plug-ins\n")}}
            << HostMap{{QStringLiteral("Elements"), QStringLiteral("/Applications/Elements/plug-ins")}};
        // "a/Plug-ins" splits into just two parts, so it yields no host.
        QTest::newRow("fewer than three parts") << Files{{QStringLiteral("Adobe X Paths"), QByteArray("a/Plug-ins\n")}}
                                                << HostMap();
        // Both paths give the key "PS", so the map can hold one of them, and the B file's value
        // replaces the A file's. Folders below Plug-ins stay in the value.
        QTest::newRow("last file read wins")
            << Files{{QStringLiteral("Adobe A Paths"), QByteArray("/Applications/PS/Plug-ins/one\n")},
                     {QStringLiteral("Adobe B Paths"), QByteArray("/Applications/PS/Plug-ins/two\n")}}
            << HostMap{{QStringLiteral("PS"), QStringLiteral("/Applications/PS/Plug-ins/two")}};
        // The contents would be accepted under a fitting name. The first name lacks the leading
        // "Adobe" and the second does not end in "Paths".
        QTest::newRow("other names ignored")
            << Files{{QStringLiteral("Photoshop Paths"), ps}, {QStringLiteral("Adobe Paths.bak"), ps}} << HostMap();
    }
    void detectHost()
    {
        // The aliases Files and HostMap keep the comma of their template arguments out of this
        // macro, which would take it for another argument.
        QFETCH(Files, files);
        QFETCH(HostMap, hosts);
        Fixture fixture;
        for (const auto &file : files)
            fixture.preferences(file.first, file.second);
        QCOMPARE(PluginInstaller::detectHost(), hosts);
    }

    void linksOnceAndSecondRunAddsNone()
    {
        Fixture fixture;
        const QString photoshop = fixture.mkdir(kPhotoshop);
        const QString shared = fixture.mkdir(kShared);
        const QString lightroom = fixture.mkdir(kLightroom);
        // The file holds the path as the host would write it, without the temporary root; the
        // installer has to put the root in front.
        fixture.preferences(QStringLiteral("Adobe Photoshop 2024 Paths"), kPhotoshop.toUtf8() + "/\n");

        const PluginInstallReport first = PluginInstaller::installPlugins(PluginInstaller::detectHost(), kProduct);
        QVERIFY2(first.ok(), qPrintable(first.failed.join(QLatin1Char('\n'))));
        // One plug-in link each in the Photoshop and shared folders, and one preset link in the
        // Lightroom folder.
        QCOMPARE(first.linked.size(), 3);
        const QString plugin = QDir::cleanPath(fixture.resources + QLatin1Char('/') + kPlugin);
        QCOMPARE(Fixture::linkTarget(photoshop, kPlugin), plugin);
        QCOMPARE(Fixture::linkTarget(shared, kPlugin), plugin);
        QCOMPARE(Fixture::linkTarget(lightroom, kPreset),
                 QDir::cleanPath(fixture.resources + QLatin1Char('/') + kPreset));

        // The places are now taken by the first run's links, which counts as skipped and not as
        // failed.
        const PluginInstallReport second = PluginInstaller::installPlugins(PluginInstaller::detectHost(), kProduct);
        QVERIFY(second.ok());
        QVERIFY(second.linked.isEmpty());
        QCOMPARE(second.skipped.size(), 3);
        QCOMPARE(Fixture::linkTarget(photoshop, kPlugin), plugin);
    }

    void withoutHostsOnlyTheSharedFolders()
    {
        Fixture fixture;
        const QString lightroom = fixture.mkdir(kLightroom);
        const PluginInstallReport report = PluginInstaller::installPlugins(HostMap(), kProduct);
        // No shared plug-ins folder: only the preset is linked.
        QCOMPARE(report.linked, QStringList{lightroom + QLatin1Char('/') + kPreset});
        QVERIFY(report.ok());
    }

    // Hosts that are left alone, and paths that would lead out of the root.
    void hostsLeftAlone_data()
    {
        // The situation picks the setup branch in hostsLeftAlone(). The flag tells a host that is
        // passed over quietly from one whose path leaves the root and must be reported.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("failed");
        QTest::newRow("folder missing") << "missing" << false;
        QTest::newRow("place taken") << "taken" << false;
        QTest::newRow("place taken by a dangling link") << "dangling" << false;
        QTest::newRow("resources lack the plug-in") << "noplugin" << false;
        QTest::newRow("dot-dot leads out") << "dotdot" << true;
        QTest::newRow("folder is a link out of the root") << "linkout" << true;
        QTest::newRow("parent is a link out of the root") << "parentout" << true;
    }
    void hostsLeftAlone()
    {
        QFETCH(QString, situation);
        QFETCH(bool, failed);
        Fixture fixture;
        QString hostPath = kPhotoshop;
        if (situation == QLatin1String("taken")) {
            Fixture::touch(fixture.mkdir(kPhotoshop) + QLatin1Char('/') + kPlugin, "someone else's");
        } else if (situation == QLatin1String("dangling")) {
            // exists() is false for such a link although the name is in use, so the installer
            // cannot go by that alone.
            QVERIFY(QFile::link(fixture.tmp.filePath(QStringLiteral("gone")),
                                fixture.mkdir(kPhotoshop) + QLatin1Char('/') + kPlugin));
        } else if (situation == QLatin1String("noplugin")) {
            fixture.mkdir(kPhotoshop);
            QVERIFY(QDir(fixture.resources + QLatin1Char('/') + kPlugin).removeRecursively());
        } else if (situation == QLatin1String("dotdot")) {
            // From root, "/Applications/.." is root again, the next ".." is the temporary
            // directory, and "outside" is then the sibling folder.
            hostPath = QStringLiteral("/Applications/../../outside");
        } else if (situation == QLatin1String("linkout")) {
            fixture.mkdir(QStringLiteral("/Applications/Adobe Photoshop 2024"));
            QVERIFY(QFile::link(fixture.outside, fixture.root + kPhotoshop));
        } else if (situation == QLatin1String("parentout")) {
            fixture.mkdir(QStringLiteral("/Applications"));
            // With this folder the host path exists through the linked parent, so a refusal cannot
            // come from a missing folder. It is also the one entry expected in outside below.
            QDir().mkpath(fixture.outside + QStringLiteral("/Plug-ins"));
            QVERIFY(QFile::link(fixture.outside, fixture.root + QStringLiteral("/Applications/Adobe Photoshop 2024")));
        }
        const QFileInfo placeBefore(fixture.root + kPhotoshop + QLatin1Char('/') + kPlugin);
        // Read before the install, since QFileInfo caches what it reads; the last check uses a new
        // object. A taken place has 14 bytes, a missing one counts as 0.
        const qint64 sizeBefore = placeBefore.size();

        // Neither shared folder exists in this fixture, so the counts in the report come from this
        // one host.
        const PluginInstallReport report =
            PluginInstaller::installPlugins(HostMap{{QStringLiteral("Adobe Photoshop 2024"), hostPath}}, kProduct);
        QVERIFY(report.linked.isEmpty());
        QCOMPARE(report.failed.size(), failed ? 1 : 0);
        // QDir::System makes the listing include broken links, which would otherwise go unnoticed.
        QCOMPARE(QDir(fixture.outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(),
                 situation == QLatin1String("parentout") ? 1 : 0);
        QVERIFY(!QFileInfo(fixture.outside + QLatin1Char('/') + kPlugin).isSymLink());
        QVERIFY(!QFileInfo(fixture.outside + QStringLiteral("/Plug-ins/") + kPlugin).isSymLink());
        QCOMPARE(QFileInfo(fixture.root + kPhotoshop + QLatin1Char('/') + kPlugin).size(), sizeBefore);
    }

    void firstRunOncePerInstallation()
    {
        Fixture fixture;
        // The call itself leaves the marker that makes the next call return false, so the order of
        // these checks matters.
        QVERIFY(PluginInstaller::isFirstRun());
        QVERIFY(!PluginInstaller::isFirstRun());
        const QStringList markers = QDir(PluginInstaller::applicationPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(markers.size(), 1);
        QVERIFY(markers.first().startsWith(QCoreApplication::applicationName() + QLatin1Char('-')));
        // rmdir() removes only an empty directory, so this also shows that the marker holds
        // nothing. Without it the next call counts as a first run again.
        QVERIFY(QDir(PluginInstaller::applicationPath()).rmdir(markers.first()));
        QVERIFY(PluginInstaller::isFirstRun());
    }
};

QTEST_GUILESS_MAIN(TestPluginInstaller)
#include "tst_plugin_installer.moc"
