// The window's runs: requests held back while a run is under way, and the
// progress bar with its stop control.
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

} // namespace

class TestWindowRuns : public QObject {
    Q_OBJECT
private slots:
    void heldBack_data();
    void heldBack();
    void heldBackWaitsForTheDocument();
    void progressShowsStopOnlyDuringARun_data();
    void progressShowsStopOnlyDuringARun();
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
    FakeRunHost host;
    host.running = running;
    QProgressBar bar;
    QToolButton stop;
    VxWindowWidgets ui;
    ui.progressBar = &bar;
    ui.stopRunButton = &stop;
    VxWindowRuns runs(&host, ui);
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
    FakeRunHost host;
    host.running = true;
    QProgressBar bar;
    QToolButton stop;
    VxWindowWidgets ui;
    ui.progressBar = &bar;
    ui.stopRunButton = &stop;
    VxWindowRuns runs(&host, ui);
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
    FakeRunHost host;
    host.running = running;
    QWidget window;
    auto *bar = new QProgressBar(&window);
    auto *stop = new QToolButton(&window);
    window.show();
    bar->hide();
    stop->hide();
    VxWindowWidgets ui;
    ui.progressBar = bar;
    ui.stopRunButton = stop;
    VxWindowRuns runs(&host, ui);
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

QTEST_MAIN(TestWindowRuns)
#include "tst_window_runs.moc"
