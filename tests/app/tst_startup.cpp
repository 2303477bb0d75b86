/*
 * Exercises the start-up steps one by one inside a single process: choosing the run mode from the
 * arguments, setting the identity, reading the font size, style sheet and font, and creating and
 * releasing the trace and engine objects. Resources and identity are set up once, and the later
 * tests rely on both for their ":/" paths and their settings. Qt Test runs the slots in the order
 * of declaration against one application object. A test that changes global state, such as the
 * application style sheet or the trace, therefore puts it back at its end.
 */
#include "app/VxImProc.h"
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "app/VxTrace.h"
#include "panel/VxStyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSettings>
#include <QStyle>
#include <QTemporaryFile>
#include <QTranslator>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void runMode_data();
    void runMode();
    void identity();
    void fontSize_data();
    void fontSize();
    void styleSheetFromResource();
    void styleSheetStopsAtNul();
    void applicationFont();
    void traceAndTranslators();
    void runObjectsReleased();
};

// Runs once before the other slots. The identity must be in place before fontSize() creates its
// QSettings, because a QSettings made without arguments takes its organization and application
// names from QCoreApplication.
void TestStartup::initTestCase()
{
    VxStartup::initResources();
    VxStartup::setIdentity(*qApp, new VxStyle);
}

void TestStartup::runMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("mode");
    const int host = int(VxRunMode::HostHandOver);
    const int editor = int(VxRunMode::ExternalEditor);
    const int refused = int(VxRunMode::Refused);
    QTest::newRow("host name") << QStringList{"Orvane_Facetra"} << host;
    QTest::newRow("host name and -Glimmora") << QStringList{"Orvane_Facetra", "-Glimmora"} << host;
    QTest::newRow("host name with three arguments") << QStringList{"Orvane_Facetra", "a", "b.jpg"} << host;
    QTest::newRow("-Glimmora under any name") << QStringList{"/usr/bin/other", "-Glimmora"} << host;
    // Three arguments would otherwise mean the external editor, so this row fixes the precedence:
    // the host switch as first argument wins over the count. One place later, in the next row, the
    // same switch is just another argument.
    QTest::newRow("-Glimmora with a file") << QStringList{"prog", "-Glimmora", "x.jpg"} << host;
    QTest::newRow("-Glimmora second is no host") << QStringList{"prog", "x", "-Glimmora"} << editor;
    // The program name is compared as a whole, not by its last path part. With a folder in front
    // it no longer counts as the host name, and a single argument selects no other mode.
    QTest::newRow("host name as path") << QStringList{"/opt/Orvane_Facetra"} << refused;
    QTest::newRow("three arguments") << QStringList{"prog", "-psn", "photo.jpg"} << editor;
    QTest::newRow("program and one file") << QStringList{"prog", "photo.jpg"} << refused;
    QTest::newRow("program only") << QStringList{"prog"} << refused;
    QTest::newRow("four arguments") << QStringList{"prog", "a", "b", "c"} << refused;
    // Here the argument count is 0 and argv holds just the closing null pointer, so the mode has
    // to be chosen without reading a program name.
    QTest::newRow("no arguments") << QStringList{} << refused;
}

void TestStartup::runMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, mode);
    // Owns the encoded strings for as long as argv points into them; temporaries from
    // toLocal8Bit() would leave dangling pointers.
    QList<QByteArray> bytes;
    std::vector<const char *> argv;
    for (const QString &a : arguments)
        bytes << a.toLocal8Bit();
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());
    // Ends the array as main() receives it. The null pointer is not counted, since the count
    // passed below comes from bytes: "prog" and "photo.jpg" give a count of 2 and three entries.
    argv.push_back(nullptr);
    QCOMPARE(int(VxStartup::chooseRunMode(int(bytes.size()), argv.data())), mode);
}

void TestStartup::identity()
{
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Orvane Works"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Orvane Facetra 4"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("4.2.0"));
    // Holds while no application style sheet is set. With one, Qt wraps the style in its own
    // style-sheet style and this cast would give null.
    QVERIFY(qobject_cast<VxStyle *>(QApplication::style()));
    QVERIFY(!QApplication::windowIcon().isNull());
    QVERIFY(qApp->testAttribute(Qt::AA_UseHighDpiPixmaps));
}

void TestStartup::fontSize_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    // An invalid QVariant stands for a key that is absent from the settings, which must give 11.
    QTest::newRow("default") << QVariant() << 11;
    QTest::newRow("stored") << QVariant(14) << 14;
}

void TestStartup::fontSize()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    QSettings settings;
    // QSettings outlives the process, so a size left by an earlier run would make the default row
    // fail. The key is removed again at the end for the same reason.
    settings.remove(QStringLiteral("UserFontSize"));
    if (stored.isValid())
        settings.setValue(QStringLiteral("UserFontSize"), stored);
    QCOMPARE(VxStartup::userFontSize(settings), expected);
    settings.remove(QStringLiteral("UserFontSize"));
}

