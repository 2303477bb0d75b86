/*
 * Sends parameter records through the real effect module, a preset file and back, and checks what
 * returns. writeFromRecord() puts a record into the module, takes its groups and writes them to a
 * file; recordOfFile() reads a file and applies its groups to a copy of a starting record. One
 * module, set up in initTestCase(), serves all tests, so each write first loads its own record
 * into it. The older formats skip the writing half and start from stored files.
 */
#include "HandOverRecords.h"
#include "ModalSteps.h"
#include "PresetFixture.h"

#include "app/VxRecordField.h"
#include "app/VxWindowDelegate.h"
#include "engine/VXFilterParamGroup.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "presets/PresetWriter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

// Needed for piParam to be a test data column and to be fetched with QFETCH.
Q_DECLARE_METATYPE(piParam)

namespace {

// Field by field: numbers to within the thousandth a preset file keeps.
QString differences(const piParam &got, const piParam &expected)
{
    // Stays empty when all fields agree; otherwise it collects the names of the differing fields,
    // so a failed comparison prints them.
    QString text;
    for (const VxRecordField &field : VxRecordField::all()) {
        bool same = true;
        switch (field.kind) {
        case VxRecordField::Number:
            // Example: 0.1234 against 0.123 passes, 0.125 against 0.123 does not. The extra
            // millionth lets a difference of one whole thousandth pass despite floating-point
            // rounding. A NaN on either side counts as different.
            same = std::fabs(field.number(got) - field.number(expected)) < 1.0e-3 + 1.0e-6;
            break;
        case VxRecordField::Text:
        case VxRecordField::Center:
        case VxRecordField::Color:
            // Centers and colors are compared exactly, through their text form.
            same = field.text(got) == field.text(expected);
            break;
        default:
            same = field.integer(got) == field.integer(expected);
            break;
        }
        if (!same)
            text += field.name + QLatin1String("; ");
    }
    return text;
}

} // namespace

// Presets through the real effect: the module's groups written to a file and
// read back give the record they came from; older formats apply like new ones.
class TestPresetProfile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void recordSurvivesTheFile_data();
    void recordSurvivesTheFile();
    void olderFormatsApply_data();
    void olderFormatsApply();

private:
    // The module's groups for the record, written as a preset file.
    QString writeFromRecord(const piParam &record, const QString &name);
    // Returns the starting record unchanged when the file cannot be read.
    piParam recordOfFile(const QString &path, const piParam &start);

    // Shared by the whole run and declared first, so it outlives the module that was given paths
    // inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<ModalSteps> m_boxes;
    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
};

void TestPresetProfile::initTestCase()
{
    // Set up before the module, so that the default step is already in place while the module is
    // built and its filter is set up.
    m_boxes = std::make_unique<ModalSteps>();
    m_boxes->otherwise(ModalSteps::acceptBoxes());
    const QString build = QStringLiteral(FACETRA_BUILD_DIR);
    m_module = std::make_unique<VXFiltersAndEffectsModule>(
        nullptr, build + QStringLiteral("/Resources/Filters"), build + QStringLiteral("/bin"),
        m_dir.filePath(QStringLiteral("Masks")), m_dir.filePath(QStringLiteral("Grain")), nullptr);
    // If this fails, Qt Test runs none of the test functions, which all rely on the prepared
    // module.
    QCOMPARE(m_module->setupFilter(m_module->getFilterMap().value(QStringLiteral("Facetra"))), 1);
}

void TestPresetProfile::cleanupTestCase()
{
    m_module.reset();
    m_boxes.reset();
}

QString TestPresetProfile::writeFromRecord(const piParam &record, const QString &name)
{
    // Has to come before the snapshot, which would otherwise hold the values of the previous
    // record.
    VxWindowDelegate::Inst()->updateFEWithParams(m_module.get(), record);
    const QMap<QString, VXFilterParamGroup *> groups = m_module->uiGroupsSnapshot();
    PresetItem item;
    item.m_name = name;
    item.m_filterName = QStringLiteral("Facetra");
    item.setParams(&record);
    item.setParamsMap(groups);
    const QString path = m_dir.filePath(name + QStringLiteral(".vxp"));
    const bool written = PresetWriter().writeXmlFile(path, &item);
    // The groups belong to this method. They are freed only after the writer has run, and on a
    // failed write as well.
    qDeleteAll(groups);
    return written ? path : QString();
}

