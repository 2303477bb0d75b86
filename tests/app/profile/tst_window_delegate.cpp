/*
 * Checks how parameters travel between the fixed-layout piParam record, the module's parameter
 * groups and the text of stored presets, and how presets from an older folder are brought into the
 * new one. Conversions are judged by raw bytes at fixed offsets, in buffers filled with a known
 * pattern first so that unwritten bytes show. The import tests build old and new folders by hand,
 * with chosen file times, and compare contents afterwards. initTestCase must run first, because
 * settings and the data folder depend on the application's name.
 */
#include "HandOverRecords.h"
#include "ProfileFixture.h"

#include "app/VxWindowDelegate.h"
#include "engine/VXFilterParamGroup.h"
#include "handover/piParam.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

// Both types appear as columns in the data tables below, and QTest keeps column values in
// QVariant.
Q_DECLARE_METATYPE(piParam)
Q_DECLARE_METATYPE(VXFilterParamDetails)

namespace {

const char kGlobalCategory[] = "1   G L O B A L   A D J U S T M E N T S";

// Offsets of the four padding gaps; their bytes carry nothing.
const int kPadding[] = {68, 140, 948, 964};

// Compilers leave these gaps so that the next double starts at a multiple of 8: the four-byte
// switch at offset 64 ends at 68, and the next double starts at 72. Zeroing the gaps lets whole
// records be compared byte by byte.
void clearPadding(piParam *record)
{
    for (int offset : kPadding)
        std::memset(reinterpret_cast<char *>(record) + offset, 0, 4);
}

// The record's numbers as the module keeps them: in single precision.
piParam singlePrecision(piParam p)
{
    // Sends each double through float and back, so 0.2 becomes 0.20000000298023224. A number field
    // added to the record belongs in this list too; otherwise the round trip fails for values a
    // float cannot hold exactly. The record is a copy, so the caller's stays as it was.
    for (double *d : {&p.facetraSize, &p.featureBoost, &p.detailsStrength, &p.detailsBoost, &p.detailsSize,
                      &p.removeSmall, &p.removeWeak, &p.brightness, &p.contrast, &p.saturation, &p.saturationBoost,
                      &p.dynamics, &p.structure, &p.structureBoost, &p.edgeStrength, &p.facetraEdge, &p.reduceWeak,
                      &p.reduceSmall, &p.fattenEdge, &p.vignetteStrength, &p.vignetteSize, &p.vignetteTransition,
                      &p.vignetteCurvature, &p.toneStrength, &p.overallTransparency})
        *d = double(float(*d));
    return p;
}

// The group is allocated here and belongs to the caller, who frees it with qDeleteAll. The map key
// carries a leading "0", while the parameter keeps its plain name.
VXFilterParamGroup *groupWith(const QString &name, const VXFilterParamDetails &param, bool savePreset = true)
{
    auto *group = new VXFilterParamGroup;
    group->name = name;
    group->savePreset = savePreset;
    group->params.insert(QStringLiteral("0") + param.name, param);
    return group;
}

// The three floats are not always a range and a value: for a colour, min, max and value hold red,
// green and blue, and for a centre min and max hold the two coordinates. Choices use the text and
// leave the floats at 0.
VXFilterParamDetails details(const QString &name, float min, float max, float value, const QString &choice = {})
{
    VXFilterParamDetails d;
    d.name = name;
    d.min = min;
    d.max = max;
    d.value = value;
    d.choice = choice;
    return d;
}

// QVERIFY in a helper returns from the helper alone; the test is marked as failed, but its next
// statement still runs.
void touch(const QString &path, const QByteArray &content, const QDateTime &time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    // The buffer has to reach the file before the time is set. Written later, on closing, it would
    // move the modification time to the present.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Answers an empty array for a file that is missing or cannot be opened, so a comparison with
// expected content fails instead of crashing.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The conversion tests set up a module or build groups by hand, and the import tests use temporary
// folders. importReadsOldFolderSetting is the exception: it works in the application's own data
// folder and settings and cleans up after itself.
class WindowDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneInstance();
    void recordThroughModuleAndBack_data();
    void recordThroughModuleAndBack();
    void defaultRecordShowsInModule();
    void paddingIsIgnored();
    void unknownChoicesFallBack_data();
    void unknownChoicesFallBack();
    void textWithoutNulIsReadToFieldEnd();
    void stageSwitchesOffAndOn();
    void groupsToRecord_data();
    void groupsToRecord();
    void groupsToRecordLeaveOtherBytes();
    void presetToRecord_data();
    void presetToRecord();
    void emptyPresetChangesNothing();
    void builtInCollections_data();
    void builtInCollections();
    void fixedFacts();
    void importWithoutOldFolderTouchesNothing();
    void importCopiesOnlyPresetFiles();
    void importKeepsTheUsersFiles_data();
    void importKeepsTheUsersFiles();
    void importTwiceRenewsCopies();
    void importNeedsPresetsRoot();
    void importReadsOldFolderSetting();
};

// QtTest calls this once before all other slots. QSettings() without arguments and the application
// data folder are both derived from these two names, which importReadsOldFolderSetting relies on.
void WindowDelegateTest::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Facetra 4"));
}

