// The parameter undo history: the statuses and restored states of every
// sequence of commands, the module calls of a restore, the limit and who
// frees which snapshot.
#include "RecordingModule.h"
#include "image/ParamHistory.h"

#include <QtTest>

// Two sides of the history are watched here. RecordingModule logs what a restore does to the
// module, and a marker string shared with a snapshot shows, through QString's reference count,
// whether that snapshot still exists.
class TestParamHistory : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
    void restoreWritesGroupsWithSwitchesOffThenReruns();
    void limitDropsTheOldest_data();
    void limitDropsTheOldest();
    void droppedSnapshotsAreFreed_data();
    void droppedSnapshotsAreFreed();
};

// In the statuses column 1 means undo is possible, 2 redo, 3 both and 0 neither. The newest
// snapshot is the current state, so one add still gives 0 and undo needs two.
void TestParamHistory::commands_data()
{
    // a: add the next state (1, 2, 3, ...); u: undo; r: redo; c: clear all.
    // results: T or F for the answer of undo and redo, - for the others.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QList<int>>("statuses");
    QTest::addColumn<QList<int>>("restored");

    QTest::newRow("fresh undo and redo") << "ur" << "FF" << QList<int>{0, 0} << QList<int>{};
    QTest::newRow("one add") << "a" << "-" << QList<int>{0} << QList<int>{};
    QTest::newRow("undo with one snapshot") << "au" << "-F" << QList<int>{0, 0} << QList<int>{};
    QTest::newRow("two adds, undo, redo") << "aaur" << "--TT" << QList<int>{0, 1, 2, 1} << QList<int>{1, 2};
    QTest::newRow("redo with nothing undone") << "aar" << "--F" << QList<int>{0, 1, 1} << QList<int>{};
    // The undo goes back to state 1, and adding state 3 then discards state 2. The final redo is
    // refused and the status stays 1.
    QTest::newRow("add after undo drops the redo") << "aauar" << "--T-F"
                                                  << QList<int>{0, 1, 2, 1, 1} << QList<int>{1};
    // Three undos meet two earlier states: 2 and 1 are restored, the third undo is refused and
    // leaves the status at 2. The two redos then restore 2 and 3.
    QTest::newRow("undo to the start and back") << "aaauuurr" << "---TTFTT"
                                                << QList<int>{0, 1, 1, 3, 2, 2, 3, 1} << QList<int>{2, 1, 2, 3};
    // The adjacent literals join into one script of seven commands. The undo before the clear does
    // succeed, but its result is written as -, which the runner accepts for any answer.
    QTest::newRow("clear with both stacks filled") << "aaauc" "ur" << "----" "-FF"
                                                   << QList<int>{0, 1, 1, 3, 0, 0, 0} << QList<int>{2};
    // State numbers run on across the clear, so the later adds are 3 and 4 and the undo must
    // restore 3, not a state from before the clear.
    QTest::newRow("add after clear starts again") << "aacaau" << "-----T" << QList<int>{0, 1, 0, 0, 1, 2}
                                                  << QList<int>{3};
}

void TestParamHistory::commands()
{
    QFETCH(QString, script);
    QFETCH(QString, results);
    QFETCH(QList<int>, statuses);
    QFETCH(QList<int>, restored);

    RecordingModule module;
    ParamHistory history(&module);
    const QString marker = QStringLiteral("groups of this test");
    int nextState = 1;
    for (int i = 0; i < script.size(); ++i) {
        QChar answer = QLatin1Char('-');
        switch (script.at(i).toLatin1()) {
        case 'a': history.add(makeSnapshot(nextState++, marker)); break;
        case 'u': answer = history.undo() ? QLatin1Char('T') : QLatin1Char('F'); break;
        case 'r': answer = history.redo() ? QLatin1Char('T') : QLatin1Char('F'); break;
        case 'c': history.clearAll(); break;
        }
        QVERIFY2(answer == results.at(i) || results.at(i) == QLatin1Char('-'), qPrintable(QString::number(i)));
        // Checked after refused commands too, so a refusal that disturbed either stack would show
        // at its own step.
        QCOMPARE(history.status(), statuses.at(i));
    }
    QCOMPARE(module.restoredStates, restored);
    // A refused undo or redo runs nothing.
    QCOMPARE(module.reruns, restored.size());
}

void TestParamHistory::restoreWritesGroupsWithSwitchesOffThenReruns()
{
    RecordingModule module;
    ParamHistory history(&module);
    history.add(makeSnapshot(1, QString()));
    history.add(makeSnapshot(2, QString()));
    QVERIFY(history.undo());
    // The whole log is compared, so order and number both count: the groups are written between
    // off and on, and a single rerun comes last, when the switches are back.
    QCOMPARE(module.calls, (QStringList{"groups off", "updateUIGroups", "groups on", "rerun"}));
}

