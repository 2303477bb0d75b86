#include "ModalSteps.h"
#include "PresetFixture.h"
#include "app/VxStartup.h"

#include "engine/VXFilterParamGroup.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "presets/PresetWriter.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using GroupMap = PresetItem::GroupMap;

// "group:name=value,name=value;group:..." as a group map.
GroupMap groupsFrom(const QString &text)
{
    GroupMap map;
    for (const QString &group : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = group.indexOf(QLatin1Char(':'));
        QMap<QString, QString> &params = map[group.left(colon)];
        for (const QString &entry : group.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const int equals = entry.indexOf(QLatin1Char('='));
            params.insert(entry.left(equals), entry.mid(equals + 1));
        }
    }
    return map;
}

// Every kind a preset stores, in two groups, beside one group that is not
// saved and one without parameters.
struct ReferenceGroups {
    ReferenceGroups()
    {
        tones.name = QStringLiteral("Tones");
        tones.params.insert(QStringLiteral("01Use Tones"), param(QStringLiteral("Use Tones"), QStringLiteral("usagecheckbox"), 0, 1, 1));
        tones.params.insert(QStringLiteral("02Facetra Size"), param(QStringLiteral("Facetra Size"), QStringLiteral("slider"), 0, 1, 0.37f));
        tones.params.insert(QStringLiteral("03Strength"), param(QStringLiteral("Strength"), QStringLiteral("special"), -1, 1, -0.0015f));
        tones.params.insert(QStringLiteral("04Inverse Color"), param(QStringLiteral("Inverse Color"), QStringLiteral("checkbox"), 0, 1, 0.5f));
        tones.params.insert(QStringLiteral("05Mode"), param(QStringLiteral("Mode"), QStringLiteral("list"), 0, 2, 1, QStringLiteral("Base")));
        tones.params.insert(QStringLiteral("06Curves"), param(QStringLiteral("Curves"), QStringLiteral("curvetool"), 0, 0, 0, QStringLiteral("CURVE((0,0),(128,150),(255,255))")));
        looks.name = QStringLiteral("Looks");
        looks.params.insert(QStringLiteral("01Color 1"), param(QStringLiteral("Color 1"), QStringLiteral("colorpicker"), 12.7f, 0, 255));
        looks.params.insert(QStringLiteral("02Color 2"), param(QStringLiteral("Color 2"), QStringLiteral("colorbtn"), 54, 27, 9));
        looks.params.insert(QStringLiteral("03Center"), param(QStringLiteral("Center"), QStringLiteral("centerselect"), 1.0f / 3.0f, 0.25f, 0));
        looks.params.insert(QStringLiteral("04Brush"), param(QStringLiteral("Brush"), QStringLiteral("brushtool"), 0, 1, 1));
        looks.params.insert(QStringLiteral("05Capital"), param(QStringLiteral("Capital"), QStringLiteral("Slider"), 0, 1, 0.5f));
        hidden.name = QStringLiteral("Hidden");
        hidden.savePreset = false;
        hidden.params.insert(QStringLiteral("01Secret"), param(QStringLiteral("Secret"), QStringLiteral("slider"), 0, 1, 1));
        empty.name = QStringLiteral("Empty");
        map.insert(QStringLiteral("1Tones"), &tones);
        map.insert(QStringLiteral("2Looks"), &looks);
        map.insert(QStringLiteral("3Hidden"), &hidden);
        map.insert(QStringLiteral("4Empty"), &empty);
    }
    VXFilterParamGroup tones, looks, hidden, empty;
    QMap<QString, VXFilterParamGroup *> map;
};

void fillReference(PresetItem *item, const ReferenceGroups &groups)
{
    item->m_name = QStringLiteral("Ink  and Wash");
    item->m_author = QStringLiteral("Test <Author> & \"Co\"");
    item->m_description = QStringLiteral("two lines\nof description");
    item->m_seqNum = 7;
    item->m_creationDate = QStringLiteral("2026-12-17");
    item->m_goodFor = QStringLiteral("ink, wash");
    item->m_alsoGoodFor = QStringLiteral("paper");
    item->m_myRating = 1;
    item->m_sharedRating = 1;
    item->m_category = QStringLiteral("My Collection");
    item->m_collection = QStringLiteral("My Collection");
    item->m_filterName = QStringLiteral("Facetra");
    item->m_thumbURL = QStringLiteral("ignored.png");
    item->m_workflow = QStringLiteral("Other");
    item->m_locale = QStringLiteral("xx_XX");
    item->setParamsMap(groups.map);
}

