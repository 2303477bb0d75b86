/*
 * Checks three tool panels in both directions: a click, key or drag must come out of the panel's
 * updated signal as an id and a value, and updateTool must put an id and a value into the matching
 * control. A PanelFixture builds one panel with a spy on that signal, and the tests compare the
 * recorded pairs with the expected ones. The panels share their ids: 0 and 1 are tools and 8 is
 * the size slider on all three. Values set through updateTool are expected to raise no signal,
 * except for the compute tool, which acts as a click.
 */
#include "app/VxStartup.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxMaskingToolWidget.h"
#include "panel/VxSlider.h"
#include "panel/VxSmartBrushWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QSignalSpy>
#include <QButtonGroup>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// One tool panel of the three, chosen by its parameter kind, with a spy on
// its updated signal, whose value is an int on the masking panel.
struct PanelFixture {
    // Declared before the spy and so destroyed after it, as members go in reverse order of
    // declaration: the spy must not outlive the panel it watches.
    std::unique_ptr<VxToolPanel> panel;
    std::unique_ptr<QSignalSpy> spy;

    // A kind other than the two named here gives the brush panel, so a misspelt row would test
    // that one. The string form of the signal must carry the exact argument types, int for masking
    // and double for the other two; with a signature that does not match, the spy would record
    // nothing.
    explicit PanelFixture(const QString &kind)
    {
        if (kind == QLatin1String("masktools")) {
            panel.reset(new VxMaskingToolWidget);
            spy.reset(new QSignalSpy(panel.get(), SIGNAL(updated(QWidget *, int, int))));
        } else if (kind == QLatin1String("smartmasktool")) {
            panel.reset(new VxSmartBrushWidget);
            spy.reset(new QSignalSpy(panel.get(), SIGNAL(updated(QWidget *, int, double))));
        } else {
            panel.reset(new VxBrushToolWidget);
            spy.reset(new QSignalSpy(panel.get(), SIGNAL(updated(QWidget *, int, double))));
        }
    }
    QList<QPair<int, double>> events() const
    {
        QList<QPair<int, double>> out;
        for (const QList<QVariant> &args : *spy) {
            if (args.at(0).value<QWidget *>() != panel.get())
                return {{-1, -1}};
            out << qMakePair(args.at(1).toInt(), args.at(2).toDouble());
        }
        return out;
    }
    // The parts inside a VxSlider are found by object name. findChild returns null for a name that
    // does not exist, and readOut uses the result at once, so the names here have to match those
    // the slider gives its children.
    static QSlider *inner(VxSlider *slider) { return slider->findChild<QSlider *>(QStringLiteral("slider")); }
    static QString readOut(VxSlider *slider) { return slider->findChild<QLabel *>(QStringLiteral("value"))->text(); }
    // Goes through the group of button 0, since that tool is built on all three panels. Gives the
    // id of the checked button within the group, or -1 as long as no tool is checked.
    int checkedTool() const
    {
        QAbstractButton *checked = panel->toolButton(0)->group()->checkedButton();
        return checked ? panel->toolButton(0)->group()->id(checked) : -1;
    }
};

using Events = QList<QPair<int, double>>;

} // namespace

