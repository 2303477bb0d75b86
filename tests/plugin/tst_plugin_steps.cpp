// Every effect step of the plug-in against a recording engine: the exact record,
// images, slot and progress part each engine call receives, and the status the
// step answers for every engine outcome, a missing engine and a missing function.
#include "RecordingEngine.h"
#include "plugin/interface/VXEffectPluginIO.h"
#include "plugin/interface/VXEffectInterface.h"

#include <vxsteps.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPluginLoader>
#include <QTextCodec>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Expected wherever the step sends the reciprocal of a setting, or a picture size divided by one,
// and that setting is 0 or absent from the map: 1/0 arrives at the engine as positive infinity and
// is compared bit for bit.
const float inf = std::numeric_limits<float>::infinity();

// One engine call a step has to make. A record is held as raw bytes, so one type serves every
// parameter struct, and image names stand in for addresses because the rows are built before a
// test's images are set up; compareCall() turns the names into pointers through image().
struct ExpectedCall {
    QString function;
    int slot = -1;               // engine slot number; -1 when the function takes none
    QStringList images;          // fixture image names by argument position, "null" for none
    bool progress = true;
    QByteArray record;
};

// Copies the memory of the value as it lies, so it suits plain structs and numbers without owned
// data. The expected records are value-initialised or filled by position, which leaves fields not
// mentioned at 0 for the comparison.
template <typename T>
QByteArray bytes(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// The progress part defaults to true because nearly all steps pass it on; the finish rows are the
// ones that hand in false.
ExpectedCall call(const char *function, int slot, const QStringList &images, const QByteArray &record,
                  bool progress = true)
{
    return ExpectedCall{QString::fromLatin1(function), slot, images, progress, record};
}

// The usual image list: first input, then first output, in the order of the engine function's
// pointer arguments.
const QStringList inOut = {"in0", "out0"};

// The recording engine of one test tree, reached by name as the plug-in reaches it.
class Recorder
{
public:
    // Must be given the very file the plug-in loads. The system loader then returns the library
    // already in memory, so the functions resolved here read the same recording state the
    // plug-in's calls fill. It fails if the library does not load or if one of the five functions
    // is absent, so the wrappers below need no null checks once it has returned true.
    bool open(const QString &path)
    {
        m_library.setFileName(path);
        if (!m_library.load())
            return false;
        m_reset = reinterpret_cast<RecorderResetFn>(m_library.resolve("recorderReset"));
        m_setResult = reinterpret_cast<RecorderSetResultFn>(m_library.resolve("recorderSetResult"));
        m_setErrorText = reinterpret_cast<RecorderSetErrorTextFn>(m_library.resolve("recorderSetErrorText"));
        m_count = reinterpret_cast<RecorderCallCountFn>(m_library.resolve("recorderCallCount"));
        m_call = reinterpret_cast<RecorderCallFn>(m_library.resolve("recorderCall"));
        return m_reset && m_setResult && m_setErrorText && m_count && m_call;
    }
    // Calls through a pointer that stays null until open() has succeeded, as do the other
    // wrappers. That is why the tree without an engine must not be reset this way.
    void reset() { m_reset(); }
    void setResult(const char *function, int result) { m_setResult(function, result); }
    void setErrorText(const char *text) { m_setErrorText(text); }
    // Takes a snapshot by copying the entries; engine calls made afterwards do not show up in a
    // list already returned, so tests fetch it after the step has run.
    QVector<RecordedCall> calls() const
    {
        QVector<RecordedCall> list;
        for (int i = 0; i < m_count(); ++i)
            list.append(*m_call(i));
        return list;
    }

private:
    QLibrary m_library;
    RecorderResetFn m_reset = nullptr;
    RecorderSetResultFn m_setResult = nullptr;
    RecorderSetErrorTextFn m_setErrorText = nullptr;
    RecorderCallCountFn m_count = nullptr;
    RecorderCallFn m_call = nullptr;
};

// A copy of the installed layout: bin/ with the plug-in, lib/ with an engine or none.
struct TestTree {
    // Owned by the plug-in library, which stays loaded after the loader object in makeTree() is
    // gone, so neither this pointer nor the map is deleted here.
    VXEffectInterface *plugin = nullptr;
    // The plug-in's live settings map, fetched once in makeTree(). Tests write into it directly
    // and the steps read from it, so what one test leaves there would reach the next one if init()
    // did not clear it.
    QMap<QString, float> *map = nullptr;
    Recorder recorder;
    bool hasEngine = false;
};

} // namespace

// These types travel through QtTest data columns, which store them as meta types. The declarations
// specialise a Qt template and so have to stand at global scope, after the unnamed namespace is
// closed.
Q_DECLARE_METATYPE(ExpectedCall)
Q_DECLARE_METATYPE(QVector<ExpectedCall>)
Q_DECLARE_METATYPE(QVector<QPolygon>)
Q_DECLARE_METATYPE(VXROI)

class TestPluginSteps : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once before everything else, including the _data functions, some of which
    // already ask the loaded plug-in for its effect names.
    void initTestCase();
    // Run by QtTest before each data row, not just once per test function, so a row may freely
    // damage the input and output records.
    void init();
    void records_data();
    void records();
    void statuses_data();
    void statuses();
    void failedToningIsReported_data();
    void failedToningIsReported();
    void missingImages_data();
    void missingImages();
    void errorTextComesFromTheEngine();
    void deAllocReleasesThroughTheEngine();
    void feedbackImage_data();
    void feedbackImage();
    void maskFileReachesTheMerge_data();
    void maskFileReachesTheMerge();

private:
    bool makeTree(const QString &name, const QString &engine, TestTree *tree, bool maskLibrary = false);
    VXPImage *image(const QString &name);
    void resetImages(const QSize &fullSize);
    void compareCall(const RecordedCall &actual, const ExpectedCall &expected);

    // Holds the copied libraries of all four trees and removes them when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    TestTree m_full;
    TestTree m_withoutSteps;
    TestTree m_noEngine;
    TestTree m_noMaskLibrary;

    VXPImage m_inputs[2];
    // Seven masks, because the selective blends pick theirs by fixed position, from 1 to 6, and
    // not by order of use.
    VXPImage m_masks[7];
    VXPImage m_output;
    VXEffectPluginInput m_input;
    VXEffectPluginOutput m_outputRecord;
    VXEffectPluginIO m_io;
    // Address of slot 0 in the full tree, learned in initTestCase(). compareCall() measures other
    // slots from it, so it applies to calls recorded in that tree and not to those of another
    // plug-in copy.
    void **m_slotBase = nullptr;
};

// Copies the plug-in into a directory of its own, so that the system loader treats it as a
// separate library with separate state. The engine, if one is named, is put in place before the
// plug-in is loaded, so it can be found whenever the plug-in looks for it. Any failed step returns
// false and leaves the tree partly filled, which initTestCase() turns into a failure of the whole
// run.
bool TestPluginSteps::makeTree(const QString &name, const QString &engine, TestTree *tree, bool maskLibrary)
{
    const QString root = m_dir.filePath(name);
    if (!QDir().mkpath(root + "/bin") || !QDir().mkpath(root + "/lib"))
        return false;
    const QString pluginFile = root + "/bin/libvxFacetraPlugin.so";
    if (!QFile::copy(QStringLiteral(FACETRA_PLUGIN_FILE), pluginFile))
        return false;
    // An empty engine name leaves lib/ empty and the recorder unopened; this is how the tree for
    // the missing engine library is made.
    if (!engine.isEmpty()) {
        const QString engineFile = root + "/lib/libvxifacetra40.so";
        if (!QFile::copy(engine, engineFile) || !tree->recorder.open(engineFile))
            return false;
        // A link, not a copy: the loader then hands out the same recorder for both names.
        if (maskLibrary && !QFile::link(engineFile, root + "/lib/libvxieffecta11.so"))
            return false;
        tree->hasEngine = true;
    }
    // The loader object may go out of scope: destroying a QPluginLoader does not unload the
    // plug-in, and the instance lives on until the library is unloaded.
    QPluginLoader loader(pluginFile);
    tree->plugin = qobject_cast<VXEffectInterface *>(loader.instance());
    if (!tree->plugin)
        return false;
    // An empty id is passed to get at the map itself; the tests load a step's defaults later by
    // calling the same method with the step's id.
    tree->map = tree->plugin->libParamsMap(QString());
    return true;
}