piParam TestPresetProfile::recordOfFile(const QString &path, const piParam &start)
{
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    piParam record = start;
    if (reader.readFile(path) == 1) {
        // The preset handed out by the reader is owned here and freed once its groups have been
        // applied.
        std::unique_ptr<PresetItem> item(reader.currentPreset());
        VxWindowDelegate::Inst()->setParamsFromPreset(item->m_groupMap, &record);
    }
    return record;
}

void TestPresetProfile::recordSurvivesTheFile_data()
{
    QTest::addColumn<piParam>("record");
    QTest::newRow("defaults") << piParamDefaults();
    QTest::newRow("every field changed") << changedRecord();
}

void TestPresetProfile::recordSurvivesTheFile()
{
    QFETCH(piParam, record);
    // Starting from zeros shows that every field comes from the file.
    piParam zero{};
    const QString first = writeFromRecord(record, QStringLiteral("First"));
    QVERIFY(!first.isEmpty());
    // A failed read also shows up here: the zeros come back and every field that is not zero in
    // the record is named.
    const piParam read = recordOfFile(first, zero);
    QCOMPARE(differences(read, record), QString());

    // Read, write, read: the second round gives exactly the first round's record.
    const QString second = writeFromRecord(read, QStringLiteral("Second"));
    QVERIFY(!second.isEmpty());
    const piParam again = recordOfFile(second, zero);
    // Compares whole records byte for byte, without tolerance. Rounding may happen in the first
    // round only: 0.1234 may come back as 0.123, but must then stay exactly that.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&again), sizeof again),
             QByteArray(reinterpret_cast<const char *>(&read), sizeof read));
}

void TestPresetProfile::olderFormatsApply_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("colorspace");
    QTest::addColumn<int>("edgeType");
    QTest::addColumn<double>("facetraSize");
    QTest::addColumn<double>("contrast");
    QTest::addColumn<int>("inverseColor");
    // The values must have the type of their column, hence 0.0 and not 0 for the doubles in the
    // last row.
    QTest::newRow("version 1") << "version1.vxp" << 2 << 1 << 6 << 0.25 << 1.1 << 1;
    QTest::newRow("version 2") << "version2.vxp" << 1 << 0 << 0 << 0.12 << 1.2 << 0;
    QTest::newRow("version 3") << "version3.vxp" << 0 << 1 << 4 << 0.0 << 0.0 << 1;
}

void TestPresetProfile::olderFormatsApply()
{
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(int, colorspace);
    QFETCH(int, edgeType);
    QFETCH(double, facetraSize);
    QFETCH(double, contrast);
    QFETCH(int, inverseColor);
    piParam start = piParamDefaults();
    // Switched off beforehand, so that the ones checked at the end can only come from the file. An
    // unreadable file would leave them at zero and fail the test.
    start.useFacetra = start.useAdjust = start.useEdges = 0;
    start.useVignette = 1;
    const piParam record = recordOfFile(testDataPath(file), start);
    QCOMPARE(record.mode, mode);
    QCOMPARE(record.colorspace, colorspace);
    QCOMPARE(record.edgeType, edgeType);
    // QCOMPARE allows doubles a tiny relative difference; where 0.0 is expected, that leaves room
    // for exactly zero only.
    QCOMPARE(record.facetraSize, facetraSize);
    QCOMPARE(record.contrast, contrast);
    QCOMPARE(record.inverseColor, inverseColor);
    // The three converted stages switch on; a later stage keeps what it was.
    QCOMPARE(record.useFacetra, 1);
    // Also holds for version 3, where both the size and the contrast are 0.0: a stage is on even
    // if its values are zero.
    QCOMPARE(record.useAdjust, 1);
    QCOMPARE(record.useEdges, 1);
    QCOMPARE(record.useVignette, 1);
}

QTEST_MAIN(TestPresetProfile)
#include "tst_preset_profile.moc"