// The other tests call Inst() anew for each step, which works because every call answers the same
// object.
void WindowDelegateTest::oneInstance()
{
    QVERIFY(VxWindowDelegate::Inst() != nullptr);
    QCOMPARE(VxWindowDelegate::Inst(), VxWindowDelegate::Inst());
}

// The defaults alone would prove little: a fresh set-up already holds them, so a field that the
// push forgot would still come back right. The second row covers that case.
void WindowDelegateTest::recordThroughModuleAndBack_data()
{
    QTest::addColumn<piParam>("record");
    QTest::newRow("defaults") << piParamDefaults();
    QTest::newRow("every field changed") << changedRecord();
}

// What the host sends comes back from the module's groups unchanged, up to
// the single precision in which the module keeps numbers.
void WindowDelegateTest::recordThroughModuleAndBack()
{
    QFETCH(piParam, record);
    ProfileModule fixture;
    QCOMPARE(fixture.setup(QStringLiteral("Facetra")), 1);
    // The way out: the record's fields are spread over the parameter groups of the module.
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), record);

    piParam back;
    // A field that the way back does not write keeps this pattern and differs from the expected
    // record.
    std::memset(&back, 0xAB, sizeof back);
    VxWindowDelegate::Inst()->setParamsFromParamsMap(fixture.module().uiGroups(), &back);
    // The gaps still hold the fill pattern here and whatever the source had in the other record,
    // so they are cleared in both before the comparison.
    clearPadding(&back);
    piParam expected = singlePrecision(record);
    clearPadding(&expected);
    // Compares whole records, including the bytes of a text field behind its NUL. The way back
    // therefore has to fill the tail of a text as well, not just copy its characters.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&back), sizeof back),
             QByteArray(reinterpret_cast<const char *>(&expected), sizeof expected));
    QVERIFY(fixture.boxes.texts.isEmpty());
}

void WindowDelegateTest::defaultRecordShowsInModule()
{
    ProfileModule fixture;
    QCOMPARE(fixture.setup(QStringLiteral("Facetra")), 1);
    // Start from values the push has to replace, also outside the record.
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), changedRecord());
    fixture.module().updateParamValue(QStringLiteral("6Color Temperature"), QStringLiteral("Temperature"), 0.7);
    fixture.module().updateParamValue(QStringLiteral("6Color Temperature"), QStringLiteral("Use Color Temperature"), 1.0);
    // Confirms that the value really moved; without this the final check for 0 could pass without
    // any reset.
    QCOMPARE(fixture.param("6Color Temperature", "Temperature")->value, 0.7f);
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), piParamDefaults());

    // The record holds positions, the module holds the words of the list, so these checks read the
    // words.
    QCOMPARE(fixture.param("1Facetra Mode", "Mode")->choice, QStringLiteral("Combined"));
    QCOMPARE(fixture.param("2Facetra", "Colorspace")->choice, QStringLiteral("RGB"));
    QCOMPARE(fixture.param("4Edges", "Edge Type")->choice, QStringLiteral("Color Edge - Normal"));
    QCOMPARE(fixture.param("5Curve Tool", "Curves")->choice, QStringLiteral("Medium Contrast"));
    QCOMPARE(fixture.param("5Curve Tool", "Control Points")->choice, QString());
    const VXFilterParamDetails *center = fixture.param("7Vignette", "Center");
    // The centre's two coordinates sit in min and max; value plays no part here.
    QCOMPARE(center->min, 0.5f);
    QCOMPARE(center->max, 0.5f);
    const VXFilterParamDetails *color2 = fixture.param("8Quad Tone", "Color 2");
    // Red, green and blue sit in min, max and value, in this order.
    QCOMPARE(color2->min, 54.0f);
    QCOMPARE(color2->max, 27.0f);
    QCOMPARE(color2->value, 9.0f);
    // Regions are whole numbers in the record and become floats in the module.
    QCOMPARE(fixture.param("8Quad Tone", "Color 3 Region")->value, 180.0f);
    QCOMPARE(fixture.param("8Quad Tone", "Tone Strength")->value, 0.75f);
    // Switches are floats as well, 1 for on and 0 for off. By default regions, adjust and edges
    // are on and the other four stages of the record are off.
    QCOMPARE(fixture.param("2Facetra", "Use Facetra")->value, 1.0f);
    QCOMPARE(fixture.param("3Adjust", "Use Adjust")->value, 1.0f);
    QCOMPARE(fixture.param("4Edges", "Use Edges")->value, 1.0f);
    QCOMPARE(fixture.param("5Curve Tool", "Use Curve Tool")->value, 0.0f);
    QCOMPARE(fixture.param("7Vignette", "Use Vignette")->value, 0.0f);
    QCOMPARE(fixture.param("8Quad Tone", "Use Quad Tone")->value, 0.0f);
    QCOMPARE(fixture.param("9Transparency", "Use Transparency")->value, 0.0f);
    // The sixth group is not in the record: the push puts it back to its defaults.
    QCOMPARE(fixture.param("6Color Temperature", "Use Color Temperature")->value, 0.0f);
    QCOMPARE(fixture.param("6Color Temperature", "Temperature")->value, 0.0f);
}

