/*
 * Tests VxSlider, which puts a caption, a QSlider and a read-out together and converts between
 * real values and whole handle positions. The format string picks a scale of 1 or 100, and the
 * tests follow a value through that scale to the handle, the text and value(). They also pin down
 * which actions emit sliderMoved and sliderChanged: a pushed value emits neither, a handle
 * movement emits the first, and a finished action the second. The last part covers the palettes
 * that setColorBG picks by name, including the hue background that follows the handle.
 */
#include "panel/VxSlider.h"
#include "panel/VxStyle.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <limits>

namespace {

// A slider with spies on both of its signals.
struct SliderFixture {
    // Must stay in front of the spies: members are initialised in the order of declaration, and
    // both spies connect to this object as they are created.
    VxSlider slider;
    QSignalSpy moved{&slider, &VxSlider::sliderMoved};
    QSignalSpy changed{&slider, &VxSlider::sliderChanged};

    // The caption and the stored tool tip are fixed texts that later tests compare against; the
    // range, the default and the format are what the tests vary.
    SliderFixture(double minimum, double maximum, double defaultValue, const QString &format)
        : slider(nullptr, QStringLiteral("Strength"), QStringLiteral("stored"), minimum, maximum, defaultValue,
                 format, true)
    {
    }
    QSlider *inner() const { return slider.findChild<QSlider *>(QStringLiteral("slider")); }
    QString readOut() const { return slider.findChild<QLabel *>(QStringLiteral("value"))->text(); }
    // Moves the handle as a drag does: pressed, a position per step, released.
    void drag(const QList<int> &positions)
    {
        // Holding the handle down makes the position changes count as a drag, and letting go is
        // what triggers the commit. A position equal to the current one is ignored by
        // QAbstractSlider and would give no move.
        inner()->setSliderDown(true);
        for (int position : positions)
            inner()->setSliderPosition(position);
        inner()->setSliderDown(false);
    }
    void clearSpies()
    {
        moved.clear();
        changed.clear();
    }
};

} // namespace

