/*
 * Runs a document's loupe and preset passes next to its canvas preview and checks that they leave
 * the preview's records and picture alone. PhotoDocument joins a photograph, a module with the
 * grey script and a document; the module works on whichever input and output records the document
 * last gave it, and each pass has to put the preview's records back. Several tests start the run
 * on the module itself and then call filterDone(), which reaches the document through the
 * connection made in make(). The failure tests first produce a good preview, break the next run,
 * and check that the good one is still shown.
 */
#include "DocumentFixture.h"
#include "app/VxTrace.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"

#include "ModalBoxCloser.h"

#include <QtTest>

#include <cstring>
#include <memory>

// The loupe and thumbnail side passes and the preset preview, the refusals
// while a run is under way, and the document's failures: none throws, and
// none replaces a good preview with a stale or broken one.
class TestDocumentPasses : public QObject {
    Q_OBJECT
private slots:
    // The document's signals pass rectangles by reference.
    void initTestCase() { qRegisterMetaType<QRect>("QRect&"); }
    void presetPreviewDecimation_data();
    void presetPreviewDecimation();
    void loupeRectInsideImage_data();
    void loupeRectInsideImage();
    void loupePassLeavesPreviewRecords();
    void presetPreviewWithPresetValues();
    void refusedWhileRunUnderWay_data();
    void refusedWhileRunUnderWay();
    void setupFailureIsReturned();
    void unrenderableOutput_data();
    void unrenderableOutput();
    void sidePassWithoutOutput();
    void failedRunIsNotConverted_data();
    void failedRunIsNotConverted();
    void regionCopyFollowsThePlanes();
};

namespace {

// Tests for exactly equal channels, which is the mark of the grey script's output on a coloured
// photograph. An image without pixels also counts as grey, so callers establish separately that
// there is a picture.
bool isGrey(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return false;
        }
    return true;
}

// Needs an image with at least one pixel, as the sum is divided by the pixel count. That count is
// worked out in double, so it cannot overflow an int.
double meanGrey(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (double(image.width()) * image.height());
}

// A photograph in a document over the grey script, with its view and owner;
// the preview is prepared at decimation 4.
struct PhotoDocument {
    PhotoPlanes planes;
    ModuleRig rig;
    QImage view;
    RecordingOwner owner;
    std::unique_ptr<MyImageData> document;

    // Prepares everything up to the preview's records but runs nothing, so processedImage() is
    // still null afterwards. Returns false at the first step that fails.
    bool make(const QSize &size = QSize())
    {
        if (!planes.load(QStringLiteral("fruits.jpg"), true, size))
            return false;
        rig.useScript(greyScript());
        view = QImage(planes.width, planes.height, QImage::Format_ARGB32);
        owner.view = &view;
        owner.effect = rig.script();
        VXFiltersAndEffectsModule *module = rig.module();
        // Stands in for the panel: when the document asks for a preset to be read, its Lift text
        // is turned into a number and put into the module. The callback captures this, so the
        // struct must stay where it was built.
        owner.onPresetRead = [this](VxPreviewPreset *preset) {
            setLift(preset->values().value(QStringLiteral("Tone")).value(QStringLiteral("Lift")).toDouble());
        };
        document = std::make_unique<MyImageData>(&owner);
        if (document->setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            planes.width, planes.height, &view)
            != 0)
            return false;
        document->setModule(module);
        // Without this connection a run started on the module would end unnoticed by the document;
        // the tests that call module->filterDone() depend on it.
        QObject::connect(module, &VXFiltersAndEffectsModule::filterProcessingDone, document.get(),
                         &MyImageData::handleFilterDone);
        if (module->setupFilter(rig.script()) != VXStatusSuccess)
            return false;
        document->setInRectDec(document->imageRect(), 4);
        document->setupIOImages();
        return true;
    }

    // Compares addresses, not contents: the module must hold exactly one input and one output, and
    // they must be the document's own preview records.
    bool modulePreviewRecords() const
    {
        VXFiltersAndEffectsModule *module = rig.module();
        return module->inputImages() == QVector<VXPImage *>{document->previewInput()}
               && module->outputImages() == QVector<VXPImage *>{document->previewOutput()};
    }

    void setLift(double value)
    {
        rig.module()->updateParamValue(rig.groupKey(QStringLiteral("Tone")), QStringLiteral("Lift"), value);
    }
};

