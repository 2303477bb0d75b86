/*
 * Checks how shipped presets get into a user's presets root over several program starts. Each test
 * gets its own temporary folder and settings file; ship() changes the shipped side, direct file
 * operations play the user, and start() runs the installer with a build stamp. The results are
 * read back from the outcome, the copied and kept lists, the files on disk and the stamp stored in
 * the settings. Files and settings carry over between the starts of one test, so the order of
 * steps inside a test matters.
 */
#include "PresetFixture.h"

#include "presets/VxPresetInstaller.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Only the difference between the stamps matters: the same one again means another start of the
// same build, a different one means a new build.
const QString kStampOne = QStringLiteral("build one");
const QString kStampTwo = QStringLiteral("build two");

// What the user does to an installed preset between two builds.
enum class UserAction { Nothing, Edit, Remove, LoseManifest, ReplaceByFolder };

} // namespace

// The macro has to stand at global scope, outside the unnamed namespace. It lets UserAction travel
// through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(UserAction)
Q_DECLARE_METATYPE(VxPresetInstaller::Outcome)

// Installing the shipped presets into the user's presets root across starts
// and builds: a shipped file replaces only an untouched earlier one, and a
// start whose installation failed tries again.
class TestPresetInstall : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test function and each data row, so no
    // row sees files or stamps left by another.
    void init();
    void cleanup();
    void firstStartFillsTheFolder();
    void secondStartCopiesNothing();
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row.
    void newBuildRespectsTheUser_data();
    void newBuildRespectsTheUser();
    void removedPresetStaysRemovedWithinABuild();
    void failedCopyIsRetriedAtTheNextStart();
    void unusableRootIsReportedAndRetried();

private:
    QString shipped(const QString &relative) const { return m_dir->filePath(QStringLiteral("shipped/") + relative); }
    QString installed(const QString &relative) const { return m_dir->filePath(QStringLiteral("user/Presets/") + relative); }
    // init() leaves this folder uncreated, so a first start also shows that the installer makes
    // it.
    QString root() const { return m_dir->filePath(QStringLiteral("user/Presets")); }
    // One start of the program with the shipped folder as it is now.
    VxPresetInstaller::Outcome start(const QString &stamp, VxPresetInstaller *installer = nullptr);
    void ship(const QString &relative, const QByteArray &bytes);

    // Declared before m_settings and therefore destroyed after it, because the settings file lies
    // inside this folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QSettings> m_settings;
};

void TestPresetInstall::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // An ini file in the temporary folder keeps the stamps away from the real user's settings.
    m_settings = std::make_unique<QSettings>(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    ship(QStringLiteral("Line and Ink/Cartoon.vxp"), "cartoon 1");
    ship(QStringLiteral("Line and Ink/Flat_I.vxp"), "flat 1");
    ship(QStringLiteral("Sketch/Pencil_Hard.vxp"), "pencil 1");
    // Not presets: never copied.
    ship(QStringLiteral("Sketch/notes.txt"), "notes");
    // A folder whose name ends like a preset file, to show that the suffix alone does not make
    // something a preset.
    QVERIFY(QDir().mkpath(shipped(QStringLiteral("Sketch/inner.vxp"))));
}

void TestPresetInstall::cleanup()
{
    // QSettings writes pending changes when it is destroyed, so it has to go while its folder
    // still exists.
    m_settings.reset();
    m_dir.reset();
}

void TestPresetInstall::ship(const QString &relative, const QByteArray &bytes)
{
    // mkpath also succeeds when the folder is already there, so shipping a second version of a
    // file works the same way.
    QDir().mkpath(QFileInfo(shipped(relative)).path());
    writeFile(shipped(relative), bytes);
}

VxPresetInstaller::Outcome TestPresetInstall::start(const QString &stamp, VxPresetInstaller *installer)
{
    // Used when the caller passes no installer. Tests that read copiedCount() or keptFiles()
    // afterwards pass their own, since this one is gone on return.
    VxPresetInstaller own(m_dir->filePath(QStringLiteral("shipped")), root());
    return (installer ? installer : &own)->installForBuild(*m_settings, stamp);
}