void TestPluginSteps::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // File names go to the mask library in the file system's own encoding.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // The four trees differ in what the plug-in can reach: everything, an engine without the mask
    // library's name beside it, an engine lacking the step functions, and no engine at all.
    QVERIFY(makeTree("full", RECORDING_ENGINE_FULL, &m_full, true));
    QVERIFY(makeTree("no-mask-library", RECORDING_ENGINE_FULL, &m_noMaskLibrary));
    QVERIFY(makeTree("without-steps", RECORDING_ENGINE_WITHOUT_STEPS, &m_withoutSteps));
    QVERIFY(makeTree("no-engine", QString(), &m_noEngine));
    // Guards the isolation the tests depend on: if two copies resolved to one loaded library,
    // their maps and engine handles would be shared and the statuses for a missing engine would
    // mean nothing.
    QVERIFY(m_full.plugin != m_withoutSteps.plugin && m_full.plugin != m_noEngine.plugin);

    // Slot 0 belongs to the tonal adjustment; every other slot is found from it.
    init();
    // Fixes the origin for all slot checks, so it has to run before any record is compared. QtTest
    // calls init() only after this method, hence the explicit call above, which fills the records
    // the step needs.
    QCOMPARE(m_full.plugin->applyEffect("f4adjust", &m_io), 1);
    const QVector<RecordedCall> calls = m_full.recorder.calls();
    QCOMPARE(calls.size(), 1);
    m_slotBase = calls[0].slot;
    QVERIFY(m_slotBase);
}

void TestPluginSteps::init()
{
    // The tree without an engine is kept out of this loop since its recorder holds null function
    // pointers; its map is cleared separately below. The mask file name is taken back because
    // f4merge would otherwise load the mask of an earlier test. A tone curve is not reset here, so
    // the curve rows set their own.
    for (TestTree *tree : {&m_full, &m_withoutSteps, &m_noMaskLibrary}) {
        tree->recorder.reset();
        tree->map->clear();
        tree->plugin->setMaskFilename(QString());
    }
    m_noEngine.map->clear();
    resetImages(QSize(1000, 800));
    // Assigned in place: the address of the record and of its progress part stays the same, and
    // compareCall() compares that address. A fresh value also brings back pointers that
    // missingImages() has removed.
    m_input = VXEffectPluginInput();
    m_input.inputs = {&m_inputs[0], &m_inputs[1]};
    for (VXPImage &mask : m_masks)
        m_input.masks.append(&mask);
    m_input.roi = VXROI{1, 0, 0, 1000, 800};
    m_outputRecord.outputs = {&m_output};
    m_io.input = &m_input;
    m_io.output = &m_outputRecord;
}

// Rebuilds all images from zero, which also drops flags a step has set on its input. With a full
// size of 1000 by 800 the region is 250 by 200 at decimation 4, so a step that scaled by the
// region would send sizes four times too small.
void TestPluginSteps::resetImages(const QSize &fullSize)
{
    for (VXPImage *img : {&m_inputs[0], &m_inputs[1], &m_output}) {
        *img = VXPImage{};
        img->format = VXP_FORMAT_RGB;
        img->planeCount = 3;
        // A decimated region: the steps scale by the whole picture, not by it.
        img->width = fullSize.width() / 4;
        img->height = fullSize.height() / 4;
        img->decimation = 4;
        img->fullWidth = fullSize.width();
        img->fullHeight = fullSize.height();
    }
    // Only the first input starts with a flag, which lets failedToningIsReported() tell flags that
    // were kept from flags that were added.
    m_inputs[0].flags = VXP_FLAG_PROGRAM_PLANES;
    for (VXPImage &mask : m_masks) {
        mask = VXPImage{};
        mask.format = VXP_FORMAT_MASK;
    }
}

// Maps a fixture name to its address, for example "mask4" to the fifth mask. The name "null" and
// any other unknown name give a null pointer, so a misspelt name in a row would be read as an
// expected null argument.
VXPImage *TestPluginSteps::image(const QString &name)
{
    if (name == "in0")
        return &m_inputs[0];
    if (name == "in1")
        return &m_inputs[1];
    if (name == "out0")
        return &m_output;
    if (name.startsWith("mask"))
        return &m_masks[name.mid(4).toInt()];
    return nullptr;
}

// Records are compared word by word; a float field may differ from the decimal
// the worked examples give by its last place, nothing else may differ.
static bool sameWord(const char *a, const char *b)
{
    // Settles integers, zeros and infinities, which must match bit for bit. What gets past this
    // line is accepted only if both words are normal floats.
    if (std::memcmp(a, b, 4) == 0)
        return true;
    // The words are copied out because a cast pointer would read bytes as a float against the
    // aliasing rules.
    float fa, fb;
    std::memcpy(&fa, a, 4);
    std::memcpy(&fb, b, 4);
    // Small integers look like subnormal floats and -1 looks like a NaN, so an integer field that
    // differs, say 2 against 3, is refused here and cannot slip through the tolerance. Zero
    // against minus zero is refused as well.
    if (!std::isnormal(fa) || !std::isnormal(fb))
        return false;
    // One step in the last place of a float is at most about 1.2e-7 of its value, so the relative
    // bound of 2e-7 lets such a step pass at any magnitude.
    return std::fabs(fa - fb) <= 2e-7f * std::max(std::fabs(fa), std::fabs(fb));
}

// Checks one recorded call field by field. The counts are compared before the contents, as a
// failed QCOMPARE leaves this function and so keeps the loops from reading pointers or record
// bytes that were not recorded. It returns to records(), which still goes on to the next call.
void TestPluginSteps::compareCall(const RecordedCall &actual, const ExpectedCall &expected)
{
    QCOMPARE(QString::fromLatin1(actual.function), expected.function);
    // Offsets, not char pointers, which QCOMPARE would read as texts.
    QCOMPARE(quintptr(actual.slot) - quintptr(m_slotBase), quintptr(expected.slot) * sizeof(void *));
    // Compares addresses, not contents: the engine must be given the progress part of the caller's
    // own record, or null for a function that takes none.
    QCOMPARE(actual.progress, expected.progress ? &m_input.progress : nullptr);
    QCOMPARE(actual.pointerCount, expected.images.size());
    for (int i = 0; i < expected.images.size(); ++i)
        QCOMPARE(actual.pointers[i], static_cast<const void *>(image(expected.images[i])));
    QCOMPARE(actual.recordSize, expected.record.size());
    const char *got = reinterpret_cast<const char *>(actual.record);
    // Walks the record in words of four bytes, which requires record sizes that are multiples of
    // four. The byte offset in the message points to the field that differs.
    for (int offset = 0; offset < expected.record.size(); offset += 4) {
        QVERIFY2(sameWord(got + offset, expected.record.constData() + offset),
                 qPrintable(QString("%1: record differs at byte %2").arg(expected.function).arg(offset)));
    }
}