// The id and the locale differ from run to run and machine to machine.
QByteArray masked(QByteArray text)
{
    QString s = QString::fromUtf8(text);
    s.replace(QRegularExpression(QStringLiteral("PUID=\"-?\\d+\"")), QStringLiteral("PUID=\"*\""));
    s.replace(QRegularExpression(QStringLiteral("LOCALE=\"[^\"]*\"")), QStringLiteral("LOCALE=\"*\""));
    return s.toUtf8();
}

std::unique_ptr<PresetItem> readOne(const QString &path, int *count = nullptr)
{
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    const int read = reader.readFile(path);
    if (count)
        *count = read;
    return std::unique_ptr<PresetItem>(reader.currentPreset());
}

QByteArray presetDocument(const QByteArray &version, const QByteArray &presetAttributes,
                          const QByteArray &inner = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><OrvaneWorks><OrvaneFacetra " + version
           + " FILTER=\"Facetra\"><P NAME=\"Plain\" PUID=\"5\" " + presetAttributes + ">" + inner
           + "</P></OrvaneFacetra></OrvaneWorks></root>\n";
}

} // namespace

// The preset file: what the writer writes, what the reader reads back, the
// older formats, and every file the reader must refuse.
class TestPresetFiles : public QObject {
    Q_OBJECT
private slots:
    void writtenFileMatchesReference();
    void writeReadWriteKeepsEverything();
    void overwritesLongerFileWhole();
    void textsXmlCannotCarryAreLeftOut();
    void unwritableFolderFails();
    void elementName_data();
    void elementName();
    void valueTexts_data();
    void valueTexts();
    void readsAttributes();
    void acceptedVersions_data();
    void acceptedVersions();
    void olderFormats_data();
    void olderFormats();
    void refusedFiles_data();
    void refusedFiles();
    void unknownVersionAsksOnlyWithAWindow_data();
    void unknownVersionAsksOnlyWithAWindow();
    void failedReadDropsEarlierPreset();
    void onlyTheLastPresetOfAFileIsKept();

private:
    QTemporaryDir m_dir;
};

void TestPresetFiles::writtenFileMatchesReference()
{
    ReferenceGroups groups;
    PresetItem item;
    fillReference(&item, groups);
    const QString path = m_dir.filePath(QStringLiteral("reference.vxp"));
    PresetWriter writer;
    QVERIFY(writer.writeXmlFile(path, &item));
    const QByteArray written = readAll(path);
    if (qEnvironmentVariableIsSet("FACETRA_WRITE_REFERENCE"))
        writeFile(testDataPath(QStringLiteral("reference-4.1.0.vxp")), masked(written));
    QCOMPARE(masked(written), readAll(testDataPath(QStringLiteral("reference-4.1.0.vxp"))));
    // The id written is the record's own, and what the system's locale is named.
    QVERIFY(written.contains("PUID=\"" + QByteArray::number(item.m_presetID) + "\""));
    QVERIFY(written.contains("LOCALE=\"" + QLocale::system().name().toUtf8() + "\""));
}

