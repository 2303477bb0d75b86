// The preview's zoom steps, the names a zoom shows and its label.
#include "window/VxZoomSteps.h"

#include <QtTest>

// Table-driven checks: each _data slot fills rows that the slot of the same name then runs through
// once per row.
class TestZoomSteps : public QObject {
    Q_OBJECT
private slots:
    void walks_data();
    void walks();
    void label_data();
    void label();
};

void TestZoomSteps::walks_data()
{
    QTest::addColumn<double>("fit");
    QTest::addColumn<bool>("in");
    // The first value is where the walk starts, and each later one is the zoom expected after one
    // more step. A repeated last value checks that the walk stops at its limit, as in 3, 4, 4.
    QTest::addColumn<QList<double>>("path");
    QTest::newRow("in from a quarter") << 0.25 << true << QList<double>{0.25, 1.0 / 3, 0.5, 1, 2, 3, 4, 4};
    QTest::newRow("in from an eighth") << 0.125 << true << QList<double>{0.125, 1.0 / 6, 0.2};
    QTest::newRow("out from 400% to a quarter") << 0.25 << false
                                                << QList<double>{4, 3, 2, 1, 0.5, 1.0 / 3, 0.25, 0.25};
    QTest::newRow("out at fit 1 stays") << 1.0 << false << QList<double>{1, 1};
}

void TestZoomSteps::walks()
{
    QFETCH(double, fit);
    QFETCH(bool, in);
    QFETCH(QList<double>, path);
    for (int i = 1; i < path.size(); ++i) {
        // Stepping from the expected value rather than the last result keeps rounding errors from
        // adding up along the path.
        const double from = path.at(i - 1);
        const double next = in ? VxZoomSteps::zoomIn(from) : VxZoomSteps::zoomOut(from, fit);
        // The canvas keeps a zoom between the fit zoom and 400 %.
        QVERIFY2(VxZoomSteps::equals(qBound(fit, next, 4.0), path.at(i)),
                 qPrintable(QStringLiteral("%1 -> %2").arg(from).arg(next)));
    }
}

void TestZoomSteps::label_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("fit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("named");
    QTest::newRow("half") << 0.5 << 0.25 << " 50.0%" << "50%";
    QTest::newRow("400%") << 4.0 << 0.25 << "400.0%" << "400%";
    // A third is a step of the walks yet has no name, so the expected text is empty.
    QTest::newRow("third") << 1.0 / 3 << 0.25 << " 33.3%" << "";
    QTest::newRow("fit quarter") << 0.25 << 0.25 << " 25.0%" << "Fit";
    // Zoom equals fit here as in the row above, but the step's name wins over "Fit".
    QTest::newRow("fit at 50% is a step") << 0.5 << 0.5 << " 50.0%" << "50%";
}

void TestZoomSteps::label()
{
    QFETCH(double, zoom);
    QFETCH(double, fit);
    QFETCH(QString, label);
    QFETCH(QString, named);
    QCOMPARE(VxZoomSteps::label(zoom), label);
    QCOMPARE(VxZoomSteps::namedStep(zoom, fit), named);
}

QTEST_MAIN(TestZoomSteps)
#include "tst_zoomsteps.moc"