void TestPluginSteps::records_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QSize>("fullSize");
    QTest::addColumn<VXROI>("roi");
    QTest::addColumn<QVector<QPolygon>>("curves");
    QTest::addColumn<QVector<ExpectedCall>>("calls");

    // Differs from the full picture in each field, so a blend that sent the whole picture instead
    // of the caller's region would be noticed.
    const VXROI region{2, 10, 20, 300, 200};
    // Puts the arguments into the order of the columns above; QtTest checks the type of each
    // streamed value, so a new column must be added in both places. The calls come early in the
    // parameter list so that size, region and curves can be left out by most rows.
    auto row = [&](const char *name, const char *id, bool defaults, const QVariantMap &values,
                   const QVector<ExpectedCall> &calls, QSize size = QSize(1000, 800), VXROI roi = VXROI{1, 0, 0, 1000, 800},
                   const QVector<QPolygon> &curves = {}) {
        QTest::newRow(name) << QString(id) << defaults << values << size << roi << curves << calls;
    };

    // Main stage.
    {
        // With default settings two curve fields are still infinite, as they are reciprocals of
        // settings that stand at 0. Fields not assigned here are expected to be 0.
        VXFacetraParams f{};
        f.satCurve = inf;
        f.detailsCurve = inf;
        f.edgeSizeSq = 65.73156f;
        f.reduceWeak = 10;
        f.reduceSmall = 25.6f;
        row("f4facet defaults", "f4facet", true, {}, {call("vxRGBFacetra2", 21, inOut, bytes(f))});

        // Selectors lose their fraction: 1.7 becomes 1, 3.9 becomes 3 and 12.7 becomes 12. The
        // curves are reciprocals, so satGamma 2 gives 0.5 and detailsBoost 4 gives 0.25. Sizes are
        // sent squared: detailsSize 1 is a tenth of 1000 pixels, 100, giving 10000, and
        // detailsRemoveSmall 0.5 gives 50 squared, 2500. facetraSize is not linear: 0.5 gives
        // 17.1875, squared 295.41015625.
        VXFacetraParams c{0, 1, 3.0f, 295.41015625f, 0.4f, -0.1f, 1.2f, 0.5f, 0.6f, 0.25f, 10000.0f, 2500.0f,
                          0.3f, 3, 65.73156f, 0.8f, 12, 25.6f, 1.5f};
        row("f4facet chosen values", "f4facet", true,
            {{"proMode", 0}, {"facetColorSpace", 1.7}, {"sharpRad", 3}, {"facetraSize", 0.5}, {"contrast", 0.4},
             {"brightness", -0.1}, {"sat", 1.2}, {"satGamma", 2}, {"detailsK", 0.6}, {"detailsBoost", 4},
             {"detailsSize", 1}, {"detailsRemoveSmall", 0.5}, {"detailsRemoveWeak", 0.3}, {"edgeMode", 3.9},
             {"edgeStrength", 0.8}, {"reduceWeak", 12.7}, {"fatten", 1.5}},
            {call("vxRGBFacetra2", 21, inOut, bytes(c))});

        // Without defaults in the map a missing key counts as 0. Here the edge size and both
        // reduce fields are 0 too, which shows that their values in the rows above come from the
        // defaults and are not fixed in the step.
        VXFacetraParams e{};
        e.satCurve = inf;
        e.detailsCurve = inf;
        row("f4facet empty map", "f4facet", false, {}, {call("vxRGBFacetra2", 21, inOut, bytes(e))});
        e.regionSizeSq = 10000.0f;
        row("f4facet size 1", "f4facet", false, {{"facetraSize", 1}}, {call("vxRGBFacetra2", 21, inOut, bytes(e))});
        // The longer side decides: a height of 2000 gives a length of 200, squared 40000. Using
        // the width of 800 would give 6400.
        e.regionSizeSq = 40000.0f;
        row("f4facet portrait scales by its height", "f4facet", false, {{"facetraSize", 1}},
            {call("vxRGBFacetra2", 21, inOut, bytes(e))}, QSize(800, 2000));

        // The same settings are used for all the modes below, so that any field differing between
        // their records is the work of the mode. satGamma and detailsBoost at 1 keep both curves
        // at exactly 1.
        const QVariantMap looks = {{"contrast", 0.5}, {"brightness", 0.3}, {"detailsK", 0.7}, {"edgeStrength", 0.9},
                                   {"satGamma", 1}, {"detailsBoost", 1}, {"sat", 0.8}};
        auto modeRecord = [&](int mode, float contrast, float brightness, float detailsK, int edgeMode, float edge) {
            VXFacetraParams m{mode, 0, 0, 0, contrast, brightness, 0.8f, 1, detailsK, 1, 0, 0, 0, edgeMode,
                              65.73156f, edge, 10, 25.6f, 0};
            return bytes(m);
        };
        QVariantMap m2 = looks;
        // Inserting a map overwrites equal keys and keeps the others, so the settings from looks
        // stay in force. Mode 2 ignores contrast, brightness and detailsK: it sends 0, a
        // brightness of -1 when inverted or 1 when not, and 0. Inverting also adds 1000 to the
        // edge mode, so 2 becomes 1002.
        m2.insert({{"proMode", 2}, {"invert", 1}, {"edgeMode", 2}});
        row("f4facet mode 2 inverted", "f4facet", true, m2,
            {call("vxRGBFacetra2", 21, inOut, modeRecord(2, 0, -1, 0, 1002, 0.9f))});
        m2.insert({{"proMode", 2.6}, {"invert", 0}, {"edgeMode", 5}});
        row("f4facet mode 2", "f4facet", true, m2,
            {call("vxRGBFacetra2", 21, inOut, modeRecord(2, 0, 1, 0, 5, 0.9f))});
        QVariantMap m1 = looks;
        // Mode 1 keeps contrast, brightness and details but sends an edge strength of 0 in spite
        // of the 0.9 in the map. The inverted edge mode is again 1000 higher, 1004, while
        // brightness stays 0.3 here.
        m1.insert({{"proMode", 1}, {"invert", 1}, {"edgeMode", 4}});
        row("f4facet mode 1", "f4facet", true, m1,
            {call("vxRGBFacetra2", 21, inOut, modeRecord(1, 0.5f, 0.3f, 0.7f, 1004, 0))});
        QVariantMap m3 = looks;
        // Mode 3 passes all the looks through, edge strength included; with invert not set, edge
        // mode 7 arrives unchanged.
        m3.insert({{"proMode", 3}, {"edgeMode", 7}});
        row("f4facet mode 3", "f4facet", true, m3,
            {call("vxRGBFacetra2", 21, inOut, modeRecord(3, 0.5f, 0.3f, 0.7f, 7, 0.9f))});
    }

    // Tonal adjustment.
    {
        VXAdjustParams d{0, 0, 250, 0, 0, 0.02f, 0.02f, 0.15f, 25, 1, 1, 1, 0, 1000, 1, 1, 0, 0, 0.25f, 0};
        row("f4adjust defaults", "f4adjust", true, {}, {call("vxAdjustTnv50", 0, inOut, bytes(d))});

        // Region size is the longer side divided by the count: 1000/10 is 100. For satRegions 500
        // the quotient would be 2, but it is held at 8. The boosts are reciprocals, 2 to 0.5 and 4
        // to 0.25, amount 0.25 is sent as the share of the input to keep, 0.75, and useQuietra 0.5
        // is cut to 0.
        VXAdjustParams c{2, 0.1f, 100, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 7, 0.5f, 0.8f, 0.9f, 1.1f, 8, 1.2f, 0.25f,
                         13, 0.14f, 0.75f, 0};
        row("f4adjust chosen values", "f4adjust", true,
            {{"regions", 10}, {"satRegions", 500}, {"amount", 0.25}, {"boost", 2}, {"mode", 2.9},
             {"useQuietra", 0.5}, {"satBoost", 4}, {"adaptExp", 0.1}, {"contrast", 0.2}, {"brightness", 0.3},
             {"highlight", 0.4}, {"shadow", 0.5}, {"threshold", 0.6}, {"radius", 7}, {"strength", 0.8},
             {"sharpen", 0.9}, {"adaptSat", 1.1}, {"saturation", 1.2}, {"hue", 13}, {"suppression", 0.14}},
            {call("vxAdjustTnv50", 0, inOut, bytes(c))});

        // The longer side is now the height, so 30 regions give 3000/30, again 100. A negative
        // satRegions gives a negative quotient, which the lower limit of 8 catches as well, and an
        // amount of 1 leaves nothing of the input.
        VXAdjustParams p = d;
        p.regionSize = 100;
        p.satRegionSize = 8;
        p.keepInput = 0;
        p.useQuietra = 1;
        row("f4adjust portrait", "f4adjust", true, {{"regions", 30}, {"satRegions", -2}, {"amount", 1}, {"useQuietra", 1}},
            {call("vxAdjustTnv50", 0, inOut, bytes(p))}, QSize(2000, 3000));

        // Zero counts give infinite region sizes, which the lower limit leaves alone, and an
        // absent amount counts as 0, so the input is kept whole with 1.
        VXAdjustParams e{0, 0, inf, 0, 0, 0, 0, 0, 0, inf, 0, 0, 0, inf, 0, inf, 0, 0, 1, 0};
        row("f4adjust empty map", "f4adjust", false, {}, {call("vxAdjustTnv50", 0, inOut, bytes(e))});
    }

    // Tone curve.
    {
        // An empty polygon is set on purpose: the plug-in keeps its curve between steps, and this
        // row must not depend on rows run before it. The three channel bits are expected even when
        // there are no points.
        VXCurveParams none{};
        none.channelMask = 7;
        row("f4curve without points", "f4curve", true, {}, {call("vxbCurving", 1, inOut, bytes(none))},
            QSize(1000, 800), VXROI{1, 0, 0, 1000, 800}, {QPolygon()});

        // Coordinates are sent multiplied by 128: 128 becomes 16384, 160 becomes 20480 and 255
        // becomes 32640. The one master curve is written to all three channels. The contrast in
        // the map must leave no trace in the record.
        VXCurveParams three = none;
        for (int ch = 0; ch < 3; ++ch) {
            three.x[ch][1] = 16384;
            three.x[ch][2] = 32640;
            three.y[ch][1] = 20480;
            three.y[ch][2] = 32640;
            three.count[ch] = 3;
        }
        const QPolygon points({QPoint(0, 0), QPoint(128, 160), QPoint(255, 255)});
        row("f4curve points", "f4curve", false, {{"contrast", 3}}, {call("vxbCurving", 1, inOut, bytes(three))},
            QSize(1000, 800), VXROI{1, 0, 0, 1000, 800}, {points});
        row("f4curve keeps the last points", "f4curve", false, {}, {call("vxbCurving", 1, inOut, bytes(three))},
            QSize(1000, 800), VXROI{1, 0, 0, 1000, 800}, {QPolygon({QPoint(1, 1)}), points});

        // The scaled values are stored in 16 bits and wrap: 512 times 128 is 65536, which leaves 0
        // for x, and -1 times 128 leaves 65408 for y.
        VXCurveParams wrapped = none;
        for (int ch = 0; ch < 3; ++ch) {
            wrapped.y[ch][0] = 65408;
            wrapped.count[ch] = 1;
        }
        row("f4curve keeps the low 16 bits", "f4curve", false, {}, {call("vxbCurving", 1, inOut, bytes(wrapped))},
            QSize(1000, 800), VXROI{1, 0, 0, 1000, 800}, {QPolygon({QPoint(512, -1)})});

        // 300 points are offered and the first 256 must arrive. The record has room for 256 per
        // channel, so the rest has to be dropped rather than written past the arrays.
        QPolygon many;
        VXCurveParams full = none;
        for (int i = 0; i < 300; ++i)
            many << QPoint(i, 255 - i % 256);
        for (int ch = 0; ch < 3; ++ch) {
            for (int i = 0; i < 256; ++i) {
                full.x[ch][i] = uint16_t(i * 128);
                full.y[ch][i] = uint16_t((255 - i) * 128);
            }
            full.count[ch] = 256;
        }
        row("f4curve holds at most 256 points", "f4curve", false, {}, {call("vxbCurving", 1, inOut, bytes(full))},
            QSize(1000, 800), VXROI{1, 0, 0, 1000, 800}, {many});
    }

    // Edge burn and vignette, border, finish.
    {
        VXVignetteParams z{};
        row("f4vignette defaults", "f4vignette", true, {}, {call("vxbBurnEdgeAndVignette", 2, inOut, bytes(z))});
        // The four-part arrays run left, top, right, bottom. Strengths of 0.1 left, 0.2 top, 0.3
        // right and 0.4 bottom therefore appear in rising order, and a swapped pair of sides would
        // break it.
        VXVignetteParams c{{0.1f, 0.2f, 0.3f, 0.4f}, {1, 2, 3, 4}, {5, 6, 7, 8}, 0.25f, 0.75f, 0.5f, 0.6f, 0.7f,
                           {11, 12, 13, 14, 15, 16}};
        row("f4vignette sides in engine order", "f4vignette", true,
            {{"strengthLeft", 0.1}, {"strengthRight", 0.3}, {"strengthTop", 0.2}, {"strengthBottom", 0.4},
             {"sizeLeft", 1}, {"sizeTop", 2}, {"sizeRight", 3}, {"sizeBottom", 4}, {"transitionLeft", 5},
             {"transitionTop", 6}, {"transitionRight", 7}, {"transitionBottom", 8}, {"vignettePosX", 0.25},
             {"vignettePosY", 0.75}, {"vignetteStrength", 0.5}, {"vignetteSize", 0.6}, {"vignetteRoundness", 0.7},
             {"vignetteFreeParam1", 11}, {"vignetteFreeParam2", 12}, {"vignetteFreeParam3", 13},
             {"vignetteFreeParam4", 14}, {"vignetteFreeParam5", 15}, {"vignetteFreeParam6", 16}},
            {call("vxbBurnEdgeAndVignette", 2, inOut, bytes(c))});
        VXVignetteParams right{};
        right.strength[2] = 1;
        row("f4vignette right edge is third", "f4vignette", false, {{"strengthRight", 1}},
            {call("vxbBurnEdgeAndVignette", 2, inOut, bytes(right))});

        VXBorderParams b{};
        row("f4border defaults", "f4border", true, {}, {call("vxbAddBorder", 3, inOut, bytes(b))});
        // Type, seed and colour values lose their fraction without rounding, so 12345.6 becomes
        // 12345, 200.7 becomes 200 and 0.9 becomes 0, while the size, spread and clean fields stay
        // floats.
        VXBorderParams bc{2, 10.5f, 0.3f, 0.7f, 12345, 200, 100, 0};
        row("f4border chosen values", "f4border", true,
            {{"borderType", 2.5}, {"borderSize", 10.5}, {"borderSpread", 0.3}, {"borderClean", 0.7},
             {"borderSeed", 12345.6}, {"rValue", 200.7}, {"gValue", 100.2}, {"bValue", 0.9}},
            {call("vxbAddBorder", 3, inOut, bytes(bc))});

        // The finish step sends a single zero word whatever the map holds, and its engine function
        // receives no progress part.
        const int32_t zero = 0;
        row("f4finish empty map", "f4finish", false, {}, {call("vxcFinish", 22, inOut, bytes(zero), false)});
        row("f4finish ignores the map", "f4finish", true, {{"mode", 3}, {"opacity", 1}},
            {call("vxcFinish", 22, inOut, bytes(zero), false)});
    }

    // Merge, quad tone and grain.
    {
        // The third argument is the mask. It is null here because no mask file is set;
        // maskFileReachesTheMerge() covers the other case.
        const QStringList merged = {"in0", "in1", "null", "out0"};
        row("f4merge defaults", "f4merge", true, {}, {call("vxbMergeBrush", 4, merged, bytes(0.0f))});
        row("f4merge opacity", "f4merge", true, {{"opacity", 0.6}}, {call("vxbMergeBrush", 4, merged, bytes(0.6f))});

        // Toning takes two engine calls. The first writes the toned picture to the output, the
        // second blends the untouched input with that output and writes back to it, so the output
        // is both a source and the target. The toning strength goes to the second call and is not
        // part of the toning record.
        const QStringList blendBack = {"in0", "out0", "null", "out0"};
        VXQuadToneParams t{};
        t.numOfColors = 4;
        row("f4tone defaults", "f4tone", true, {},
            {call("vxcQuadTone", 10, inOut, bytes(t)), call("vxbMergeBrush", 11, blendBack, bytes(0.0f))});
        VXQuadToneParams tc{{10, 20, 30, 40}, {0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f},
                            {0, 0.3f, 0.6f, 1}, 2, -0.2f};
        row("f4tone chosen values", "f4tone", true,
            {{"c1Hue", 10}, {"c2Hue", 20}, {"c3Hue", 30}, {"c4Hue", 40}, {"c1Sat", 0.1}, {"c2Sat", 0.2},
             {"c3Sat", 0.3}, {"c4Sat", 0.4}, {"c1Val", 0.5}, {"c2Val", 0.6}, {"c3Val", 0.7}, {"c4Val", 0.8},
             {"c1Pos", 0}, {"c2Pos", 0.3}, {"c3Pos", 0.6}, {"c4Pos", 1}, {"numOfColors", 2.5}, {"balance", -0.2},
             {"toneStrength", 0.65}},
            {call("vxcQuadTone", 10, inOut, bytes(tc)), call("vxbMergeBrush", 11, blendBack, bytes(0.65f))});

        VXSimGrainParams g{};
        row("f4simgrain defaults", "f4simgrain", true, {}, {call("vxcAddSimGrain", 8, inOut, bytes(g))});
        VXSimGrainParams gc{0.4f, 2.5f, 0.3f, 0.2f, 0};
        row("f4simgrain chosen values", "f4simgrain", true,
            {{"density", 0.4}, {"size", 2.5}, {"contrast", 0.3}, {"softness", 0.2}, {"colorful", 0}},
            {call("vxcAddSimGrain", 8, inOut, bytes(gc))});
    }

    // Diffusion and grey conversions.
    {
        VXDiffusionParams d{};
        row("f4diffusion defaults", "f4diffusion", true, {}, {call("vxcDiffusion", 5, inOut, bytes(d))});
        // One light level and one dark level are each repeated for three channels, and type 1.9 is
        // cut to 1.
        VXDiffusionParams dc{0.5f, {0.8f, 0.8f, 0.8f}, {0.2f, 0.2f, 0.2f}, 0.7f, 1};
        row("f4diffusion chosen values", "f4diffusion", true,
            {{"softness", 0.5}, {"lightLevel", 0.8}, {"darkLevel", 0.2}, {"diffusionLevel", 0.7}, {"type", 1.9}},
            {call("vxcDiffusion", 5, inOut, bytes(dc))});

        VXGrayParams g{};
        row("f4rgb2gray defaults", "f4rgb2gray", true, {}, {call("vxRGB2Gray", 6, inOut, bytes(g))});
        g.filterHue = 30;
        g.filterStrength = 0.5f;
        g.gain = 1.2f;
        // The cut goes towards zero: -1.5 becomes -1, where rounding down would give -2.
        g.mode = -1;
        row("f4rgb2gray chosen values", "f4rgb2gray", true,
            {{"filterHue", 30}, {"filterStrength", 0.5}, {"gain", 1.2}, {"mode", -1.5}},
            {call("vxRGB2Gray", 6, inOut, bytes(g))});

        row("f4gray2rgb defaults", "f4gray2rgb", true, {}, {call("vxGray2RGB", 7, inOut, bytes(0.0f))});
        row("f4gray2rgb chosen value", "f4gray2rgb", true, {{"colorFromOrigImage", 0.4}},
            {call("vxGray2RGB", 7, inOut, bytes(0.4f))});
    }

    // Selective blends and adjustments.
    {
        struct Blend {
            const char *id;
            int mask;
            int slot;
            double invert;
        };
        // Each step has its own mask position and its own slot although all share one engine
        // function. The invert values show that this switch is not cut to an integer: 0.5, 0.25
        // and -1 all count as on, and just 0 is off.
        for (const Blend &b : {Blend{"f4seldodge", 1, 13, 0.5}, Blend{"f4selburn", 2, 14, -1},
                               Blend{"f4seldetail", 4, 15, 0}, Blend{"f4selsmooth", 5, 20, 1},
                               Blend{"f4brushout", 6, 12, 0.25}, Blend{"f4selcolor", 3, 23, 1}}) {
            const QStringList images = {"in0", "in1", QString("mask%1").arg(b.mask), "out0"};
            VXLayerBlendParams d{};
            d.roi = VXROI{1, 0, 0, 1000, 800};
            QTest::newRow(qPrintable(QString("%1 defaults").arg(b.id)))
                << QString(b.id) << true << QVariantMap() << QSize(1000, 800) << d.roi << QVector<QPolygon>()
                << QVector<ExpectedCall>{call("vxbLayerBlend", b.slot, images, bytes(d))};
            // layerMode is set in the map, yet the record is expected to show nothing of it;
            // opacity, the invert switch and the caller's region are what differs from the default
            // record.
            VXLayerBlendParams c{};
            c.opacity = 0.7f;
            c.invertMask = b.invert != 0 ? 1 : 0;
            c.roi = region;
            QTest::newRow(qPrintable(QString("%1 chosen values").arg(b.id)))
                << QString(b.id) << true
                << QVariantMap{{"opacity", 0.7}, {"invertMask", b.invert}, {"layerMode", 3}}
                << QSize(1000, 800) << region << QVector<QPolygon>()
                << QVector<ExpectedCall>{call("vxbLayerBlend", b.slot, images, bytes(c))};
        }

        const VXAdjustmentParams az{};
        const VXAdjustmentParams ac{0.1f, 0.2f, 0.3f};
        // The dodge and burn adjustments share one engine function and one record, so the slots,
        // 16 and 17, are what tells their calls apart. The two detail steps below have equal
        // records but different functions.
        const QVariantMap adjustValues = {{"brightness", 0.1}, {"contrast", 0.2}, {"saturation", 0.3}};
        row("f4seldodgeadj defaults", "f4seldodgeadj", true, {}, {call("vxcAdjustment", 16, inOut, bytes(az))});
        row("f4seldodgeadj chosen values", "f4seldodgeadj", true, adjustValues,
            {call("vxcAdjustment", 16, inOut, bytes(ac))});
        row("f4selburnadj defaults", "f4selburnadj", true, {}, {call("vxcAdjustment", 17, inOut, bytes(az))});
        row("f4selburnadj chosen values", "f4selburnadj", true, adjustValues,
            {call("vxcAdjustment", 17, inOut, bytes(ac))});

        const VXDetailsParams dz{};
        const VXDetailsParams dc{0.5f, 0.25f};
        const QVariantMap detailValues = {{"detailL1", 0.5}, {"detailL2", 0.25}};
        row("f4seldetailadj defaults", "f4seldetailadj", true, {}, {call("vxgDetails", 18, inOut, bytes(dz))});
        row("f4seldetailadj chosen values", "f4seldetailadj", true, detailValues,
            {call("vxgDetails", 18, inOut, bytes(dc))});
        row("f4selsmoothadj defaults", "f4selsmoothadj", true, {}, {call("vxcDetails", 19, inOut, bytes(dz))});
        row("f4selsmoothadj chosen values", "f4selsmoothadj", true, detailValues,
            {call("vxcDetails", 19, inOut, bytes(dc))});
    }

    // Temperature.
    {
        VXTemperatureParams t{};
        row("f4temperature defaults", "f4temperature", true, {}, {call("vxcTemperature", 9, inOut, bytes(t))});
        VXTemperatureParams tc{0.3f, -0.2f};
        row("f4temperature chosen values", "f4temperature", true, {{"temperature", 0.3}, {"saturation", -0.2}},
            {call("vxcTemperature", 9, inOut, bytes(tc))});
    }

    // Clean-up: speck sizes in fortieths, the detail's scale in fiftieths of the long side.
    {
        VXCleanupParams c{0, 0.2f, 0, 1, 3};
        row("f4cleanup defaults", "f4cleanup", true, {}, {call("vxcCleanup", 24, inOut, bytes(c))});
        // On a longer side of 1000 a speckSize of 0.2 gives 0.2 * 1000 / 40 = 5, and a detailSize
        // of 0.2 gives 0.2 * 1000 / 50 = 4.
        VXCleanupParams cc{5, 0.1f, 0.6f, 4, 2};
        row("f4cleanup chosen values", "f4cleanup", true,
            {{"speckSize", 0.2}, {"speckContrast", 0.1}, {"detailAmount", 0.6}, {"detailSize", 0.2}, {"noiseThreshold", 2}},
            {call("vxcCleanup", 24, inOut, bytes(cc))});
        // On a height of 2000 the same speckSize gives 10, and the detail scale left at its
        // default doubles from 1 to 2.
        VXCleanupParams cp{10, 0.2f, 0, 2, 3};
        row("f4cleanup portrait scales by its height", "f4cleanup", true, {{"speckSize", 0.2}},
            {call("vxcCleanup", 24, inOut, bytes(cp))}, QSize(800, 2000));
    }

    // Media: the photograph, the painting and the output; stroke sizes from
    // the longer side (1000 pixels), the length a multiple of the width.
    {
        const QStringList media = {"in0", "in1", "out0"};
        const VXMediumParams m{1, 2.0f, 8.0f, 0.0f, 0.0f, 0};
        row("f4medium defaults", "f4medium", true, {}, {call("vxMediumPaint", 25, media, bytes(m))});
        // A strokeWidth of 0.5 gives 8 pixels here, and the length is sent as pixels too: four
        // widths, 32, for a strokeLength of 1.
        const VXMediumParams mc{3, 8.0f, 32.0f, 0.6f, 1.0f, 1};
        row("f4medium chosen values", "f4medium", true,
            {{"medium", 3}, {"strokeWidth", 0.5}, {"strokeLength", 1}, {"texture", 0.6}, {"lines", 1}, {"invert", 1}},
            {call("vxMediumPaint", 25, media, bytes(mc))});
        // Stroke sliders beyond their ranges are held at the ends.
        const VXMediumParams mx{4, 14.0f, 14.0f * 16.0f, 0.0f, 0.0f, 0};
        // The width of 3 is held at 14 pixels and the length of 9 at 16 widths, so the record
        // carries 14 * 16 = 224.
        row("f4medium sizes held", "f4medium", true, {{"medium", 4}, {"strokeWidth", 3}, {"strokeLength", 9}},
            {call("vxMediumPaint", 25, media, bytes(mx))});
    }
}