void TestPresetFiles::writeReadWriteKeepsEverything()
{
    ReferenceGroups groups;
    PresetItem item;
    fillReference(&item, groups);
    const QString first = m_dir.filePath(QStringLiteral("first.vxp"));
    QVERIFY(PresetWriter().writeXmlFile(first, &item));

    int count = 0;
    auto read = readOne(first, &count);
    QCOMPARE(count, 1);
    QVERIFY(read);
    QCOMPARE(read->m_name, item.m_name);
    QCOMPARE(read->m_listName, item.m_name);
    QCOMPARE(read->m_author, item.m_author);
    QCOMPARE(read->m_description, item.m_description);
    QCOMPARE(read->m_presetID, item.m_presetID);
    QCOMPARE(read->m_filePath, first);
    QCOMPARE(read->m_majorVersion, 4);
    QCOMPARE(read->m_minorVersion, 1);
    QVERIFY(read->m_userPreset);
    QVERIFY(read->m_alsoGoodFor.isEmpty());
    GroupMap expected = groupsFrom(QStringLiteral(
        "1Tones:Use Tones=1,Facetra Size=370,Strength=-1,Inverse Color=0,Mode=Base;"
        "2Looks:Brush=,Capital=;4Empty:"));
    expected[QStringLiteral("1Tones")][QStringLiteral("Curves")] = QStringLiteral("CURVE((0,0),(128,150),(255,255))");
    expected[QStringLiteral("2Looks")][QStringLiteral("Color 1")] = QStringLiteral("RGB(12, 0, 255)");
    expected[QStringLiteral("2Looks")][QStringLiteral("Color 2")] = QStringLiteral("RGB(54, 27, 9)");
    expected[QStringLiteral("2Looks")][QStringLiteral("Center")] = QStringLiteral("POS(0.333333, 0.25)");
    QCOMPARE(read->m_groupMap, expected);

    // Written again with the same groups, the file is the same: the id stays.
    read->setParamsMap(groups.map);
    read->m_filterName = item.m_filterName;
    read->m_alsoGoodFor = item.m_alsoGoodFor;
    const QString second = m_dir.filePath(QStringLiteral("second.vxp"));
    QVERIFY(PresetWriter().writeXmlFile(second, read.get()));
    QCOMPARE(readAll(second), readAll(first));
    auto again = readOne(second);
    QVERIFY(again);
    QCOMPARE(again->m_groupMap, read->m_groupMap);
    QCOMPARE(again->m_presetID, item.m_presetID);
}

void TestPresetFiles::overwritesLongerFileWhole()
{
    const QString path = m_dir.filePath(QStringLiteral("longer.vxp"));
    writeFile(path, QByteArray(20000, 'x'));
    ReferenceGroups groups;
    PresetItem item;
    fillReference(&item, groups);
    QVERIFY(PresetWriter().writeXmlFile(path, &item));
    const QByteArray text = readAll(path);
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"));
    QVERIFY(text.endsWith("</root>\n"));
    QVERIFY(!text.contains("xxx"));
}

void TestPresetFiles::textsXmlCannotCarryAreLeftOut()
{
    PresetItem item;
    item.m_name = QStringLiteral("Pasted");
    item.m_description = QStringLiteral("form") + QChar(0x0c) + QStringLiteral("feed") + QChar(0xfffe);
    const QString path = m_dir.filePath(QStringLiteral("pasted.vxp"));
    QVERIFY(PresetWriter().writeXmlFile(path, &item));
    auto read = readOne(path);
    QVERIFY(read);
    QCOMPARE(read->m_description, QStringLiteral("formfeed"));
}

void TestPresetFiles::unwritableFolderFails()
{
    PresetItem item;
    item.m_name = QStringLiteral("Nowhere");
    const QString path = m_dir.filePath(QStringLiteral("missing-folder/Nowhere.vxp"));
    bool ok = true;
    const QByteArray err = capturedStderr([&] { ok = PresetWriter().writeXmlFile(path, &item); });
    QVERIFY(!ok);
    QVERIFY2(err.startsWith("Error: Cannot write file " + path.toLocal8Bit() + ": "), err.constData());
    QVERIFY(!QFile::exists(path));
}

void TestPresetFiles::elementName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("element");
    QTest::newRow("blanks become underscores") << QStringLiteral("Ink  and Wash") << QStringLiteral("Ink__and_Wash");
    QTest::newRow("letters of other scripts") << QStringLiteral("Été Noir") << QStringLiteral("Été_Noir");
    QTest::newRow("leading digit is no element name") << QStringLiteral("3D Look") << QStringLiteral("Preset");
    QTest::newRow("markup characters") << QStringLiteral("A<b>") << QStringLiteral("Preset");
    QTest::newRow("empty") << QString() << QStringLiteral("Preset");
}

