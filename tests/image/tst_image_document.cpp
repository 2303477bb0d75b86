/*
 * Runs scripts over image planes through a document and a module, and checks what reaches the
 * preview, the view and the planes. A preview goes through the document's own doFilter and leaves
 * the planes alone. A final pass goes in a set order: setFinal on the module,
 * setupIOImagesForFinalApply on the document, doFilter on the module, then copyVXPImageOutToIn to
 * finish. Failure tests follow the same order and expect unchanged planes. The last test needs no
 * module: it checks the record that the document lays over the caller's planes.
 */
#include "WindowFixture.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "panel/VXFilterUI.h"

#include <QtTest>

#include <cstring>
#include <memory>

// The image document over real planes, driving the real module, plug-in and
// engine: preview passes, the final pass into the planes, and failures.
class TestImageDocument : public QObject {
    Q_OBJECT
private slots:
    void previewAndFinalRun_data();
    void previewAndFinalRun();
    void failedRunLeavesPlanes_data();
    void failedRunLeavesPlanes();
    void refusedRuns();
    void finalRunIntoPlanes_data();
    void finalRunIntoPlanes();
    void recordOverPlanes_data();
    void recordOverPlanes();

private:
    // Members are destroyed in reverse order, so the module goes before the folder that holds its
    // script. The tests declare their document after the Run, so the document in turn goes before
    // the module whose raw pointer it was given.
    struct Run {
        ScriptFolder folder;
        std::unique_ptr<VXFiltersAndEffectsModule> module;
        QFileInfo script;
    };
    // A module over one script, with the real plug-in.
    static void makeModule(Run &run, const QString &scriptText);
    // The final pass of the script's doFilter body over the planes; whether
    // the last step wrote straight into them goes to wentIntoPlanes.
    static bool runFinal(const QString &body, bool intoPlanes, HostPlanes &planes, bool *wentIntoPlanes);
};

// Fills a Run made by the caller. The script is written before the module is built over its
// Filters folder, and run.script names that same file for setupFilter and doFilter.
void TestImageDocument::makeModule(Run &run, const QString &scriptText)
{
    run.folder.addScript(QStringLiteral("test.js"), scriptText);
    const QString filters = run.folder.resources() + QStringLiteral("/Filters");
    run.module = std::make_unique<VXFiltersAndEffectsModule>(nullptr, filters, buildDir() + QStringLiteral("/bin"),
                                                             QString(), QString(), nullptr);
    VXFilterUI::attachTo(run.module.get());
    run.script = QFileInfo(filters + QStringLiteral("/test.js"));
}

// Stops at the first pixel whose channels differ. An image without pixels counts as grey, so a
// caller that needs a picture has to check its size as well.
static bool isGrey(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return false;
        }
    return true;
}

void TestImageDocument::previewAndFinalRun_data()
{
    QTest::addColumn<bool>("sixteen");
    QTest::newRow("8 bits") << false;
    QTest::newRow("16 bits") << true;
}