void TestPresetInstall::firstStartFillsTheFolder()
{
    VxPresetInstaller installer(m_dir->filePath(QStringLiteral("shipped")), root());
    QCOMPARE(start(kStampOne, &installer), VxPresetInstaller::Installed);
    // Five entries are shipped, but the text file and the folder do not count, which leaves three.
    QCOMPARE(installer.copiedCount(), 3);
    QCOMPARE(readAll(installed(QStringLiteral("Line and Ink/Cartoon.vxp"))), QByteArray("cartoon 1"));
    QCOMPARE(readAll(installed(QStringLiteral("Line and Ink/Flat_I.vxp"))), QByteArray("flat 1"));
    QCOMPARE(readAll(installed(QStringLiteral("Sketch/Pencil_Hard.vxp"))), QByteArray("pencil 1"));
    QVERIFY(!QFile::exists(installed(QStringLiteral("Sketch/notes.txt"))));
    QVERIFY(!QFile::exists(installed(QStringLiteral("Sketch/inner.vxp"))));
    QCOMPARE(m_settings->value(VxPresetInstaller::settingsKey()).toString(), kStampOne);
}

void TestPresetInstall::secondStartCopiesNothing()
{
    QCOMPARE(start(kStampOne), VxPresetInstaller::Installed);
    // Taken before the later starts, so that a rewrite with identical bytes would still show as a
    // changed time.
    const QDateTime written = QFileInfo(installed(QStringLiteral("Sketch/Pencil_Hard.vxp"))).lastModified();
    QCOMPARE(start(kStampOne), VxPresetInstaller::UpToDate);

    // A new build that ships the same files has nothing to copy either.
    VxPresetInstaller installer(m_dir->filePath(QStringLiteral("shipped")), root());
    // The outcome is Installed and not UpToDate because the stamp is new, even though no file is
    // copied.
    QCOMPARE(start(kStampTwo, &installer), VxPresetInstaller::Installed);
    QCOMPARE(installer.copiedCount(), 0);
    QVERIFY(installer.keptFiles().isEmpty());
    QCOMPARE(QFileInfo(installed(QStringLiteral("Sketch/Pencil_Hard.vxp"))).lastModified(), written);
}

void TestPresetInstall::newBuildRespectsTheUser_data()
{
    QTest::addColumn<UserAction>("action");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("kept");
    // Example: "cartoon 1" is installed and still unchanged when "cartoon 2" ships, so it is
    // replaced and not listed as kept.
    QTest::newRow("untouched copy takes the new version") << UserAction::Nothing << QByteArray("cartoon 2") << false;
    QTest::newRow("hand-edited copy survives") << UserAction::Edit << QByteArray("my own cartoon") << true;
    // Within a build a removed preset stays removed; a new build brings it back.
    QTest::newRow("removed preset comes back") << UserAction::Remove << QByteArray("cartoon 2") << false;
    // Without the manifest nothing is known to be untouched: the copy stays.
    QTest::newRow("manifest lost: copy kept") << UserAction::LoseManifest << QByteArray("cartoon 1") << true;
    // The empty expected bytes are never compared; the test checks for a folder instead.
    QTest::newRow("folder in the file's place is left") << UserAction::ReplaceByFolder << QByteArray() << true;
}

void TestPresetInstall::newBuildRespectsTheUser()
{
    QFETCH(UserAction, action);
    QFETCH(QByteArray, expected);
    QFETCH(bool, kept);
    const QString cartoon = installed(QStringLiteral("Line and Ink/Cartoon.vxp"));
    QCOMPARE(start(kStampOne), VxPresetInstaller::Installed);
    switch (action) {
    case UserAction::Nothing:
        break;
    case UserAction::Edit:
        writeFile(cartoon, "my own cartoon");
        break;
    case UserAction::Remove:
        QVERIFY(QFile::remove(cartoon));
        break;
    case UserAction::LoseManifest:
        // The manifest lies in the presets root itself, beside the collection folders.
        QVERIFY(QFile::remove(installed(VxPresetInstaller::manifestName())));
        break;
    case UserAction::ReplaceByFolder:
        // The file has to go first, as mkdir cannot create a folder under a name already in use.
        QVERIFY(QFile::remove(cartoon));
        QVERIFY(QDir().mkdir(cartoon));
        break;
    }
    // The user's own preset in a shipped collection's folder is never touched.
    writeFile(installed(QStringLiteral("Line and Ink/Mine.vxp")), "mine");

    // Cartoon is the preset the user acted on; Flat_I is left alone and shows that one preset's
    // fate does not hold back its neighbour.
    ship(QStringLiteral("Line and Ink/Cartoon.vxp"), "cartoon 2");
    ship(QStringLiteral("Line and Ink/Flat_I.vxp"), "flat 2");
    VxPresetInstaller installer(m_dir->filePath(QStringLiteral("shipped")), root());
    // Keeping a user's file is not a failure: the outcome is Installed in every row, including
    // those with kept files.
    QCOMPARE(start(kStampTwo, &installer), VxPresetInstaller::Installed);
    if (action == UserAction::ReplaceByFolder)
        QVERIFY(QFileInfo(cartoon).isDir());
    else
        QCOMPARE(readAll(cartoon), expected);
    // Kept files are listed by their path relative to the presets root.
    QCOMPARE(installer.keptFiles().contains(QStringLiteral("Line and Ink/Cartoon.vxp")), kept);
    QCOMPARE(readAll(installed(QStringLiteral("Line and Ink/Mine.vxp"))), QByteArray("mine"));
    QCOMPARE(readAll(installed(QStringLiteral("Line and Ink/Flat_I.vxp"))),
             QByteArray(action == UserAction::LoseManifest ? "flat 1" : "flat 2"));

    // The kept edit stays the user's in every later build as well.
    if (action == UserAction::Edit) {
        // Had the second build noted the edited bytes as its own copy, this third one would take
        // them for untouched and put "cartoon 3" over them.
        ship(QStringLiteral("Line and Ink/Cartoon.vxp"), "cartoon 3");
        QCOMPARE(start(QStringLiteral("build three")), VxPresetInstaller::Installed);
        QCOMPARE(readAll(cartoon), QByteArray("my own cartoon"));
    }
}