void WindowDelegateTest::paddingIsIgnored()
{
    piParam clean = changedRecord();
    // The two records agree in every field and differ in nothing but the gaps.
    piParam noisy = clean;
    for (int offset : kPadding)
        std::memset(reinterpret_cast<char *>(&noisy) + offset, 0x5A, 4);

    ProfileModule fixture;
    QCOMPARE(fixture.setup(QStringLiteral("Facetra")), 1);
    piParam fromClean, fromNoisy;
    // Both targets start from zero, so the gaps in them can differ only if a conversion carries
    // them over from the source.
    std::memset(&fromClean, 0, sizeof fromClean);
    std::memset(&fromNoisy, 0, sizeof fromNoisy);
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), clean);
    VxWindowDelegate::Inst()->setParamsFromParamsMap(fixture.module().uiGroups(), &fromClean);
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), noisy);
    VxWindowDelegate::Inst()->setParamsFromParamsMap(fixture.module().uiGroups(), &fromNoisy);
    // No clearPadding here: the gaps are part of the comparison on purpose.
    QCOMPARE(std::memcmp(&fromClean, &fromNoisy, sizeof fromClean), 0);
}

// Three positions go in, and three words are expected. The fallback words are those the default
// record shows: "Combined", "RGB" and "Color Edge - Normal".
void WindowDelegateTest::unknownChoicesFallBack_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("colorspace");
    QTest::addColumn<int>("edgeType");
    QTest::addColumn<QString>("modeText");
    QTest::addColumn<QString>("colorspaceText");
    QTest::addColumn<QString>("edgeText");
    // Each position is one past the end: the lists have 7, 2 and 8 entries, counted from 0.
    QTest::newRow("beyond the lists") << 7 << 2 << 8 << "Combined" << "RGB" << "Color Edge - Normal";
    QTest::newRow("negative") << -1 << -1 << -1 << "Combined" << "RGB" << "Color Edge - Normal";
    // Marks the other side of that border, where 6, 1 and 7 still have to be accepted.
    QTest::newRow("last entries") << 6 << 1 << 7 << "Watercolor" << "YCbCr" << "Mono Line - Fine";
    QTest::newRow("a painting medium") << 3 << 0 << 0 << "Pencil" << "RGB" << "Color Edge - Normal";
    QTest::newRow("middle entries") << 1 << 0 << 3 << "Base" << "RGB" << "Color Line - Fine";
}

void WindowDelegateTest::unknownChoicesFallBack()
{
    QFETCH(int, mode);
    QFETCH(int, colorspace);
    QFETCH(int, edgeType);
    ProfileModule fixture;
    QCOMPARE(fixture.setup(QStringLiteral("Facetra")), 1);
    // A record that chose the other entries first, so a fallback has to reset them.
    piParam before = piParamDefaults();
    before.mode = 1;
    before.colorspace = 1;
    before.edgeType = 5;
    // Puts the module at other entries first. If a bad position were merely ignored, "Base" would
    // remain where "Combined" is expected.
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), before);

    piParam record = piParamDefaults();
    record.mode = mode;
    record.colorspace = colorspace;
    record.edgeType = edgeType;
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), record);
    QTEST(fixture.param("1Facetra Mode", "Mode")->choice, "modeText");
    QTEST(fixture.param("2Facetra", "Colorspace")->choice, "colorspaceText");
    QTEST(fixture.param("4Edges", "Edge Type")->choice, "edgeText");
}

void WindowDelegateTest::textWithoutNulIsReadToFieldEnd()
{
    piParam record = piParamDefaults();
    // Fills all 100 bytes of the field and leaves no room for a NUL, so reading has to stop at the
    // field's size. Reading up to the next NUL would run on into the fields behind it.
    std::memset(record.curves, 'A', sizeof record.curves);
    ProfileModule fixture;
    QCOMPARE(fixture.setup(QStringLiteral("Facetra")), 1);
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), record);
    // All 100 characters have to arrive. The way back is tighter: a text written into a record is
    // cut to 99 and ended with a NUL.
    QCOMPARE(fixture.param("5Curve Tool", "Curves")->choice, QString(100, QLatin1Char('A')));
}