TestPreset presetWithLift(const QString &lift)
{
    TestPreset preset;
    preset.groups[QStringLiteral("Tone")][QStringLiteral("Lift")] = lift;
    return preset;
}

} // namespace

void TestDocumentPasses::presetPreviewDecimation_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("decimation");
    // The longer side is divided by 500, 0.9 is added and the fraction dropped, with 1 as the
    // least result. 4050 gives 8.1 + 0.9 = 9, while 4040 gives 8.08 + 0.9 = 8.98 and so 8. For 1 x
    // 1 the sum is 0.902, which would drop to 0 and is raised to 1.
    QTest::newRow("4000 x 3000") << QSize(4000, 3000) << 8;
    QTest::newRow("4050 wide: 8.1 goes up") << QSize(4050, 3000) << 9;
    QTest::newRow("4040 wide: 8.08 stays") << QSize(4040, 3000) << 8;
    QTest::newRow("portrait 3000 x 4000") << QSize(3000, 4000) << 8;
    QTest::newRow("400 x 300, smaller than a preview") << QSize(400, 300) << 1;
    QTest::newRow("exactly the preview size") << QSize(500, 500) << 1;
    QTest::newRow("1 x 1") << QSize(1, 1) << 1;
}

void TestDocumentPasses::presetPreviewDecimation()
{
    QFETCH(QSize, image);
    QFETCH(int, decimation);
    QCOMPARE(MyImageData::presetPreviewDecimation(image, 500), decimation);
}

void TestDocumentPasses::loupeRectInsideImage_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<QRect>("rect");
    // The loupe is 240 x 180 around the centre, so (500, 400) starts at 500 - 120 = 380 and 400 -
    // 90 = 310. Near an edge it is moved inwards, not cut: at (999, 799) it starts at 1000 - 240 =
    // 760 and 800 - 180 = 620. An image smaller than the loupe is taken whole.
    QTest::newRow("middle") << QSize(1000, 800) << QPoint(500, 400) << QRect(380, 310, 240, 180);
    QTest::newRow("top left corner") << QSize(1000, 800) << QPoint(10, 5) << QRect(0, 0, 240, 180);
    QTest::newRow("bottom right corner") << QSize(1000, 800) << QPoint(999, 799) << QRect(760, 620, 240, 180);
    QTest::newRow("outside the image") << QSize(1000, 800) << QPoint(-300, 2000) << QRect(0, 620, 240, 180);
    QTest::newRow("image smaller than the loupe") << QSize(100, 60) << QPoint(50, 30) << QRect(0, 0, 100, 60);
}

void TestDocumentPasses::loupeRectInsideImage()
{
    QFETCH(QSize, image);
    QFETCH(QPoint, centre);
    QFETCH(QRect, rect);
    PhotoPlanes planes;
    planes.fill(image.width(), image.height(), [](int x, int y) { return qRgb(x & 255, y & 255, 9); });
    // Has no owner, module or view, so the rectangle must follow from the image size alone.
    MyImageData document;
    QCOMPARE(document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            planes.width, planes.height, nullptr),
             0);
    QCOMPARE(document.loupeRect(centre), rect);
}

void TestDocumentPasses::loupePassLeavesPreviewRecords()
{
    PhotoDocument d;
    QVERIFY(d.make());
    QCOMPARE(d.document->getOrigImageInfo(), d.document->imageRect());
    const QRect rect = d.document->loupeRect(QPoint(256, 240));
    QVERIFY(d.document->setupIOImagesLoupe(rect, 1));
    // The pass runs on records of its own.
    QCOMPARE(d.rig.module()->inputImages(), QVector<VXPImage *>{d.document->passInput()});
    QCOMPARE(d.rig.module()->outputImages(), QVector<VXPImage *>{d.document->passOutput()});
    QPixmap loupe;
    // Passes no preset, so the values in the module apply and the owner's count of preset reads
    // stays 0. When the call returns, the module must already be back on the preview's records.
    QCOMPARE(d.document->doFilterForLoupe(d.rig.script(), nullptr, &loupe, false), int(VXStatusSuccess));
    QCOMPARE(loupe.size(), QSize(240, 180));
    QVERIFY(isGrey(loupe.toImage()));
    QCOMPARE(d.owner.presetReads, 0);
    QVERIFY(d.modulePreviewRecords());
    QVERIFY(!d.document->processedImage());

    // The next preview is the canvas's, at its own decimation.
    QSignalSpy done(d.document.get(), &MyImageData::filterDone);
    // A run started on the module has to be reported by hand with filterDone(); the document then
    // converts the output. Had the loupe's records stayed in place, the result would have the
    // loupe's size and not that of the canvas at decimation 4.
    d.rig.module()->doFilter(d.rig.script());
    d.rig.module()->filterDone(VXStatusSuccess);
    QCOMPARE(done.count(), 1);
    QVERIFY(d.document->processedImage());
    QCOMPARE(d.document->processedImage()->size(), QSize(128, 120));
    QCOMPARE(d.document->previewRect(), d.document->imageRect());
}