// Runs one step and compares all its engine calls with the row. The defaults are loaded before the
// row's own values, since loading them afterwards would overwrite those values.
void TestPluginSteps::records()
{
    QFETCH(QString, id);
    QFETCH(bool, defaults);
    QFETCH(QVariantMap, values);
    QFETCH(QSize, fullSize);
    QFETCH(VXROI, roi);
    QFETCH(QVector<QPolygon>, curves);
    QFETCH(QVector<ExpectedCall>, calls);

    VXEffectInterface *plugin = m_full.plugin;
    if (defaults)
        plugin->libParamsMap(id);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_full.map->insert(it.key(), float(it.value().toDouble()));
    for (const QPolygon &points : curves)
        plugin->setCurve(points, VXCurveModeMaster);
    // init() has already built the images for 1000 by 800; they are rebuilt here because rows may
    // ask for another size, and the steps take their scale from it.
    resetImages(fullSize);
    m_input.roi = roi;
    m_input.progress.portion = 33333;
    // The map is shared by all steps of the plug-in, so a step that wrote to it would change the
    // settings of the next one.
    const QMap<QString, float> mapBefore = *m_full.map;
    // Just the second input is held to be unchanged, because a step does mark its first input, as
    // failedToningIsReported() checks.
    const QByteArray secondBefore = bytes(m_inputs[1]);

    QCOMPARE(plugin->applyEffect(id, &m_io), 1);

    const QVector<RecordedCall> recorded = m_full.recorder.calls();
    QCOMPARE(recorded.size(), calls.size());
    for (int i = 0; i < calls.size(); ++i)
        compareCall(recorded[i], calls[i]);
    QCOMPARE(*m_full.map, mapBefore);
    QCOMPARE(bytes(m_inputs[1]), secondBefore);
}

