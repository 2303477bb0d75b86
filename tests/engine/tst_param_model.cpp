/*
 * Pins down how the filter parameter model builds its keys, resolves names, reads declared kinds
 * and copies itself. A key is a running number followed by the declared name: groups count from 1,
 * parameters from 0, and the parameter number moves on to the next multiple of ten when
 * declarations switch to another group. Each test fills its own local model, declaring a group
 * before its parameters, then reads the result back through the maps, the name lookups or a
 * snapshot. Snapshots are maps of separately allocated groups, which the tests delete themselves.
 */
#include "engine/VXFilterParamModel.h"

#include <QtTest>

#include <memory>

// Keys, order and snapshots of the declared parameter model.
class TestParamModel : public QObject {
    Q_OBJECT
private slots:
    void groupKeysIterateInTextOrder();
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row, so
    // the two names must change together.
    void parameterNumbers_data();
    void parameterNumbers();
    void firstParameterAfterClearIsZero();
    void redeclaredNamesResolveToTheLast();
    void parameterForUnknownGroupIsRefused();
    void snapshotKeepsOnlyValues();
    void snapshotsAreIndependent();
    void categoryOfSameNameIsReplaced();
    void categoryHoldsTheSameGroups();
    void declaredKindIsReadOnce_data();
    void declaredKindIsReadOnce();
};

void TestParamModel::declaredKindIsReadOnce_data()
{
    QTest::addColumn<QString>("declared");
    // The kind is stored as an int so that the table needs no metatype for the enum.
    QTest::addColumn<int>("type");
    QTest::newRow("slider") << "slider" << int(VXParamKind::Slider);
    QTest::newRow("usage checkbox") << "usagecheckbox" << int(VXParamKind::UsageCheckbox);
    QTest::newRow("colour button") << "colorbtn" << int(VXParamKind::ColorButton);
    QTest::newRow("curve tool") << "curvetool" << int(VXParamKind::CurveTool);
    QTest::newRow("smart mask tool") << "smartmasktool" << int(VXParamKind::SmartMaskTool);
    QTest::newRow("other case is another kind") << "Slider" << int(VXParamKind::Other);
    QTest::newRow("file select") << "fileselect" << int(VXParamKind::FileSelect);
    QTest::newRow("unknown") << "knob" << int(VXParamKind::Other);
    QTest::newRow("empty") << "" << int(VXParamKind::Other);
}

// Declares one parameter of the row's kind and checks the kind in the live model and in a
// snapshot. The lone group gets key "1Base" and its first parameter "0p".
void TestParamModel::declaredKindIsReadOnce()
{
    QFETCH(QString, declared);
    QFETCH(int, type);
    VXFilterParamModel model;
    model.addGroup(QStringLiteral("Base"), QString(), true, true);
    QVERIFY(model.addParameter(QStringLiteral("Base"), QStringLiteral("p"), declared, QString()));
    const VXFilterParamDetails details = model.groupByName(QStringLiteral("Base"))->params.value("0p");
    QCOMPARE(int(details.kind.type()), type);
    // The text stays as declared, for whatever prints or stores it.
    QCOMPARE(details.kind.text(), declared);
    // A snapshot carries the kind as it was read.
    const auto snapshot = model.snapshot();
    QCOMPARE(int(snapshot.value("1Base")->params.value("0p").kind.type()), type);
    qDeleteAll(snapshot);
    // Other is shared by several texts, such as "knob" and the empty one, so it has no single text
    // to map back to. The remaining kinds must give back exactly the declared word.
    if (type != VXParamKind::Other)
        QCOMPARE(VXParamKind::textOf(VXParamKind::Type(type)), declared);
}

// Eleven groups are the point here: the tenth and eleventh get two-digit numbers, where text order
// and declaration order part.
void TestParamModel::groupKeysIterateInTextOrder()
{
    VXFilterParamModel model;
    for (char name = 'A'; name <= 'K'; ++name)
        model.addGroup(QString(QLatin1Char(name)), QString(), true, true);
    // Text order of the keys: "10J" sorts before "1A" because '0' sorts before 'A'.
    const QStringList expected{"10J", "11K", "1A", "2B", "3C", "4D", "5E", "6F", "7G", "8H", "9I"};
    QCOMPARE(QStringList(model.groups().keys()), expected);
    QCOMPARE(model.keyForGroup(QStringLiteral("K")), QStringLiteral("11K"));
    // An unknown name must give a null string, which is stricter than an empty one.
    QVERIFY(model.keyForGroup(QStringLiteral("Z")).isNull());
}