void TestDocumentPasses::presetPreviewWithPresetValues()
{
    PhotoDocument d;
    QVERIFY(d.make(QSize(2000, 1500)));
    TestPreset dark = presetWithLift(QStringLiteral("-0.8"));
    TestPreset light = presetWithLift(QStringLiteral("0.8"));
    // The two previews run back to back on one module. The gap in brightness checked below shows
    // that the second used its own values and not those left by the first.
    const QImage darkPreview = d.document->procPresetThumbView(&dark);
    const QImage lightPreview = d.document->procPresetThumbView(&light);
    // 2000 / 500 + 0.9 gives decimation 4.
    QCOMPARE(darkPreview.size(), QSize(500, 375));
    QCOMPARE(lightPreview.size(), QSize(500, 375));
    QCOMPARE(d.owner.presetReads, 2);
    QVERIFY(isGrey(lightPreview));
    QVERIFY2(meanGrey(lightPreview) > meanGrey(darkPreview) + 40,
             qPrintable(QStringLiteral("%1 vs %2").arg(meanGrey(lightPreview)).arg(meanGrey(darkPreview))));
    QVERIFY(d.modulePreviewRecords());
    QVERIFY(!d.document->isBusy());
    // The canvas preview was not touched by the side passes.
    QVERIFY(!d.document->processedImage());
    QVERIFY(d.owner.repaints.isEmpty());
}

void TestDocumentPasses::refusedWhileRunUnderWay_data()
{
    QTest::addColumn<bool>("documentRun");
    QTest::newRow("run of the document") << true;
    QTest::newRow("run the panel started on the module") << false;
}

void TestDocumentPasses::refusedWhileRunUnderWay()
{
    QFETCH(bool, documentRun);
    PhotoDocument d;
    QVERIFY(d.make());
    VXFiltersAndEffectsModule *module = d.rig.module();
    TestPreset preset = presetWithLift(QStringLiteral("0.1"));
    bool asked = false;
    // The results start with the opposite of what a refusal gives: a picture, true and -1. A
    // variable that the callback does not set therefore fails its check.
    QImage presetPreview(1, 1, QImage::Format_ARGB32);
    bool loupeSetUp = true;
    int loupeStatus = -1;
    int nestedRun = -1;
    QVector<VXPImage *> inputsBefore, inputsAfter, outputsBefore, outputsAfter;
    // Timers and queued signals reach the document from the run's progress.
    QObject::connect(module, &VXFiltersAndEffectsModule::updateProgressBar, [&]() {
        if (asked)
            return;
        // Set first, because the calls below could report progress themselves, and so does the
        // preset preview at the end of the test. The locals are captured by reference and the
        // later calls return at once.
        asked = true;
        inputsBefore = module->inputImages();
        outputsBefore = module->outputImages();
        presetPreview = d.document->procPresetThumbView(&preset);
        loupeSetUp = d.document->setupIOImagesLoupe(QRect(0, 0, 100, 100), 1);
        QPixmap pixmap(4, 4);
        loupeStatus = d.document->doFilterForLoupe(d.rig.script(), &preset, &pixmap, true);
        nestedRun = d.document->doFilter(d.rig.script());
        inputsAfter = module->inputImages();
        outputsAfter = module->outputImages();
    });
    int status = 0;
    if (documentRun) {
        status = d.document->doFilter(d.rig.script());
    } else {
        // The document did not start this run, so it has to recognise that the module is busy. The
        // test reports the end itself, as the document would not learn of it otherwise.
        status = module->doFilter(d.rig.script());
        module->filterDone(status);
    }
    QCOMPARE(status, int(VXStatusSuccess));
    QVERIFY(asked);
    QVERIFY(presetPreview.isNull());
    QVERIFY(!loupeSetUp);
    QCOMPARE(loupeStatus, 0);
    QCOMPARE(nestedRun, 0);
    QCOMPARE(d.owner.presetReads, 0);
    QCOMPARE(inputsAfter, inputsBefore);
    QCOMPARE(outputsAfter, outputsBefore);
    // A refused loupe must not leave a record of its own behind, besides leaving the module's
    // lists untouched.
    QVERIFY(!d.document->passInput());
    // The run itself finished normally, and afterwards side passes work again.
    QVERIFY(d.document->processedImage());
    QVERIFY(isGrey(*d.document->processedImage()));
    QVERIFY(!d.document->procPresetThumbView(&preset).isNull());
}

