/*
 * Steps a seven-slide tips dialog through its buttons, check box and link areas and compares what
 * the user would see, what is stored and which addresses are opened. Tips owns one dialog per test
 * and finds its parts by object name, so renaming a part in the dialog breaks these tests at run
 * time. LinkCatcher stands in for the browser and gathers the opened addresses in m_links, which
 * init() empties together with the settings before each test and data row.
 */
#include "app/VXFirstTimeUI.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

namespace {

struct Tips {
    // The dialog may delete itself when closed. QPointer then turns null, which lets a test see
    // the deletion and makes the delete in the destructor do nothing.
    QPointer<VXFirstTimeUI> dialog = new VXFirstTimeUI;
    ~Tips() { delete dialog; }
    QToolButton *button(const char *name) const { return dialog->findChild<QToolButton *>(QLatin1String(name)); }
    QString counter() const { return dialog->findChild<QLabel *>(QStringLiteral("counter"))->text(); }
    QLabel *picture() const { return dialog->findChild<QLabel *>(QStringLiteral("picture")); }
    QCheckBox *dontShow() const { return dialog->findChild<QCheckBox *>(QStringLiteral("dontShow")); }
    // Goes forward only, and slide must not exceed 7: the last slide disables next, a click on a
    // disabled button does nothing, and the loop would not end.
    void goTo(int slide)
    {
        while (dialog->slideNumber() < slide)
            button("next")->click();
    }
};

} // namespace