void WindowDelegateTest::stageSwitchesOffAndOn()
{
    ProfileModule fixture;
    QCOMPARE(fixture.setup(QStringLiteral("Facetra")), 1);
    VxWindowDelegate::Inst()->updateFEWithParams(&fixture.module(), changedRecord());
    // Written as group key, slash and parameter name, the form in which everything() builds its
    // keys. "Use Color Temperature" is not listed, so both calls below have to leave it as it is.
    const QStringList switches = {"2Facetra/Use Facetra", "3Adjust/Use Adjust", "4Edges/Use Edges",
                                  "5Curve Tool/Use Curve Tool", "7Vignette/Use Vignette",
                                  "8Quad Tone/Use Quad Tone", "9Transparency/Use Transparency"};
    // Reads the groups anew at each call and copies value and choice, so an earlier answer stays
    // as a snapshot while the module changes.
    auto everything = [&fixture] {
        QMap<QString, QPair<float, QString>> values;
        const auto groups = fixture.module().uiGroups();
        for (auto g = groups.constBegin(); g != groups.constEnd(); ++g)
            for (const VXFilterParamDetails &p : g.value()->params)
                values.insert(g.key() + QLatin1Char('/') + p.name, qMakePair(p.value, p.choice));
        return values;
    };
    const auto before = everything();

    // Has to set all seven switches to 0, whatever they were.
    VxWindowDelegate::Inst()->forceUndoCustom(&fixture.module());
    for (const QString &key : switches)
        QCOMPARE(everything().value(key).first, 0.0f);
    // Has to switch all seven on, rather than bring back what they were before.
    VxWindowDelegate::Inst()->onRandomParamsSet(&fixture.module());
    const auto after = everything();
    // Goes through every parameter in the snapshot: the seven switches must be 1, and everything
    // else must be equal to its former value and choice after both calls.
    for (auto value = before.constBegin(); value != before.constEnd(); ++value) {
        if (switches.contains(value.key()))
            QCOMPARE(after.value(value.key()).first, 1.0f);
        else
            QCOMPARE(after.value(value.key()), value.value());
    }
}

// A row holds one parameter, the byte offset of its field in the record and the exact bytes
// expected there. The offsets are written out because the layout is shared with the host, so a
// moved field has to fail.
void WindowDelegateTest::groupsToRecord_data()
{
    QTest::addColumn<VXFilterParamDetails>("param");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    // These three build the expected bytes as the record stores them: 8 for a number, 4 for a
    // whole number, and a text with its closing NUL, in the byte order of the machine.
    auto number = [](double d) { return QByteArray(reinterpret_cast<const char *>(&d), sizeof d); };
    auto integer = [](int32_t i) { return QByteArray(reinterpret_cast<const char *>(&i), sizeof i); };
    auto text = [](const char *t) { return QByteArray(t, int(std::strlen(t)) + 1); };

    // The float is widened as it is: 0.37f becomes 0.3700000047683716 and is not rounded back to
    // 0.37.
    QTest::newRow("number at single precision")
        << details("Vignette Size", 0, 1, 0.37f) << 504 << number(0.3700000047683716);
    QTest::newRow("0.2 at single precision")
        << details("Details Size", 0, 1, 0.2f) << 40 << number(0.20000000298023224);
    // Parts are cut, not rounded: rounding would turn 12.9, 200.2 and 0.7 into 13, 200 and 1.
    QTest::newRow("colour truncated") << details("Color 1", 12.9f, 200.2f, 0.7f) << 532 << text("RGB(12, 200, 0)");
    QTest::newRow("centre") << details("Center", 0.25f, 0.75f, 0) << 396 << text("POS(0.25, 0.75)");
    // Six significant digits at most and no trailing zeros: a third is written as 0.333333, a half
    // as 0.5.
    QTest::newRow("centre a third") << details("Center", 1.0f / 3.0f, 0.5f, 0) << 396 << text("POS(0.333333, 0.5)");
    QTest::newRow("mode Base") << details("Mode", 0, 0, 0, "Base") << 0 << integer(1);
    // Upper and lower case count: "base" is no entry of the list, so it is stored as 0, while
    // "Base" is 1.
    QTest::newRow("mode base") << details("Mode", 0, 0, 0, "base") << 0 << integer(0);
    QTest::newRow("colorspace YCbCr") << details("Colorspace", 0, 0, 0, "YCbCr") << 4 << integer(1);
    QTest::newRow("edge type") << details("Edge Type", 0, 0, 0, "Mono Edge - Fine") << 132 << integer(5);
    // Cut like a level, so anything from 0 to just below 1 is off.
    QTest::newRow("switch truncated") << details("Use Vignette", 0, 1, 0.9f) << 392 << integer(0);
    QTest::newRow("level truncated") << details("Color 2 Region", 0, 255, 99.9f) << 736 << integer(99);
    // In C++ a plain cast of such a value to int is undefined, so the conversion must settle it
    // beforehand: not a number becomes 0, and the next row shows that 1e20 becomes the largest
    // int32_t.
    QTest::newRow("level not a number")
        << details("Color 2 Region", 0, 255, std::numeric_limits<float>::quiet_NaN()) << 736 << integer(0);
    QTest::newRow("level too large") << details("Color 2 Region", 0, 255, 1e20f) << 736
                                     << integer(std::numeric_limits<int32_t>::max());
    // 99 characters and the NUL fill the 100 bytes of the field exactly.
    QTest::newRow("control points cut to 99")
        << details("Control Points", 0, 0, 0, QString(150, QLatin1Char('x'))) << 288
        << QByteArray(99, 'x').append('\0');
}

