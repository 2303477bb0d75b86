#include "PresetFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The names of the built-in collections and presets reach the translation
// files: Qt's lupdate, run over the program's sources, finds every one of
// them in the context "QObject".
class TestPresetNames : public QObject {
    Q_OBJECT
private slots:
    void translationToolsExtractTheCatalogue();
};

void TestPresetNames::translationToolsExtractTheCatalogue()
{
    const QString lupdate = QStringLiteral(FACETRA_LUPDATE);
    if (lupdate.isEmpty() || !QFile::exists(lupdate))
        QSKIP("lupdate is not installed (package qttools5-dev-tools)");

    QFile listFile(testDataPath(QStringLiteral("catalogue.txt")));
    QVERIFY(listFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList catalogue = QString::fromUtf8(listFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(catalogue.size(), 131);

    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("names.ts"));
    // Headers are included as "folder/File.h" from the source root.
    QStringList arguments{QStringLiteral("-extensions"), QStringLiteral("cpp,h"), QStringLiteral("-silent"),
                          QStringLiteral("-I"), QStringLiteral(FACETRA_SOURCE_DIR)};
    for (const char *folder : {"app", "engine", "image", "panel", "window", "presets", "presetdb", "exchange"})
        arguments << QStringLiteral(FACETRA_SOURCE_DIR "/") + QLatin1String(folder);
    arguments << QStringLiteral("-ts") << ts;
    QProcess process;
    process.start(lupdate, arguments);
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

    // Source text -> number of places it is translated at, in the context "QObject".
    QMap<QString, int> found;
    QFile file(ts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QString context;
    QString source;
    int locations = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("name"))
            context = reader.readElementText();
        else if (reader.isStartElement() && reader.name() == QLatin1String("message"))
            locations = 0;
        else if (reader.isStartElement() && reader.name() == QLatin1String("location"))
            ++locations;
        else if (reader.isStartElement() && reader.name() == QLatin1String("source"))
            source = reader.readElementText();
        else if (reader.isEndElement() && reader.name() == QLatin1String("message") && context == QLatin1String("QObject"))
            found[source] += locations;
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    // Names that occur in several collections are one entry with several places.
    QMap<QString, int> expected;
    for (const QString &text : catalogue)
        ++expected[text];
    QCOMPARE(expected.size(), 125);
    int places = 0;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVERIFY2(found.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(found.value(it.key()), it.value());
        places += found.value(it.key());
    }
    QCOMPARE(places, 131);
    // Letter case makes different entries.
    QVERIFY(found.contains(QStringLiteral("Painting colorful")));
    QVERIFY(found.contains(QStringLiteral("Painting Colorful")));
    QVERIFY(!found.contains(QStringLiteral("Painting Colorful ")));
}

QTEST_MAIN(TestPresetNames)
#include "tst_preset_names.moc"