// Qt Test calls the private slots one after the other, and a slot with a partner named _data once
// for each of its rows. A failed QCOMPARE or QVERIFY returns from the slot, so the later checks of
// that row are skipped.
class TestToolPanels : public QObject {
    Q_OBJECT
private slots:
    void builtState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("toolIds");
        QTest::addColumn<QList<int>>("sliderIds");
        QTest::newRow("masking") << "masktools" << QList<int>{0, 1, 2, 3, 19} << QList<int>{8};
        QTest::newRow("smart brush") << "smartmasktool" << QList<int>{0, 1} << QList<int>{8};
        QTest::newRow("brush") << "brushtool" << QList<int>{0, 1} << QList<int>{8, 9, 15, 13, 14};
    }
    void builtState()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, toolIds);
        QFETCH(QList<int>, sliderIds);
        PanelFixture f(kind);
        // Comparing the size of the group makes an extra tool fail as well as a missing one. The
        // brush panel also has undo, redo and reset buttons but expects 2 here, so those three
        // have to stay out of the group.
        QCOMPARE(f.panel->toolButton(0)->group()->buttons().size(), toolIds.size());
        for (int id : toolIds) {
            QAbstractButton *button = f.panel->toolButton(id);
            QVERIFY(button);
            QVERIFY(button->isCheckable());
            QVERIFY(!button->icon().isNull());
            QVERIFY(!button->toolTip().isEmpty());
        }
        QCOMPARE(f.checkedTool(), -1);
        for (int id : sliderIds) {
            VxSlider *slider = f.panel->slider(id);
            QVERIFY(slider);
            QCOMPARE(slider->width(), 180);
            // A new slider already has a default value, yet its read-out stays blank until a value
            // is pushed in or the user moves it.
            QVERIFY(PanelFixture::readOut(slider).isEmpty());
            QVERIFY(!PanelFixture::inner(slider)->toolTip().isEmpty());
        }
        // The digit in front belongs to the stored text: both getters must return it whole, not
        // stripped.
        f.panel->setName(QStringLiteral("2Brush"));
        f.panel->setGroup(QStringLiteral("7Touch Up"));
        QCOMPARE(f.panel->getName(), QStringLiteral("2Brush"));
        QCOMPARE(f.panel->getGroup(), QStringLiteral("7Touch Up"));
    }

    void brushToolStartsInDodgeWithoutUndo()
    {
        VxBrushToolWidget brush;
        QCOMPARE(brush.toolButton(VxBrushToolWidget::Brush)->text(), QStringLiteral("Dodge"));
        QCOMPARE(brush.toolButton(VxBrushToolWidget::Eraser)->text(), QStringLiteral("Eraser"));
        // Undo and redo wait for updateTool to enable them, while reset can be used from the
        // start. The history button tests rely on this starting state.
        QVERIFY(!brush.undoButton()->isEnabled());
        QVERIFY(!brush.redoButton()->isEnabled());
        QVERIFY(brush.resetButton()->isEnabled());
        QVERIFY(brush.slider(VxBrushToolWidget::BrushValue)->isHidden());
        QVERIFY(!brush.toolButton(VxBrushToolWidget::Brush)->styleSheet().isEmpty());
    }

    void buttonsReportTheirIds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::newRow("keep brush") << "masktools" << 0;
        QTest::newRow("cut brush") << "masktools" << 1;
        QTest::newRow("compute brush") << "masktools" << 2;
        QTest::newRow("flood fill") << "masktools" << 3;
        QTest::newRow("smart brush") << "smartmasktool" << 0;
        QTest::newRow("smart eraser") << "smartmasktool" << 1;
        QTest::newRow("brush") << "brushtool" << 0;
        QTest::newRow("eraser") << "brushtool" << 1;
    }
    // A click reports the tool with the value 0, whereas updateTool takes 0 to mean off. A
    // reported pair therefore cannot be fed back into updateTool to check the same tool.
    void buttonsReportTheirIds()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        PanelFixture f(kind);
        f.panel->toolButton(id)->click();
        // The outer parentheses keep the commas inside the braces from splitting the arguments of
        // the macro.
        QCOMPARE(f.events(), (Events{{id, 0}}));
        QCOMPARE(f.checkedTool(), id);
    }

    // The gradient button asks for gradient lines, which tool id 19 does with any value but 0.
    void gradientButtonAsksForLines()
    {
        PanelFixture f(QStringLiteral("masktools"));
        f.panel->toolButton(VxMaskingToolWidget::Gradient)->click();
        QCOMPARE(f.events(), (Events{{VxMaskingToolWidget::Gradient, 1}}));
        QCOMPARE(f.checkedTool(), int(VxMaskingToolWidget::Gradient));
    }

    void shortcutsPickTools_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("id");
        QTest::newRow("masking Q") << "masktools" << int(Qt::Key_Q) << 0;
        QTest::newRow("masking W") << "masktools" << int(Qt::Key_W) << 1;
        QTest::newRow("masking E") << "masktools" << int(Qt::Key_E) << 2;
        QTest::newRow("masking R") << "masktools" << int(Qt::Key_R) << 3;
        QTest::newRow("smart W") << "smartmasktool" << int(Qt::Key_W) << 1;
        QTest::newRow("brush Q") << "brushtool" << int(Qt::Key_Q) << 0;
    }
    // Compares the assigned key sequence and sends no key, so the test needs neither a visible
    // window nor keyboard focus.
    void shortcutsPickTools()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(int, id);
        PanelFixture f(kind);
        QCOMPARE(static_cast<QToolButton *>(f.panel->toolButton(id))->shortcut(), QKeySequence(key));
    }

    void historyButtonsReport_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("undo") << int(VxBrushToolWidget::Undo);
        QTest::newRow("redo") << int(VxBrushToolWidget::Redo);
        QTest::newRow("reset") << int(VxBrushToolWidget::Reset);
    }
    void historyButtonsReport()
    {
        QFETCH(int, id);
        PanelFixture f(QStringLiteral("brushtool"));
        auto *brush = static_cast<VxBrushToolWidget *>(f.panel.get());
        QToolButton *button = id == VxBrushToolWidget::Undo   ? brush->undoButton()
                              : id == VxBrushToolWidget::Redo ? brush->redoButton()
                                                              : brush->resetButton();
        const bool startsEnabled = id == VxBrushToolWidget::Reset;
        QCOMPARE(button->isEnabled(), startsEnabled);
        // QAbstractButton ignores click() while it is disabled, so the first click on undo or redo
        // must report nothing. updateTool then enables the button and has to stay silent itself,
        // or the last comparison would find more than one event.
        if (!startsEnabled) {
            button->click();
            QVERIFY(f.events().isEmpty());
            brush->updateTool(id, 1);
        }
        button->click();
        QCOMPARE(f.events(), (Events{{id, 0}}));
    }

    // Most values lie one key step from the slider's default: Right takes the masking size from 10
    // to 11, the bracket takes the brush size from 100 to 110, and Page Up takes opacity from 0.25
    // to 0.35. Changing a default in a panel breaks its row here. Home and End go to a bound,
    // wherever they start.
    void committedSlidersReport_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("value");
        QTest::newRow("masking size") << "masktools" << 8 << int(Qt::Key_Right) << 11.0;
        QTest::newRow("smart size") << "smartmasktool" << 8 << int(Qt::Key_Left) << 127.0;
        QTest::newRow("brush size") << "brushtool" << 8 << int(Qt::Key_BracketRight) << 110.0;
        QTest::newRow("brush value") << "brushtool" << 9 << int(Qt::Key_End) << 255.0;
        QTest::newRow("opacity") << "brushtool" << 15 << int(Qt::Key_PageUp) << 0.35;
        QTest::newRow("hardness") << "brushtool" << 13 << int(Qt::Key_Home) << 0.0;
        QTest::newRow("edge aware") << "brushtool" << 14 << int(Qt::Key_Right) << 0.21;
    }
    void committedSlidersReport()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        QFETCH(int, key);
        QFETCH(double, value);
        PanelFixture f(kind);
        VxSlider *slider = f.panel->slider(id);
        // Pushing the default in gives the key a known place to start from. The push must raise no
        // event, or the counts below would be too high.
        f.panel->updateTool(id, slider->defaultValue());
        QTest::keyClick(PanelFixture::inner(slider), Qt::Key(key));
        // A key commits at once; size and hardness also report the move before it.
        const Events events = f.events();
        QCOMPARE(events.size(), (id == 8 || id == 13) && kind == QLatin1String("brushtool") ? 2 : 1);
        QCOMPARE(events.last().first, id);
        // qFuzzyCompare scales its tolerance with the smaller operand, so the hardness row, which
        // expects 0, passes only if exactly 0 is reported.
        QVERIFY2(qFuzzyCompare(events.last().second, value), qPrintable(QString::number(events.last().second)));
    }

    // A movingId of -1 marks a slider that reports nothing until the handle is released. The other
    // two report their moves under an id of their own, so a receiver can tell a preview from the
    // final value.
    void dragsReportWhileMovingOnlyForSizeAndHardness_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("movingId");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("hardness") << int(VxBrushToolWidget::Hardness) << int(VxBrushToolWidget::HardnessMoving)
                                  << QList<int>{30, 40, 50};
        QTest::newRow("size") << int(VxBrushToolWidget::BrushSize) << int(VxBrushToolWidget::SizeMoving)
                              << QList<int>{150, 300};
        QTest::newRow("opacity") << int(VxBrushToolWidget::Opacity) << -1 << QList<int>{30, 40, 50};
        QTest::newRow("edge aware") << int(VxBrushToolWidget::EdgeAware) << -1 << QList<int>{60};
    }
    void dragsReportWhileMovingOnlyForSizeAndHardness()
    {
        QFETCH(int, id);
        QFETCH(int, movingId);
        QFETCH(QList<int>, positions);
        PanelFixture f(QStringLiteral("brushtool"));
        VxSlider *slider = f.panel->slider(id);
        f.panel->updateTool(id, slider->defaultValue());
        QSlider *inner = PanelFixture::inner(slider);
        // Plays a drag without mouse events. QAbstractSlider does nothing when it is given the
        // position it already has, so the positions in a row must each differ from the one before,
        // and the first from the default.
        inner->setSliderDown(true);
        for (int position : positions)
            inner->setSliderPosition(position);
        inner->setSliderDown(false);

        // One step of the handle gives two equal move reports, and the release gives one commit.
        // Hardness has scale 100, so 30, 40 and 50 are expected as 0.3, 0.3, 0.4, 0.4, 0.5, 0.5
        // under the moving id and then 0.5 under its own: seven events. Opacity expects only the
        // final 0.5.
        Events expected;
        if (movingId >= 0) {
            for (int position : positions) {
                const double v = position / double(slider->scale());
                expected << qMakePair(movingId, v) << qMakePair(movingId, v);
            }
        }
        expected << qMakePair(id, positions.last() / double(slider->scale()));
        QCOMPARE(f.events(), expected);
    }

    // The masking signal carries an int, so the size has to be rounded on its way out: 40.6 must
    // be reported as 41, the number shown, where plain truncation would give 40.
    void maskingReportsWholeSizes()
    {
        PanelFixture f(QStringLiteral("masktools"));
        VxSlider *size = f.panel->slider(8);
        size->updateSlider(40.6);
        size->forceDynTouched();
        QCOMPARE(PanelFixture::readOut(size), QStringLiteral("41"));
        QCOMPARE(f.events(), (Events{{8, 41}}));
    }

    // Both panels have a slider with id 8, so the panel must recognise its own slider by the
    // object and not by the id. The handlers are called directly, because nothing connects one
    // panel to the slider of another.
    void sliderOfAnotherPanelIsIgnored()
    {
        PanelFixture f(QStringLiteral("brushtool"));
        VxSmartBrushWidget other;
        f.panel->onSliderChanged(other.slider(8));
        f.panel->onSliderMoved(other.slider(8));
        QVERIFY(f.events().isEmpty());
    }

    // Any value other than 0 turns a tool on, and the rows pick the awkward ones: -3 would fail a
    // test for greater than 0, 0.5 would become 0 if cut to an int, and not a number is unequal to
    // 0 although it is not greater. Ids without a tool button leave everything unchecked.
    void updateToolSetsTheTools_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("checked");
        QTest::addColumn<Events>("events");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("keep silently") << "masktools" << 0 << 1.0 << 0 << Events{};
        QTest::newRow("cut") << "masktools" << 1 << -3.0 << 1 << Events{};
        QTest::newRow("compute acts as a click") << "masktools" << 2 << 1.0 << 2 << Events{{2, 0}};
        QTest::newRow("flood fill") << "masktools" << 3 << 0.5 << 3 << Events{};
        QTest::newRow("masking zero checks nothing") << "masktools" << 1 << 0.0 << -1 << Events{};
        QTest::newRow("masking undo is not built") << "masktools" << 6 << 1.0 << -1 << Events{};
        QTest::newRow("smart brush") << "smartmasktool" << 0 << 1.0 << 0 << Events{};
        QTest::newRow("smart eraser") << "smartmasktool" << 1 << 2.0 << 1 << Events{};
        QTest::newRow("smart undo is not built") << "smartmasktool" << 6 << 1.0 << -1 << Events{};
        QTest::newRow("not a number counts as on") << "brushtool" << 0 << nan << 0 << Events{};
        QTest::newRow("brush eraser") << "brushtool" << 1 << 1.0 << 1 << Events{};
        QTest::newRow("unknown id") << "brushtool" << 99 << 1.0 << -1 << Events{};
    }
    void updateToolSetsTheTools()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        QFETCH(double, value);
        QFETCH(int, checked);
        // The alias has no comma in it; spelled out, the pair type would be split into two macro
        // arguments.
        QFETCH(Events, events);
        PanelFixture f(kind);
        f.panel->updateTool(id, value);
        QCOMPARE(f.checkedTool(), checked);
        QCOMPARE(f.events(), events);
    }

    // In an exclusive group the checked button cannot be unchecked, only replaced by checking
    // another one. Sending 0 to tool 1 therefore leaves it checked, and sending 1 to tool 3 moves
    // the check there.
    void checkedToolCannotBeSwitchedOff()
    {
        PanelFixture f(QStringLiteral("masktools"));
        f.panel->updateTool(1, 1);
        f.panel->updateTool(1, 0);
        QCOMPARE(f.checkedTool(), 1);
        f.panel->updateTool(3, 1);
        QCOMPARE(f.checkedTool(), 3);
        QVERIFY(f.events().isEmpty());
    }

    void updateToolSetsTheSliders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("readOut");
        QTest::newRow("masking size") << "masktools" << 8 << 40.0 << "40";
        // Beyond the range the bound is shown, not the default.
        QTest::newRow("masking size clamped") << "masktools" << 8 << 300.0 << "255";
        QTest::newRow("smart size") << "smartmasktool" << 8 << 3.0 << "3";
        // The same 300 that the masking slider cuts to 255 is within the range of the brush
        // panel's size slider.
        QTest::newRow("brush size 300") << "brushtool" << 8 << 300.0 << "300";
        QTest::newRow("brush value") << "brushtool" << 9 << 128.0 << "128";
        QTest::newRow("hardness") << "brushtool" << 13 << 0.29 << "0.29";
        QTest::newRow("edge aware") << "brushtool" << 14 << 0.7 << "0.70";
        QTest::newRow("opacity") << "brushtool" << 15 << 1.0 << "1.00";
        QTest::newRow("opacity clamped") << "brushtool" << 15 << 1.5 << "1.00";
    }
    void updateToolSetsTheSliders()
    {
        QFETCH(QString, kind);
        QFETCH(int, id);
        QFETCH(double, value);
        QFETCH(QString, readOut);
        PanelFixture f(kind);
        f.panel->updateTool(id, value);
        QCOMPARE(PanelFixture::readOut(f.panel->slider(id)), readOut);
        QVERIFY(f.events().isEmpty());
        // What a later commit reports is what the slider shows.
        f.panel->slider(id)->forceDynTouched();
        QCOMPARE(f.events().size(), 1);
        // The reported number is formatted like the read-out, with two decimals if that has a
        // point and none otherwise. For opacity pushed to 1.5 the report must be 1.00, so the
        // clamped value is sent and not the pushed one.
        QCOMPARE(QString::number(f.events().at(0).second, 'f', readOut.contains(QLatin1Char('.')) ? 2 : 0),
                 readOut);
    }

    void updateToolEnablesHistoryButtons_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("undo on") << int(VxBrushToolWidget::Undo) << 1.0 << true;
        QTest::newRow("undo off") << int(VxBrushToolWidget::Undo) << 0.0 << false;
        QTest::newRow("redo on") << int(VxBrushToolWidget::Redo) << 2.0 << true;
        QTest::newRow("reset off") << int(VxBrushToolWidget::Reset) << 0.0 << false;
        QTest::newRow("reset on") << int(VxBrushToolWidget::Reset) << 1.0 << true;
    }
    // Undo and redo start disabled and reset starts enabled, so the rows for undo on, redo on and
    // reset off change the state, while undo off and reset on must leave it as it was.
    void updateToolEnablesHistoryButtons()
    {
        QFETCH(int, id);
        QFETCH(double, value);
        QFETCH(bool, enabled);
        VxBrushToolWidget brush;
        brush.updateTool(id, value);
        QToolButton *button = id == VxBrushToolWidget::Undo   ? brush.undoButton()
                              : id == VxBrushToolWidget::Redo ? brush.redoButton()
                                                              : brush.resetButton();
        QCOMPARE(button->isEnabled(), enabled);
    }

    void brushModes_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("light");
        QTest::newRow("dodge") << 24 << "Dodge" << QColor(Qt::white);
        QTest::newRow("burn") << 25 << "Burn" << QColor(Qt::black);
        QTest::newRow("detail") << 26 << "Detail" << QColor(26, 71, 170);
        QTest::newRow("smooth") << 27 << "Smooth" << QColor(Qt::darkYellow);
        QTest::newRow("brush out") << 28 << "Brush Out" << QColor(Qt::darkGreen);
    }
    void brushModes()
    {
        QFETCH(int, id);
        QFETCH(QString, text);
        QFETCH(QColor, light);
        VxBrushToolWidget brush;
        // Colour mode comes first because it fills the button with a texture; the mode under test
        // then has to take that background away again.
        brush.updateTool(VxBrushToolWidget::ColorMode, 1);
        // Showing the slider clears its hidden flag even though the panel is not on screen, so the
        // isHidden check further down passes only if the mode change hides it.
        brush.slider(VxBrushToolWidget::BrushValue)->show();
        // The value does not matter for a mode.
        brush.updateTool(id, 0);
        QAbstractButton *button = brush.toolButton(VxBrushToolWidget::Brush);
        QCOMPARE(button->text(), text);
        QVERIFY(!button->autoFillBackground());
        QCOMPARE(button->palette().color(QPalette::Light), light);
        QVERIFY(brush.slider(VxBrushToolWidget::BrushValue)->isHidden());
        // QAbstractButton::setText replaces the shortcut with the mnemonic of the new text, or
        // with none, so Q has to be assigned again after each change of the mode's name.
        QCOMPARE(button->shortcut(), QKeySequence(Qt::Key_Q));
    }

    void modeButtonShowsTheWholeName_data()
    {
        QTest::addColumn<int>("id");
        // Counts through the ids between the two enum values, so modes must be numbered without
        // gaps, and one added after BrushOutMode would not be covered. Rows are named after their
        // number.
        for (int id = VxBrushToolWidget::ColorMode; id <= VxBrushToolWidget::BrushOutMode; ++id)
            QTest::newRow(qPrintable(QString::number(id))) << id;
    }
    // In the program's font every mode's name fits its button, and the
    // eraser still stands beside it within the panel.
    void modeButtonShowsTheWholeName()
    {
        QFETCH(int, id);
        VxStartup::initResources();
        const QFont before = QApplication::font();
        // Puts the old font back when the slot is left, also when a failed check returns early;
        // otherwise the remaining tests would run with the changed font.
        const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
        QFile font(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
        // Set before the panel is created, so that its widgets take their sizes from this font.
        QApplication::setFont(VxStartup::readApplicationFont(font, VxStartup::DefaultFontSize));
        VxBrushToolWidget brush;
        brush.updateTool(id, 0);
        brush.show();
        // The layout gives the buttons their final geometry only once the panel is shown, and the
        // widths and positions below depend on that.
        QVERIFY(QTest::qWaitForWindowExposed(&brush));
        QAbstractButton *button = brush.toolButton(VxBrushToolWidget::Brush);
        QVERIFY2(button->width() >= button->sizeHint().width(),
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(button->text()).arg(button->width())
                                .arg(button->sizeHint().width())));
        QAbstractButton *eraser = brush.toolButton(VxBrushToolWidget::Eraser);
        QVERIFY(!button->geometry().intersects(eraser->geometry()));
        // A widget's geometry is given in the coordinates of its parent, so this and the overlap
        // check hold only while both buttons have the same parent.
        QVERIFY(button->parentWidget()->rect().contains(eraser->geometry()));
    }

    void colourModeShowsTheHueStrip()
    {
        VxBrushToolWidget brush;
        brush.updateTool(VxBrushToolWidget::ColorMode, 0);
        QAbstractButton *button = brush.toolButton(VxBrushToolWidget::Brush);
        QCOMPARE(button->text(), QStringLiteral("Color"));
        // The strip is a texture in the palette's Button brush. Auto fill has to be on for the
        // widget's background to be painted from the palette.
        QVERIFY(button->autoFillBackground());
        QCOMPARE(button->palette().brush(QPalette::Button).style(), Qt::TexturePattern);
        QCOMPARE(button->palette().brush(QPalette::Button).texture().width(), 200);
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestToolPanels)
#include "tst_tool_panels.moc"