void TestImageDocument::previewAndFinalRun()
{
    QFETCH(bool, sixteen);
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), sixteen));
    // Taken before any run, as the reference for whether the planes changed.
    const HostPlanes original = planes;
    Run run;
    makeModule(run, twoStepScript());
    QVERIFY(run.module->getPluginForEffect(QStringLiteral("f4adjust")));

    QImage view(planes.width, planes.height, QImage::Format_ARGB32);
    MyImageData document;
    QCOMPARE(document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            planes.width, planes.height, &view),
             0);
    document.setModule(run.module.get());
    QCOMPARE(run.module->setupFilter(run.script), int(VXStatusSuccess));
    const QImage before = document.getBeforeImage();
    // The source must be in colour, or the grey checks below would pass without the effect having
    // run.
    QVERIFY(!isGrey(before));

    // Preview at half size: a grey picture of half the size, stretched over the view.
    document.setInRectDec(QRect(0, 0, planes.width, planes.height), 2);
    QSignalSpy done(&document, &MyImageData::filterDone);
    QCOMPARE(document.doFilter(run.script), int(VXStatusSuccess));
    QCOMPARE(done.count(), 1);
    QVERIFY(document.processedImage());
    // The processed image keeps the reduced size, with odd dimensions rounded down by the integer
    // division, while previewRect stays in full-image coordinates.
    QCOMPARE(document.processedImage()->size(), QSize(planes.width / 2, planes.height / 2));
    QVERIFY(isGrey(*document.processedImage()));
    QCOMPARE(document.previewRect(), QRect(0, 0, planes.width, planes.height));
    QVERIFY(isGrey(view));
    QCOMPARE(planes.meanDifference(original), 0.0); // a preview never touches the planes
    // The next pass is prepared: one output, the region copy as input.
    QCOMPARE(run.module->outputImages().size(), 1);

    // A full-size preview is what the final pass will write.
    document.setInRectDec(QRect(0, 0, planes.width, planes.height), 1);
    QCOMPARE(document.doFilter(run.script), int(VXStatusSuccess));
    // A deep copy, so the comparison at the end does not depend on what the document does with its
    // own image during the final pass.
    const QImage preview = document.processedImage()->copy();

    // The final pass calls the module's doFilter directly instead of the document's. The planes
    // receive the result by the time copyVXPImageOutToIn returns true.
    run.module->setFinal();
    document.setupIOImagesForFinalApply(true);
    QCOMPARE(run.module->doFilter(run.script), int(VXStatusSuccess));
    QVERIFY(document.copyVXPImageOutToIn());
    // Every seventh row and fifth column is enough to show that the three planes now hold equal
    // samples.
    for (int y = 0; y < planes.height; y += 7)
        for (int x = 0; x < planes.width; x += 5) {
            QCOMPARE(planes.sample(0, x, y), planes.sample(1, x, y));
            QCOMPARE(planes.sample(1, x, y), planes.sample(2, x, y));
        }
    // Equal planes alone would not show that the picture was changed, so a clear mean difference
    // from the original is required too.
    QVERIFY2(planes.meanDifference(original) > 10.0, qPrintable(QString::number(planes.meanDifference(original))));
    // The full image is rendered from the processed planes again.
    const QImage after = *document.fullImage();
    QCOMPARE(after.size(), preview.size());
    // For a grey pixel qGray gives back the channel value, for example (11 + 16 + 5) * 100 / 32 =
    // 100, so this is the largest difference in levels. One level is allowed between the preview
    // and the image rendered from the planes.
    int worst = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            worst = qMax(worst, qAbs(qGray(after.pixel(x, y)) - qGray(preview.pixel(x, y))));
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

void TestImageDocument::failedRunLeavesPlanes_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("effect no plug-in serves") << QStringLiteral("VX.prepareEffect('f4nothing'); VX.applyFinalEffect();");
    QTest::newRow("value the effect does not have")
        << QStringLiteral("VX.prepareEffect('f4adjust'); VX.setValue('nothing', 1); VX.applyFinalEffect();");
    QTest::newRow("script error") << QStringLiteral("throw 'broken';");
    // Here the step itself is in order, but nothing is marked as the final result, so there is
    // nothing to write back.
    QTest::newRow("no final step") << QStringLiteral("VX.prepareEffect('f4adjust'); VX.applyEffect();");
}

void TestImageDocument::failedRunLeavesPlanes()
{
    QFETCH(QString, body);
    // Closes message boxes by rejecting them while it exists; a modal box left open would hold up
    // the test.
    ModalBoxCloser boxes(ModalBoxCloser::Reject);
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    const HostPlanes original = planes;
    Run run;
    makeModule(run, failingScript(body));
    MyImageData document;
    QCOMPARE(document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            planes.width, planes.height, nullptr),
             0);
    document.setModule(run.module.get());
    const QImage before = document.getBeforeImage();
    run.module->setupFilter(run.script);
    run.module->setFinal();
    document.setupIOImagesForFinalApply(true);
    const int status = run.module->doFilter(run.script);
    // A failure may show in the run's status or only in the copy, so either one counts. The copy
    // is not attempted after a failed run.
    const bool written = status == VXStatusSuccess && document.copyVXPImageOutToIn();
    QVERIFY(!written);
    QCOMPARE(planes.meanDifference(original), 0.0);
    QCOMPARE(document.getBeforeImage(), before);
}