void TestPresetFiles::elementName()
{
    QFETCH(QString, name);
    QFETCH(QString, element);
    QCOMPARE(PresetWriter::presetElementName(name), element);
    // Whatever the element, the file reads back with its name.
    PresetItem item;
    item.m_name = name;
    const QString path = m_dir.filePath(QStringLiteral("element.vxp"));
    QVERIFY(PresetWriter().writeXmlFile(path, &item));
    QVERIFY(readAll(path).contains("<" + element.toUtf8() + " NAME="));
    auto read = readOne(path);
    QVERIFY(read);
    QCOMPARE(read->m_name, name);
}

void TestPresetFiles::valueTexts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("text");

    QTest::newRow("slider below a thousandth") << "slider" << 0.f << 1.f << 0.0001f << QString() << "0";
    QTest::newRow("slider truncates") << "slider" << 0.f << 1.f << 0.0015f << QString() << "1";
    QTest::newRow("slider truncates toward zero") << "slider" << -1.f << 1.f << -0.0015f << QString() << "-1";
    QTest::newRow("slider in single precision") << "slider" << 0.f << 1.f << 0.37f << QString() << "370";
    QTest::newRow("slider beyond the int range saturates") << "slider" << 0.f << 1.f << 3.0e9f << QString()
                                                           << "2147483647";
    QTest::newRow("special") << "special" << 0.f << 1.f << -0.2f << QString() << "-200";
    QTest::newRow("checkbox on") << "checkbox" << 0.f << 1.f << 1.f << QString() << "1";
    QTest::newRow("checkbox half") << "checkbox" << 0.f << 1.f << 0.5f << QString() << "0";
    QTest::newRow("usage checkbox") << "usagecheckbox" << 0.f << 1.f << 1.f << QString() << "1";
    QTest::newRow("list") << "list" << 0.f << 2.f << 2.f << "Mono Line - Fine" << "Mono Line - Fine";
    QTest::newRow("curve") << "curvetool" << 0.f << 0.f << 0.f << "CURVE((0,0),(255,255))"
                           << "CURVE((0,0),(255,255))";
    QTest::newRow("colour picker") << "colorpicker" << 12.7f << 0.f << 255.f << QString() << "RGB(12, 0, 255)";
    QTest::newRow("colour button") << "colorbtn" << 54.f << 27.f << 9.9f << QString() << "RGB(54, 27, 9)";
    QTest::newRow("centre") << "centerselect" << 1.f / 3.f << 0.25f << 0.f << QString() << "POS(0.333333, 0.25)";
    QTest::newRow("kind spelled with a capital") << "Slider" << 0.f << 1.f << 0.5f << QString() << "";
    QTest::newRow("a tool") << "brushtool" << 0.f << 1.f << 1.f << QString() << "";
}

void TestPresetFiles::valueTexts()
{
    QFETCH(QString, kind);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, value);
    QFETCH(QString, choice);
    QFETCH(QString, text);
    VXFilterParamGroup group;
    group.params.insert(QStringLiteral("01Some Value"), param(QStringLiteral("Some Value"), kind, min, max, value, choice));
    QMap<QString, VXFilterParamGroup *> groups;
    groups.insert(QStringLiteral("5Group"), &group);
    PresetItem item;
    item.m_name = QStringLiteral("Values");
    item.setParamsMap(groups);
    const QString path = m_dir.filePath(QStringLiteral("values.vxp"));
    QVERIFY(PresetWriter().writeXmlFile(path, &item));
    auto read = readOne(path);
    QVERIFY(read);
    QCOMPARE(read->m_groupMap.value(QStringLiteral("5Group")).value(QStringLiteral("Some Value"), QStringLiteral("missing")),
             text);
}

