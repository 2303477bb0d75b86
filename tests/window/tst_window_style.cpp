// The program's dark style as the window shows it: the application style, its
// style sheet and its font, over the window's own parts and the toolkit's
// boxes, menus and bubbles.
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VxPanelResources.h"
#include "panel/VxStyle.h"
#include "window/NavView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>
#include <QtTest>

namespace {

// Mean lightness, 0..255, over the pixels of a rectangle of a picture.
double meanLightness(const QImage &picture, const QRect &rect)
{
    double sum = 0;
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=: a top of 3 and
    // a height of 10 give rows 3 to 12.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            sum += picture.pixelColor(x, y).lightness();
            ++count;
        }
    }
    // An empty rectangle gives -1, outside the range of a real mean, instead of a division by
    // zero.
    return count ? sum / count : -1;
}

// Highest lightness over a rectangle of a picture: its brightest text.
int brightest(const QImage &picture, const QRect &rect)
{
    int most = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            most = qMax(most, picture.pixelColor(x, y).lightness());
    }
    return most;
}

// Finds a window by the name in its meta-object, which also works for classes private to the
// toolkit that have no public header. Hidden windows are passed over; the result is null if none
// matches.
QWidget *topLevelOfClass(const char *className)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && qstrcmp(widget->metaObject()->className(), className) == 0)
            return widget;
    }
    return nullptr;
}

// A picture of a few grey levels: a histogram of a few bars on an empty graph.
QImage fewLevels()
{
    QImage picture(64, 64, QImage::Format_RGB32);
    // Columns 0 to 31 are grey 60 and columns 32 to 63 grey 180, so 2048 pixels fall on each of
    // two levels and every other level stays empty.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, x < 32 ? qRgb(60, 60, 60) : qRgb(180, 180, 180));
    }
    return picture;
}

} // namespace

// The cases share the application-wide look that initTestCase installs. Each builds its own small
// window and waits until it is exposed before measuring; apart from the tab case, which compares
// geometry, they grab a picture and judge its pixels.
class TestWindowStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void navigatorTabsShowTheirWholeText();
    void surfacesAreDark_data();
    void surfacesAreDark();
    void dialogLabelsSitOnTheDialog();
    void disabledMenuEntriesLookDisabled();
    void checkedChoiceTakesTheAccent();
};

void TestWindowStyle::initTestCase()
{
    // The ":/" paths below name embedded resources, so this comes before the style sheet and the
    // font are read.
    VxStartup::initResources();
    // QApplication takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new VxStyle);
    QFile sheet(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    qApp->setStyleSheet(VxStyleSheet::read(sheet));
    QVERIFY(!qApp->styleSheet().isEmpty());
    QFile font(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    QApplication::setFont(VxStartup::readApplicationFont(font, VxStartup::DefaultFontSize));
}

void TestWindowStyle::navigatorTabsShowTheirWholeText()
{
    QWidget window;
    auto *nav = new NavView(nullptr, &window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(nav);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTabBar *bar = nav->tabWidget()->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i).trimmed();
        const QRect tab = bar->tabRect(i);
        // The tab must lie wholly inside the bar: one at x 150 and 80 wide ends at 229 and fails
        // in a bar 200 wide. The width check after it catches a tab that fits only because its
        // text is shortened.
        QVERIFY2(bar->rect().contains(tab), qPrintable(QStringLiteral("%1: %2 wide at %3 in %4")
                                                          .arg(text)
                                                          .arg(tab.width())
                                                          .arg(tab.x())
                                                          .arg(bar->width())));
        QVERIFY2(tab.width() >= bar->fontMetrics().horizontalAdvance(text), qPrintable(text));
    }
    // No tab hides behind scroll arrows.
    for (QToolButton *arrow : bar->findChildren<QToolButton *>())
        QVERIFY(!arrow->isVisible());
}

// The strings choose the branch in surfacesAreDark: "whats this" takes the bubble, while the other
// two build the same curve widget in different modes.
void TestWindowStyle::surfacesAreDark_data()
{
    QTest::addColumn<QString>("surface");
    QTest::newRow("the navigator's histogram") << QStringLiteral("histogram");
    QTest::newRow("the curves editor's graph") << QStringLiteral("curves");
    QTest::newRow("the What's This bubble") << QStringLiteral("whats this");
}

void TestWindowStyle::surfacesAreDark()
{
    QFETCH(QString, surface);
    QWidget window;
    window.resize(400, 400);
    auto *layout = new QVBoxLayout(&window);
    const QImage picture = fewLevels();
    QImage shot;
    QRect area;
    if (surface == QLatin1String("whats this")) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWhatsThis::showText(window.mapToGlobal(QPoint(20, 20)), QStringLiteral("Display histogram"), &window);
        QWidget *bubble = nullptr;
        // The bubble is looked for again and again while events run, for up to ten seconds, since
        // it need not be on screen when showText returns.
        QTRY_VERIFY_WITH_TIMEOUT((bubble = topLevelOfClass("QWhatsThat")) != nullptr, 10000);
        shot = bubble->grab().toImage();
        // Trims the edges so that they do not weigh on the mean: a bubble of 200 x 60 leaves 190 x
        // 50, starting at (2, 2).
        area = QRect(QPoint(0, 0), shot.size()).adjusted(2, 2, -8, -8);
        QWhatsThis::hideText();
    } else {
        const bool navigator = surface == QLatin1String("histogram");
        auto *curves = new VXFilterCurveWidget(&window, navigator ? VXFilterCurveHistogramOnly : VXFilterCurveSingle);
        layout->addWidget(curves);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        curves->setImage(&picture);
        QWidget *graphArea = nullptr;
        // The graph is a child of the curve widget and is found by its class name, so that the
        // controls around it stay out of the picture.
        for (QFrame *frame : curves->findChildren<QFrame *>()) {
            if (qstrcmp(frame->metaObject()->className(), "VXHistogramWidget") == 0)
                graphArea = frame;
        }
        QVERIFY(graphArea);
        shot = graphArea->grab().toImage();
        area = QRect(QPoint(0, 0), shot.size()).adjusted(3, 3, -3, -3);
    }
    QVERIFY(!shot.isNull());
    const double lightness = meanLightness(shot, area);
    // A mean leaves room for light text or bars on a dark ground: a tenth of the area at 230 and
    // the rest at 40 give 59, which passes, while a mostly light surface does not.
    QVERIFY2(lightness < 90, qPrintable(QString::number(lightness)));
}

