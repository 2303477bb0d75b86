/*
 * Checks how a map from effect names to priorities becomes the rows of the effect list. One test
 * feeds a table of maps straight to the static rowOrder(), with no widget involved; the other
 * fills a real list and looks its effects up by name.
 */
#include "window/VxEffectList.h"

#include <QtTest>

// The rows of the effect list: one per effect, in (priority, name) order.
class TestEffectList : public QObject {
    Q_OBJECT
private slots:
    void rowOrder_data();
    void rowOrder();
    void filledListFindsEveryEffect();
};

using Priorities = QMap<QString, int>;
// Lets the test table carry the map in a QVariant. The alias is needed because the comma in
// QMap<QString, int> would split the macro's argument.
Q_DECLARE_METATYPE(Priorities)

void TestEffectList::rowOrder_data()
{
    QTest::addColumn<Priorities>("priorities");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("none") << Priorities{} << QStringList{};
    QTest::newRow("in order") << Priorities{{"C", 0}, {"A", 1}, {"B", 2}} << QStringList{"C", "A", "B"};
    QTest::newRow("gap in priorities") << Priorities{{"A", 0}, {"B", 2}} << QStringList{"A", "B"};
    QTest::newRow("equal priorities by name") << Priorities{{"Zeta", 0}, {"Alpha", 0}, {"Mid", 1}}
                                              << QStringList{"Alpha", "Zeta", "Mid"};
    // A priority is a sort key and not a row number: 7 among two effects just puts A last.
    QTest::newRow("beyond the count") << Priorities{{"A", 7}, {"B", 0}} << QStringList{"B", "A"};
    QTest::newRow("negative first") << Priorities{{"A", 0}, {"B", -3}} << QStringList{"B", "A"};
    QTest::newRow("empty name left out") << Priorities{{"", 0}, {"A", 1}} << QStringList{"A"};
}

void TestEffectList::rowOrder()
{
    QFETCH(Priorities, priorities);
    QFETCH(QStringList, rows);
    QCOMPARE(VxEffectList::rowOrder(priorities), rows);
}

void TestEffectList::filledListFindsEveryEffect()
{
    VxEffectList list(nullptr);
    // Alpha and Zeta tie at 0 and go by name, and Far follows with 40, which gives rows 0, 1 and 2
    // without gaps.
    list.fill({{"Zeta", 0}, {"Alpha", 0}, {"Far", 40}});
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.item(0)->text(), QStringLiteral("Alpha"));
    QCOMPARE(list.item(2)->text(), QStringLiteral("Far"));
    for (const char *name : {"Zeta", "Alpha", "Far"})
        QCOMPARE(list.effectName(QLatin1String(name)), QString::fromLatin1(name));
    // The list has no parent, so showing it while filling would open a window of its own.
    QVERIFY(!list.isVisible());
}

QTEST_MAIN(TestEffectList)
#include "tst_effect_list.moc"
