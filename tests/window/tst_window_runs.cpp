// The window's runs: requests held back while a run is under way, and the
// progress bar with its stop control.
#include "EventCounter.h"
#include "window/VxRunHost.h"
#include "window/VxWindowRuns.h"
#include "window/VxWindowWidgets.h"

#include <QProgressBar>
#include <QToolButton>
#include <QtTest>

namespace {

class FakeRunHost : public VxRunHost {
public:
    bool runUnderWay() const override { return running; }
    VXFiltersAndEffectsModule *runModule() const override { return nullptr; }
    bool progressMayPump() const override { return false; }
    void showUserInfo(QString text) override { info = text; }

    bool running = false;
    QString info;
};

// The runs over a bar and a stop control in a shown window.
struct RunsRig {
    RunsRig()
        : bar(new QProgressBar(&window))
        , stop(new QToolButton(&window))
        , runs(&host, ui)
    {
        ui.progressBar = bar;
        ui.stopRunButton = stop;
        window.show();
        bar->hide();
        stop->hide();
    }

    FakeRunHost host;
    QWidget window;
    QProgressBar *bar;
    QToolButton *stop;
    VxWindowWidgets ui;
    VxWindowRuns runs;
};

} // namespace

class TestWindowRuns : public QObject {
    Q_OBJECT
private slots:
    void heldBack_data();
    void heldBack();
    void heldBackWaitsForTheDocument();
    void progressShowsStopOnlyDuringARun_data();
    void progressShowsStopOnlyDuringARun();
    void manyReportsRepaintTheBarOncePerFrame();
    void aCompleteReportLeavesAHiddenBarAlone_data();
    void aCompleteReportLeavesAHiddenBarAlone();
};

void TestWindowRuns::heldBack_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("ran");
    // Each request is named kind:order; a later one of a kind takes the waiting one's place.
    QTest::newRow("no run: nothing held") << false << QStringList{"run", "open"} << QStringList{};
    QTest::newRow("one request waits") << true << QStringList{"run"} << QStringList{"run:0"};
    QTest::newRow("a later one of a kind replaces") << true << QStringList{"run", "run"} << QStringList{"run:1"};
    QTest::newRow("kinds keep their order") << true << QStringList{"loupe", "run", "loupe"}
                                            << QStringList{"loupe:2", "run:1"};
}

void TestWindowRuns::heldBack()
{
    QFETCH(bool, running);
    QFETCH(QStringList, kinds);
    QFETCH(QStringList, ran);
    RunsRig rig;
    FakeRunHost &host = rig.host;
    VxWindowRuns &runs = rig.runs;
    host.running = running;
    QStringList done;
    // The kinds must outlive the requests: the runs keep the pointers.
    QVector<QByteArray> names;
    for (const QString &kind : kinds)
        names.append(kind.toLatin1());
    for (int i = 0; i < names.size(); ++i) {
        const QString label = QStringLiteral("%1:%2").arg(kinds.at(i)).arg(i);
        QCOMPARE(runs.heldBackByRun(names.at(i).constData(), [&done, label] { done.append(label); }), running);
    }
    host.running = false;
    runs.runHeldBackRequests();
    QCOMPARE(done, ran);
    // Run once: nothing is left waiting.
    done.clear();
    runs.runHeldBackRequests();
    QVERIFY(done.isEmpty());
}

void TestWindowRuns::heldBackWaitsForTheDocument()
{
    RunsRig rig;
    FakeRunHost &host = rig.host;
    VxWindowRuns &runs = rig.runs;
    host.running = true;
    int ran = 0;
    QVERIFY(runs.heldBackByRun("run", [&ran] { ++ran; }));
    // The module has finished, the document still takes its result: the request waits on.
    runs.runHeldBackRequests();
    QCOMPARE(ran, 0);
    host.running = false;
    QTRY_COMPARE_WITH_TIMEOUT(ran, 1, 10000);
}

void TestWindowRuns::progressShowsStopOnlyDuringARun_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("a run") << true;
    QTest::newRow("no run") << false;
}

void TestWindowRuns::progressShowsStopOnlyDuringARun()
{
    QFETCH(bool, running);
    RunsRig rig;
    rig.host.running = running;
    QProgressBar *bar = rig.bar;
    QToolButton *stop = rig.stop;
    VxWindowRuns &runs = rig.runs;
    runs.showProgress(10, 100);
    QVERIFY(runs.progressShown());
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 10);
    QCOMPARE(stop->isVisible(), running);
    // The last step takes the bar and the stop control away.
    runs.showProgress(100, 100);
    QVERIFY(!runs.progressShown());
    QVERIFY(!bar->isVisible());
    QVERIFY(!stop->isVisible());
}

void TestWindowRuns::manyReportsRepaintTheBarOncePerFrame()
{
    // An engine step reports every fraction of a percent; each report that
    // moved the bar painted it there and then, many times a screen frame.
    RunsRig rig;
    rig.host.running = true;
    rig.bar->setFixedWidth(400);
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    EventCounter paints(rig.bar, QEvent::Paint);
    const int reports = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int done = 1; done < reports; ++done)
        rig.runs.showProgress(done, reports);
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(paints.count <= 2 + elapsed / 10,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.count).arg(elapsed)));
    // The last report still shows the end and takes the bar away.
    rig.runs.showProgress(reports, reports);
    QCOMPARE(rig.bar->value(), reports);
    QVERIFY(!rig.bar->isVisible());
}

void TestWindowRuns::aCompleteReportLeavesAHiddenBarAlone_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::newRow("a preview's end") << 100000 << 100000;
    QTest::newRow("a run's last word") << 0 << 0;
}

void TestWindowRuns::aCompleteReportLeavesAHiddenBarAlone()
{
    // Every preview run ends with reports of a finished run; showing the bar
    // only to hide it again laid out and painted the bottom bar each time.
    QFETCH(int, done);
    QFETCH(int, total);
    RunsRig rig;
    rig.host.running = true;
    QVERIFY(QTest::qWaitForWindowExposed(&rig.window));
    EventCounter barShown(rig.bar, QEvent::Show);
    EventCounter stopShown(rig.stop, QEvent::Show);
    rig.runs.showProgress(done, total);
    QCOMPARE(barShown.count, 0);
    QCOMPARE(stopShown.count, 0);
    QVERIFY(!rig.runs.progressShown());
    // A run under way still shows it at its first report.
    rig.runs.showProgress(1, 10);
    QCOMPARE(barShown.count, 1);
    QVERIFY(rig.bar->isVisible());
}

QTEST_MAIN(TestWindowRuns)
#include "tst_window_runs.moc"
