/*
 * Exercises the panel's small widgets one at a time, without a module or a script. The input
 * widgets are checked for one shared rule: a value set by the program changes the display
 * silently, while a user's action sends exactly one signal that carries the widget itself. The
 * header tests follow visibility and checked state through a category and its groups, mostly on a
 * HeaderTree, and the frame tests compare pixels of a generated image with what the label shows.
 * Colour dialogs are top-level windows shared by the whole application, so they are counted
 * globally and removed after each test.
 */
#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXVisualFeedbackFrame.h"
#include "panel/VxFilterGroupButton.h"
#include "panel/VxFilterGroupCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Only visible dialogs count, so one that has been closed but not yet deleted is no longer
// reported. The result is a separate list, which lets a caller delete the dialogs while looping
// over it.
QList<QColorDialog *> openColourDialogs()
{
    QList<QColorDialog *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QColorDialog *>(w); dialog && dialog->isVisible())
            open << dialog;
    }
    return open;
}

// A category header with two group headers below it, each showing one widget,
// wired as the panel builder wires them.
struct HeaderTree {
    // Has to stay the first member: the initialisers below take its address. It also owns all the
    // widgets created there and deletes them when the tree goes out of scope.
    QWidget parent;
    VxFilterGroupButton *category = new VxFilterGroupButton(&parent);
    VxFilterGroupButton *groupA = new VxFilterGroupButton(&parent);
    VxFilterGroupButton *groupB = new VxFilterGroupButton(&parent);
    QWidget *widgetA = new QWidget(&parent);
    QWidget *widgetB = new QWidget(&parent);

    HeaderTree()
    {
        category->setTopLevel(true);
        // Without setCheckable() a click would always pass false to doClicked(); a checkable
        // button passes its new state, which is what tells opening from closing.
        for (VxFilterGroupButton *header : {category, groupA, groupB}) {
            header->setCheckable(true);
            QObject::connect(header, &VxFilterGroupButton::clicked, header, &VxFilterGroupButton::doClicked);
        }
        // A group is registered with the category twice: add() makes it a widget that is shown and
        // hidden with the category, and addSubGroup() makes it a header whose own open state the
        // category has to respect.
        for (VxFilterGroupButton *group : {groupA, groupB}) {
            group->hide();
            category->add(group);
            category->addSubGroup(group);
        }
        widgetA->hide();
        widgetB->hide();
        groupA->add(widgetA);
        groupB->add(widgetB);
        parent.show();
    }
    // Asks whether the widget would be visible if parent were, so the answer does not depend on
    // the window having reached the screen.
    bool shown(QWidget *w) const { return w->isVisibleTo(&parent); }
};

// Colours each pixel by its position so that a crop can be traced back to where it came from:
// (100, 66) becomes red 100, green 66, blue 166. The pattern repeats every 256 pixels in both
// directions.
QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
    return image;
}

} // namespace