void TestPluginSteps::statuses_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("engineResult");
    QTest::addColumn<int>("status");

    const QStringList ids = m_full.plugin->effectNames();
    // Ties the row count to the number of effects. When a step is added, this check fails as a
    // reminder that it also needs rows in records_data().
    QCOMPARE(ids.size(), 25);
    struct Outcome {
        const char *name;
        const char *tree;
        int engineResult;
        int status;
    };
    // How engine answers become step statuses: 1 is success and stays 1, 0 means stopped and
    // becomes 14, and anything else, positive or negative, becomes 6. A missing library gives 4
    // and a missing function 5, both without an engine call.
    const Outcome outcomes[] = {{"engine answers 1", "full", 1, 1},
                                {"engine answers 0", "full", 0, 14},
                                {"engine answers 2", "full", 2, 6},
                                {"engine answers -1", "full", -1, 6},
                                {"no engine library", "no-engine", 1, 4},
                                {"engine lacks the function", "without-steps", 1, 5}};
    for (const QString &id : ids) {
        for (const Outcome &o : outcomes)
            QTest::newRow(qPrintable(id + ", " + o.name)) << id << QString(o.tree) << o.engineResult << o.status;
    }
    // Ids are case sensitive, and an unknown one gives 0 in all three trees. The id is therefore
    // judged before the engine is looked for, otherwise the last two would answer 4 and 5.
    for (const char *tree : {"full", "no-engine", "without-steps"})
        QTest::newRow(qPrintable(QString("F4MERGE is no id, ") + tree)) << "F4MERGE" << QString(tree) << 1 << 0;
}