void TestPresetFiles::readsAttributes()
{
    const QString path = m_dir.filePath(QStringLiteral("attributes.vxp"));
    writeFile(path, presetDocument("Version=\"4.1.0\"",
                                   "Mod=\"0\" SEQNUM=\"x\" MyRating=\"4\" AlsoGoodFor=\"never read\" "
                                   "WORKFLOW=\"Elsewhere\" LOCALE=\"de_DE\"",
                                   "<Parameters PARAM_GROUP=\"3Adjust\" Contrast=\"1100\" Facetra_Size=\"250\"/>"
                                   "<Parameters PARAM_GROUP=\"3Adjust\" Brightness=\"6\"/>"
                                   "<Parameters Lonely=\"1\"/>"));
    int count = 0;
    auto read = readOne(path, &count);
    QCOMPARE(count, 1);
    QVERIFY(read);
    QVERIFY(!read->m_userPreset);
    QCOMPARE(read->m_seqNum, 0);
    QCOMPARE(read->m_myRating, 4);
    QVERIFY(read->m_alsoGoodFor.isEmpty());
    QCOMPARE(read->m_workflow, QStringLiteral("Elsewhere"));
    QCOMPARE(read->m_locale, QStringLiteral("de_DE"));
    QCOMPARE(read->m_presetID, 5);
    // A later group of the same key replaces the earlier whole; no key reads as an empty key.
    QCOMPARE(read->m_groupMap, groupsFrom(QStringLiteral("3Adjust:Brightness=6;:Lonely=1")));

    // A file without an id gets one when asked, and keeps it.
    writeFile(path, presetDocument("Version=\"4.1.0\"", "").replace("PUID=\"5\"", ""));
    read = readOne(path);
    QVERIFY(read);
    QCOMPARE(read->m_presetID, int(PresetItem::NoId));
    const int id = read->getPUID();
    QVERIFY(id != PresetItem::NoId);
    QCOMPARE(read->getPUID(), id);
}

void TestPresetFiles::acceptedVersions_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::newRow("current") << QByteArray("4.1.0") << 4 << 1;
    QTest::newRow("a later minor version") << QByteArray("4.12.3") << 4 << 12;
    QTest::newRow("major only") << QByteArray("4") << 4 << 0;
    QTest::newRow("major and minor") << QByteArray("4.0") << 4 << 0;
    QTest::newRow("third format") << QByteArray("3.0.0") << 3 << 0;
    QTest::newRow("second format") << QByteArray("2") << 2 << 0;
}

void TestPresetFiles::acceptedVersions()
{
    QFETCH(QByteArray, version);
    QFETCH(int, major);
    QFETCH(int, minor);
    const QString path = m_dir.filePath(QStringLiteral("version.vxp"));
    writeFile(path, presetDocument("Version=\"" + version + "\"", "",
                                   "<Parameters PARAM_GROUP=\"3Adjust\" Constrast=\"1100\" Contrast=\"1100\"/>"));
    int count = 0;
    auto read = readOne(path, &count);
    QCOMPARE(count, 1);
    QVERIFY(read);
    QCOMPARE(read->m_majorVersion, major);
    QCOMPARE(read->m_minorVersion, minor);
    // The current format keeps its groups; older ones convert into the four first groups.
    if (major >= 4) {
        QCOMPARE(read->m_groupMap.keys(), QStringList{QStringLiteral("3Adjust")});
    } else {
        QCOMPARE(read->m_groupMap.keys(), (QStringList{QStringLiteral("1Facetra Mode"), QStringLiteral("2Facetra"),
                                                      QStringLiteral("3Adjust"), QStringLiteral("4Edges")}));
        QCOMPARE(read->m_groupMap[QStringLiteral("3Adjust")][QStringLiteral("Contrast")], QStringLiteral("1100"));
    }
}