void TestParamModel::parameterNumbers_data()
{
    // Each row: "group:param" declarations in order, then the expected keys per group.
    QTest::addColumn<QStringList>("declarations");
    QTest::addColumn<QStringList>("baseKeys");
    QTest::addColumn<QStringList>("toneKeys");
    QTest::newRow("two groups") << QStringList{"Base:size", "Base:edges", "Tone:warmth"}
                                << QStringList{"0size", "1edges"} << QStringList{"10warmth"};
    // Going back to Base does not resume its old block: a and b take 0 and 1, c in Tone starts at
    // 10, and d starts a fresh block at 20.
    QTest::newRow("returning to a group") << QStringList{"Base:a", "Base:b", "Tone:c", "Base:d"}
                                          << QStringList{"0a", "1b", "20d"} << QStringList{"10c"};
    for (int count : {10, 11}) {
        QStringList many;
        QStringList manyKeys;
        for (int i = 0; i < count; ++i) {
            many << QStringLiteral("Base:p%1").arg(i);
            // Both markers are filled by the one argument, so i = 3 gives "3p3".
            manyKeys << QStringLiteral("%1p%1").arg(i);
        }
        // The map hands out its keys in text order, so the expected list must be sorted too: with
        // eleven parameters "10p10" comes right after "0p0" and before "1p1".
        manyKeys.sort();
        // Ten parameters use 0 to 9, so the next block starts at 10; an eleventh pushes it to 20.
        QTest::addRow("%d parameters", count)
            << (many << QStringLiteral("Tone:t")) << manyKeys << QStringList{count == 10 ? "10t" : "20t"};
    }
}

void TestParamModel::parameterNumbers()
{
    QFETCH(QStringList, declarations);
    VXFilterParamModel model;
    model.addGroup(QStringLiteral("Base"), QString(), true, true);
    model.addGroup(QStringLiteral("Tone"), QString(), true, true);
    for (const QString &declaration : declarations) {
        const QStringList parts = declaration.split(QLatin1Char(':'));
        QVERIFY(model.addParameter(parts.at(0), parts.at(1), QStringLiteral("slider"), QString()));
    }
    // QTEST fetches the named column itself, so the expected keys need no QFETCH above.
    QTEST(QStringList(model.groupByName(QStringLiteral("Base"))->params.keys()), "baseKeys");
    QTEST(QStringList(model.groupByName(QStringLiteral("Tone"))->params.keys()), "toneKeys");
}

// Clearing must reset the group counter, the parameter counter and the name lookup together.
// Before it, a and b use 0 and 1; afterwards the counts restart with "1Base" and "0c".
void TestParamModel::firstParameterAfterClearIsZero()
{
    VXFilterParamModel model;
    model.addGroup(QStringLiteral("Base"), QString(), true, true);
    model.addParameter(QStringLiteral("Base"), QStringLiteral("a"), QStringLiteral("slider"), QString());
    model.addParameter(QStringLiteral("Base"), QStringLiteral("b"), QStringLiteral("slider"), QString());
    model.clear();
    QVERIFY(model.groups().isEmpty());
    QVERIFY(model.keyForParam(QStringLiteral("a")).isEmpty());
    model.addGroup(QStringLiteral("Base"), QString(), true, true);
    model.addParameter(QStringLiteral("Base"), QStringLiteral("c"), QStringLiteral("slider"), QString());
    QCOMPARE(model.groups().firstKey(), QStringLiteral("1Base"));
    QCOMPARE(model.keyForParam(QStringLiteral("c")), QStringLiteral("0c"));
    const VXFilterParamDetails details = model.groupByName(QStringLiteral("Base"))->params.value("0c");
    // No numbers were passed to addParameter, so all four fields must start at zero.
    QCOMPARE(details.min, 0.0f);
    QCOMPARE(details.max, 0.0f);
    QCOMPARE(details.value, 0.0f);
    QCOMPARE(details.defaultValue, 0.0f);
}

// A repeated group name adds another group instead of replacing the first, giving "1Base", "2Tone"
// and "3Base". Lookups and new parameters then go to the last one. The first amount takes 0 in
// Tone, so the one in Base opens the next block at 10.
void TestParamModel::redeclaredNamesResolveToTheLast()
{
    VXFilterParamModel model;
    model.addGroup(QStringLiteral("Base"), QString(), true, true);
    model.addGroup(QStringLiteral("Tone"), QString(), true, true);
    model.addGroup(QStringLiteral("Base"), QString(), true, true);
    QCOMPARE(model.groups().size(), 3);
    QCOMPARE(model.keyForGroup(QStringLiteral("Base")), QStringLiteral("3Base"));
    model.addParameter(QStringLiteral("Tone"), QStringLiteral("amount"), QStringLiteral("slider"), QString());
    model.addParameter(QStringLiteral("Base"), QStringLiteral("amount"), QStringLiteral("slider"), QString());
    QCOMPARE(model.keyForParam(QStringLiteral("amount")), QStringLiteral("10amount"));
    QVERIFY(model.groups().value("3Base")->params.contains("10amount"));
}

void TestParamModel::parameterForUnknownGroupIsRefused()
{
    VXFilterParamModel model;
    QVERIFY(!model.addParameter(QStringLiteral("Later"), QStringLiteral("x"), QStringLiteral("slider"), QString()));
    model.addGroup(QStringLiteral("Later"), QString(), true, true);
    // The refused call used no number.
    QVERIFY(model.addParameter(QStringLiteral("Later"), QStringLiteral("x"), QStringLiteral("slider"), QString()));
    QCOMPARE(model.keyForParam(QStringLiteral("x")), QStringLiteral("0x"));
}