void TestPluginSteps::statuses()
{
    QFETCH(QString, id);
    QFETCH(QString, tree);
    QFETCH(int, engineResult);
    QFETCH(int, status);

    TestTree &t = tree == "full" ? m_full : tree == "no-engine" ? m_noEngine : m_withoutSteps;
    // A null function name sets the answer for whichever function the step calls, so the test need
    // not know it. The other two trees have no step function to answer, so their rows leave their
    // recorders alone.
    m_full.recorder.setResult(nullptr, engineResult);
    t.plugin->libParamsMap(id);

    QCOMPARE(t.plugin->applyEffect(id, &m_io), status);

    // Adds up both recorders to show that a step refused in the tree lacking the functions made no
    // call there either. The recorder of the tree without an engine is not open and cannot be
    // asked.
    const int engineCalls = m_full.recorder.calls().size() + m_withoutSteps.recorder.calls().size();
    QCOMPARE(engineCalls > 0, tree == "full" && status != 0);
    if (tree == "no-engine")
        QVERIFY(t.plugin->errorString().isEmpty());
}

void TestPluginSteps::failedToningIsReported_data()
{
    QTest::addColumn<int>("toneResult");
    QTest::addColumn<int>("blendResult");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("calls");

    // The fourth number is how many calls are made: when toning does not answer 1, the blend must
    // not run, and the status is that of the toning.
    QTest::newRow("both succeed") << 1 << 1 << 1 << 2;
    QTest::newRow("toning stopped") << 0 << 1 << 14 << 1;
    QTest::newRow("toning failed") << 2 << 1 << 6 << 1;
    QTest::newRow("blend stopped") << 1 << 0 << 14 << 2;
    QTest::newRow("blend failed") << 1 << -1 << 6 << 2;
}

