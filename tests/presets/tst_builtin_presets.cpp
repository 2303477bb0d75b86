#include "PresetFixture.h"

#include "app/VxRecordField.h"
#include "app/VxWindowDelegate.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "presets/VxPresetTable.h"

#include <QDir>
#include <QSet>
#include <QtTest>

#include <memory>

namespace {

const QString kShippedRoot = QStringLiteral(FACETRA_SOURCE_DIR "/resources/Presets");
const QString kTable = QStringLiteral(FACETRA_SOURCE_DIR "/resources/PresetTable/presets.json");

// Every field as "name=value", so that a comparison names the first field that differs.
QStringList fieldTexts(const piParam &record)
{
    QStringList texts;
    for (const VxRecordField &field : VxRecordField::all()) {
        QString value;
        switch (field.kind) {
        case VxRecordField::Number:
            value = QString::number(field.number(record), 'g', 17);
            break;
        case VxRecordField::Text:
        case VxRecordField::Center:
        case VxRecordField::Color:
            value = field.text(record);
            break;
        default:
            value = QString::number(field.integer(record));
            break;
        }
        texts.append(field.name + QLatin1Char('=') + value);
    }
    return texts;
}

// The catalogue of built-in names: seven descriptions, then each collection
// followed by its presets, "My Collection" first and without presets.
QMap<QString, QStringList> catalogueByCollection()
{
    const QStringList lines =
        QString::fromUtf8(readAll(testDataPath(QStringLiteral("catalogue.txt")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QList<QPair<QString, int>> sizes = {{QStringLiteral("My Collection"), 0}, {QStringLiteral("Mirthel"), 16},
                                               {QStringLiteral("Detail Removal and Enhancement"), 10},
                                               {QStringLiteral("Line and Ink"), 28}, {QStringLiteral("Painting"), 30},
                                               {QStringLiteral("Sketch"), 21}, {QStringLiteral("Facetra 3 Preset List"), 12}};
    QMap<QString, QStringList> byCollection;
    int at = 7;
    for (const auto &collection : sizes) {
        if (at >= lines.size() || lines.at(at) != collection.first)
            return {};
        byCollection.insert(collection.first, lines.mid(at + 1, collection.second));
        at += 1 + collection.second;
    }
    return byCollection;
}

} // namespace

// The presets that ship with the program: the table they are written from
// names exactly the built-in presets, and every shipped file reads back into
// the record and the texts its table row gives.
class TestBuiltInPresets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tableNamesTheCatalogue();
    void shippedFilesAreTheTable();
    void everyFileReadsBackIntoItsRow_data();
    void everyFileReadsBackIntoItsRow();
    void presetsOfACollectionDiffer();
    void tableRefusesWhatTheProductLacks_data();
    void tableRefusesWhatTheProductLacks();

private:
    VxPresetTable m_table;
};

void TestBuiltInPresets::initTestCase()
{
    QVERIFY2(m_table.load(kTable), qPrintable(m_table.error()));
    QCOMPARE(m_table.author(), QStringLiteral("Orvane Works"));
}

void TestBuiltInPresets::tableNamesTheCatalogue()
{
    const QMap<QString, QStringList> catalogue = catalogueByCollection();
    QVERIFY(!catalogue.isEmpty());
    QStringList builtIn = catalogue.keys();
    builtIn.removeOne(QStringLiteral("My Collection"));
    QStringList tableCollections = m_table.collections();
    tableCollections.sort();
    builtIn.sort();
    QCOMPARE(tableCollections, builtIn);
    for (const QString &collection : m_table.collections()) {
        QVERIFY(VxWindowDelegate::Inst()->isBuiltInCollection(collection));
        QStringList names;
        for (const VxPresetTable::Entry &entry : m_table.entries()) {
            if (entry.collection == collection)
                names.append(entry.name);
        }
        QCOMPARE(names, catalogue.value(collection));
    }
}

void TestBuiltInPresets::shippedFilesAreTheTable()
{
    QSet<QString> expected;
    for (const VxPresetTable::Entry &entry : m_table.entries())
        expected.insert(entry.collection + QLatin1Char('/') + VxPresetTable::fileName(entry.name));
    QSet<QString> shipped;
    const QDir root(kShippedRoot);
    for (const QString &collection : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString &file : QDir(root.filePath(collection)).entryList(QDir::Files))
            shipped.insert(collection + QLatin1Char('/') + file);
    }
    QCOMPARE(shipped.size(), 117);
    QCOMPARE(shipped, expected);
}

void TestBuiltInPresets::everyFileReadsBackIntoItsRow_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < m_table.entries().size(); ++i) {
        const VxPresetTable::Entry &entry = m_table.entries().at(i);
        QTest::newRow(qPrintable(entry.collection + QLatin1Char('/') + entry.name)) << i;
    }
}