class TestTips : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // These two names select the store that a plain QSettings() opens, so they must be set
        // before init() clears it for the first time.
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_tips"));
        // The slot is looked up by its name at run time. Renaming LinkCatcher::open() without
        // changing this text would still compile, but no address would reach m_links.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_links, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    void init()
    {
        QSettings().clear();
        m_links.opened.clear();
    }

    void stepsFromFirstToLastAndBack()
    {
        Tips tips;
        QCOMPARE(tips.counter(), QStringLiteral("1 of 7"));
        QVERIFY(!tips.button("previous")->isEnabled());
        // The dialog is not shown here, so isVisible() would be false for every child. isHidden()
        // still tells which buttons the dialog has hidden itself.
        QVERIFY(!tips.button("next")->isHidden());
        QVERIFY(tips.button("close")->isHidden());
        QVERIFY(!tips.button("skip")->isHidden());
        QCOMPARE(tips.dialog->nextButton(), tips.button("next"));

        QImage first = tips.picture()->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(first.size(), QSize(800, 551));
        for (int slide = 2; slide <= 7; ++slide) {
            tips.button("next")->click();
            QCOMPARE(tips.counter(), QStringLiteral("%1 of 7").arg(slide));
            QVERIFY(tips.button("previous")->isEnabled());
            QCOMPARE(tips.picture()->pixmap(Qt::ReturnByValue).size(), QSize(800, 551));
            QVERIFY(tips.picture()->pixmap(Qt::ReturnByValue).toImage() != first);
        }
        QVERIFY(tips.button("next")->isHidden());
        QVERIFY(!tips.button("next")->isEnabled());
        QVERIFY(!tips.button("close")->isHidden());

        tips.button("previous")->click();
        QCOMPARE(tips.counter(), QStringLiteral("6 of 7"));
        QVERIFY(!tips.button("next")->isHidden());
        QVERIFY(tips.button("next")->isEnabled());
        QVERIFY(tips.button("close")->isHidden());
        // One click has already led from 7 to 6, so the five passes from 5 to 1 end on the first
        // slide.
        for (int slide = 5; slide >= 1; --slide)
            tips.button("previous")->click();
        QCOMPARE(tips.counter(), QStringLiteral("1 of 7"));
        QVERIFY(!tips.button("previous")->isEnabled());
        QCOMPARE(tips.picture()->pixmap(Qt::ReturnByValue).toImage(), first);
    }

    void checkBoxWritesAtOnce()
    {
        {
            Tips tips;
            QVERIFY(!tips.dontShow()->isChecked());
            tips.dontShow()->setChecked(true);
            // Read through a fresh QSettings while the dialog is still open, so a write put off
            // until closing would fail here.
            QCOMPARE(QSettings().value(QStringLiteral("VX_SHOW_FIRST_TIME_UI")).toBool(), true);
            tips.dontShow()->setChecked(false);
            QCOMPARE(QSettings().value(QStringLiteral("VX_SHOW_FIRST_TIME_UI")).toBool(), false);
            tips.dontShow()->setTristate(true);
            // Qt::PartiallyChecked has the value 1, so a plain conversion of the state to bool
            // would store true. The stored value has to remain false.
            tips.dontShow()->setCheckState(Qt::PartiallyChecked);
            QCOMPARE(QSettings().value(QStringLiteral("VX_SHOW_FIRST_TIME_UI")).toBool(), false);
        }
        QSettings().setValue(QStringLiteral("VX_SHOW_FIRST_TIME_UI"), true);
        Tips again;
        QVERIFY(again.dontShow()->isChecked());
    }

    void skipClosesFromAnySlide_data()
    {
        QTest::addColumn<int>("slide");
        QTest::addColumn<QString>("button");
        QTest::newRow("skip on 1") << 1 << "skip";
        QTest::newRow("skip on 4") << 4 << "skip";
        QTest::newRow("close on 7") << 7 << "close";
    }
    void skipClosesFromAnySlide()
    {
        QFETCH(int, slide);
        QFETCH(QString, button);
        Tips tips;
        // Without show() the later check that the dialog is not visible would hold even if the
        // button did nothing.
        tips.dialog->show();
        tips.goTo(slide);
        tips.button(qPrintable(button))->click();
        QVERIFY(!tips.dialog->isVisible());
        // The caller keeps no reference: the dialog releases itself.
        QTRY_VERIFY_WITH_TIMEOUT(!tips.dialog, 2000);
    }

    // Positions are given relative to the band height b of the shown picture.
    void linkBands_data()
    {
        QTest::addColumn<int>("slide");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("yForm");
        QTest::addColumn<int>("link");
        // link is an index into the expected addresses, and -1 means that nothing may open. The
        // bands exclude their borders: y values of 100, b+100, 2b+100 and 3b+100 open nothing.
        QTest::newRow("top band") << 7 << int(Qt::LeftButton) << 400 << "175" << 0;
        QTest::newRow("middle band") << 7 << int(Qt::LeftButton) << 400 << "b+150" << 1;
        QTest::newRow("bottom band") << 7 << int(Qt::LeftButton) << 400 << "2b+150" << 2;
        QTest::newRow("x 30") << 7 << int(Qt::LeftButton) << 30 << "175" << -1;
        QTest::newRow("slide 3") << 3 << int(Qt::LeftButton) << 400 << "175" << -1;
        QTest::newRow("right button") << 7 << int(Qt::RightButton) << 400 << "175" << -1;
        QTest::newRow("first boundary") << 7 << int(Qt::LeftButton) << 400 << "b+100" << -1;
        QTest::newRow("second boundary") << 7 << int(Qt::LeftButton) << 400 << "2b+100" << -1;
        QTest::newRow("y 100") << 7 << int(Qt::LeftButton) << 400 << "100" << -1;
        QTest::newRow("y 3b+100") << 7 << int(Qt::LeftButton) << 400 << "3b+100" << -1;
    }
    void linkBands()
    {
        QFETCH(int, slide);
        QFETCH(int, button);
        QFETCH(int, x);
        QFETCH(QString, yForm);
        QFETCH(int, link);
        Tips tips;
        tips.dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(tips.dialog));
        tips.goTo(slide);
        // The picture is taken as 100 pixels at the top followed by three equal bands. A height of
        // 551 gives b = 451 / 3 = 150, so the top band runs from 100 to 250 and the middle one
        // from 250 to 400.
        const int b = (tips.picture()->height() - 100) / 3;
        // The fixed y of 175 lies above the border at b+100 only if b is greater than 75.
        QVERIFY(b > 75);
        // A yForm absent from this map yields 0 from value(), so the click would land at y 0
        // without an error. New rows need their form here.
        const QMap<QString, int> ys = {{QStringLiteral("175"), 175},       {QStringLiteral("b+150"), b + 150},
                                       {QStringLiteral("2b+150"), 2 * b + 150}, {QStringLiteral("b+100"), b + 100},
                                       {QStringLiteral("2b+100"), 2 * b + 100}, {QStringLiteral("100"), 100},
                                       {QStringLiteral("3b+100"), 3 * b + 100}};
        QTest::mouseClick(tips.dialog, Qt::MouseButton(button), Qt::NoModifier, QPoint(x, ys.value(yForm)));
        const QList<QUrl> expected = {VXFirstTimeUI::usersGuideUrl(), VXFirstTimeUI::tutorialsUrl(),
                                      VXFirstTimeUI::videoSearchUrl()};
        if (link < 0) {
            QVERIFY(m_links.opened.isEmpty());
        } else {
            QCOMPARE(m_links.opened.size(), 1);
            QCOMPARE(m_links.opened.first(), expected.at(link));
        }
    }

    void addressesHaveTheirPaths()
    {
        QCOMPARE(VXFirstTimeUI::usersGuideUrl().path(), QStringLiteral("/facetra/usersguide"));
        QCOMPARE(VXFirstTimeUI::tutorialsUrl().path(), QStringLiteral("/tutorials/facetra.html"));
        QCOMPARE(VXFirstTimeUI::videoSearchUrl().query(), QStringLiteral("query=facetra"));
    }

private:
    LinkCatcher m_links;
};

QTEST_MAIN(TestTips)
#include "tst_tips.moc"