void TestPluginSteps::failedToningIsReported()
{
    QFETCH(int, toneResult);
    QFETCH(int, blendResult);
    QFETCH(int, status);
    QFETCH(int, calls);

    m_full.recorder.setResult("vxcQuadTone", toneResult);
    m_full.recorder.setResult("vxbMergeBrush", blendResult);
    m_inputs[0].flags = VXP_FLAG_PROGRAM_PLANES | VXP_FLAG_16BIT;

    QCOMPARE(m_full.plugin->applyEffect("f4tone", &m_io), status);

    const QVector<RecordedCall> recorded = m_full.recorder.calls();
    QCOMPARE(recorded.size(), calls);
    // The changed flag must be added before the first engine call, with the flags already present
    // kept. It also stays on the input afterwards, even if the step failed.
    for (const RecordedCall &c : recorded)
        QCOMPARE(c.firstImageFlags, uint32_t(VXP_FLAG_PROGRAM_PLANES | VXP_FLAG_16BIT | VXP_FLAG_CHANGED));
    QCOMPARE(m_inputs[0].flags, uint32_t(VXP_FLAG_PROGRAM_PLANES | VXP_FLAG_16BIT | VXP_FLAG_CHANGED));
}

void TestPluginSteps::missingImages_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("lack");

    const QStringList blends = {"f4seldodge", "f4selburn", "f4seldetail", "f4selsmooth", "f4brushout", "f4selcolor"};
    for (const QString &id : m_full.plugin->effectNames()) {
        for (const char *lack : {"no inputs", "null input", "no outputs", "null output", "no output record",
                                 "no step record"})
            QTest::newRow(qPrintable(id + ", " + lack)) << id << QString(lack);
        // These steps read two inputs, so one is not enough for them. f4merge gets no mask rows
        // because its mask is optional.
        if (blends.contains(id) || id == "f4merge" || id == "f4medium")
            QTest::newRow(qPrintable(id + ", one input")) << id << "one input";
        if (blends.contains(id)) {
            QTest::newRow(qPrintable(id + ", one mask")) << id << "one mask";
            QTest::newRow(qPrintable(id + ", null masks")) << id << "null masks";
        }
    }
}

// Takes away one part of the step's records and expects status 6 with an explanation and no engine
// call, so a step has to check its images before it calls the engine.
void TestPluginSteps::missingImages()
{
    QFETCH(QString, id);
    QFETCH(QString, lack);

    VXEffectPluginIO *io = &m_io;
    // Shares the valid input record, so the missing output record is the sole reason for the
    // refusal.
    VXEffectPluginIO withoutOutputs{&m_input, nullptr};
    if (lack == "no inputs")
        m_input.inputs.clear();
    else if (lack == "null input")
        m_input.inputs[0] = nullptr;
    else if (lack == "one input")
        m_input.inputs.resize(1);
    else if (lack == "no outputs")
        m_outputRecord.outputs.clear();
    else if (lack == "null output")
        m_outputRecord.outputs[0] = nullptr;
    else if (lack == "one mask")
        m_input.masks.resize(1);
    else if (lack == "null masks")
        m_input.masks = {&m_masks[0], nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    else if (lack == "no output record")
        io = &withoutOutputs;
    else
        io = nullptr;

    QCOMPARE(m_full.plugin->applyEffect(id, io), 6);
    QVERIFY(m_full.recorder.calls().isEmpty());
    QVERIFY(!m_full.plugin->errorString().isEmpty());
}

void TestPluginSteps::errorTextComesFromTheEngine()
{
    // A step that could not reach the engine explains itself until the next step.
    m_input.inputs.clear();
    QCOMPARE(m_full.plugin->applyEffect("f4merge", &m_io), 6);
    QVERIFY(m_full.plugin->errorString().contains("input"));

    init();
    m_full.recorder.setResult(nullptr, 3);
    // The byte b5 is the micro sign in Latin-1. It has to come back as the same character, so the
    // engine's text is read as Latin-1, although the test has set the locale's codec to UTF-8.
    m_full.recorder.setErrorText("size out of range: \xb5m");
    QCOMPARE(m_full.plugin->applyEffect("f4merge", &m_io), 6);
    QCOMPARE(m_full.plugin->errorString(), QString::fromUtf8("size out of range: \xc2\xb5m"));

    // No step runs in between, so errorString() must ask the engine anew each time and may not
    // keep the text of the last failure. No text gives an empty string, as does having no engine.
    m_full.recorder.setErrorText(nullptr);
    QCOMPARE(m_full.plugin->errorString(), QString());
    QCOMPARE(m_noEngine.plugin->errorString(), QString());
}

void TestPluginSteps::deAllocReleasesThroughTheEngine()
{
    m_full.plugin->deAlloc(&m_output);
    // Must be ignored: the single recorded call below belongs to the image above.
    m_full.plugin->deAlloc(nullptr);
    const QVector<RecordedCall> recorded = m_full.recorder.calls();
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(QString(recorded[0].function), QString("vxVXPImageReAlloc"));
    QCOMPARE(recorded[0].pointers[0], static_cast<const void *>(&m_output));
    QCOMPARE(recorded[0].ints[0], 66);
    QCOMPARE(recorded[0].ints[1], 0);
    QCOMPARE(recorded[0].ints[2], 0);
    QCOMPARE(recorded[0].ints[3], 0);

    m_noEngine.plugin->deAlloc(&m_output);  // nothing to release through
    m_withoutSteps.plugin->deAlloc(&m_output);
    // This engine lacks the step functions but still has the release function, so images can be
    // released through it.
    QCOMPARE(m_withoutSteps.recorder.calls().size(), 1);
}

void TestPluginSteps::feedbackImage_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("engineResult");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("converted");

    QTest::newRow("converted") << "full" << 0 << 1 << 1 << true;
    QTest::newRow("stopped") << "full" << 0 << 0 << 14 << true;
    QTest::newRow("failed") << "full" << 0 << 2 << 6 << true;
    QTest::newRow("other kind") << "full" << 1 << 1 << 1 << false;
    QTest::newRow("no engine") << "no-engine" << 0 << 1 << 1 << false;
}