void TestParamHistory::limitDropsTheOldest_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("adds");

    // addColumn<int> accepts data of exactly that type, hence the cast; adding 1 already yields an
    // int.
    QTest::newRow("default limit, one over") << int(ParamHistory::DefaultLimit) << ParamHistory::DefaultLimit + 1;
    QTest::newRow("limit 3, seven adds") << 3 << 7;
    QTest::newRow("limit 1") << 1 << 4;
}

void TestParamHistory::limitDropsTheOldest()
{
    QFETCH(int, limit);
    QFETCH(int, adds);

    RecordingModule module;
    ParamHistory history(&module, limit);
    // Texts of their own (a literal's shared data never reads as detached).
    const QString dropped = QString::fromLatin1("dropped states");
    const QString kept = QString::fromLatin1("kept states");
    // With limit 3 and seven adds, states 1 to 4 carry the dropped text and 5 to 7 the kept one.
    for (int state = 1; state <= adds; ++state)
        history.add(makeSnapshot(state, state <= adds - limit ? dropped : kept));
    // The round trip ends on the newest state again, so the counts below must read as they did
    // after the last add. At limit 1 both calls are refused.
    history.undo();
    history.redo();
    // The undo count includes the current state, so it equals the limit although one undo fewer is
    // possible.
    QCOMPARE(history.undoCount(), limit);
    QCOMPARE(history.redoCount(), 0);
    // True once no snapshot shares the text any more; a single survivor would keep the count above
    // one.
    QVERIFY2(dropped.isDetached(), "the snapshots given up at the limit were not freed");

    // The newest state stays, and undo reaches back to the oldest one kept.
    module.restoredStates.clear();
    while (history.undo()) {
    }
    QCOMPARE(module.restoredStates.size(), limit - 1);
    // At limit 1 nothing was restored, and last() must not be called on an empty list. With limit
    // 3 and seven adds the oldest state is 7 - 3 + 1 = 5.
    if (limit > 1)
        QCOMPARE(module.restoredStates.last(), adds - limit + 1);
    if (limit > 1) {
        // A redo from the far end moves one state forward, from 5 to 6 in the same example.
        QVERIFY(history.redo());
        QCOMPARE(module.restoredStates.last(), adds - limit + 2);
    }
}

void TestParamHistory::droppedSnapshotsAreFreed_data()
{
    // fates: per add, f when the script must leave that snapshot freed, k when still held.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("fates");
    QTest::addColumn<bool>("destroy");

    // Snapshot 2 is on the redo side when the third add arrives, which frees it; 1 and 3 remain.
    QTest::newRow("add after undo frees the undone") << "aaua" << "kfk" << false;
    QTest::newRow("undo and redo free nothing") << "aaur" << "kk" << false;
    QTest::newRow("clear all frees both stacks") << "aaauc" << "fff" << false;
    QTest::newRow("destruction frees both stacks") << "aaau" << "fff" << true;
}

void TestParamHistory::droppedSnapshotsAreFreed()
{
    QFETCH(QString, script);
    QFETCH(QString, fates);
    QFETCH(bool, destroy);

    RecordingModule module;
    QStringList markers;
    // One marker is made per fate, so a script needs as many adds as fates has letters. Each arg()
    // call builds separate string data, which lets every snapshot be followed on its own.
    for (int i = 0; i < fates.size(); ++i)
        markers << QStringLiteral("snapshot %1").arg(i + 1);
    // Held by pointer so that a row can destroy the history while the markers live on to be
    // examined.
    auto history = std::make_unique<ParamHistory>(&module);
    int added = 0;
    for (const QChar command : script) {
        switch (command.toLatin1()) {
        case 'a': history->add(makeSnapshot(added + 1, markers.at(added))); ++added; break;
        case 'u': history->undo(); break;
        case 'r': history->redo(); break;
        case 'c': history->clearAll(); break;
        }
    }
    if (destroy)
        history.reset();
    for (int i = 0; i < fates.size(); ++i) {
        const bool freed = fates.at(i) == QLatin1Char('f');
        // A marker is detached when the list here holds the last reference to its text, that is,
        // when its snapshot is gone.
        QVERIFY2(markers.at(i).isDetached() == freed, qPrintable(markers.at(i)));
    }
}

QTEST_GUILESS_MAIN(TestParamHistory)
#include "tst_param_history.moc"
