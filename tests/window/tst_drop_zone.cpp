// The drop zone under the program's own style sheet, as the program shows it
// while no picture is open.
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "window/VxDropZone.h"

#include <QApplication>
#include <QFile>
#include <QToolButton>
#include <QtTest>

class TestDropZone : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void browseButtonIsRoundWithALightBorder();
};

void TestDropZone::initTestCase()
{
    VxStartup::initResources();
    QFile sheet(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    qApp->setStyleSheet(VxStyleSheet::read(sheet));
    QVERIFY(!qApp->styleSheet().isEmpty());
}

void TestDropZone::browseButtonIsRoundWithALightBorder()
{
    VxDropZone zone(nullptr);
    zone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&zone));
    auto *browse = zone.findChild<QToolButton *>(QStringLiteral("browseButton"));
    QVERIFY(browse);
    QCOMPARE(browse->size(), QSize(120, 30));
    const QImage shot = zone.grab().toImage();
    const QRect button = browse->geometry();
    const QColor panel(68, 73, 77);
    // The corners lie outside the rounded border: the panel shows there, and
    // through the transparent face above the text.
    for (const QPoint &at : {button.topLeft() + QPoint(1, 1), button.topRight() + QPoint(-1, 1),
                             button.bottomLeft() + QPoint(1, -1), button.bottomRight() + QPoint(-1, -1),
                             QPoint(button.center().x(), button.top() + 4)})
        QCOMPARE(shot.pixelColor(at), panel);
    // The straight part of the border is light.
    for (const QPoint &at : {QPoint(button.center().x(), button.top()), QPoint(button.left(), button.center().y())})
        QVERIFY2(qGray(shot.pixel(at)) > 180, qPrintable(shot.pixelColor(at).name()));
}

QTEST_MAIN(TestDropZone)
#include "tst_drop_zone.moc"