void WindowDelegateTest::groupsToRecord()
{
    QFETCH(VXFilterParamDetails, param);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);
    QMap<QString, VXFilterParamGroup *> groups;
    // Key and name of the group are made up: the field is found by the name of the parameter
    // alone.
    groups.insert(QStringLiteral("1Any"), groupWith(QStringLiteral("Any"), param));
    piParam record;
    // The pattern differs from the expected bytes, so a field that was not written cannot pass for
    // a zero.
    std::memset(&record, 0xAB, sizeof record);
    VxWindowDelegate::Inst()->setParamsFromParamsMap(groups, &record);
    // Looks at the bytes of this one field; groupsToRecordLeaveOtherBytes deals with records that
    // must stay untouched.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record) + offset, expected.size()), expected);
    qDeleteAll(groups);
}

void WindowDelegateTest::groupsToRecordLeaveOtherBytes()
{
    const piParam original = changedRecord();
    piParam record = original;
    // With no groups, not even the gaps may change, as memcmp covers the whole record.
    VxWindowDelegate::Inst()->setParamsFromParamsMap({}, &record);
    QCOMPARE(std::memcmp(&record, &original, sizeof record), 0);

    // Groups not saved with presets are skipped; unknown names are ignored.
    QMap<QString, VXFilterParamGroup *> groups;
    // "Mode" is a real field and "Base" a valid entry, so the false at the end is all that keeps
    // it out of the record.
    groups.insert(QStringLiteral("1Hidden"), groupWith(QStringLiteral("Hidden"), details("Mode", 0, 0, 0, "Base"), false));
    // The opposite case: the group counts, but the record has no field of that name.
    groups.insert(QStringLiteral("2Other"), groupWith(QStringLiteral("Other"), details("Not A Field", 1, 2, 3)));
    VxWindowDelegate::Inst()->setParamsFromParamsMap(groups, &record);
    QCOMPARE(std::memcmp(&record, &original, sizeof record), 0);
    qDeleteAll(groups);
}

// Built like the table for groups, but the source is the text of a preset, which has rules of its
// own for numbers and switches.
void WindowDelegateTest::presetToRecord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("expected");

    auto number = [](double d) { return QByteArray(reinterpret_cast<const char *>(&d), sizeof d); };
    auto integer = [](int32_t i) { return QByteArray(reinterpret_cast<const char *>(&i), sizeof i); };
    auto text = [](const char *t) { return QByteArray(t, int(std::strlen(t)) + 1); };

    // Presets store numbers as whole thousandths, so "250" is 0.25. The result is a full double
    // without a detour through float: "-200" in the next row gives exactly -0.2, where the groups
    // would give a rounded value.
    QTest::newRow("number in thousandths") << "Facetra Size" << "250" << 8 << number(0.25);
    QTest::newRow("negative number") << "Vignette Strength" << "-200" << 496 << number(-0.2);
    // Text that is no number becomes 0 instead of leaving the field as it was.
    QTest::newRow("number unreadable") << "Facetra Size" << "big" << 8 << number(0.0);
    // Qt reads "inf" as a valid double, so this case needs a check of its own to end up as 0.
    QTest::newRow("number not finite") << "Facetra Size" << "inf" << 8 << number(0.0);
    // Levels are in thousandths too and are cut afterwards: 100000 gives 100, and 999 in the next
    // row gives 0.
    QTest::newRow("level") << "Color 2 Region" << "100000" << 736 << integer(100);
    QTest::newRow("level below one") << "Color 2 Region" << "999" << 736 << integer(0);
    QTest::newRow("level unreadable") << "Color 2 Region" << "12.5" << 736 << integer(0);
    QTest::newRow("colorspace RGB") << "Colorspace" << "RGB" << 4 << integer(0);
    QTest::newRow("colorspace YCbCr") << "Colorspace" << "YCbCr" << 4 << integer(1);
    QTest::newRow("mode Edges") << "Mode" << "Edges" << 0 << integer(2);
    // As with groups, a word outside the list is stored as 0.
    QTest::newRow("mode unknown") << "Mode" << "Sketchy" << 0 << integer(0);
    QTest::newRow("edge type") << "Edge Type" << "Color Line - Normal" << 132 << integer(2);
    // Both spellings mean on. Under the rule for levels "1" would be a thousandth and be cut to 0,
    // so switches need separate treatment.
    QTest::newRow("switch as stored by the program") << "Use Vignette" << "1" << 392 << integer(1);
    QTest::newRow("switch scaled") << "Use Vignette" << "1000" << 392 << integer(1);
    QTest::newRow("switch off") << "Use Facetra" << "0" << 64 << integer(0);
    QTest::newRow("inverse colour") << "Inverse Color" << "1" << 136 << integer(1);
    // Colours and centres are copied as text, without reading the numbers inside them.
    QTest::newRow("text as is") << "Color 3" << "RGB(1, 2, 3)" << 740 << text("RGB(1, 2, 3)");
    QTest::newRow("centre as is") << "Center" << "POS(0.1, 0.2)" << 396 << text("POS(0.1, 0.2)");
    QTest::newRow("text cut to 99") << "Control Points" << QString(150, QLatin1Char('y')) << 288
                                    << QByteArray(99, 'y').append('\0');
}