void TestPresetFiles::olderFormats_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("userPreset");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("groups");
    QTest::addColumn<int>("mode");        // as read, in thousandths
    QTest::addColumn<double>("facetraSize");

    QTest::newRow("version 1: short codes, name from the element")
        << "version1.vxp" << "Old Ink Study" << true << int(PresetItem::NoId)
        << "1Facetra Mode:Mode=Edges,Use Mode=1;"
           "2Facetra:Colorspace=YCbCr,Details Boost=1000,Details Size=200,Details Strength=500,Facetra Size=250,"
           "Feature Boost=1.23457e+06,Remove Small=0,Remove Weak=100,Use Facetra=1;"
           "3Adjust:Brightness=-50,Contrast=1100,Saturation=900,Saturation Boost=1000,Use Adjust=1;"
           "4Edges:Edge Strength=700,Edge Type=Mono Line - Normal,Facetra Edge=300,Fatten Edge=250.5,"
           "Inverse Color=1000,Reduce Small=200,Reduce Weak=10000,Use Edges=1"
        << 2000 << 250.0;
    QTest::newRow("version 2: long names, unknown choice values give the first choice")
        << "version2.vxp" << "Soft Base" << false << -1868445710
        << "1Facetra Mode:Mode=Base,Use Mode=1;"
           "2Facetra:Colorspace=RGB,Details Boost=1000,Details Size=200,Details Strength=0,Facetra Size=120,"
           "Feature Boost=80,Remove Small=0,Remove Weak=100,Use Facetra=1;"
           "3Adjust:Brightness=30,Contrast=1200,Saturation=1000,Saturation Boost=1100,Use Adjust=1;"
           "4Edges:Edge Strength=400,Edge Type=Color Edge - Normal,Facetra Edge=300,Fatten Edge=0,"
           "Inverse Color=0,Reduce Small=200,Reduce Weak=10000,Use Edges=1"
        << 1000 << 120.0;
    QTest::newRow("version 3: misspelt, miscased and unreadable values read 0")
        << "version3.vxp" << "Mono Lines" << true << 12345
        << "1Facetra Mode:Mode=Combined,Use Mode=1;"
           "2Facetra:Colorspace=YCbCr,Details Boost=1000,Details Size=200,Details Strength=700,Facetra Size=0,"
           "Feature Boost=0,Remove Small=50,Remove Weak=100,Use Facetra=1;"
           "3Adjust:Brightness=0,Contrast=0,Saturation=0,Saturation Boost=1000,Use Adjust=1;"
           "4Edges:Edge Strength=900,Edge Type=Mono Edge - Normal,Facetra Edge=600,Fatten Edge=1000,"
           "Inverse Color=1,Reduce Small=100,Reduce Weak=12000,Use Edges=1"
        << 0 << 0.0;
}

void TestPresetFiles::olderFormats()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(bool, userPreset);
    QFETCH(int, id);
    QFETCH(QString, groups);
    QFETCH(int, mode);
    QFETCH(double, facetraSize);
    int count = 0;
    auto read = readOne(testDataPath(file), &count);
    QCOMPARE(count, 1);
    QVERIFY(read);
    QCOMPARE(read->m_name, name);
    QCOMPARE(read->m_listName, name);
    QCOMPARE(read->m_author, QStringLiteral("Test Author"));
    QCOMPARE(read->m_userPreset, userPreset);
    QCOMPARE(read->m_presetID, id);
    QCOMPARE(read->m_groupMap, groupsFrom(groups));
    QCOMPARE(read->m_params.mode, mode);
    QCOMPARE(read->m_params.facetraSize, facetraSize);
    QCOMPARE(read->m_filePath, testDataPath(file));

    // Converting again replaces the four groups and keeps any other.
    read->m_groupMap[QStringLiteral("9Transparency")][QStringLiteral("Use Transparency")] = QStringLiteral("1");
    read->m_groupMap[QStringLiteral("2Facetra")][QStringLiteral("Stray")] = QStringLiteral("1");
    read->readAndConvertParameters();
    GroupMap expected = groupsFrom(groups);
    expected[QStringLiteral("9Transparency")][QStringLiteral("Use Transparency")] = QStringLiteral("1");
    QCOMPARE(read->m_groupMap, expected);
}

