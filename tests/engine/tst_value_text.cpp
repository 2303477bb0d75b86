/*
 * Checks the functions that turn parameter texts into numbers and back. A text is sorted by the
 * marker it contains, a reader for that form picks out its numbers, and the writers produce such
 * texts from floats and points. The tables fix how tolerant each reader is: some give no value
 * when a comma is missing, others fall back to 0, to the middle or to an empty polygon. The
 * functions are called directly, without a module or panel.
 */
#include "engine/VXValueText.h"

#include <QtTest>

#include <limits>

using Form = VXValueText::Form;
// Makes the enum known to Qt's meta-type system, so that the test table can have a column of it.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Form)

// The readers of colour, centre, focal-plane and curve texts, including the
// malformed texts that presets and hosts can hand over.
class TestValueText : public QObject {
    Q_OBJECT
private slots:
    void formOf_data();
    void formOf();
    void readColor_data();
    void readColor();
    void readHsvColor_data();
    void readHsvColor();
    void readCenter_data();
    void readCenter();
    void readFocalPlane_data();
    void readFocalPlane();
    void readCurve_data();
    void readCurve();
    void writersReadBack_data();
    void writersReadBack();
    void curveTextReadsBack();
    void truncated_data();
    void truncated();
};

// Markers are looked for anywhere in the text and with exact case. The colour marker includes its
// parenthesis, while 'CURVE' needs none and claims 'Curve CURVE A'. If a text holds both, colour
// wins over HSV. A text without a marker, even an empty one, is a choice.
void TestValueText::formOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Form>("form");
    QTest::newRow("colour") << "RGB(1, 2, 3)" << Form::Color;
    QTest::newRow("colour needs its parenthesis") << "RGB 1, 2, 3" << Form::Choice;
    QTest::newRow("hsv") << "HSV(1,2,3)" << Form::HsvColor;
    QTest::newRow("centre") << "POS(0.5, 0.5)" << Form::Center;
    QTest::newRow("focus") << "FOCUS(12)" << Form::FocalPlane;
    QTest::newRow("curve") << "CURVE((0,0))" << Form::Curve;
    QTest::newRow("marker anywhere") << "Curve CURVE A" << Form::Curve;
    QTest::newRow("colour before hsv") << "HSV RGB(1,2,3)" << Form::Color;
    QTest::newRow("markers are case-sensitive") << "rgb(1, 2, 3)" << Form::Choice;
    QTest::newRow("plain choice") << "Combined" << Form::Choice;
    QTest::newRow("empty") << "" << Form::Choice;
}

void TestValueText::formOf()
{
    QFETCH(QString, text);
    QFETCH(Form, form);
    QCOMPARE(VXValueText::formOf(text), form);
}

void TestValueText::readColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("written form") << "RGB(54, 27, 9)" << true << 54 << 27 << 9;
    QTest::newRow("no spaces") << "RGB(12,200,7)" << true << 12 << 200 << 7;
    // Only one closing character is dropped, which leaves '7)' as the third part. That is no whole
    // number, so it reads 0.
    QTest::newRow("doubled parenthesis") << "RGB((12, 200, 7))" << true << 12 << 200 << 0;
    // With a single comma, the text after it serves as both second and third part.
    QTest::newRow("two parts repeat the second") << "RGB(10, 20)" << true << 10 << 20 << 20;
    // No value is different from black: an update can then leave the old colour alone instead of
    // storing zeros.
    QTest::newRow("no comma stores nothing") << "RGB(10 20 30)" << false << 0 << 0 << 0;
    QTest::newRow("fraction reads 0") << "RGB(12.5, 1, 2)" << true << 0 << 1 << 2;
    // The reader does not limit components to 0..255; that is left to whoever uses them.
    QTest::newRow("out of range kept") << "RGB(-5, 300, 70000)" << true << -5 << 300 << 70000;
    QTest::newRow("letters read 0") << "RGB(red, green, blue)" << true << 0 << 0 << 0;
    QTest::newRow("too long number reads 0") << "RGB(99999999999999, 1, 2)" << true << 0 << 1 << 2;
    // The last character goes whether or not it is a parenthesis, so 30 becomes 3.
    QTest::newRow("missing close") << "RGB(1, 2, 30" << true << 1 << 2 << 3;
    QTest::newRow("prefix only") << "RGB(" << false << 0 << 0 << 0;
    QTest::newRow("only commas") << "RGB(,,)" << true << 0 << 0 << 0;
    QTest::newRow("marker late") << "xRGB(1,2,3)" << true << 1 << 2 << 3;
    // The third part is all that follows the second comma, here '3, 4', which is not a number.
    QTest::newRow("four parts") << "RGB(1, 2, 3, 4)" << true << 1 << 2 << 0;
}