class TestValueSlider : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the sliders of all tests are laid out and respond to the
    // mouse with this style. The application takes ownership of the style object.
    void initTestCase() { QApplication::setStyle(new VxStyle); }

    // Only the fourth character of the format decides the mode: a 0 there means whole numbers. In
    // %3.0f it is the 0 after the point, in %5.4f it is the 4, and in %10.0f it is the point
    // itself, so the last two count as decimal. Formats that are too short are decimal as well.
    void readOutFollowsFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("pushed");
        QTest::addColumn<bool>("integerMode");
        QTest::addColumn<QString>("readOut");
        QTest::addColumn<int>("position");
        QTest::newRow("whole numbers") << "%3.0f" << 100.0 << 42.0 << true << "42" << 42;
        QTest::newRow("whole numbers round") << "%3.0f" << 100.0 << 42.9 << true << "43" << 43;
        QTest::newRow("two decimals") << "%5.2f" << 1.0 << 0.25 << false << "0.25" << 25;
        // 0.29 and 0.57 lie just below their hundredths in binary.
        QTest::newRow("0.29 stays") << "%5.2f" << 1.0 << 0.29 << false << "0.29" << 29;
        QTest::newRow("0.57 stays") << "%5.2f" << 1.0 << 0.57 << false << "0.57" << 57;
        QTest::newRow("more precision shows two") << "%5.4f" << 1.0 << 0.12345 << false << "0.12" << 12;
        QTest::newRow("short format") << "%f" << 10.0 << 2.5 << false << "2.50" << 250;
        QTest::newRow("empty format") << "" << 10.0 << 2.5 << false << "2.50" << 250;
        QTest::newRow("only the fourth character") << "%10.0f" << 10.0 << 2.5 << false << "2.50" << 250;
        QTest::newRow("%4.0f") << "%4.0f" << 10.0 << 2.5 << true << "3" << 3;
    }
    void readOutFollowsFormat()
    {
        QFETCH(QString, format);
        QFETCH(double, maximum);
        QFETCH(double, pushed);
        QFETCH(bool, integerMode);
        QFETCH(QString, readOut);
        QFETCH(int, position);
        SliderFixture f(0, maximum, 0, format);
        QCOMPARE(f.slider.isIntegerMode(), integerMode);
        // Decimal sliders use hundredths as handle positions, so a maximum of 10 becomes position
        // 1000 and a pushed 2.5 becomes 250.
        QCOMPARE(f.slider.scale(), integerMode ? 1 : 100);
        QCOMPARE(f.inner()->maximum(), int(maximum * f.slider.scale()));
        f.slider.updateSlider(pushed);
        QCOMPARE(f.readOut(), readOut);
        // The position has to be rounded: 0.29 * 100 comes out slightly below 29 in floating
        // point, and cutting it off would put the handle on 28.
        QCOMPARE(f.inner()->value(), position);
        // Rounding affects the handle and the text but not the stored value: after 0.12345 the
        // read-out says 0.12 at position 12, while value() still gives 0.12345.
        QCOMPARE(f.slider.value(), pushed);
        // updateSlider is the silent way in. A program can push a value without having it come
        // back as if the user had set it.
        QCOMPARE(f.moved.count() + f.changed.count(), 0);
    }

    // The default differs from the expected value wherever the two could be confused, so 1.5
    // giving 1.00 shows a clamp and not a reset to 0.25. Not a number has no nearest bound, since
    // every ordering comparison with it is false, and takes the default instead.
    void rangeRules_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("defaultValue");
        QTest::addColumn<double>("pushed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("readOut");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Out of range is clamped to the bound, never replaced by the default.
        QTest::newRow("above maximum") << 0.0 << 1.0 << 0.25 << 1.5 << 1.0 << "1.00";
        QTest::newRow("below minimum") << 0.0 << 1.0 << 0.25 << -0.1 << 0.0 << "0.00";
        QTest::newRow("at maximum") << 0.0 << 1.0 << 0.25 << 1.0 << 1.0 << "1.00";
        QTest::newRow("brush size above") << 10.0 << 255.0 << 10.0 << 300.0 << 255.0 << "255";
        QTest::newRow("negative range") << -100.0 << -10.0 << -50.0 << 0.0 << -10.0 << "-10";
        QTest::newRow("infinity") << 0.0 << 1.0 << 0.25 << inf << 1.0 << "1.00";
        QTest::newRow("not a number takes the default") << 0.0 << 1.0 << 0.25 << nan << 0.25 << "0.25";
    }
    void rangeRules()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, defaultValue);
        QFETCH(double, pushed);
        QFETCH(double, value);
        QFETCH(QString, readOut);
        // The expected text also selects the mode: a point in it asks for the decimal format, no
        // point for whole numbers. A new row therefore has to spell its read-out the way its
        // slider should show it.
        const QString format = readOut.contains(QLatin1Char('.')) ? QStringLiteral("%5.2f") : QStringLiteral("%3.0f");
        SliderFixture f(minimum, maximum, defaultValue, format);
        f.slider.updateSlider(pushed);
        QCOMPARE(f.slider.value(), value);
        QCOMPARE(f.readOut(), readOut);
        QCOMPARE(f.inner()->value(), qRound(value * f.slider.scale()));
    }

    void positionsAreClampedToTheRange_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("readOut");
        QTest::newRow("above") << 150 << "1.00";
        QTest::newRow("below") << -5 << "0.00";
        QTest::newRow("inside") << 37 << "0.37";
    }
    void positionsAreClampedToTheRange()
    {
        QFETCH(int, position);
        QFETCH(QString, readOut);
        SliderFixture f(0, 1, 0.25, QStringLiteral("%5.2f"));
        // setValue takes a handle position and not a value, so 37 shows 0.37 here and 150 is cut
        // to 100, which shows 1.00. Unlike updateSlider it emits a move, but it does not commit.
        f.slider.setValue(position);
        QCOMPARE(f.readOut(), readOut);
        QCOMPARE(f.moved.count(), 1);
        QCOMPARE(f.moved.at(0).at(0).value<VxSlider *>(), &f.slider);
        QCOMPARE(f.changed.count(), 0);
    }

    void freshSliderShowsNothing()
    {
        SliderFixture f(10, 255, 10, QStringLiteral("%3.0f"));
        // The default is in place from the start, in value() as well as in the handle, but the
        // read-out stays empty until a value is pushed or moved.
        QVERIFY(f.readOut().isEmpty());
        QCOMPARE(f.inner()->value(), 10);
        QCOMPARE(f.slider.value(), 10.0);
        QCOMPARE(f.slider.name(), QStringLiteral("Strength"));
        QCOMPARE(f.slider.storedToolTip(), QStringLiteral("stored"));
        // The tool tip given to the constructor is only kept for storedToolTip(). The handle shows
        // one only after setToolTip, which passes the text on to it.
        QVERIFY(f.inner()->toolTip().isEmpty());
        f.slider.setToolTip(QStringLiteral("shown"));
        QCOMPARE(f.inner()->toolTip(), QStringLiteral("shown"));
    }

    // Arrow keys move the handle by one position, Page Up and the brackets by ten. From 0.5, which
    // is position 50, the right bracket goes to 60 and shows 0.60, while Right goes to 51 and
    // shows 0.51.
    void keysStepAndCommit_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("readOut");
        QTest::newRow("right") << "%3.0f" << 50.0 << int(Qt::Key_Right) << "51";
        QTest::newRow("left") << "%3.0f" << 50.0 << int(Qt::Key_Left) << "49";
        QTest::newRow("page up") << "%3.0f" << 50.0 << int(Qt::Key_PageUp) << "60";
        QTest::newRow("home") << "%3.0f" << 50.0 << int(Qt::Key_Home) << "0";
        QTest::newRow("end") << "%3.0f" << 50.0 << int(Qt::Key_End) << "100";
        QTest::newRow("] whole") << "%3.0f" << 50.0 << int(Qt::Key_BracketRight) << "60";
        QTest::newRow("[ whole") << "%3.0f" << 50.0 << int(Qt::Key_BracketLeft) << "40";
        QTest::newRow("] decimal") << "%5.2f" << 0.5 << int(Qt::Key_BracketRight) << "0.60";
        QTest::newRow("right decimal") << "%5.2f" << 0.5 << int(Qt::Key_Right) << "0.51";
        QTest::newRow("] at maximum") << "%3.0f" << 100.0 << int(Qt::Key_BracketRight) << "100";
        QTest::newRow("[ at minimum") << "%5.2f" << 0.0 << int(Qt::Key_BracketLeft) << "0.00";
    }
    void keysStepAndCommit()
    {
        QFETCH(QString, format);
        QFETCH(double, start);
        QFETCH(int, key);
        QFETCH(QString, readOut);
        const double maximum = format == QLatin1String("%3.0f") ? 100 : 1;
        SliderFixture f(0, maximum, 0, format);
        f.slider.updateSlider(start);
        QTest::keyClick(f.inner(), Qt::Key(key));
        QCOMPARE(f.readOut(), readOut);
        // One key press gives one move and one commit, also in the two rows that start at a bound
        // and cannot change the value. During a drag each step is reported as two moves instead.
        QCOMPARE(f.moved.count(), 1);
        QCOMPARE(f.changed.count(), 1);
        QCOMPARE(f.changed.at(0).at(0).value<VxSlider *>(), &f.slider);
    }

    void dragMovesThenCommitsTheLastValue()
    {
        SliderFixture f(0, 1, 0.25, QStringLiteral("%5.2f"));
        f.slider.updateSlider(0.25);
        QList<double> seen;
        // The spy would keep only the pointer to the slider, and reading that afterwards gives the
        // final value each time. The lambda reads the value while the signal is being delivered.
        connect(&f.slider, &VxSlider::sliderMoved, [&](VxSlider *s) { seen << s->value(); });
        f.drag({30, 40, 50});
        // Every step of the handle is reported twice: as a move and as the move action.
        QCOMPARE(seen, (QList<double>{0.30, 0.30, 0.40, 0.40, 0.50, 0.50}));
        QCOMPARE(f.changed.count(), 1);
        QCOMPARE(f.slider.value(), 0.50);
        QCOMPARE(f.readOut(), QStringLiteral("0.50"));
    }

    void grooveClickJumpsToThePoint()
    {
        SliderFixture f(0, 100, 0, QStringLiteral("%3.0f"));
        // The handle widget gets its real width only from the layout of a shown window, and the
        // click point is computed from that width.
        f.slider.resize(220, 40);
        f.slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.slider));
        f.slider.updateSlider(0);
        QSlider *inner = f.inner();
        const QPoint point(inner->width() * 8 / 10, inner->height() / 2);
        QTest::mousePress(inner, Qt::LeftButton, {}, point);
        QTest::mouseRelease(inner, Qt::LeftButton, {}, point);
        // The click is at 80 percent of the width, and the wide band leaves room for the handle's
        // own size and the margins. A step of ten towards the click would stop at 10, far below
        // the band, so only a jump to the point passes.
        QVERIFY2(f.slider.value() > 65 && f.slider.value() < 95, qPrintable(f.readOut()));
        QCOMPARE(f.changed.count(), 1);
    }

    void mouseDragEndsOnTheShownValue()
    {
        SliderFixture f(0, 1, 0.5, QStringLiteral("%5.2f"));
        f.slider.resize(220, 40);
        f.slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.slider));
        f.slider.updateSlider(0.5);
        QSlider *inner = f.inner();
        const int y = inner->height() / 2;
        // With the value at 0.5 the handle sits in the middle, so the press lands on it. Six moves
        // of 9 pixels add up to 54, about a quarter of the 220 pixel width, which is enough to get
        // past 0.6.
        QPoint at(inner->width() / 2, y);
        QTest::mousePress(inner, Qt::LeftButton, {}, at);
        for (int step = 0; step < 6; ++step) {
            at.rx() += 9;
            // A move with the button held, which QTest's own move does not carry.
            QMouseEvent move(QEvent::MouseMove, at, inner->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(inner, &move);
        }
        QTest::mouseRelease(inner, Qt::LeftButton, {}, at);
        QVERIFY2(f.moved.count() >= 6, qPrintable(QString::number(f.moved.count())));
        QCOMPARE(f.changed.count(), 1);
        QVERIFY(f.slider.value() > 0.6);
        // After the release the handle, the value and the text must agree, so what is committed is
        // exactly the number the user saw last.
        QCOMPARE(f.slider.value(), inner->value() / 100.0);
        QCOMPARE(f.readOut(), QString::number(inner->value() / 100.0, 'f', 2));
    }

    void wheelChangesNothing()
    {
        SliderFixture f(0, 100, 50, QStringLiteral("%3.0f"));
        f.slider.updateSlider(50);
        const QPoint centre(f.inner()->width() / 2, f.inner()->height() / 2);
        // An angle delta of 120 is one notch of an ordinary wheel, which a plain QSlider would
        // take as a step. Here it must leave the value alone, so turning the wheel with the
        // pointer over a slider changes no setting.
        QWheelEvent wheel(centre, f.inner()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.inner(), &wheel);
        QCOMPARE(f.inner()->value(), 50);
        QCOMPARE(f.slider.value(), 50.0);
        QCOMPARE(f.moved.count() + f.changed.count(), 0);
    }

    void doubleClickRestoresTheDefault()
    {
        SliderFixture f(0, 1, 0.25, QStringLiteral("%5.2f"));
        f.slider.updateSlider(0.8);
        QLabel *caption = f.slider.findChild<QLabel *>(QStringLiteral("name"));
        // The double click goes to the caption, not to the handle. It sets 0.25 again, moves the
        // handle to position 25 and commits once, without a move before it.
        QTest::mouseDClick(caption, Qt::LeftButton);
        QCOMPARE(f.slider.value(), 0.25);
        QCOMPARE(f.readOut(), QStringLiteral("0.25"));
        QCOMPARE(f.inner()->value(), 25);
        QCOMPARE(f.changed.count(), 1);
        QCOMPARE(f.moved.count(), 0);
    }

    void forcedTouchCommitsWithoutChange()
    {
        SliderFixture f(0, 1, 0.25, QStringLiteral("%5.2f"));
        f.slider.updateSlider(0.7);
        // Emits sliderChanged for the value already there, so a caller can have a pushed value
        // reported without any user action.
        f.slider.forceDynTouched();
        QCOMPARE(f.changed.count(), 1);
        QCOMPARE(f.slider.value(), 0.7);
    }

    // A name matches if it contains one of the known words, with case taken into account. The
    // order of the tests on the name therefore matters: custombluebg contains bluebg and
    // lightgraybg contains graybg, so the longer word must be tried first.
    void backgroundByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("light");
        QTest::newRow("red") << "redbg" << QColor(Qt::red);
        QTest::newRow("red inside a longer name") << "xredbgx" << QColor(Qt::red);
        QTest::newRow("custom blue before blue") << "custombluebg" << QColor(26, 71, 170);
        QTest::newRow("blue") << "bluebg" << QColor(Qt::blue);
        QTest::newRow("yellow") << "yellowbg" << QColor(Qt::yellow);
        QTest::newRow("green") << "greenbg" << QColor(Qt::green);
        QTest::newRow("cyan") << "cyanbg" << QColor(Qt::cyan);
        QTest::newRow("magenta") << "magentabg" << QColor(Qt::magenta);
        QTest::newRow("white") << "whitebg" << QColor(Qt::white);
        QTest::newRow("black") << "blackbg" << QColor(Qt::black);
        QTest::newRow("light gray before gray") << "lightgraybg" << QColor(Qt::lightGray);
        QTest::newRow("gray") << "graybg" << QColor(Qt::gray);
        // No match: the hue slider it was stays as it was.
        QTest::newRow("case counts") << "RedBG" << QColor();
    }
    void backgroundByName()
    {
        QFETCH(QString, name);
        QFETCH(QColor, light);
        SliderFixture f(0, 1, 0.25, QStringLiteral("%5.2f"));
        // Starting from the hue background gives the slider a texture and a style sheet on its
        // handle, so the checks below can tell whether a plain colour removes both.
        f.slider.setColorBG(QStringLiteral("colorbg"));
        const QPalette hue = f.slider.palette();
        QVERIFY(!f.inner()->styleSheet().isEmpty());
        f.slider.setColorBG(name);
        // The name is remembered even if no colour matches it.
        QCOMPARE(f.slider.backgroundName(), name);
        QVERIFY(f.slider.autoFillBackground());
        // An invalid colour in the row stands for a name without a match, for which palette and
        // style sheet have to stay as the hue background left them.
        if (!light.isValid()) {
            QCOMPARE(f.slider.palette(), hue);
            QVERIFY(!f.inner()->styleSheet().isEmpty());
            return;
        }
        // Qt keeps a separate set of colours for active, inactive and disabled widgets. Setting
        // just one would make the slider change its colour when the window loses focus.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(f.slider.palette().color(group, QPalette::Light), light);
        QCOMPARE(f.slider.palette().brush(QPalette::Window).style(), Qt::SolidPattern);
        QVERIFY(f.inner()->styleSheet().isEmpty());
    }

    void unknownNameKeepsThePalette()
    {
        SliderFixture f(0, 1, 0.25, QStringLiteral("%5.2f"));
        f.slider.setColorBG(QStringLiteral("whitebg"));
        // Neither an empty name nor one without a known word resets the background: the white set
        // before remains.
        f.slider.setColorBG(QString());
        QCOMPARE(f.slider.palette().color(QPalette::Light), QColor(Qt::white));
        f.slider.setColorBG(QStringLiteral("plain"));
        QCOMPARE(f.slider.palette().color(QPalette::Light), QColor(Qt::white));
    }

    // The rows fit a hue circle of 40226 positions. 16384 * 360 / 40226 is about 146.6 and gives
    // 146; 45000 gives about 402.7, and taking off the full circle of 360 leaves 42.
    void hueBackgroundFollowsTheHandle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("hue");
        QTest::newRow("hue at 0") << "colorbg" << 0 << 0;
        QTest::newRow("hue at 16384") << "colorbg" << 16384 << 146;
        QTest::newRow("hue at 32767") << "colorbg" << 32767 << 293;
        QTest::newRow("temperature at 16384") << "temperature" << 16384 << 146;
        // Past the hue circle the colours start over.
        QTest::newRow("hue at 40226") << "colorbg" << 40226 << 0;
        QTest::newRow("hue at 45000") << "colorbg" << 45000 << 42;
    }
    void hueBackgroundFollowsTheHandle()
    {
        QFETCH(QString, name);
        QFETCH(int, position);
        QFETCH(int, hue);
        QCOMPARE(VxSlider::hueAtPosition(position), hue);
        // With two decimals a maximum of 500 makes 50000 handle positions, enough to reach the
        // rows beyond one full circle. Pushing position / 100.0 puts the handle on exactly that
        // position.
        SliderFixture f(0, 500, 0, QStringLiteral("%5.2f"));
        f.slider.setColorBG(name);
        f.slider.updateSlider(position / 100.0);
        const QPalette palette = f.slider.palette();
        QCOMPARE(palette.color(QPalette::Light).hsvHue(), hue);
        // Light and Base both carry the colour of the current hue, while the strip itself is a
        // texture in the Window brush.
        QCOMPARE(palette.color(QPalette::Base), palette.color(QPalette::Light));
        QCOMPARE(palette.brush(QPalette::Window).style(), Qt::TexturePattern);
        QCOMPARE(palette.brush(QPalette::Window).texture().size(), QSize(200, 28));
    }

    void hueFollowsADrag()
    {
        SliderFixture f(0, 500, 0, QStringLiteral("%5.2f"));
        f.slider.setColorBG(QStringLiteral("colorbg"));
        f.slider.updateSlider(0);
        // The handle is moved here and no value is pushed, so the colour has to follow the user's
        // movement as well as updateSlider.
        f.drag({16384});
        QCOMPARE(f.slider.palette().color(QPalette::Light).hsvHue(), 146);
    }

    void captionChangesButNotTheName()
    {
        SliderFixture f(0, 1, 0.25, QStringLiteral("%5.2f"));
        f.slider.setGroup(QStringLiteral("3Colours"));
        // Only the visible label changes. name() keeps the text from the constructor, so code that
        // looks a slider up by name still finds it after the caption is translated.
        f.slider.setNameText(QStringLiteral("Stärke"));
        QCOMPARE(f.slider.findChild<QLabel *>(QStringLiteral("name"))->text(), QStringLiteral("Stärke"));
        QCOMPARE(f.slider.name(), QStringLiteral("Strength"));
        QCOMPARE(f.slider.group(), QStringLiteral("3Colours"));
    }
};

// Supplies main() with a QApplication, which has to exist before initTestCase can set a style or
// any slider is created.
QTEST_MAIN(TestValueSlider)
#include "tst_value_slider.moc"