void WindowDelegateTest::presetToRecord()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QByteArray, expected);
    QMap<QString, QMap<QString, QString>> preset;
    // The group key is made up here too, which shows that the parameter name alone decides.
    preset[QStringLiteral("3Whatever")].insert(name, text);
    // A parameter the record does not know must be passed over without disturbing the other one.
    preset[QStringLiteral("1Other")].insert(QStringLiteral("Unknown Parameter"), QStringLiteral("5"));
    piParam record;
    std::memset(&record, 0xAB, sizeof record);
    VxWindowDelegate::Inst()->setParamsFromPreset(preset, &record);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record) + offset, expected.size()), expected);
    // Nothing else is written.
    QByteArray rest(reinterpret_cast<const char *>(&record), sizeof record);
    // Takes out the field that was just checked; what is left should still hold the fill pattern.
    rest.remove(offset, expected.size());
    // Up to 100 other bytes may change, because a text field is 100 bytes long and its tail may be
    // filled. "RGB(1, 2, 3)" with its NUL takes 13 bytes, which leaves 87 behind it.
    QVERIFY(rest.count(char(0xAB)) >= rest.size() - 100);
}

void WindowDelegateTest::emptyPresetChangesNothing()
{
    const piParam original = changedRecord();
    piParam record = original;
    VxWindowDelegate::Inst()->setParamsFromPreset({}, &record);
    // Fields missing from a preset keep their values, so an empty one leaves the record byte for
    // byte as it was.
    QCOMPARE(std::memcmp(&record, &original, sizeof record), 0);
}

// The names have to match exactly. The rows after the loop try another case, a trailing blank and
// an empty name, and all of these count as the user's own.
void WindowDelegateTest::builtInCollections_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("builtIn");
    for (const char *name : {"Mirthel", "Detail Removal and Enhancement", "Line and Ink", "Painting",
                             "Facetra 3 Preset List", "Sketch"})
        QTest::newRow(name) << name << true;
    QTest::newRow("lower case") << "sketch" << false;
    QTest::newRow("trailing blank") << "Sketch " << false;
    QTest::newRow("user's own") << "My Collection" << false;
    QTest::newRow("empty") << "" << false;
}

void WindowDelegateTest::builtInCollections()
{
    QFETCH(QString, name);
    QTEST(VxWindowDelegate::Inst()->isBuiltInCollection(name), "builtIn");
}

void WindowDelegateTest::fixedFacts()
{
    VxWindowDelegate *profile = VxWindowDelegate::Inst();
    QCOMPARE(profile->defaultCollection(), QStringLiteral("Line and Ink"));
    // The product is cut to an int, so factors from 0.95 to just below 0.955 all give 190.
    QCOMPARE(int(profile->collectionPanelHeight() * 200.0f), 190);
    QCOMPARE(profile->numOfViews(), 1);
    // This path ends in a slash and the next one does not. Code that appends a file name depends
    // on that difference.
    QCOMPARE(profile->macPresetsDBLocation(), QStringLiteral("/Library/Application Support/Orvane Works/Facetra 4/Data/"));
    QCOMPARE(profile->macQPluginLocation(), QStringLiteral("/Library/Application Support/Orvane Works/Facetra 4/lib"));
    QVERIFY(profile->userGuideUrl().startsWith(QStringLiteral("https://")));
}