void TestPresetFiles::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("error"); // the line's prefix, before the path; empty: silent
    QTest::addColumn<QByteArray>("detail"); // what follows the path and ": "

    const QByteArray incompatible = "Cannot import preset. The preset format is not compatible with the plug-in.";
    QTest::newRow("a later major version, read as a whole number")
        << presetDocument("Version=\"10.0.0\"", "") << QByteArray("Error: Cannot import preset") << incompatible;
    QTest::newRow("version 0.9") << presetDocument("Version=\"0.9\"", "")
                                 << QByteArray("Error: Cannot import preset") << incompatible;
    QTest::newRow("no version") << presetDocument("", "") << QByteArray("Error: Cannot import preset") << incompatible;
    QTest::newRow("malformed version") << presetDocument("Version=\"4.x\"", "")
                                       << QByteArray("Error: Cannot import preset") << incompatible;
    QTest::newRow("version with a sign") << presetDocument("Version=\"-4.1.0\"", "")
                                         << QByteArray("Error: Cannot import preset") << incompatible;
    QTest::newRow("version too large for a number") << presetDocument("Version=\"99999999999.1\"", "")
                                                    << QByteArray("Error: Cannot import preset") << incompatible;
    QTest::newRow("empty file") << QByteArray() << QByteArray("Error: Failed to parse file") << QByteArray();
    QTest::newRow("no root element") << QByteArray("<?xml version=\"1.0\"?>\n<!-- nothing -->\n")
                                     << QByteArray("Error: Failed to parse file") << QByteArray();
    QTest::newRow("truncated after the preset's start tag")
        << presetDocument("Version=\"4.1.0\"", "").left(presetDocument("Version=\"4.1.0\"", "").indexOf("</P>"))
        << QByteArray("Error: Failed to parse file") << QByteArray();
    QTest::newRow("truncated inside a parameter group")
        << presetDocument("Version=\"4.1.0\"", "", "<Parameters PARAM_GROUP=\"3Adjust\" Contr").left(150)
        << QByteArray("Error: Failed to parse file") << QByteArray();
    QTest::newRow("tags that do not match") << QByteArray("<root><OrvaneFacetra Version=\"4.1.0\"><P NAME=\"x\"></Q>"
                                                          "</OrvaneFacetra></root>")
                                            << QByteArray("Error: Failed to parse file") << QByteArray();
    QTest::newRow("a 10 MB attribute")
        << presetDocument("Version=\"4.1.0\"", "DESCRIPTION=\"" + QByteArray(10 * 1024 * 1024, 'a') + "\"")
        << QByteArray("Error: Cannot read file") << QByteArray();
    QTest::newRow("no plug-in element") << QByteArray("<root><Other Version=\"4.1.0\"><P/></Other></root>")
                                        << QByteArray() << QByteArray();
    QTest::newRow("plug-in element whose name only contains the product")
        << QByteArray("<root><MyOrvaneFacetra Version=\"4.1.0\"><P NAME=\"x\"/></MyOrvaneFacetra></root>")
        << QByteArray() << QByteArray();
    QTest::newRow("name climbing out of the folder")
        << presetDocument("Version=\"4.1.0\"", "").replace("NAME=\"Plain\"", "NAME=\"../../evil\"")
        << QByteArray("Error: Refused preset in file") << QByteArray();
    QTest::newRow("name with a leading blank")
        << presetDocument("Version=\"4.1.0\"", "").replace("NAME=\"Plain\"", "NAME=\" Plain\"")
        << QByteArray("Error: Refused preset in file") << QByteArray();
    QTest::newRow("name with a trailing blank")
        << presetDocument("Version=\"2.0.0\"", "").replace("NAME=\"Plain\"", "NAME=\"Plain \"")
        << QByteArray("Error: Refused preset in file") << QByteArray();
    QTest::newRow("collection ..") << presetDocument("Version=\"4.1.0\"", "COLLECTION=\"..\"")
                                   << QByteArray("Error: Refused preset in file") << QByteArray();
    QTest::newRow("collection .") << presetDocument("Version=\"3.0.0\"", "COLLECTION=\".\"")
                                  << QByteArray("Error: Refused preset in file") << QByteArray();
    QTest::newRow("collection with a slash") << presetDocument("Version=\"4.1.0\"", "COLLECTION=\"a/b\"")
                                             << QByteArray("Error: Refused preset in file") << QByteArray();
    QTest::newRow("collection named like a view, in other letters")
        << presetDocument("Version=\"4.1.0\"", "COLLECTION=\"sNAPSHOTS\"") << QByteArray("Error: Refused preset in file") << QByteArray();
    QTest::newRow("version 1 element whose name begins with a blank")
        << QByteArray("<root><OrvaneFacetra Version=\"1\"><P AUTHOR=\"x\"/><_Lead AUTHOR=\"y\"/></OrvaneFacetra></root>")
        << QByteArray("Error: Refused preset in file") << QByteArray();
}