void TestParamModel::snapshotKeepsOnlyValues()
{
    VXFilterParamModel model;
    VXFilterParamGroup *group = model.addGroup(QStringLiteral("Base"), QStringLiteral("tip"), false, true);
    model.addParameter(QStringLiteral("Base"), QStringLiteral("mode"), QStringLiteral("list"), QStringLiteral("t"));
    // This is a reference into the live group's map, so the assignments below change the model
    // itself before the snapshot is taken. The four numbers differ so that a mixed-up field would
    // show.
    VXFilterParamDetails &details = group->params["0mode"];
    details.special = QStringLiteral("noreset");
    details.choices = QStringList{"One", "Two"};
    details.choice = QStringLiteral("Two");
    details.defaultChoice = QStringLiteral("One");
    details.format = QStringLiteral("combobox");
    details.min = 1;
    details.max = 2;
    details.value = 3;
    details.defaultValue = 4;

    const auto snapshot = model.snapshot();
    QCOMPARE(snapshot.keys(), QStringList{"1Base"});
    const VXFilterParamGroup *copy = snapshot.value("1Base");
    QVERIFY(copy != group);
    QCOMPARE(copy->name, QStringLiteral("Base"));
    QCOMPARE(copy->savePreset, false);
    // One of the two flags was passed as true to addGroup, yet both read false in the copy, so the
    // flags are not carried over.
    QCOMPARE(copy->needsUndo, false);
    QVERIFY(copy->tooltip.isEmpty());
    const VXFilterParamDetails kept = copy->params.value("0mode");
    QCOMPARE(kept.name, QStringLiteral("mode"));
    QCOMPARE(kept.kind.text(), QStringLiteral("list"));
    QCOMPARE(kept.kind.type(), VXParamKind::List);
    QCOMPARE(kept.choice, QStringLiteral("Two"));
    QCOMPARE(kept.min, 1.0f);
    QCOMPARE(kept.max, 2.0f);
    QCOMPARE(kept.value, 3.0f);
    // From here on, the fields were set to something else in the live model and must come back at
    // their defaults; the default value, for one, drops from 4 to 0.
    QVERIFY(kept.special.isEmpty());
    QVERIFY(kept.choices.isEmpty());
    QVERIFY(kept.defaultChoice.isEmpty());
    QVERIFY(kept.tooltip.isEmpty());
    QVERIFY(kept.format.isEmpty());
    QCOMPARE(kept.defaultValue, 0.0f);
    qDeleteAll(snapshot);
}

void TestParamModel::snapshotsAreIndependent()
{
    VXFilterParamModel model;
    VXFilterParamGroup *live = model.addGroup(QStringLiteral("Base"), QString(), true, true);
    model.addParameter(QStringLiteral("Base"), QStringLiteral("size"), QStringLiteral("slider"), QString());
    live->params["0size"].value = 5;
    auto first = model.snapshot();
    auto second = model.snapshot();
    QVERIFY(first.value("1Base") != second.value("1Base"));
    first.value("1Base")->params["0size"].value = 9;
    // Deleting the first snapshot before reading the others shows that neither the second snapshot
    // nor the model depends on its groups.
    qDeleteAll(first);
    QCOMPARE(second.value("1Base")->params.value("0size").value, 5.0f);
    QCOMPARE(live->params.value("0size").value, 5.0f);
    qDeleteAll(second);
}

// Unlike groups, categories are unique by name: a second declaration takes the place of the first
// and starts with no groups.
void TestParamModel::categoryOfSameNameIsReplaced()
{
    VXFilterParamModel model;
    model.addCategory(QStringLiteral("Look"), QStringLiteral("first"));
    model.addGroup(QStringLiteral("Base"), QString(), true, true, model.category(QStringLiteral("Look")));
    model.addCategory(QStringLiteral("Look"), QStringLiteral("second"));
    QCOMPARE(model.categories().size(), 1);
    QCOMPARE(model.category(QStringLiteral("Look"))->tooltip, QStringLiteral("second"));
    QVERIFY(model.category(QStringLiteral("Look"))->groups.isEmpty());
    // The group stays declared although its category was replaced.
    QCOMPARE(model.groups().keys(), QStringList{"1Base"});
}

// A category refers to the very group object the model returned, under the same key, so a change
// through either is seen by both. A group added without a category is not listed in one.
void TestParamModel::categoryHoldsTheSameGroups()
{
    VXFilterParamModel model;
    model.addCategory(QStringLiteral("Look"), QString());
    VXFilterParamGroup *group =
        model.addGroup(QStringLiteral("Base"), QString(), true, true, model.category(QStringLiteral("Look")));
    model.addGroup(QStringLiteral("Loose"), QString(), true, true);
    QCOMPARE(model.category(QStringLiteral("Look"))->groups.value("1Base"), group);
    QCOMPARE(model.category(QStringLiteral("Look"))->groups.size(), 1);
}

// Runs the tests without creating an application object. The include after it brings in the moc
// output, needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_APPLESS_MAIN(TestParamModel)
#include "tst_param_model.moc"