void WindowDelegateTest::importWithoutOldFolderTouchesNothing()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Presets"));
    QVERIFY(QDir().mkpath(root));
    // A missing source folder is an ordinary case: the call has to return quietly and leave the
    // existing root empty.
    VxWindowDelegate::Inst()->importUserPresetsFrom(dir.filePath(QStringLiteral("missing")), root);
    QVERIFY(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void WindowDelegateTest::importCopiesOnlyPresetFiles()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString root = dir.filePath(QStringLiteral("Presets"));
    const QDateTime past = QDateTime::currentDateTime().addDays(-2);
    // A folder inside a collection, to show that the import does not go deeper than one level.
    QVERIFY(QDir().mkpath(old + QStringLiteral("/Mine/sub")));
    // The collection already exists on the new side, so the import has to merge into it.
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Mine")));
    touch(old + QStringLiteral("/Mine/a.vxp"), "old a", past);
    touch(old + QStringLiteral("/Mine/notes.txt"), "notes", past);
    touch(old + QStringLiteral("/Mine/sub/deep.vxp"), "deep", past);
    touch(old + QStringLiteral("/Mine/b.vxp"), "old b", past);
    // The link has the right ending, yet it must not be carried over, either as a link or as a
    // copy of its target.
    QVERIFY(QFile::link(old + QStringLiteral("/Mine/a.vxp"), old + QStringLiteral("/Mine/link.vxp")));
    // A file of the same name that no import put there is the user's, even
    // when it is older; a preset only the new folder has stays.
    touch(root + QStringLiteral("/Mine/b.vxp"), "older b", past.addDays(-1));
    touch(root + QStringLiteral("/Mine/only-new.vxp"), "new", past);

    VxWindowDelegate::Inst()->importUserPresetsFrom(old, root);
    // Lists folders as well as files, so "sub" would show up here too, like the note and the link.
    // entryList sorts by name, which fixes the order expected.
    QCOMPARE(QDir(root + QStringLiteral("/Mine")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"a.vxp", "b.vxp", "only-new.vxp"}));
    QCOMPARE(contentOf(root + QStringLiteral("/Mine/a.vxp")), QByteArray("old a"));
    QCOMPARE(contentOf(root + QStringLiteral("/Mine/b.vxp")), QByteArray("older b"));
    QCOMPARE(contentOf(root + QStringLiteral("/Mine/only-new.vxp")), QByteArray("new"));
    // No temporary files are left behind.
    QCOMPARE(QDir(root + QStringLiteral("/Mine")).entryList(QDir::Hidden | QDir::Files).size(), 3);
}

void WindowDelegateTest::importKeepsTheUsersFiles_data()
{
    // An import carries "first" over (or not), the user then edits the copy
    // (or not) and the old file changes (or is only touched); days are counted
    // from the first import's file time.
    QTest::addColumn<bool>("carried");
    // An empty text means that the user did not touch the copy; the number of days beside it is
    // then unused. "oldText" works the same way for the old file.
    QTest::addColumn<QByteArray>("userText");
    QTest::addColumn<int>("userDays");
    QTest::addColumn<QByteArray>("oldText");
    QTest::addColumn<int>("oldDays");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("edit newer than the old file") << true << QByteArray("edited") << 1 << QByteArray() << 0
                                                 << QByteArray("edited");
    // The edited copy is older than the old file here and still has to stay, so comparing times
    // alone would give the wrong answer.
    QTest::newRow("edit restored with an older time") << true << QByteArray("edited") << -1 << QByteArray() << 0
                                                      << QByteArray("edited");
    // The old file has a newer time but the same content, which is no reason to overwrite the
    // edit.
    QTest::newRow("old file touched after the edit") << true << QByteArray("edited") << 1 << QByteArray("first") << 2
                                                     << QByteArray("edited");
    // Both sides have changed since the import, and the user's edit wins.
    QTest::newRow("old file changed after the edit") << true << QByteArray("edited") << 1 << QByteArray("second") << 2
                                                     << QByteArray("edited");
    // No import put this file there, so it is the user's even though the old file is newer.
    QTest::newRow("user's own older file never carried") << false << QByteArray("mine") << -1 << QByteArray() << 0
                                                         << QByteArray("mine");
    QTest::newRow("untouched copy, old file changed") << true << QByteArray() << 0 << QByteArray("second") << 1
                                                      << QByteArray("second");
    // An untouched copy follows the old file's content even when the new content has an earlier
    // time, so a rule that looks just for newer files would miss it.
    QTest::newRow("untouched copy, old file changed to an older time")
        << true << QByteArray() << 0 << QByteArray("second") << -1 << QByteArray("second");
}