void TestWindowStyle::dialogLabelsSitOnTheDialog()
{
    QDialog dialog;
    auto *label = new QLabel(QStringLiteral("Quality:"), &dialog);
    // Larger than the text needs, so the label's bottom right corner holds no glyphs and shows
    // only background.
    label->setMinimumSize(200, 40);
    auto *layout = new QVBoxLayout(&dialog);
    // The wide margins keep the point (5, 5), read below as the reference colour, on the bare
    // dialog.
    layout->setContentsMargins(30, 30, 30, 30);
    layout->addWidget(label);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = dialog.grab().toImage();
    // Below the text, inside the label, the dialog's own background shows.
    const QPoint inside = label->geometry().bottomRight() - QPoint(3, 3);
    // A label that painted a background of its own in another colour would differ here.
    QCOMPARE(shot.pixelColor(inside), shot.pixelColor(QPoint(5, 5)));
}

void TestWindowStyle::disabledMenuEntriesLookDisabled()
{
    QMenu menu;
    QAction *enabled = menu.addAction(QStringLiteral("Open..."));
    QAction *disabled = menu.addAction(QStringLiteral("Save As..."));
    disabled->setEnabled(false);
    // popup() returns at once, where exec() would block the test until the menu closed.
    menu.popup(QPoint(100, 100));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QImage shot = menu.grab().toImage();
    // actionGeometry is in the menu's own coordinates, the same as the grabbed picture's. The
    // brightest pixel stands for the text, light on a dark ground.
    const int on = brightest(shot, menu.actionGeometry(enabled));
    const int off = brightest(shot, menu.actionGeometry(disabled));
    // A clear gap is asked for, not just any difference: with the enabled text at 220, the
    // disabled text must stay below 160.
    QVERIFY2(off < on - 60, qPrintable(QStringLiteral("enabled %1, disabled %2").arg(on).arg(off)));
    menu.close();
}

void TestWindowStyle::checkedChoiceTakesTheAccent()
{
    // A choice of the panel's radio lists, dressed as the panel dresses it.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *choice = new VXFilterPushButton;
    layout->addWidget(choice);
    choice->setText(QStringLiteral("Combined"));
    // Must come before setChecked, which does nothing on a button that is not checkable.
    choice->setCheckable(true);
    choice->setStyleSheet(vxPanelStyleSheet(QStringLiteral(":/qss/tabbutton.qss")));
    choice->setFixedWidth(85);
    choice->setChecked(true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = choice->grab().toImage();
    int accent = 0;
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor colour = shot.pixelColor(x, y);
            // Greys have equal channels and count for neither colour. (48, 140, 198) counts as
            // blue, since 198 > 88; (230, 150, 40) counts as accent, since 230 > 120 and 150 > 40.
            if (colour.blue() > colour.red() + 40)
                ++blue;
            if (colour.red() > colour.blue() + 80 && colour.green() > colour.blue())
                ++accent;
        }
    }
    // Not one bluish pixel is allowed, at the edges of the button either.
    QCOMPARE(blue, 0);
    // Most of the face is the accent, the rest its text and edge.
    QVERIFY2(accent > shot.width() * shot.height() / 2, qPrintable(QString::number(accent)));
}

QTEST_MAIN(TestWindowStyle)
#include "tst_window_style.moc"