void TestDocumentPasses::setupFailureIsReturned()
{
    VxTrace traceLog;
    gVxTrace_p = &traceLog;
    PhotoPlanes planes;
    planes.fill(16, 8, [](int x, int y) { return qRgb(x, y, 0); });
    // Rows too long for any picture to hold; nothing reads the planes then.
    const int width = 600000000;
    MyImageData document;
    const int result = document.setup(planes.plane(0), planes.plane(1), planes.plane(2), width, 1, width, 8, nullptr);
    // The trace is a local object, so the global pointer is cleared before the first check: a
    // failing QCOMPARE returns from the test at once and would leave the pointer aimed at a
    // destroyed object.
    gVxTrace_p = nullptr;
    QCOMPARE(result, int(MyImageData::NotRendered));
    // After a failed setup the document still has to answer calls: pointers are null, flags false,
    // the run returns 0 and the preset preview is a null image, even for a null preset.
    QVERIFY(!document.isValid());
    QVERIFY(!document.doPreProc());
    QVERIFY(!document.fullImage());
    QVERIFY(!document.inputImage());
    QCOMPARE(document.doFilter(QFileInfo()), 0);
    QVERIFY(document.procPresetThumbView(nullptr).isNull());
    const QByteArray lines = traceLog.contents();
    QVERIFY2(lines.contains("VQ-MyImageData::setup(), failed - Memory allocation failure"), lines.constData());
}

void TestDocumentPasses::unrenderableOutput_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("plane missing") << 0;
    QTest::newRow("larger than the image") << 1;
    QTest::newRow("no pixels") << 2;
}

void TestDocumentPasses::unrenderableOutput()
{
    QFETCH(int, fault);
    PhotoDocument d;
    QVERIFY(d.make());
    VXFiltersAndEffectsModule *module = d.rig.module();
    QCOMPARE(d.document->doFilter(d.rig.script()), int(VXStatusSuccess));
    const QImage *preview = d.document->processedImage();
    QVERIFY(preview);
    // Deep copies of the preview and the view, since an unwanted conversion could write into the
    // same images and a pointer comparison alone would miss it.
    const QImage shown = preview->copy();
    const QImage view = d.view.copy();
    const int repaints = d.owner.repaints.size();

    // A run of the panel whose output record cannot be rendered.
    d.setLift(-0.3);
    QCOMPARE(module->doFilter(d.rig.script()), int(VXStatusSuccess));
    VXPImage *output = d.document->previewOutput();
    // Keeps the whole record, plane pointers included, because the faults overwrite it. It is
    // restored right after filterDone(), before any check can leave the test. The faults go in
    // between the run and its report, when the output is written but not yet converted.
    const VXPImage kept = *output;
    if (fault == 0)
        output->planes[1] = nullptr;
    else if (fault == 1)
        output->width = d.planes.width + 1;
    else
        std::memset(output, 0, sizeof *output);
    QSignalSpy done(d.document.get(), &MyImageData::filterDone);
    module->filterDone(VXStatusSuccess);
    *output = kept;
    // The end of the run is still announced exactly once, even though nothing new is shown.
    QCOMPARE(done.count(), 1);
    QCOMPARE(d.document->processedImage(), preview);
    QCOMPARE(*d.document->processedImage(), shown);
    QCOMPARE(d.view, view);
    QCOMPARE(d.owner.repaints.size(), repaints);
    QVERIFY(d.modulePreviewRecords());
}