void WindowDelegateTest::importKeepsTheUsersFiles()
{
    QFETCH(bool, carried);
    QFETCH(QByteArray, userText);
    QFETCH(int, userDays);
    QFETCH(QByteArray, oldText);
    QFETCH(int, oldDays);
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString root = dir.filePath(QStringLiteral("Presets"));
    const QString oldFile = old + QStringLiteral("/Mine/a.vxp");
    const QString copy = root + QStringLiteral("/Mine/a.vxp");
    QVERIFY(QDir().mkpath(old + QStringLiteral("/Mine")));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/Mine")));
    // Ten days back leaves room for shifts of up to two days without reaching the present.
    const QDateTime past = QDateTime::currentDateTime().addDays(-10);
    touch(oldFile, "first", past);
    // The first import, which makes the copy. Rows without it have the second call below as their
    // first.
    if (carried) {
        VxWindowDelegate::Inst()->importUserPresetsFrom(old, root);
        QCOMPARE(contentOf(copy), QByteArray("first"));
    }
    // Edits come after the first import and before the second, so the second one has to tell an
    // edited copy from an untouched one.
    if (!userText.isEmpty())
        touch(copy, userText, past.addDays(userDays));
    if (!oldText.isEmpty())
        touch(oldFile, oldText, past.addDays(oldDays));

    VxWindowDelegate::Inst()->importUserPresetsFrom(old, root);
    QTEST(contentOf(copy), "kept");
}

void WindowDelegateTest::importTwiceRenewsCopies()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    const QString root = dir.filePath(QStringLiteral("Presets"));
    QVERIFY(QDir().mkpath(old + QStringLiteral("/Mine")));
    // The root is made, but not the collection inside it, so the first import has to create that
    // folder itself.
    QVERIFY(QDir().mkpath(root));
    const QDateTime past = QDateTime::currentDateTime().addDays(-2);
    touch(old + QStringLiteral("/Mine/a.vxp"), "first", past);
    VxWindowDelegate::Inst()->importUserPresetsFrom(old, root);
    QCOMPARE(contentOf(root + QStringLiteral("/Mine/a.vxp")), QByteArray("first"));

    // Nobody has touched the copy in between, so the changed content has to replace it.
    touch(old + QStringLiteral("/Mine/a.vxp"), "second", past.addDays(1));
    VxWindowDelegate::Inst()->importUserPresetsFrom(old, root);
    QCOMPARE(contentOf(root + QStringLiteral("/Mine/a.vxp")), QByteArray("second"));
}

void WindowDelegateTest::importNeedsPresetsRoot()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    // The parent folder is missing as well, so the root could not appear by accident.
    const QString root = dir.filePath(QStringLiteral("no-root/Presets"));
    QVERIFY(QDir().mkpath(old + QStringLiteral("/Mine")));
    touch(old + QStringLiteral("/Mine/a.vxp"), "a", QDateTime::currentDateTime());
    VxWindowDelegate::Inst()->importUserPresetsFrom(old, root);
    // The root is a precondition: without it the import does nothing, even though there is a
    // preset to copy.
    QVERIFY(!QFileInfo::exists(root));
}

void WindowDelegateTest::importReadsOldFolderSetting()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old"));
    QVERIFY(QDir().mkpath(old + QStringLiteral("/Sketchbook")));
    touch(old + QStringLiteral("/Sketchbook/s.vxp"), "s", QDateTime::currentDateTime().addDays(-1));
    // This is the application's real location, not a temporary folder, which is why the test
    // removes it at the end.
    const QString root = VxWindowDelegate::Inst()->newPresetsRoot();
    QVERIFY(root.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    // Needed because the import does nothing without an existing root.
    QVERIFY(QDir().mkpath(root));

    // While this setting is present, it decides which folder counts as the old one.
    QSettings().setValue(QStringLiteral("OLD_VERSION_PRESETS_FOLDER"), old);
    QCOMPARE(VxWindowDelegate::Inst()->oldPresetsFolder(), old);
    VxWindowDelegate::Inst()->importUserPresetsFromOldVersion();
    // Removed right after the import, so a failure in the comparison below, which ends the test,
    // does not leave the setting behind. The last check also needs it gone to see the built-in
    // folder.
    QSettings().remove(QStringLiteral("OLD_VERSION_PRESETS_FOLDER"));
    QCOMPARE(contentOf(root + QStringLiteral("/Sketchbook/s.vxp")), QByteArray("s"));
    QCOMPARE(VxWindowDelegate::Inst()->oldPresetsFolder(),
             QStringLiteral("/Library/Application Support/Orvane Works/Facetra 4/Presets"));
    // Clears the copied preset and the root itself, so the next run starts from nothing.
    QDir(root).removeRecursively();
}

// Needs an application object for the settings and folders used above, which this macro creates
// before the first slot runs.
QTEST_MAIN(WindowDelegateTest)
#include "tst_window_delegate.moc"