void TestPresetInstall::removedPresetStaysRemovedWithinABuild()
{
    QCOMPARE(start(kStampOne), VxPresetInstaller::Installed);
    QVERIFY(QFile::remove(installed(QStringLiteral("Sketch/Pencil_Hard.vxp"))));
    // The stamp already stored decides here: the same build reports UpToDate although a shipped
    // file is missing from the root.
    QCOMPARE(start(kStampOne), VxPresetInstaller::UpToDate);
    QVERIFY(!QFile::exists(installed(QStringLiteral("Sketch/Pencil_Hard.vxp"))));
}

void TestPresetInstall::failedCopyIsRetriedAtTheNextStart()
{
    // A plain file where a collection's folder belongs: that collection cannot be installed.
    QVERIFY(QDir().mkpath(root()));
    writeFile(installed(QStringLiteral("Sketch")), "in the way");
    QCOMPARE(start(kStampOne), VxPresetInstaller::Incomplete);
    // An incomplete installation must not store the stamp, otherwise the next start of the same
    // build would report UpToDate and never retry.
    QVERIFY(m_settings->value(VxPresetInstaller::settingsKey()).toString().isEmpty());
    // The other collection is in place all the same.
    QCOMPARE(readAll(installed(QStringLiteral("Line and Ink/Cartoon.vxp"))), QByteArray("cartoon 1"));

    QVERIFY(QFile::remove(installed(QStringLiteral("Sketch"))));
    VxPresetInstaller installer(m_dir->filePath(QStringLiteral("shipped")), root());
    QCOMPARE(start(kStampOne, &installer), VxPresetInstaller::Installed);
    // Only the pencil preset is copied: the two "Line and Ink" files arrived with the first start
    // and are not copied again.
    QCOMPARE(installer.copiedCount(), 1);
    QCOMPARE(readAll(installed(QStringLiteral("Sketch/Pencil_Hard.vxp"))), QByteArray("pencil 1"));
    QCOMPARE(m_settings->value(VxPresetInstaller::settingsKey()).toString(), kStampOne);
}

void TestPresetInstall::unusableRootIsReportedAndRetried()
{
    // With a plain file named "user", the folder "user/Presets" cannot be created, so the root
    // itself fails and not just one collection.
    writeFile(m_dir->filePath(QStringLiteral("user")), "not a folder");
    QCOMPARE(start(kStampOne), VxPresetInstaller::RootUnavailable);
    QVERIFY(m_settings->value(VxPresetInstaller::settingsKey()).toString().isEmpty());
    QVERIFY(QFile::remove(m_dir->filePath(QStringLiteral("user"))));
    // The same stamp as before still installs, because the failed start left none behind.
    QCOMPARE(start(kStampOne), VxPresetInstaller::Installed);
    QCOMPARE(readAll(installed(QStringLiteral("Sketch/Pencil_Hard.vxp"))), QByteArray("pencil 1"));
}

// The guiless main creates only a core application, so this test runs without a display.
QTEST_GUILESS_MAIN(TestPresetInstall)
#include "tst_preset_install.moc"