class TestParamWidgets : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row. A failed check returns early from
    // a test and can leave a dialog open, for instance when a picker on the heap is never deleted;
    // the next test would then count one dialog too many.
    void cleanup()
    {
        for (QColorDialog *dialog : openColourDialogs())
            delete dialog;
    }

    void checkboxReportsOnlyClicks_data()
    {
        QTest::addColumn<bool>("captioned");
        QTest::newRow("bare") << false;
        QTest::newRow("captioned") << true;
    }
    void checkboxReportsOnlyClicks()
    {
        QFETCH(bool, captioned);
        std::unique_ptr<VXFilterCheckbox> box(captioned ? new VXFilterCheckbox(QStringLiteral("Keep Outlines"))
                                                        : new VXFilterCheckbox);
        QSignalSpy spy(box.get(), &VXFilterCheckbox::checkboxChecked);
        // A change made by the program updates the box but must stay silent; only the click on the
        // inner check box below is reported.
        box->setChecked(true);
        QCOMPARE(box->checkState(), Qt::Checked);
        QCOMPARE(spy.count(), 0);
        box->checkBox()->click();
        QCOMPARE(box->checkState(), Qt::Unchecked);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<VXFilterCheckbox *>(), box.get());
        auto *caption = box->findChild<QLabel *>(QStringLiteral("caption"));
        // The bare constructor must create no caption label at all, not just an empty one.
        QCOMPARE(caption != nullptr, captioned);
        if (caption) {
            QCOMPARE(caption->text(), QStringLiteral("Keep Outlines"));
            QCOMPARE(caption->buddy(), box->checkBox());
        }
    }

    // The alpha channel never reaches the style sheet, so a fully transparent colour still paints
    // as rgb(10,20,30). The picker itself keeps the alpha, because color() is compared with the
    // full QColor.
    void swatchShowsColoursOpaque_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("orange") << QColor(232, 140, 48) << "background-color: rgb(232,140,48);";
        QTest::newRow("transparent still shown") << QColor(10, 20, 30, 0) << "background-color: rgb(10,20,30);";
        QTest::newRow("black") << QColor(0, 0, 0) << "background-color: rgb(0,0,0);";
    }
    void swatchShowsColoursOpaque()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, sheet);
        VXFilterColorPicker picker;
        picker.setColor(colour);
        QCOMPARE(picker.swatch()->styleSheet(), sheet);
        QCOMPARE(picker.color(), colour);
        QCOMPARE(picker.size(), QSize(20, 20));
    }

    void swatchResetsToItsDefault()
    {
        VXFilterColorPicker picker;
        // Until a colour is set the picker reports an invalid QColor, which differs from black.
        QVERIFY(!picker.color().isValid());
        picker.setDefaultColor(QColor(1, 2, 3));
        picker.setColor(QColor(200, 100, 50));
        picker.resetColor();
        QCOMPARE(picker.color(), QColor(1, 2, 3));
        QCOMPARE(picker.swatch()->styleSheet(), QStringLiteral("background-color: rgb(1,2,3);"));
    }

    void swatchOpensOneDialogAtATime()
    {
        VXFilterColorPicker picker;
        picker.setDefaultColor(QColor(10, 200, 30));
        picker.swatch()->click();
        picker.swatch()->click();
        QCOMPARE(openColourDialogs().size(), 1);
        QColorDialog *dialog = openColourDialogs().first();
        // No colour was set on this picker, only a default, so the dialog has to start from that
        // default.
        QCOMPARE(dialog->currentColor(), QColor(10, 200, 30));
        QVERIFY(dialog->testOption(QColorDialog::DontUseNativeDialog));
        dialog->reject();
        // The open state must be cleared as soon as reject() returns, before the event loop runs
        // again, so that a later click can open a new dialog.
        QVERIFY(!picker.isDialogOpen());
        QTRY_COMPARE_WITH_TIMEOUT(openColourDialogs().size(), 0, 2000);
        picker.swatch()->click();
        QCOMPARE(openColourDialogs().size(), 1);
    }

    void chosenColourIsShownAndReported()
    {
        VXFilterColorPicker picker;
        QSignalSpy spy(&picker, &VXFilterColorPicker::btnClicked);
        picker.swatch()->click();
        // value(0) yields a null pointer for an empty list, where first() would assert, so a
        // missing dialog shows up as a plain test failure on the next line.
        QColorDialog *dialog = openColourDialogs().value(0);
        QVERIFY(dialog);
        dialog->setCurrentColor(QColor(255, 0, 128));
        dialog->accept();
        // Setting the current colour inside the dialog is not yet a choice; the one signal belongs
        // to accept().
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<VXFilterColorPicker *>(), &picker);
        QCOMPARE(picker.color(), QColor(255, 0, 128));
        QVERIFY(!picker.isDialogOpen());
    }

    void swatchGoneWhileDialogOpen()
    {
        // Created on the heap so that its life can end while the dialog is still up. The dialog
        // must disappear with the picker, with no event loop turn in between, or it would outlast
        // the swatch it reports to.
        auto *picker = new VXFilterColorPicker;
        picker->swatch()->click();
        QCOMPARE(openColourDialogs().size(), 1);
        delete picker;
        QCOMPARE(openColourDialogs().size(), 0);
    }

    void comboReportsOnlyUserChoices()
    {
        VxFilterGroupCombo combo(QStringLiteral("Paper"));
        QComboBox *box = combo.getQComboBox();
        box->addItems({QStringLiteral("Smooth"), QStringLiteral("Rough"), QStringLiteral("Canvas")});
        QSignalSpy spy(&combo, &VxFilterGroupCombo::choiceMade);
        box->setCurrentIndex(1);
        QCOMPARE(spy.count(), 0);
        // The Down key moves from index 1, Rough, to index 2, Canvas, and counts as a user's
        // choice, unlike setCurrentIndex() above.
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Canvas"));
        QCOMPARE(spy.at(0).at(1).value<VxFilterGroupCombo *>(), &combo);
        QVERIFY(box->styleSheet().contains(QLatin1String("QComboBox")));
        auto *caption = combo.findChild<QLabel *>(QStringLiteral("caption"));
        QCOMPARE(caption->buddy(), box);
        // The caption is one pixel smaller than the application font. QFontInfo gives the pixel
        // size really used, so the check also holds when the font is defined in points.
        QCOMPARE(QFontInfo(caption->font()).pixelSize(), QFontInfo(QApplication::font()).pixelSize() - 1);
    }

    void pushButtonReportsItself()
    {
        VXFilterPushButton button;
        button.setBtnName(QStringLiteral("Medium"));
        button.setGroup(QStringLiteral("4Edges"));
        button.setName(QStringLiteral("Strength"));
        // The button does not connect its own click; whoever creates it has to make this
        // connection, otherwise btnClicked is not sent. The receiver then reads group, name and
        // caption from the button in the signal.
        connect(&button, &VXFilterPushButton::clicked, &button, &VXFilterPushButton::onClicked);
        QSignalSpy spy(&button, &VXFilterPushButton::btnClicked);
        button.click();
        QCOMPARE(spy.count(), 1);
        VXFilterPushButton *sender = spy.at(0).at(0).value<VXFilterPushButton *>();
        QCOMPARE(sender, &button);
        QCOMPARE(sender->btnName(), QStringLiteral("Medium"));
        QCOMPARE(sender->group(), QStringLiteral("4Edges"));
        QCOMPARE(sender->name(), QStringLiteral("Strength"));
        QCOMPARE(button.size(), QSize(22, 22));
    }

    void headerShowsItsWidgetsInReverseOrder()
    {
        // Declared before its children on purpose. Locals are destroyed in reverse order, so the
        // children detach themselves first; otherwise the parent would try to delete objects
        // living on the stack.
        QWidget parent;
        VxFilterGroupButton header(&parent);
        QWidget first(&parent), second(&parent);
        header.add(&first);
        header.add(&second);
        QCOMPARE(header.widgets(), (QList<QWidget *>{&second, &first}));
        QSignalSpy expanded(&header, &VxFilterGroupButton::expanded);
        QSignalSpy collapsed(&header, &VxFilterGroupButton::collapsed);
        header.setCheckable(true);
        // Called directly and not through a click, so doClicked() itself has to set the checked
        // state as well as the icon and the visibility.
        header.doClicked(true);
        QVERIFY(first.isVisibleTo(&parent) && second.isVisibleTo(&parent));
        QVERIFY(header.isChecked());
        QCOMPARE(header.iconSize(), QSize(20, 20));
        QVERIFY(!header.icon().isNull());
        QCOMPARE(expanded.count(), 1);
        header.doClicked(false);
        QVERIFY(!first.isVisibleTo(&parent) && !second.isVisibleTo(&parent));
        QVERIFY(!header.isChecked());
        QCOMPARE(collapsed.count(), 1);
    }

    void categoryReopensOnlyUserOpenedGroups()
    {
        HeaderTree t;
        t.category->click();
        QVERIFY(t.shown(t.groupA) && t.shown(t.groupB));
        QVERIFY(!t.shown(t.widgetA) && !t.shown(t.widgetB));
        // The user-opened mark is kept for groups only: a category does not get it even when a
        // user clicks it open.
        QVERIFY(!t.category->isUserOpenedGrp());

        t.groupA->click();
        QVERIFY(t.groupA->isUserOpenedGrp());
        QVERIFY(t.shown(t.widgetA));
        // A group opened by the program does not count as opened by the user.
        t.groupB->forceDynClick(true);
        QVERIFY(t.shown(t.widgetB));
        QVERIFY(!t.groupB->isUserOpenedGrp());

        // Closing the category hides the group headers and also the widgets below them, but group
        // A keeps its user-opened mark. That mark is what decides what comes back on the next
        // opening.
        t.category->click();
        QVERIFY(!t.shown(t.groupA) && !t.shown(t.widgetA) && !t.shown(t.widgetB));
        QVERIFY(t.groupA->isUserOpenedGrp());

        // Both spies start while the category is closed, so they record only the reopening: A
        // expands once and B, opened by the program, is collapsed once.
        QSignalSpy expandedA(t.groupA, &VxFilterGroupButton::expanded);
        QSignalSpy collapsedB(t.groupB, &VxFilterGroupButton::collapsed);
        t.category->click();
        QVERIFY(t.shown(t.widgetA));
        QVERIFY(t.groupA->isChecked());
        QVERIFY(!t.shown(t.widgetB));
        QVERIFY(!t.groupB->isChecked());
        QCOMPARE(expandedA.count(), 1);
        QCOMPARE(collapsedB.count(), 1);

        // Closing an open group by hand clears its mark, so it would stay closed the next time the
        // category opens.
        t.groupA->click();
        QVERIFY(!t.groupA->isUserOpenedGrp());
    }

    // Group A is opened while its category is still closed. Forcing the category open shows both
    // headers without opening or closing either group, whereas forcing it closed hides widget A
    // along with the headers.
    void forcedOpeningLeavesSeveralSubGroupsAlone()
    {
        HeaderTree t;
        t.groupA->click();
        t.category->forceDynClick(true);
        QVERIFY(t.shown(t.groupA) && t.shown(t.groupB));
        QVERIFY(t.category->isChecked());
        // With two sub-groups their own state is left as it is when opening.
        QVERIFY(t.shown(t.widgetA));
        QVERIFY(!t.shown(t.widgetB));
        t.category->forceDynClick(false);
        QVERIFY(!t.shown(t.groupA) && !t.shown(t.widgetA));
        QVERIFY(!t.category->isChecked());
    }

    // With just one sub-group, a forced close followed by a forced open brings back the group's
    // member too, not only its header. The parent is never shown, which isVisibleTo() allows for.
    void forcedOpeningOfASingleSubGroupRestoresIt()
    {
        QWidget parent;
        auto *category = new VxFilterGroupButton(&parent);
        auto *group = new VxFilterGroupButton(&parent);
        auto *member = new QWidget(&parent);
        category->setTopLevel(true);
        group->setCheckable(true);
        category->setCheckable(true);
        category->add(group);
        category->addSubGroup(group);
        group->add(member);
        group->doClicked(true);
        category->forceDynClick(false);
        QVERIFY(!member->isVisibleTo(&parent));
        category->forceDynClick(true);
        QVERIFY(member->isVisibleTo(&parent));
        QVERIFY(group->isChecked());
    }

    // Scaling keeps the proportions: 400 by 200 in a frame of 101 gives 101 by 50. Without scaling
    // the middle third is cut out using integer division, so 301 by 200 gives 100 by 66 starting
    // at (100, 66). A width of 2 divides to 0 and nothing is shown. A first pixel of (-1, -1)
    // means that no pixels are compared.
    void feedbackFrameShowsImages_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<bool>("scaleToFit");
        QTest::addColumn<QSize>("shownSize");
        QTest::addColumn<QPoint>("firstPixel");
        QTest::newRow("scaled square") << QSize(300, 300) << true << QSize(101, 101) << QPoint(-1, -1);
        QTest::newRow("scaled wide") << QSize(400, 200) << true << QSize(101, 50) << QPoint(-1, -1);
        QTest::newRow("middle third") << QSize(300, 300) << false << QSize(100, 100) << QPoint(100, 100);
        QTest::newRow("middle third of odd size") << QSize(301, 200) << false << QSize(100, 66) << QPoint(100, 66);
        QTest::newRow("too narrow to crop") << QSize(2, 40) << false << QSize(0, 0) << QPoint(-1, -1);
    }
    void feedbackFrameShowsImages()
    {
        QFETCH(QSize, imageSize);
        QFETCH(bool, scaleToFit);
        QFETCH(QSize, shownSize);
        QFETCH(QPoint, firstPixel);
        VXVisualFeedbackFrame frame(nullptr, 101, 101);
        const QImage image = numbered(imageSize.width(), imageSize.height());
        frame.setImage(&image, scaleToFit);
        QCOMPARE(frame.image().format(), QImage::Format_RGB32);
        frame.show();
        // The label gets its picture when the frame is painted, not in setImage(), so reading it
        // before the window is exposed would find no pixmap.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QImage shown = frame.imageLabel()->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), shownSize);
        if (firstPixel.x() >= 0) {
            // Comparing both corners fixes the position of the crop. For 301 by 200 the last shown
            // pixel (99, 65) must equal (199, 131) of the source.
            QCOMPARE(shown.pixel(0, 0), image.pixel(firstPixel));
            QCOMPARE(shown.pixel(shown.width() - 1, shown.height() - 1),
                     image.pixel(firstPixel + QPoint(shown.width() - 1, shown.height() - 1)));
        }
    }

    void feedbackFrameRendersEachImageOnce()
    {
        VXVisualFeedbackFrame frame(nullptr, 101, 101);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QVERIFY(frame.imageLabel()->pixmap(Qt::ReturnByValue).isNull());
        const QImage first = numbered(101, 101);
        frame.setImage(&first, true);
        frame.repaint();
        // The cache key changes when a pixmap's contents are replaced, so an equal key after
        // another repaint proves that the picture was not rendered again.
        const qint64 firstKey = frame.imageLabel()->pixmap(Qt::ReturnByValue).cacheKey();
        QCOMPARE(frame.imageLabel()->pixmap(Qt::ReturnByValue).toImage().pixel(5, 7), first.pixel(5, 7));
        frame.repaint();
        QCOMPARE(frame.imageLabel()->pixmap(Qt::ReturnByValue).cacheKey(), firstKey);
        QImage second(50, 50, QImage::Format_RGB32);
        second.fill(Qt::red);
        frame.setImage(&second, true);
        frame.repaint();
        // The second image is only 50 by 50, so its last pixel is (49, 49). Red at (50, 50) shows
        // both that the new image replaced the old one and that it was enlarged to fill the frame.
        QCOMPARE(frame.imageLabel()->pixmap(Qt::ReturnByValue).toImage().pixel(50, 50), qRgb(255, 0, 0));
        // A null pointer is a valid argument and clears the stored image.
        frame.setImage(nullptr, true);
        QVERIFY(frame.image().isNull());
    }
};

QTEST_MAIN(TestParamWidgets)
#include "tst_param_widgets.moc"