void TestPresetFiles::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, error);
    QFETCH(QByteArray, detail);
    const QString path = m_dir.filePath(QStringLiteral("refused.vxp"));
    writeFile(path, content);
    int count = -1;
    std::unique_ptr<PresetItem> read;
    const QByteArray err = capturedStderr([&] { read = readOne(path, &count); });
    QCOMPARE(count, 0);
    QVERIFY(!read);
    if (error.isEmpty()) {
        QCOMPARE(err, QByteArray());
        return;
    }
    QVERIFY2(err.startsWith(error + " " + path.toLocal8Bit() + ": " + detail), err.constData());
    QVERIFY2(err.count('\n') == 1 && err.endsWith('\n'), err.constData());
}

void TestPresetFiles::unknownVersionAsksOnlyWithAWindow_data()
{
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("with a window: a box") << true;
    QTest::newRow("without a window: a line, no box") << false;
}

void TestPresetFiles::unknownVersionAsksOnlyWithAWindow()
{
    QFETCH(bool, windowShown);
    const QString path = m_dir.filePath(QStringLiteral("unknown.vxp"));
    writeFile(path, presetDocument("Version=\"5.0.0\"", ""));
    FakeOwner owner;
    owner.windowShown = windowShown;
    VxStartup::initResources();
    QSize icon;
    ModalSteps answerer;
    answerer.otherwise([&icon](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            icon = box->iconPixmap().size() / box->iconPixmap().devicePixelRatio();
        dialog->accept();
    });
    PresetReader reader(QStringLiteral("OrvaneFacetra"), &owner);
    int count = -1;
    const QByteArray err = capturedStderr([&] { count = reader.readFile(path); });
    QCOMPARE(count, 0);
    if (windowShown) {
        QCOMPARE(answerer.boxTexts, QStringList{PresetReader::incompatibleFormatText()});
        QCOMPARE(err, QByteArray());
        // The program's icon, at the size of the toolkit's own box icons.
        QVERIFY(!icon.isEmpty());
        QVERIFY2(icon.width() <= 64 && icon.height() <= 64, qPrintable(QStringLiteral("%1 x %2").arg(icon.width()).arg(icon.height())));
    } else {
        QVERIFY(answerer.boxTexts.isEmpty());
        QVERIFY(err.startsWith("Error: Cannot import preset " + path.toLocal8Bit()));
    }
}

void TestPresetFiles::failedReadDropsEarlierPreset()
{
    const QString good = m_dir.filePath(QStringLiteral("good.vxp"));
    const QString bad = m_dir.filePath(QStringLiteral("bad.vxp"));
    writeFile(good, presetDocument("Version=\"4.1.0\"", ""));
    writeFile(bad, "<root><OrvaneFacetra Version=\"4.1.0\"><P NAME=\"cut");
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    QCOMPARE(reader.readFile(good), 1);
    std::unique_ptr<PresetItem> first(reader.currentPreset());
    QVERIFY(first);
    capturedStderr([&] { QCOMPARE(reader.readFile(bad), 0); });
    QVERIFY(!reader.currentPreset());
}

void TestPresetFiles::onlyTheLastPresetOfAFileIsKept()
{
    const QString path = m_dir.filePath(QStringLiteral("three.vxp"));
    writeFile(path, "<root><OrvaneFacetra Version=\"4.1.0\"><A NAME=\"First\"/><B NAME=\"Second\"/>"
                    "<C NAME=\"Third\"><Parameters PARAM_GROUP=\"3Adjust\" Contrast=\"7\"/></C></OrvaneFacetra></root>");
    int count = 0;
    auto read = readOne(path, &count);
    QCOMPARE(count, 3);
    QVERIFY(read);
    QCOMPARE(read->m_name, QStringLiteral("Third"));
    QCOMPARE(read->m_groupMap, groupsFrom(QStringLiteral("3Adjust:Contrast=7")));
}

QTEST_MAIN(TestPresetFiles)
#include "tst_preset_files.moc"