void TestBuiltInPresets::everyFileReadsBackIntoItsRow()
{
    QFETCH(int, row);
    const VxPresetTable::Entry &entry = m_table.entries().at(row);
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    QCOMPARE(reader.readFile(kShippedRoot + QLatin1Char('/') + entry.collection + QLatin1Char('/')
                             + VxPresetTable::fileName(entry.name)),
             1);
    const std::unique_ptr<PresetItem> item(reader.currentPreset());
    QCOMPARE(item->m_name, entry.name);
    QCOMPARE(item->m_author, QStringLiteral("Orvane Works"));
    QCOMPARE(item->m_collection, entry.collection);
    QCOMPARE(item->m_category, entry.category);
    QCOMPARE(item->m_goodFor, entry.keywords);
    QVERIFY(!entry.keywords.isEmpty());
    QVERIFY(item->m_presetID != PresetItem::NoId);
    // From an all-zero record: every field must come from the file.
    piParam record{};
    VxWindowDelegate::Inst()->setParamsFromPreset(item->m_groupMap, &record);
    QCOMPARE(fieldTexts(record), fieldTexts(entry.params));
}

void TestBuiltInPresets::presetsOfACollectionDiffer()
{
    QMap<QString, QSet<QString>> seen;
    for (const VxPresetTable::Entry &entry : m_table.entries()) {
        const QString settings = fieldTexts(entry.params).join(QLatin1Char(';'));
        QVERIFY2(!seen[entry.collection].contains(settings), qPrintable(entry.name + QStringLiteral(" repeats a preset")));
        seen[entry.collection].insert(settings);
    }
}

void TestBuiltInPresets::tableRefusesWhatTheProductLacks_data()
{
    QTest::addColumn<QByteArray>("json");
    const QByteArray head = R"({"looks": {"a": {"look": "b"}, "b": {"look": "a"}, "ok": {"Mode": "Base"}},
                                "collections": [{"name": "C", "presets": [)";
    QTest::newRow("not JSON") << QByteArray("{ presets");
    QTest::newRow("unknown parameter") << head + R"({"name": "P", "set": {"Facetra Sise": 0.5}}]}]})";
    QTest::newRow("unknown choice") << head + R"({"name": "P", "set": {"Edge Type": "Mono Line"}}]}]})";
    QTest::newRow("switch as a number") << head + R"({"name": "P", "set": {"Use Edges": 1}}]}]})";
    QTest::newRow("number as text") << head + R"({"name": "P", "set": {"Contrast": "1.2"}}]}]})";
    QTest::newRow("tone level out of range") << head + R"({"name": "P", "set": {"Color 2 Region": 300}}]}]})";
    QTest::newRow("missing look") << head + R"({"name": "P", "look": "none"}]}]})";
    QTest::newRow("looks in a loop") << head + R"({"name": "P", "look": "a"}]}]})";
    QTest::newRow("preset without a name") << head + R"({"look": "ok"}]}]})";
}

void TestBuiltInPresets::tableRefusesWhatTheProductLacks()
{
    QFETCH(QByteArray, json);
    VxPresetTable table;
    QVERIFY(!table.parse(json));
    QVERIFY(!table.error().isEmpty());
    QVERIFY(table.entries().isEmpty());
}

QTEST_GUILESS_MAIN(TestBuiltInPresets)
#include "tst_builtin_presets.moc"
