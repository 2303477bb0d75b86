/*
 * Lays out a real message box under the program's style sheet and font, then compares a button's
 * width with the space its text needs. Sheet and font are set once for the whole application, so
 * each data row measures the same look with a different button.
 */
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// The program's style sheet and font leave every message-box button room for
// its whole text.
class TestStyleSheetButtons : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void buttonShowsWholeText_data();
    void buttonShowsWholeText();
};

void TestStyleSheetButtons::initTestCase()
{
    // Registers the resources first, since both the sheet and the font are read from ":/" paths.
    VxStartup::initResources();
    QFile sheet(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    qApp->setStyleSheet(VxStyleSheet::read(sheet));
    QVERIFY(!qApp->styleSheet().isEmpty());
    QFile font(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    QApplication::setFont(VxStartup::readApplicationFont(font, VxStartup::DefaultFontSize));
}

void TestStyleSheetButtons::buttonShowsWholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("details");
    QTest::newRow("Cancel of the error report") << QStringLiteral("Cancel") << false;
    QTest::newRow("long action") << QStringLiteral("Search Knowledge Base") << false;
    QTest::newRow("short") << QStringLiteral("OK") << false;
    // No code here adds this button: QMessageBox creates it itself once it has a detailed text,
    // hence the flag.
    QTest::newRow("Show Details of the update box") << QStringLiteral("Show Details...") << true;
}

void TestStyleSheetButtons::buttonShowsWholeText()
{
    QFETCH(QString, text);
    QFETCH(bool, details);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Orvane Facetra 4"),
                    QStringLiteral("Image Proc Error - Error Code: 2008"), QMessageBox::NoButton);
    box.addButton(QStringLiteral("Dump Trace"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("Search Knowledge Base"), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    box.addButton(QMessageBox::Ok);
    if (details)
        box.setDetailedText(QStringLiteral("details"));
    box.show();
    // Button widths are final only after the box has been laid out and shown, so measuring earlier
    // could read default sizes.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QPushButton *button = nullptr;
    for (QAbstractButton *candidate : box.findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            button = static_cast<QPushButton *>(candidate);
    }
    // Stops before a null pointer is used if no button carries the text.
    QVERIFY2(button, qPrintable(text));
    // A lower bound without frame or padding: the advance of the text, plus 16 pixels if there is
    // an icon. A text 40 pixels wide needs 40 without an icon and 56 with one.
    const int needed = button->fontMetrics().horizontalAdvance(text) + (button->icon().isNull() ? 0 : 16);
    QVERIFY2(button->width() >= needed,
             qPrintable(QStringLiteral("%1: %2 < %3").arg(text).arg(button->width()).arg(needed)));
}

QTEST_MAIN(TestStyleSheetButtons)
#include "tst_stylesheet_buttons.moc"
