/*
 * Puts read expressions into a small filter script, runs it and compares what the script saw.
 * setupFilter() declares the groups and parameters, the test then changes values from outside, and
 * executeFilter() runs doFilter(), which joins the answers into one text. That text, the returned
 * status and the message boxes gathered by the fixture together tell a good read from a failed
 * one. The order matters: setup has to come before the updates, which need declared parameters,
 * and the run comes last.
 */
#include "ModuleFixture.h"

#include "plugin/interface/VXFilterStatus.h"

#include <QtTest>

namespace {
// doFilter() leaves what it read in the "about" property as text.
QString readingScript(const QString &reads)
{
    // The placeholder takes a comma-separated list of expressions, so one run shows several reads
    // in order, parted by '|'. An empty answer leaves nothing between the bars. The name 'dup' is
    // declared in both groups; the two declaration rows below depend on that.
    return QStringLiteral(R"(
function setupFilter() {
    VX.filtername = 'Reader';
    VX.addUIGroup('Base', '');
    VX.addUIGroup('Tone', '');
    VX.addParameter('Base', 'size', 'slider', '');
    VX.setParameter('Base', 'size', 0, 1, 0.25, '');
    VX.addParameter('Base', 'mode', 'List', '');
    VX.setParameter('Base', 'mode', ['Soft', 'Hard'], 'Soft', 'combobox');
    VX.addParameter('Base', 'tint', 'colorbtn', '');
    VX.addParameter('Base', 'dup', 'slider', '');
    VX.addParameter('Tone', 'dup', 'slider', '');
}
function doFilter() {
    VX.about = [%1].join('|');
}
)")
        .arg(reads);
}
} // namespace

// What a running script reads back: values, colour components, choices and
// special values.
class TestScriptReads : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void failedReadIsReportedOnce();
    void setSpecialValue();
    void setSpecialValueForUnknownGroup();
};

void TestScriptReads::reads_data()
{
    QTest::addColumn<QString>("reads");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("status");
    // 0.5 comes from the update in reads(); the script itself sets 0.25.
    QTest::newRow("value") << "VX.value('Base', 'size')" << "0.5" << int(VXStatusSuccess);
    QTest::newRow("colour components") << "VX.colorValue('Base', 'red', 'tint'), VX.colorValue('Base', 'green', "
                                          "'tint'), VX.colorValue('Base', 'blue', 'tint')"
                                       << "54|27|9" << int(VXStatusSuccess);
    // Hue, saturation and value name the same three stored numbers as red, green and blue. Nothing
    // is converted: 'Hue' answers 54, the red number.
    QTest::newRow("component names ignore case") << "VX.colorValue('Base', 'RED', 'tint'), VX.colorValue('Base', "
                                                    "'Hue', 'tint'), VX.colorValue('Base', 'Saturation', 'tint'), "
                                                    "VX.colorValue('Base', 'VALUE', 'tint')"
                                                 << "54|54|27|9" << int(VXStatusSuccess);
    // An unknown component is no failure, since the size read after it still answers 0.5.
    QTest::newRow("unknown component reads 0") << "VX.colorValue('Base', 'alpha', 'tint'), VX.value('Base', 'size')"
                                               << "0|0.5" << int(VXStatusSuccess);
    QTest::newRow("choice of a list declared List") << "VX.choice('Base', 'mode')" << "Hard" << int(VXStatusSuccess);
    QTest::newRow("choice of a slider is empty") << "VX.choice('Base', 'size'), VX.value('Base', 'size')"
                                                 << "|0.5" << int(VXStatusSuccess);
    // A colour keeps its third component where a slider keeps its value, so value() answers 9, the
    // blue of RGB(54, 27, 9).
    QTest::newRow("value of any kind") << "VX.value('Base', 'tint')" << "9" << int(VXStatusSuccess);
    // A bare name stands for its last declaration. 'dup' therefore belongs to Tone, and asking
    // Base for it is a mismatch although Base declares it too.
    QTest::newRow("later declaration") << "VX.value('Tone', 'dup')" << "0" << int(VXStatusSuccess);
    QTest::newRow("earlier declaration fails") << "VX.value('Base', 'dup')" << "0" << int(VXStatusMismatch);
    QTest::newRow("unknown group") << "VX.value('Nowhere', 'size')" << "0" << int(VXStatusMismatch);
    QTest::newRow("unknown choice") << "VX.choice('Base', 'ghost')" << "" << int(VXStatusMismatch);
    // The first failed read changes the status, and the value, choice and colour reads after it
    // answer 0 or an empty text. Without the failure, size would give 0.5 here.
    QTest::newRow("gated after failure") << "VX.value('Nowhere', 'size'), VX.value('Base', 'size'), "
                                            "VX.choice('Base', 'mode'), VX.colorValue('Base', 'red', 'tint')"
                                         << "0|0||0" << int(VXStatusMismatch);
    QTest::newRow("special values are not gated") << "VX.value('Nowhere', 'size'), VX.specialValue('Dodge'), "
                                                     "VX.specialValue('Never')"
                                                  << "0|0.75|0" << int(VXStatusMismatch);
}