void TestValueText::readColor()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    const auto color = VXValueText::readColor(text);
    QCOMPARE(color.has_value(), read);
    // An empty optional must not be dereferenced, so the number columns of such rows go unused.
    if (!read)
        return;
    QTEST((*color)[0], "red");
    QTEST((*color)[1], "green");
    QTEST((*color)[2], "blue");
}

// The parts are thousandths and, unlike RGB parts, may have decimals: 12.5 / 1000 gives 0.0125. A
// missing comma gives no value, while unreadable parts give 0.
void TestValueText::readHsvColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("v");
    QTest::newRow("thousandths") << "HSV(500, 250, 1000)" << true << 0.5 << 0.25 << 1.0;
    QTest::newRow("decimals") << "HSV(12.5,0,1)" << true << 0.0125 << 0.0 << 0.001;
    QTest::newRow("no comma") << "HSV(500)" << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("garbage reads 0") << "HSV(a, b, c)" << true << 0.0 << 0.0 << 0.0;
}

void TestValueText::readHsvColor()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    const auto color = VXValueText::readHsvColor(text);
    QCOMPARE(color.has_value(), read);
    if (!read)
        return;
    QTEST((*color)[0], "h");
    QTEST((*color)[1], "s");
    QTEST((*color)[2], "v");
}

// Both coordinates have to be above 0 and at most 1. If either one is not, both become 0.5:
// 'POS(0.3, -0.1)' loses its good 0.3 too. An unreadable number ends the same way, but a missing
// comma gives no value at all.
void TestValueText::readCenter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("written form") << "POS(0.25, 0.75)" << true << 0.25 << 0.75;
    QTest::newRow("one is inside") << "POS(1, 1)" << true << 1.0 << 1.0;
    QTest::newRow("zero is outside") << "POS(0, 0.5)" << true << 0.5 << 0.5;
    QTest::newRow("above one") << "POS(1.2, 0.5)" << true << 0.5 << 0.5;
    QTest::newRow("negative") << "POS(0.3, -0.1)" << true << 0.5 << 0.5;
    QTest::newRow("unreadable") << "POS(abc, 0.5)" << true << 0.5 << 0.5;
    // Qt parses 'nan' and 'inf' as numbers, so the range check has to stop them. NaN compares
    // false with both limits, so a check phrased as 'below or above' would let it through.
    QTest::newRow("not a number") << "POS(nan, 0.5)" << true << 0.5 << 0.5;
    QTest::newRow("infinite") << "POS(inf, 0.5)" << true << 0.5 << 0.5;
    QTest::newRow("doubled parenthesis") << "POS((0.2, 0.4))" << true << 0.5 << 0.5;
    QTest::newRow("no comma") << "POS(0.5 0.5)" << false << 0.0 << 0.0;
    QTest::newRow("prefix only") << "POS" << false << 0.0 << 0.0;
}

void TestValueText::readCenter()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    const auto center = VXValueText::readCenter(text);
    QCOMPARE(center.has_value(), read);
    if (!read)
        return;
    QTEST(static_cast<double>(static_cast<float>(center->x())), "x");
    QTEST(static_cast<double>(static_cast<float>(center->y())), "y");
}

// This reader returns a plain float, so a missing or unreadable number cannot be told from a real
// 0. A missing parenthesis costs no digit here: 'FOCUS(40' stays 40.
void TestValueText::readFocalPlane_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("focus");
    QTest::newRow("written form") << "FOCUS(127.6)" << 127.6f;
    QTest::newRow("spaces") << "FOCUS( 12 )" << 12.0f;
    QTest::newRow("no close") << "FOCUS(40" << 40.0f;
    QTest::newRow("garbage") << "FOCUS(deep)" << 0.0f;
    QTest::newRow("prefix only") << "FOCUS" << 0.0f;
    QTest::newRow("huge") << "FOCUS(1e30)" << 1e30f;
}