void TestPluginSteps::feedbackImage()
{
    QFETCH(QString, tree);
    QFETCH(int, type);
    QFETCH(int, engineResult);
    QFETCH(int, status);
    QFETCH(bool, converted);

    VXEffectInterface *plugin = tree == "full" ? m_full.plugin : m_noEngine.plugin;
    m_full.recorder.setResult(nullptr, engineResult);
    uint8_t pixels[16] = {};
    // The size values are nonzero, so the zero width and height checked at the end can come only
    // from the plug-in.
    VXQtImage target{pixels, 8, 5, 6, VXQT_FORMAT_ARGB32};
    const QByteArray before = bytes(target);

    QCOMPARE(plugin->uiFeedbackImage(&target, static_cast<VXUIFeedbackImageType>(type)), status);

    const QVector<RecordedCall> recorded = m_full.recorder.calls();
    QCOMPARE(recorded.size(), converted ? 1 : 0);
    // Another image kind or a missing engine counts as success here, with status 1, and the target
    // must be left byte for byte as it was.
    if (!converted) {
        QCOMPARE(bytes(target), before);
        return;
    }
    QCOMPARE(QString(recorded[0].function), QString("vxVXPImage2QImage"));
    QCOMPARE(recorded[0].pointers[0], nullptr);  // no colour record
    QCOMPARE(recorded[0].pointers[2], static_cast<const void *>(&target));
    VXQtImage seen;
    // The record holds the target as the engine saw it at the time of the call: its size cleared,
    // its pixel pointer unchanged.
    std::memcpy(&seen, recorded[0].record, sizeof seen);
    QCOMPARE(seen.width, 0);
    QCOMPARE(seen.height, 0);
    QCOMPARE(static_cast<void *>(seen.data), static_cast<void *>(pixels));
}

void TestPluginSteps::maskFileReachesTheMerge_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QStringList>("maskFiles");
    QTest::addColumn<int>("maskLoadResult");
    QTest::addColumn<int>("mergeResult");
    QTest::addColumn<int>("status");
    // The engine functions called, in order.
    QTest::addColumn<QStringList>("calls");

    // The name contains a character that Latin-1 cannot hold, so a path sent in the wrong encoding
    // would differ from the expected bytes.
    const QString file = QString::fromUtf8("/home/ana/Masken/gr\xc3\xbcn \xe2\x9c\x93.tif");
    // The mask lives for one step: it is loaded, used by the merge and released again. The release
    // is expected even when the merge answers 0, and the step still reports the 14 of the merge.
    const QStringList loadMergeRelease = {"vxCustomMaskLoad", "vxbMergeBrush", "vxVXPImageReAlloc"};
    QTest::newRow("no mask file") << "full" << QStringList{} << 1 << 1 << 1 << QStringList{"vxbMergeBrush"};
    QTest::newRow("mask file") << "full" << QStringList{file} << 1 << 1 << 1 << loadMergeRelease;
    QTest::newRow("latest mask file") << "full" << QStringList{"/tmp/a.tif", file} << 1 << 1 << 1
                                      << loadMergeRelease;
    QTest::newRow("mask file taken back") << "full" << QStringList{file, QString()} << 1 << 1 << 1
                                          << QStringList{"vxbMergeBrush"};
    QTest::newRow("merge fails, mask still released") << "full" << QStringList{file} << 1 << 0 << 14
                                                      << loadMergeRelease;
    QTest::newRow("unreadable mask file") << "full" << QStringList{file} << -4 << 1 << 6
                                          << QStringList{"vxCustomMaskLoad"};
    // With a mask file set but no library to load it, the step fails with 6 before any engine
    // call; merging without the mask would give a wrong picture with no warning.
    QTest::newRow("no mask library") << "no-mask-library" << QStringList{file} << 1 << 1 << 6 << QStringList{};
}

void TestPluginSteps::maskFileReachesTheMerge()
{
    QFETCH(QString, tree);
    QFETCH(QStringList, maskFiles);
    QFETCH(int, maskLoadResult);
    QFETCH(int, mergeResult);
    QFETCH(int, status);
    QFETCH(QStringList, calls);

    TestTree &t = tree == "full" ? m_full : m_noMaskLibrary;
    for (const QString &name : maskFiles)
        t.plugin->setMaskFilename(name);
    t.recorder.setResult("vxCustomMaskLoad", maskLoadResult);
    t.recorder.setResult("vxbMergeBrush", mergeResult);
    // This text does not contain the file name, so the plug-in itself must add it for the check of
    // the reason at the end to pass.
    t.recorder.setErrorText("vxCustomMaskLoad: cannot open it");

    QCOMPARE(t.plugin->applyEffect("f4merge", &m_io), status);

    const QVector<RecordedCall> recorded = t.recorder.calls();
    QStringList names;
    for (const RecordedCall &c : recorded)
        names << QString::fromLatin1(c.function);
    QCOMPARE(names, calls);
    // For an empty list the index is -1, and value() then returns an empty string where a plain
    // index would be out of bounds.
    const QString file = maskFiles.value(maskFiles.size() - 1);
    if (calls.value(0) == "vxCustomMaskLoad") {
        const RecordedCall &load = recorded[0];
        const QByteArray path(reinterpret_cast<const char *>(load.record), load.recordSize);
        QCOMPARE(path, QFile::encodeName(file));
        QVERIFY(path != file.toLatin1());
        // Fitted to the whole picture, not to the decimated region.
        QCOMPARE(load.ints[0], 2);
        QCOMPARE(load.ints[1], 1000);
        QCOMPARE(load.ints[2], 800);
    }
    // Three calls mean load, merge and release. The image the loader filled must be the one the
    // merge receives as its third pointer and the one released afterwards.
    if (calls.size() == 3) {
        const void *loaded = recorded[0].pointers[1];
        QCOMPARE(recorded[1].pointers[2], loaded);
        QCOMPARE(recorded[2].pointers[0], loaded);
        QCOMPARE(recorded[2].ints[1], 0);
        QCOMPARE(recorded[2].ints[2], 0);
    } else if (calls == QStringList{"vxbMergeBrush"}) {
        QCOMPARE(recorded[0].pointers[2], static_cast<const void *>(nullptr));
    }
    if (status == 6) {
        const QString why = t.plugin->errorString();
        QVERIFY2(why.contains(tree == "full" ? file : "vxieffecta11"), qPrintable(why));
    }
}

// Runs without a GUI application, which is enough as the images are plain records and nothing is
// drawn.
QTEST_GUILESS_MAIN(TestPluginSteps)
#include "tst_plugin_steps.moc"