void TestDocumentPasses::sidePassWithoutOutput()
{
    // While running is disabled the module answers at once and writes nothing.
    PhotoDocument d;
    QVERIFY(d.make());
    d.rig.module()->setEnableDoFilter(false);
    // Starts as a real 4 x 4 pixmap, so finding it null afterwards shows that the pass cleared it
    // and did not just leave it alone.
    QPixmap loupe(4, 4);
    QVERIFY(d.document->setupIOImagesLoupe(QRect(0, 0, 64, 64), 1));
    QCOMPARE(d.document->doFilterForLoupe(d.rig.script(), nullptr, &loupe, false), int(VXStatusNoResult));
    QVERIFY(loupe.isNull());
    TestPreset preset = presetWithLift(QStringLiteral("0.2"));
    QVERIFY(d.document->procPresetThumbView(&preset).isNull());
    QVERIFY(d.modulePreviewRecords());
    QVERIFY(!d.document->isBusy());
}

void TestDocumentPasses::failedRunIsNotConverted_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("effect fails") << false;
    QTest::newRow("run refused while cancelling") << true;
}

void TestDocumentPasses::failedRunIsNotConverted()
{
    QFETCH(bool, refused);
    // Created first so that a message box raised by a failing run is dismissed; an open modal box
    // would hold the test up.
    ModalBoxCloser boxes(ModalBoxCloser::Reject);
    PhotoDocument d;
    QVERIFY(d.make());
    VXFiltersAndEffectsModule *module = d.rig.module();
    QCOMPARE(module->doFilter(d.rig.script()), int(VXStatusSuccess));
    module->filterDone(VXStatusSuccess);
    const QImage *preview = d.document->processedImage();
    QVERIFY(preview);
    const int repaints = d.owner.repaints.size();

    // A run the panel starts on the module and that ends badly.
    if (refused) {
        // Running, then asked to stop: the next run is refused until the stop is acknowledged.
        module->updateFEState(VXFEEventRunStarted);
        module->updateFEState(VXFEEventRunRequested);
    }
    else
        d.setLift(1.0);
    // For the row where the effect fails, the script is given a Lift of 1.0. In both rows the
    // status goes on to filterDone() unchanged, and the document must keep its preview while it
    // still signals the end.
    QSignalSpy done(d.document.get(), &MyImageData::filterDone);
    const int status = module->doFilter(d.rig.script());
    QVERIFY(status != VXStatusSuccess);
    module->filterDone(status);
    QCOMPARE(done.count(), 1);
    QCOMPARE(d.document->processedImage(), preview);
    QCOMPARE(d.owner.repaints.size(), repaints);
    // The records of the next run are prepared all the same.
    QVERIFY(d.modulePreviewRecords());
}

void TestDocumentPasses::regionCopyFollowsThePlanes()
{
    PhotoDocument d;
    QVERIFY(d.make());
    // Looks at row 40 of the prepared input and compares red with blue. The row offset is in
    // bytes, so it is added before the cast to 16-bit samples. It reads the preview record and not
    // the planes, so setupIOImages() must run before a change in the planes can show.
    auto previewIsGrey = [&]() {
        const VXPImage *r = d.document->previewInput();
        const auto *red = reinterpret_cast<const uint16_t *>(r->planes[0] + 40 * r->rowBytes);
        const auto *blue = reinterpret_cast<const uint16_t *>(r->planes[2] + 40 * r->rowBytes);
        for (int x = 0; x < r->width; ++x)
            if (red[x] != blue[x])
                return false;
        return true;
    };
    QCOMPARE(d.document->doFilter(d.rig.script()), int(VXStatusSuccess));
    QVERIFY(!previewIsGrey());
    // Taken before the final result is written over the planes, as it is the source for restoring
    // them later.
    const PhotoPlanes original = d.planes;

    // The final result (grey) goes into the planes: the next preview starts from it.
    d.rig.module()->setFinal();
    d.document->setupIOImagesForFinalApply(true);
    QCOMPARE(d.rig.module()->doFilter(d.rig.script()), int(VXStatusSuccess));
    QVERIFY(d.document->copyVXPImageOutToIn());
    d.document->setupIOImages();
    QVERIFY(previewIsGrey());

    // The planes restored outside and read again: the colour is back.
    d.planes.planes[0] = original.planes[0];
    d.planes.planes[1] = original.planes[1];
    d.planes.planes[2] = original.planes[2];
    QVERIFY(d.document->reinitImageData());
    d.document->setupIOImages();
    QVERIFY(!previewIsGrey());
}

QTEST_MAIN(TestDocumentPasses)
#include "tst_document_passes.moc"
