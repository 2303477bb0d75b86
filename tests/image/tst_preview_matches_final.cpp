#include "DocumentFixture.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"

#include <QtTest>

// The preview is the final result made small: the product's main effect on
// a real photograph, previewed at a decimation, matches the full-size final
// result sampled at the same step.
class TestPreviewMatchesFinal : public QObject {
    Q_OBJECT
private slots:
    void previewIsFinalMadeSmall_data();
    void previewIsFinalMadeSmall();
};

void TestPreviewMatchesFinal::previewIsFinalMadeSmall_data()
{
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("sixteen");
    // At a camera's size: a decimation of 4 is what a view shows of such a
    // photograph, and the effect's sizes follow the image's extent.
    QTest::newRow("street, 12 megapixels, 16 bits") << QStringLiteral("leuvenA.jpg") << QSize(4000, 3000) << true;
    QTest::newRow("fruits, 15 megapixels, 8 bits") << QStringLiteral("fruits.jpg") << QSize(4000, 3750) << false;
}

void TestPreviewMatchesFinal::previewIsFinalMadeSmall()
{
    QFETCH(QString, photo);
    QFETCH(QSize, size);
    QFETCH(bool, sixteen);
    const int decimation = 4;
    PhotoPlanes planes;
    QVERIFY(planes.load(photo, sixteen, size));
    ModuleRig rig;
    rig.useProductScript(QStringLiteral("Facetra"), QStringLiteral("Facetra.js"));
    QImage view(planes.width, planes.height, QImage::Format_ARGB32);
    RecordingOwner owner;
    owner.view = &view;
    MyImageData document(&owner);
    QCOMPARE(document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            planes.width, planes.height, &view),
             0);
    document.setModule(rig.module());
    QCOMPARE(rig.module()->setupFilter(rig.script()), int(VXStatusSuccess));

    const QImage original = document.getBeforeImage();
    document.setInRectDec(document.imageRect(), decimation);
    QCOMPARE(document.doFilter(rig.script()), int(VXStatusSuccess));
    QVERIFY(document.processedImage());
    const QImage preview = document.processedImage()->copy();
    QCOMPARE(preview.size(), QSize(planes.width / decimation, planes.height / decimation));

    rig.module()->setFinal();
    document.setupIOImagesForFinalApply(true);
    QCOMPARE(rig.module()->doFilter(rig.script()), int(VXStatusSuccess));
    QVERIFY(document.copyVXPImageOutToIn());
    const QImage final = *document.fullImage();
    QImage sampled(preview.size(), QImage::Format_ARGB32);
    for (int y = 0; y < sampled.height(); ++y)
        for (int x = 0; x < sampled.width(); ++x)
            sampled.setPixel(x, y, final.pixel(x * decimation, y * decimation));
    const double difference = meanDifference(preview, sampled);
    qInfo("%s: mean difference %.3f levels", qPrintable(photo), difference);
    QVERIFY2(difference <= 2.0, qPrintable(QString::number(difference)));
    // The effect did change the picture, by far more than that.
    QVERIFY(meanDifference(final, original) > 5 * qMax(difference, 1.0));
}

QTEST_MAIN(TestPreviewMatchesFinal)
#include "tst_preview_matches_final.moc"