// Returns false before touching wentIntoPlanes if setup fails, so the flag means something only
// once setup has succeeded. The body is meant to work here, although it is wrapped by
// failingScript.
bool TestImageDocument::runFinal(const QString &body, bool intoPlanes, HostPlanes &planes, bool *wentIntoPlanes)
{
    Run run;
    makeModule(run, failingScript(body));
    MyImageData document;
    if (document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                       planes.width, planes.height, nullptr)
        != 0)
        return false;
    document.setModule(run.module.get());
    run.module->setupFilter(run.script);
    run.module->setFinal();
    document.setupIOImagesForFinalApply(true, intoPlanes);
    const bool ran = run.module->doFilter(run.script) == VXStatusSuccess;
    *wentIntoPlanes = run.module->resultWentIntoInput();
    // The copy call is made even when the last step wrote straight into the planes, and must
    // succeed in that case as well.
    return ran && document.copyVXPImageOutToIn();
}

void TestImageDocument::finalRunIntoPlanes_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("sixteen");
    QTest::addColumn<bool>("straightIn");
    // The last step takes its input from step 1 alone. It does not read the planes, so they can
    // serve as its output.
    const QString chain = QStringLiteral("VX.prepareEffect('f4adjust'); VX.setValue('brightness', 0.3); VX.applyEffect();"
                                         "VX.prepareEffect('f4rgb2gray'); VX.useOutputOf(1); VX.applyFinalEffect();");
    QTest::newRow("last step reads the step before it") << chain << false << true;
    QTest::newRow("16 bits, last step reads the step before it") << chain << true << true;
    QTest::newRow("last step also reads the planes")
        << QStringLiteral("VX.prepareEffect('f4adjust'); VX.setValue('brightness', 0.3); VX.applyEffect();"
                          "VX.prepareEffect('f4merge'); VX.setValue('opacity', 0.5); VX.useSteps([0, 1]);"
                          "VX.applyFinalEffect();")
        << false << false;
    // The only step reads the planes, so its result must go to a separate image first and be
    // copied afterwards, even when writing straight in was allowed.
    QTest::newRow("one step over the planes")
        << QStringLiteral("VX.prepareEffect('f4rgb2gray'); VX.applyFinalEffect();") << false << false;
}

void TestImageDocument::finalRunIntoPlanes()
{
    // Written straight into the planes or copied there, the result is the same.
    QFETCH(QString, body);
    QFETCH(bool, sixteen);
    QFETCH(bool, straightIn);
    HostPlanes copied;
    QVERIFY(copied.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), sixteen));
    const HostPlanes original = copied;
    // Copied before the first run, so both runs start from the same samples.
    HostPlanes direct = copied;
    // Starts as true so that the check after the first run proves runFinal set it to false.
    bool wentIn = true;
    QVERIFY(runFinal(body, false, copied, &wentIn));
    QVERIFY(!wentIn);
    QVERIFY(runFinal(body, true, direct, &wentIn));
    QCOMPARE(wentIn, straightIn);
    // Without a real change, two untouched sets of planes would also compare equal below.
    QVERIFY(copied.meanDifference(original) > 1.0);
    // The planes must match exactly, with no tolerance, whichever way the result got there.
    for (int k = 0; k < 3; ++k)
        QVERIFY2(direct.planes[k] == copied.planes[k], qPrintable(QString::number(k)));
}

