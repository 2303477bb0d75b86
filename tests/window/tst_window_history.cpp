/*
 * Plays short command lists against the history and compares what it hands to its owner with what
 * each row expects. The owner here carries nothing out: it writes each record down as text, so the
 * order of undo and redo calls can be compared as a list. The status is noted after every command,
 * which also covers the commands that must do nothing.
 */
#include "window/VxHistory.h"

#include <QtTest>

// The application history: which record each undo and redo hands back, its
// status, and its limit.
class TestWindowHistory : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void limitDropsTheOldest();
};

namespace {

// Writes a record as kind/effect/slot. Parameter records have kind 0 and mask records kind 1, so
// "redo 1/a/2" is a redo that hands back slot 2 of effect a.
struct RecordingOwner : VxHistoryOwner {
    void doUndo(const vxHistData &record) override { seen << QStringLiteral("undo %1").arg(describe(record)); }
    void doRedo(const vxHistData &record) override { seen << QStringLiteral("redo %1").arg(describe(record)); }
    static QString describe(const vxHistData &r) { return QStringLiteral("%1/%2/%3").arg(r.kind).arg(r.effectName).arg(r.maskIndex); }
    QStringList seen;
};

} // namespace

void TestWindowHistory::commands_data()
{
    // Commands: "A:x" adds a parameter record of effect x, "M:x:n" a mask
    // record of slot n, "u" undo, "r" redo, "c" clear.
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("handed");
    // One status per command: 0 when nothing can be done, 1 for undo only, 2 for redo only, 3 for
    // both. With records a, b, b the first undo hands back the earlier b and gives 3, the second
    // hands back a and gives 2.
    QTest::addColumn<QList<int>>("statuses");
    QTest::newRow("start and one change, undo, redo")
        << QStringList{"A:a", "A:a", "u", "r"} << QStringList{"undo 0/a/0", "redo 0/a/0"}
        << QList<int>{0, 1, 2, 1};
    QTest::newRow("nothing before the state at start") << QStringList{"A:a", "u"} << QStringList() << QList<int>{0, 0};
    // The last redo finds nothing: no record is handed over and the status stays 1.
    QTest::newRow("a new change drops what could be redone")
        << QStringList{"A:a", "A:a", "u", "A:a", "r"} << QStringList{"undo 0/a/0"} << QList<int>{0, 1, 2, 1, 1};
    QTest::newRow("undo across an effect switch hands back the older effect")
        << QStringList{"A:a", "A:b", "A:b", "u", "u", "r"}
        << QStringList{"undo 0/b/0", "undo 0/a/0", "redo 0/b/0"} << QList<int>{0, 1, 1, 3, 2, 3};
    QTest::newRow("mask records keep their slot")
        << QStringList{"A:a", "M:a:2", "u", "r"} << QStringList{"undo 0/a/0", "redo 1/a/2"} << QList<int>{0, 1, 2, 1};
    QTest::newRow("clear") << QStringList{"A:a", "A:a", "u", "c", "r"} << QStringList{"undo 0/a/0"}
                           << QList<int>{0, 1, 2, 0, 0};
}

void TestWindowHistory::commands()
{
    QFETCH(QStringList, commands);
    QFETCH(QStringList, handed);
    QFETCH(QList<int>, statuses);
    RecordingOwner owner;
    VxHistory history(&owner);
    QList<int> seen;
    for (const QString &command : commands) {
        const QStringList parts = command.split(':');
        if (parts[0] == "A")
            history.add({VxHistory::ParameterEntry, parts[1], 0});
        else if (parts[0] == "M")
            history.add({VxHistory::MaskEntry, parts[1], parts[2].toInt()});
        else if (command == "u")
            history.undo();
        else if (command == "r")
            history.redo();
        else
            history.clearAll();
        // Noted for every command, so the list is as long as the commands.
        seen << history.status();
    }
    QCOMPARE(owner.seen, handed);
    QCOMPARE(seen, statuses);
}

// A full history keeps the newest steps: the oldest record gives way.
void TestWindowHistory::limitDropsTheOldest()
{
    RecordingOwner owner;
    // With room for 3, adding a, b, c, d leaves b, c, d. The count of 3 includes the current
    // record d, so undo hands back c and b and then returns false.
    VxHistory history(&owner, 3);
    for (const char *name : {"a", "b", "c", "d"})
        history.add({VxHistory::ParameterEntry, QString::fromLatin1(name), 0});
    QCOMPARE(history.undoCount(), 3);
    while (history.undo()) {
    }
    QCOMPARE(owner.seen, (QStringList{"undo 0/c/0", "undo 0/b/0"}));
}

QTEST_GUILESS_MAIN(TestWindowHistory)
#include "tst_window_history.moc"