void TestScriptReads::reads()
{
    QFETCH(QString, reads);
    QFETCH(int, status);
    ModuleFixture f;
    QCOMPARE(f.setup(readingScript(reads)), int(VXStatusSuccess));
    // Updates from outside address a group by its key, the position counted from 1 plus the name;
    // scripts use the bare name.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("size"), 0.5);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("mode"), QStringLiteral("Hard"));
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("tint"), QStringLiteral("RGB(54, 27, 9)"));
    f.effect().storeSpecialValue(QStringLiteral("Dodge"), 0.75f);

    QCOMPARE(f.module().executeFilter(), status);
    QTEST(f.effect().getAboutFilt(), "result");
    // The state returns to ready after a failed run as well.
    QCOMPARE(f.module().feState(), int(VXFEStateReady));
    if (status == VXStatusSuccess) {
        QVERIFY(f.boxes.texts.isEmpty());
        return;
    }
    // One mismatch box, then the panel's report of the run.
    QCOMPARE(f.boxes.texts.size(), 2);
    QVERIFY(f.boxes.texts.first().startsWith(QLatin1String("Filter Parameter Mismatch For Effect: ")));
    QCOMPARE(f.boxes.titles.last(), QStringLiteral("Reader"));
    QCOMPARE(f.boxes.texts.last(), QStringLiteral("Error detected while processing filter"));
}

void TestScriptReads::failedReadIsReportedOnce()
{
    ModuleFixture f;
    f.setup(readingScript(QStringLiteral("VX.value('Nowhere', 'size'), VX.value('Nowhere', 'size')")));
    f.module().executeFilter();
    QCOMPARE(f.boxes.texts.first().section(QLatin1Char('\n'), -1), QStringLiteral("Nowhere not found !"));
    // Sections count from 0, so this is the second line of the box, while -1 above picks the last
    // one.
    QCOMPARE(f.boxes.texts.first().section(QLatin1Char('\n'), 1, 1),
             QStringLiteral("In filter function:setupFilter() Last call: value"));
    QCOMPARE(f.boxes.texts.size(), 2);
}

void TestScriptReads::setSpecialValue()
{
    ModuleFixture f;
    // The replacement puts two stores ahead of the reads. Tone does not declare Dodge in
    // setupFilter(), so the value read succeeds because setSpecialValue() declares it.
    f.setup(readingScript(QStringLiteral("VX.value('Tone', 'Dodge'), VX.specialValue('Dodge')")).replace(
        QLatin1String("function doFilter() {"),
        QLatin1String("function doFilter() { VX.setSpecialValue('Tone', 'Dodge', 0.25); "
                      "VX.setSpecialValue('Tone', 'Dodge', 0.75);")));
    QCOMPARE(f.module().executeFilter(), int(VXStatusSuccess));
    // The stored special value is the last one given, 0.75, while the declared parameter's own
    // value stays 0.
    QCOMPARE(f.effect().getAboutFilt(), QStringLiteral("0|0.75"));
    const auto tone = f.module().uiGroups().value("2Tone")->params;
    // Both calls declared Dodge, each under the next number; Tone's numbers start at 10.
    QCOMPARE(QStringList(tone.keys()), (QStringList{"10dup", "11Dodge", "12Dodge"}));
    QCOMPARE(tone.value("12Dodge").kind.text(), QStringLiteral("special"));
    QCOMPARE(tone.value("12Dodge").kind.type(), VXParamKind::Special);
}

void TestScriptReads::setSpecialValueForUnknownGroup()
{
    ModuleFixture f;
    f.setup(readingScript(QString()));
    // doFilter() is not run here. The number is stored although the group is unknown; the failure
    // comes from declaring the parameter, which is why the box names addParameter as the last
    // call.
    f.effect().setSpecialValue(QStringLiteral("Nowhere"), QStringLiteral("Burn"), 0.7f);
    QCOMPARE(f.effect().specialValue(QStringLiteral("Burn")), 0.7f);
    QCOMPARE(f.effect().status(), int(VXStatusMismatch));
    QCOMPARE(f.boxes.texts.size(), 1);
    QVERIFY(f.boxes.texts.first().endsWith(QLatin1String("Last call: addParameter\nNowhere not found !")));
    // Later stores still work while the status is not 1.
    f.effect().setSpecialValue(QStringLiteral("Tone"), QStringLiteral("Burn"), 0.8f);
    QCOMPARE(f.effect().specialValue(QStringLiteral("Burn")), 0.8f);
    QCOMPARE(f.boxes.texts.size(), 1);
}

QTEST_MAIN(TestScriptReads)
#include "tst_script_reads.moc"