void TestImageDocument::refusedRuns()
{
    HostPlanes planes;
    QVERIFY(planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
    Run run;
    makeModule(run, twoStepScript());
    MyImageData document;
    document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                   planes.width, planes.height, nullptr);
    // Without a module nothing runs.
    QCOMPARE(document.doFilter(run.script), 0);
    document.setModule(run.module.get());
    run.module->setupFilter(run.script);
    document.setSuppressFilter(true);
    QCOMPARE(document.doFilter(run.script), 0);
    // The missing processed image shows that the suppressed call really ran nothing, which the
    // return value alone might not tell.
    QVERIFY(!document.processedImage());
    document.setSuppressFilter(false);
    document.setInRectDec(QRect(0, 0, planes.width, planes.height), 4);
    QCOMPARE(document.doFilter(run.script), int(VXStatusSuccess));
    QVERIFY(document.processedImage());
}

void TestImageDocument::recordOverPlanes_data()
{
    QTest::addColumn<int>("sampleMode");
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<bool>("valid");
    // The refused rows carry 0 only as filler: the test returns before it fetches this column.
    QTest::addColumn<uint>("flags");
    // Rows padded beyond the width.
    QTest::newRow("8 bits") << 1 << 24 << true << uint(VXP_FLAG_PROGRAM_PLANES);
    QTest::newRow("16 bits") << 3 << 40 << true << uint(VXP_FLAG_PROGRAM_PLANES | VXP_FLAG_16BIT);
    // Width is 16 samples. Mode 1 needs 16 bytes a row, so 15 is refused; mode 3 needs 16 * 2 =
    // 32, so 40 passes and 16 is refused. Mode 2 is refused although its 24 bytes would hold a row
    // of 8-bit samples.
    QTest::newRow("row shorter than width") << 1 << 15 << false << 0u;
    QTest::newRow("16-bit row too short") << 3 << 16 << false << 0u;
    QTest::newRow("unknown sample mode") << 2 << 24 << false << 0u;
}

void TestImageDocument::recordOverPlanes()
{
    QFETCH(int, sampleMode);
    QFETCH(int, rowBytes);
    QFETCH(bool, valid);
    std::vector<unsigned char> planes[3];
    for (auto &p : planes)
        p.assign(size_t(rowBytes) * 8, 7);
    MyImageData document;
    QCOMPARE(document.setup(planes[0].data(), planes[1].data(), planes[2].data(), rowBytes, sampleMode, 16, 8,
                            nullptr),
             valid ? 0 : -1);
    // Must agree with setup: after a refused setup it returns false and there is no input record.
    QCOMPARE(document.doPreProc(), valid);
    if (!valid) {
        QVERIFY(!document.inputImage());
        return;
    }
    QFETCH(uint, flags);
    QVERIFY(document.isValid());
    const VXPImage *r = document.inputImage();
    QCOMPARE(r->format, uint32_t(VXP_FORMAT_RGB));
    QCOMPARE(r->planeCount, 3);
    // Over the planes themselves, no copy.
    for (int k = 0; k < 3; ++k)
        QCOMPARE(static_cast<void *>(r->planes[k]), static_cast<void *>(planes[k].data()));
    // The record has room for a fourth plane, which stays null with a plane count of 3.
    QVERIFY(!r->planes[3]);
    QCOMPARE(r->rowBytes, rowBytes);
    QCOMPARE(r->width, 16);
    QCOMPARE(r->height, 8);
    // The record over the planes is its own source.
    QCOMPARE(r->source, r);
    // The region and flag words at offsets 64 and 84, read as the engine reads them.
    int32_t region[5];
    std::memcpy(region, reinterpret_cast<const char *>(r) + 64, sizeof region);
    QCOMPARE(QVector<int>(region, region + 5), (QVector<int>{1, 0, 0, 16, 8}));
    uint32_t recordFlags;
    std::memcpy(&recordFlags, reinterpret_cast<const char *>(r) + 84, sizeof recordFlags);
    QCOMPARE(recordFlags, uint32_t(flags));
    QCOMPARE(document.fullImage()->size(), QSize(16, 8));
}

QTEST_MAIN(TestImageDocument)
#include "tst_image_document.moc"