void TestStartup::styleSheetFromResource()
{
    QFile file(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    const QString sheet = VxStyleSheet::read(file);
    QVERIFY(sheet.contains(QStringLiteral("rgb(40, 40, 40)")));
    QVERIFY(sheet.contains(QStringLiteral("rgb(221, 221, 221)")));
    QVERIFY(sheet.contains(QStringLiteral("#4f5459")));

    // Applied, the sheet paints a push button on the dark theme.
    qApp->setStyleSheet(sheet);
    QWidget widget;
    // The widget is never shown, and Qt applies a style sheet's colours to the palette when it
    // polishes a widget. Without this call the palette could still hold the colours from before
    // the sheet.
    widget.ensurePolished();
    QCOMPARE(widget.palette().color(QPalette::Window), QColor(40, 40, 40));
    QCOMPARE(widget.palette().color(QPalette::WindowText), QColor(221, 221, 221));
    qApp->setStyleSheet(QString());
}

void TestStartup::styleSheetStopsAtNul()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // A lone 0xE9 byte is not valid UTF-8. The expected text has it as one Latin-1 character, so
    // the reader must decode byte by byte as Latin-1.
    file.write("QWidget { color: red; }\xe9");
    // Written as a one-byte array because write() with a plain C string stops at the NUL and would
    // write nothing.
    file.write(QByteArray(1, '\0'));
    file.write("garbage");
    // Flushes the text to disk before a second QFile opens it by name; the temporary file itself
    // stays until the object is destroyed.
    file.close();
    QFile reader(file.fileName());
    QCOMPARE(VxStyleSheet::read(reader), QString::fromLatin1("QWidget { color: red; }\xe9"));

    QFile missing(QStringLiteral(":/qss/none.qss"));
    QCOMPARE(VxStyleSheet::read(missing), QString());
}

void TestStartup::applicationFont()
{
    QFile file(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    const QFont font = VxStartup::readApplicationFont(file, 13);
    QCOMPARE(font.family(), QStringLiteral("Open Sans Semibold"));
    QCOMPARE(font.pointSize(), 13);
    // Semibold is part of the family name here, so the weight stays Normal; a heavier one would
    // ask for extra boldness on top.
    QCOMPARE(font.weight(), int(QFont::Normal));
    QVERIFY(!font.italic());
    QCOMPARE(font.styleStrategy(), QFont::PreferAntialias);
    // The compiled-in font really serves that family.
    QVERIFY2(QFontInfo(font).family().startsWith(QStringLiteral("Open Sans")), qPrintable(QFontInfo(font).family()));

    QFile missing(QStringLiteral(":/fonts/none.ttf"));
    // family() returns the name requested, so this checks the choice of fallback and not whether
    // that font is installed. The check above uses QFontInfo because it reports the font really
    // matched.
    QCOMPARE(VxStartup::readApplicationFont(missing, 11).family(), QStringLiteral("Lucida Sans Unicode"));
}

void TestStartup::traceAndTranslators()
{
    VxStartup::beginTrace();
    QVERIFY(gVxTrace_p);
    QTranslator program, scripts;
    VxStartup::installTranslators(*qApp, program, scripts);
    const QList<QByteArray> lines = gVxTrace_p->contents().split('\n');
    // Guards the at() calls below, which need indexes 0 to 3 to exist.
    QVERIFY(lines.size() >= 4);
    QVERIFY(lines.at(0).startsWith("VQ-Main() Facetra 4 - begin - "));
    QCOMPARE(lines.at(1), "Mac OSX Version - " + VxStartup::systemVersion().toUtf8());
    QVERIFY(!VxStartup::systemVersion().isEmpty());
    QCOMPARE(lines.at(2), QByteArray("VQ-Main() - load Translator - begin"));
    QCOMPARE(lines.at(3), "VQ-Main() - load Translator, end - " + QLocale::system().name().toUtf8());
    // A missing catalogue leaves texts as they are.
    QCOMPARE(QCoreApplication::translate("VxStartup", "Proc Engine Not Found"),
             QStringLiteral("Proc Engine Not Found"));
    qApp->removeTranslator(&program);
    qApp->removeTranslator(&scripts);
    VxStartup::releaseRunObjects();
}

void TestStartup::runObjectsReleased()
{
    VxStartup::beginTrace();
    // The trace has to exist first, because the loading of the library is recorded in it, as the
    // check two lines below shows. An empty display-profile lookup is enough for creation to
    // succeed.
    QVERIFY(VxStartup::createImProc(VxDisplayProfileLookup()));
    QVERIFY(gVxLib_p);
    QVERIFY(gVxTrace_p->contents().contains("VQ-VxImProc() - load library - begin\n"));
    VxStartup::releaseRunObjects();
    QVERIFY(!gVxLib_p);
    QVERIFY(!gVxTrace_p);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
