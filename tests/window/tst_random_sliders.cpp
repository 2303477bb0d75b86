/*
 * Feeds VxRandomSliders fixed numbers in place of random ones, so that the value for a slider can
 * be worked out by hand. The first draw picks the side of the default, the second how far to go
 * from that side's lower end to its upper end.
 */
#include "engine/VXFilterParamDetails.h"
#include "window/VxRandomSliders.h"

#include <QtTest>

#include <deque>

// The dice's values: which side of the default a slider lands on, its
// range and the two decimals, from given draws.
class TestRandomSliders : public QObject {
    Q_OBJECT
private slots:
    void valueFromDraws_data();
    void valueFromDraws();
};

void TestRandomSliders::valueFromDraws_data()
{
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("defaultValue");
    QTest::addColumn<double>("side");
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("expected");
    QTest::newRow("upper side") << -1.0f << 1.0f << 0.0f << 0.9 << 0.5 << 0.5;
    // 0.2 picks the side from -1 to 0, and a quarter of the way up is -1 + 0.25 × 1 = -0.75.
    QTest::newRow("lower side") << -1.0f << 1.0f << 0.0f << 0.2 << 0.25 << -0.75;
    QTest::newRow("half is the lower side") << 0.0f << 10.0f << 4.0f << 0.5 << 0.5 << 2.0;
    // 0.1 would pick the lower side, but nothing lies below a default of 0, so the value goes up:
    // 0.333333 × 100 gives 33.33.
    QTest::newRow("default at the minimum goes up") << 0.0f << 100.0f << 0.0f << 0.1 << 0.333333 << 33.33;
    QTest::newRow("top of the range") << 0.0f << 100.0f << 0.0f << 0.9 << 1.0 << 100.0;
    QTest::newRow("two decimals, rounded") << 0.0f << 1.0f << 0.0f << 0.9 << 0.12345 << 0.12;
    QTest::newRow("negative, rounded to nearest") << -1.0f << 0.0f << 0.0f << 0.2 << 0.4561 << -0.54;
}

void TestRandomSliders::valueFromDraws()
{
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(float, defaultValue);
    QFETCH(double, side);
    QFETCH(double, share);
    std::deque<double> draws = {side, share};
    VxRandomSliders sliders([&draws] {
        const double d = draws.front();
        draws.pop_front();
        return d;
    });
    VXFilterParamDetails slider;
    slider.kind = VXParamKind(VXParamKind::Slider);
    slider.min = min;
    slider.max = max;
    slider.defaultValue = defaultValue;
    QFETCH(double, expected);
    QCOMPARE(sliders.valueFor(slider), expected);
    // Both draws must be used up, one for the side and one for the share.
    QVERIFY(draws.empty());
}

QTEST_MAIN(TestRandomSliders)
#include "tst_random_sliders.moc"
