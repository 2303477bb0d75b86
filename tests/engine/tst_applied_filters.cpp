#include "engine/VXAppliedFilters.h"

#include <QTemporaryDir>
#include <QtTest>

// The applied-filter history: its order follows the panel's list and a
// removed name takes its file, switch and mask with it.
class TestAppliedFilters : public QObject {
    Q_OBJECT
private slots:
    void addingKeepsOneEntryPerScript();
    void removedNameLeavesNothing();
    void orderFollowsTheNamesGiven();
    void whatRuns_data();
    void whatRuns();
};

namespace {
// Script files that exist: QFileInfo tells files apart by where they really are.
QFileInfo scriptFile(const QString &name)
{
    static QTemporaryDir folder;
    QFile file(folder.filePath(name));
    file.open(QIODevice::WriteOnly);
    return QFileInfo(file.fileName());
}
const QFileInfo kA = scriptFile(QStringLiteral("a.js"));
const QFileInfo kB = scriptFile(QStringLiteral("b.js"));
} // namespace

void TestAppliedFilters::addingKeepsOneEntryPerScript()
{
    VXAppliedFilters history;
    QVERIFY(history.isEmpty());
    QVERIFY(history.add(QStringLiteral("A"), kA, nullptr));
    QVERIFY(!history.add(QStringLiteral("A again"), kA, nullptr));
    QCOMPARE(history.files(), QList<QFileInfo>{kA});
    QVERIFY(history.isEnabled(QStringLiteral("A")));
    QCOMPARE(history.nameOf(kA), QStringLiteral("A"));
}

void TestAppliedFilters::removedNameLeavesNothing()
{
    VXAppliedFilters history;
    VXPImage mask{};
    history.add(QStringLiteral("A"), kA, &mask);
    history.add(QStringLiteral("B"), kB, nullptr);
    history.remove(QStringLiteral("A"));
    QCOMPARE(history.files(), QList<QFileInfo>{kB});
    QVERIFY(!history.isEnabled(QStringLiteral("A")));
    bool found = true;
    QVERIFY(!history.maskOf(QStringLiteral("A"), &found));
    QVERIFY(!found);
    QVERIFY(history.nameOf(kA).isEmpty());
    // Switching a removed name on does not bring it back.
    history.setEnabled(QStringLiteral("A"), true);
    QVERIFY(!history.isEnabled(QStringLiteral("A")));
}

void TestAppliedFilters::orderFollowsTheNamesGiven()
{
    VXAppliedFilters history;
    history.add(QStringLiteral("A"), kA, nullptr);
    history.add(QStringLiteral("B"), kB, nullptr);
    history.setOrder({QStringLiteral("B"), QStringLiteral("ghost"), QStringLiteral("A")});
    QCOMPARE(history.files(), (QList<QFileInfo>{kB, kA}));
    history.setOrder({});
    QVERIFY(history.isEmpty());
    // The names stay known: a later order can name them again.
    history.setOrder({QStringLiteral("A")});
    QCOMPARE(history.files(), QList<QFileInfo>{kA});
}

void TestAppliedFilters::whatRuns_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("runs");
    QTest::newRow("on") << true << false << true;
    QTest::newRow("off") << false << false << false;
    QTest::newRow("off but selected") << false << true << true;
}

void TestAppliedFilters::whatRuns()
{
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    VXAppliedFilters history;
    history.add(QStringLiteral("A"), kA, nullptr);
    history.setEnabled(QStringLiteral("A"), enabled);
    QTEST(history.runs(QStringLiteral("A"), selected), "runs");
    // A name never added runs only when it is the selected one.
    QCOMPARE(history.runs(QStringLiteral("never"), selected), selected);
}

QTEST_MAIN(TestAppliedFilters)
#include "tst_applied_filters.moc"