void TestValueText::readFocalPlane()
{
    QFETCH(QString, text);
    QFETCH(float, focus);
    QCOMPARE(VXValueText::readFocalPlane(text), focus);
}

void TestValueText::readCurve_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPolygon>("points");
    const QPolygon three(QVector<QPoint>{QPoint(0, 0), QPoint(128, 140), QPoint(255, 255)});
    QTest::newRow("written form") << "CURVE((0,0),(128,140),(255,255))" << three;
    QTest::newRow("extra parenthesis") << "CURVE(((0,0),(128,140),(255,255)))" << three;
    QTest::newRow("one point") << "CURVE((7,9))" << QPolygon(QVector<QPoint>{QPoint(7, 9)});
    QTest::newRow("no points") << "CURVE()" << QPolygon();
    QTest::newRow("list choice named like a curve") << "CURVE A" << QPolygon();
    QTest::newRow("prefix only") << "CURVE" << QPolygon();
    // A point whose numbers cannot be read still counts as a point and lands on the origin. An
    // empty polygon means that no point was found at all.
    QTest::newRow("unreadable numbers") << "CURVE((a,b))" << QPolygon(QVector<QPoint>{QPoint(0, 0)});
    QTest::newRow("missing comma") << "CURVE((5 6))" << QPolygon(QVector<QPoint>{QPoint(0, 0)});
    QTest::newRow("opening brackets only") << "CURVE((((((" << QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(0, 0), QPoint(0, 0)});
    // The half-written point does not keep its 5; it becomes (0,0) as a whole.
    QTest::newRow("unclosed point") << "CURVE((3,4),(5" << QPolygon(QVector<QPoint>{QPoint(3, 4), QPoint(0, 0)});
}

void TestValueText::readCurve()
{
    QFETCH(QString, text);
    QFETCH(QPolygon, points);
    QCOMPARE(VXValueText::readCurve(text), points);
}

// Colour texts cut fractions off, so 200.2 becomes 200 and -1.5 becomes -1. Centre texts keep six
// significant digits and are not range-checked: 'POS(12.9, 200.2)' is written, though readCenter()
// would turn it into the middle.
void TestValueText::writersReadBack_data()
{
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("center");
    QTest::newRow("truncates toward zero") << 12.9f << 200.2f << 0.7f << "RGB(12, 200, 0)" << "POS(12.9, 200.2)";
    QTest::newRow("fractions") << 0.25f << 0.75f << 0.0f << "RGB(0, 0, 0)" << "POS(0.25, 0.75)";
    QTest::newRow("six digits") << 1.0f / 3.0f << 0.5f << 0.0f << "RGB(0, 0, 0)" << "POS(0.333333, 0.5)";
    QTest::newRow("negative") << -1.5f << 1.0f << 2.0f << "RGB(-1, 1, 2)" << "POS(-1.5, 1)";
}

void TestValueText::writersReadBack()
{
    QFETCH(float, a);
    QFETCH(float, b);
    QFETCH(float, c);
    QTEST(VXValueText::colorText(a, b, c), "color");
    QTEST(VXValueText::centerText(a, b), "center");
}

void TestValueText::curveTextReadsBack()
{
    const QPolygon points(QVector<QPoint>{QPoint(0, 0), QPoint(128, 140), QPoint(255, 255)});
    QCOMPARE(VXValueText::curveText(points), QStringLiteral("CURVE((0,0),(128,140),(255,255))"));
    QCOMPARE(VXValueText::readCurve(VXValueText::curveText(points)), points);
}

// Converting a NaN or an out-of-range double to int is undefined in C++. The function must
// therefore catch these before the cast: NaN gives 0, and numbers that are too large or too small
// stop at the int limits.
void TestValueText::truncated_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("result");
    QTest::newRow("positive") << 127.9 << 127;
    QTest::newRow("negative") << -3.7 << -3;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("huge") << 1e30 << std::numeric_limits<int>::max();
    QTest::newRow("tiny") << -1e30 << std::numeric_limits<int>::min();
}

void TestValueText::truncated()
{
    QFETCH(double, value);
    QTEST(VXValueText::truncated(value), "result");
}

// The curve rows hold QPolygon, a GUI type: its variant support comes with the
// GUI library, which the application object brings in.
QTEST_MAIN(TestValueText)
#include "tst_value_text.moc"
