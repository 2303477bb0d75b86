/*
 * Drives the mask and brush tool controller as a filter panel would, with numbered signals that
 * carry a value, a group and a parameter, and compares what results. The fake host records the
 * latest canvas settings, the document carries the active brush and the mask image being painted,
 * and the controller reports its slot, saved state and history status. The table tests of ids and
 * sizes get by with a bare controller and host. The tests of masks and picks first build the whole
 * chain of photograph, script, module, document and tools, and have to stop if that chain does not
 * start.
 */
#include "DocumentFixture.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "panel/VXFilterUI.h"
#include "plugin/interface/VXFilterStatus.h"
#include "ModalBoxCloser.h"
#include "window/VxToolController.h"
#include "window/VxToolHost.h"

#include <QCursor>
#include <QFrame>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>

// The mask and brush tools: what each tool id does to the canvases and the
// document, the opening of the brush group, mask slot switches and their
// histories, the mask preview, and the picks of a position, a value or a
// colour, over the real module and the product's scripts.
class TestToolController : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first test function. Qt needs the type name QRect&
    // registered before a signal argument of that spelling can be queued or recorded by a spy.
    void initTestCase() { qRegisterMetaType<QRect>("QRect&"); }
    void toolIds_data();
    void toolIds();
    void lineWidth_data();
    void lineWidth();
    void eraserKeepsTheBrushValue();
    void eachPanelReachesItsOwnToolParameter();
    void brushCursorWhileDragging_data();
    void brushCursorWhileDragging();
    void openingTheBrushGroup_data();
    void openingTheBrushGroup();
    void closingTheGroup();
    void slotsKeepTheirPaintings();
    void maskUndoRedoAndPreview();
    void fillAndReset();
    void freeMaskOnlyDuringTheFinalRun();
    void positionText_data();
    void positionText();
    void centreAndFocalPlanePicks();
    void valuePickReturnsToClickMode();
    void colourPickStoresTheColourShown();
};

namespace {

// The expected preview size of 180 by 120, the painted half of 120 columns and the clicked points
// up to (60, 40) all rest on this picture size, so they have to change with it.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// The window side: the canvases' state as the tools last set it.
class FakeHost : public VxToolHost {
public:
    void setCanvasMouseMode(int mode) override { mouseMode = mode; }
    void setCanvasBrushMode(int mode) override { brushMode = mode; }
    void setCanvasToolValue(int value) override { toolValue = value; }
    void setCanvasSmartBrushRatio(double value) override { ratio = value; }
    void setCanvasLineWidth(int width) override { lineWidth = width; }
    // Both arguments are kept as a pair, because tests compare the cursor's mode and its value
    // together, for example (11, 3) for a circle and (12, -1) for a pick.
    void setCanvasCursor(int mode, int value) override { cursor = {mode, value}; }
    double canvasZoom() const override { return zoom; }
    void updateStatusTip(const QString &text, bool) override { tip = text; }
    // Keeping just the pixmap size is enough to check the drag cursor, whose size follows the
    // brush size and the zoom.
    void setWindowCursor(const QCursor &c) override { windowCursor = c.pixmap().size(); }
    // A default QSize is invalid, which here stands for no window cursor; it is also the state
    // before the first call.
    void unsetWindowCursor() override { windowCursor = QSize(); }
    // The run is counted even when no document is attached, so a bare host can still show that a
    // run was asked for. With a document the effect really runs and its result is passed back.
    int callDoFilter() override
    {
        ++runs;
        return document ? document->doFilter(effect) : 0;
    }
    void showProcessedAfterPick() override { ++processedShown; }
    bool loupeShown() const override { return false; }
    bool loupeMode() const override { return false; }
    void setLoupeAt(const QPoint &) override {}
    void enterLoupeMode() override {}
    bool finalApplyRunning() const override { return finalApply; }
    QSize imageSize() const override { return size; }

    // The -1 values mean that the setter was not called yet. The id table relies on this for rows
    // whose tool must leave the canvas alone.
    int mouseMode = -1, brushMode = -1, toolValue = -1, lineWidth = -1, runs = 0, processedShown = 0;
    double ratio = -1, zoom = 1.0;
    // Starts at -2 because -1 is a value the tools really pass: a pick sets the cursor to (12, -1)
    // or (5, -1).
    QPair<int, int> cursor{-2, -2};
    QString tip;
    QSize windowCursor;
    // Stands for the window's final run; freeing a mask has an effect in these tests once this is
    // true.
    bool finalApply = false;
    QSize size{kWidth, kHeight};
    MyImageData *document = nullptr;
    QFileInfo effect;
};

// A photograph, the document, the module over one of the product's scripts
// with its panel, and the tools between them.
struct Tools {
    // Members are built in this order and destroyed in reverse. The document takes the owner's
    // address and the tools take the host's, so owner and host have to stand before them; the
    // frame, with the panel's widgets, goes first, and the view outlives the document that was set
    // up on it.
    ModalBoxCloser boxes;
    PhotoPlanes planes;
    QImage view{kWidth, kHeight, QImage::Format_ARGB32};
    RecordingOwner owner;
    ModuleRig rig;
    MyImageData document{&owner};
    FakeHost host;
    VxToolController tools{&host};
    QFrame frame;

    // Builds the chain step by step and returns false at the first step that fails, so callers
    // wrap it in QVERIFY and do not touch a half-built rig. The group is given by its display name
    // and turned into a key here, while the parameter name is passed on as it stands.
    bool start(const QString &script, const QString &group, const QString &param, const QString &kind)
    {
        if (!planes.load(QStringLiteral("fruits.jpg"), false, QSize(kWidth, kHeight)))
            return false;
        rig.useToolScript(script);
        VXFilterUI::attachTo(rig.module());
        if (rig.module()->setupFilter(rig.script()) != VXStatusSuccess)
            return false;
        // The new layout is owned by the frame it is given, so it needs no delete.
        rig.module()->getFilterUI(&frame, new QVBoxLayout(&frame), 240);
        // The owner gets the view and the script before the document is set up, since the document
        // reaches both through the owner it was constructed with.
        owner.view = &view;
        owner.effect = rig.script();
        // Setup reports success as 0, unlike the bool results around it. It has to come before the
        // two rectangle calls below, which ask the document for its image rectangle.
        if (document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                           kWidth, kHeight, &view)
            != 0)
            return false;
        document.setModule(rig.module());
        document.setRoi(document.imageRect());
        document.setInRectDec(document.imageRect(), 1);
        host.document = &document;
        host.effect = rig.script();
        tools.setModule(rig.module());
        tools.setDocument(&document);
        tools.setToolParameter(rig.groupKey(group), param, kind);
        // Connected before the default mask is made, so that a history status sent from then on
        // reaches the tools and shows up in maskHistoryStatus().
        QObject::connect(&document, &MyImageData::trimapHistoryStatusChange, &tools,
                         &VxToolController::setEnableTrimapUndoReDo);
        if (!tools.createDftMask())
            return false;
        // The records of the first run, as the window prepares them once a picture is loaded.
        document.setupIOImages();
        return true;
    }
    bool startSelective()
    {
        return start(QStringLiteral("Facetra.js"), QStringLiteral("Selective Adjustments"),
                     QStringLiteral("Mask Tools"), QStringLiteral("brushtool"));
    }
    // Reads the raw index of one mask pixel, which is the mask value from 0 to 255. The slot must
    // hold an image: after a mask is freed its pointer is null and this would dereference it.
    int maskValue(int slot, int x = 10, int y = 10) { return tools.masks().image(slot)->pixelIndex(x, y); }
};

} // namespace

// Each row sends one signal to a fresh controller. In the columns fed by the host, -1 means the
// tool did not call that setter; in savedState it means that no state was stored to come back to.
// A brush value of 255 is also what the document shows when a tool leaves it alone.
void TestToolController::toolIds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("tid");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("mouseMode");
    QTest::addColumn<int>("toolValue");
    QTest::addColumn<int>("savedState");
    QTest::addColumn<int>("documentBrushValue");
    QTest::addColumn<QString>("tip");
    // For the masking kind the tool value separates keep, 1, from cut, 0, and the mouse mode
    // separates brush, 1, from fill, 2. The four ids 0, 1, 3 and 4 cover the combinations, and the
    // saved state repeats the id.
    QTest::newRow("masking keep brush") << "masktools" << 0 << 1.0 << 1 << 1 << 0 << 255
                                        << "Brush over the area that you want to keep. ";
    QTest::newRow("masking cut brush") << "masktools" << 1 << 1.0 << 1 << 0 << 1 << 255
                                       << "Brush over the area that you want to cut. ";
    QTest::newRow("compute brush, any kind") << "brushtool" << 2 << 1.0 << 1 << 2 << 2 << 255
                                             << "Brush over the area that you want to compute. ";
    QTest::newRow("keep fill") << "masktools" << 3 << 1.0 << 2 << 1 << 3 << 255
                               << "Fill over the area that you want to keep. ";
    QTest::newRow("cut fill") << "masktools" << 4 << 1.0 << 2 << 0 << 4 << 255
                              << "Fill over the area that you want to cut. ";
    // The smart brush paints dots as the brush tool does, 255 or 0, and Space-panning comes back to it.
    QTest::newRow("smart brush") << "smartmasktool" << 0 << 1.0 << 11 << 3 << 8 << 255 << "";
    QTest::newRow("smart eraser") << "smartmasktool" << 1 << 1.0 << 11 << 3 << 8 << 0 << "";
    // Id 19 depends on the kind: the smart mask tool gets mouse mode 9 here, while the brush tool
    // in the next row gets mode 13 for drawing a gradient.
    QTest::newRow("smart brush tool") << "smartmasktool" << 19 << 0.0 << 9 << 3 << -1 << 255 << "";
    QTest::newRow("gradient lines") << "brushtool" << 19 << 1.0 << 13 << -1 << -1 << 255
                                    << "Draw a gradient by drawing a line on the mask. Gradient will use the "
                                       "selected starting & ending values.";
    QTest::newRow("mask value pick") << "brushtool" << 20 << 1.0 << 12 << -1 << -1 << 255
                                     << "Click on a point on the depth-map/mask to choose a depth-value.";
    // An id without an action must leave host, saved state and tip untouched, both inside the
    // range of used ids, 18, and beyond it, 29.
    QTest::newRow("unknown id") << "masktools" << 18 << 1.0 << -1 << -1 << -1 << 255 << "";
    QTest::newRow("beyond the ids") << "masktools" << 29 << 1.0 << -1 << -1 << -1 << 255 << "";
}

void TestToolController::toolIds()
{
    QFETCH(QString, kind);
    QFETCH(int, tid);
    QFETCH(double, value);
    FakeHost host;
    MyImageData document;
    VxToolController tools(&host);
    tools.setDocument(&document);
    // The kind registered here decides how the id is read, because the signal below names no group
    // or parameter and so falls to the current tool.
    tools.setToolParameter(QStringLiteral("group"), QStringLiteral("param"), kind);
    tools.onFilterUISignaled(tid, value, QString(), QString());
    QTEST(host.mouseMode, "mouseMode");
    QTEST(host.toolValue, "toolValue");
    QTEST(tools.savedToolState(), "savedState");
    QTEST(document.brushValue(), "documentBrushValue");
    QTEST(host.tip, "tip");
    // Without a mode change the cursor stays at its starting pair, whose -2 would not match the
    // untouched mode of -1, so the comparison is made just for rows that set a mode.
    if (host.mouseMode >= 0)
        QCOMPARE(host.cursor.first, host.mouseMode);
}

void TestToolController::lineWidth_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<int>("width");
    QTest::newRow("100") << 100.0 << 49;
    QTest::newRow("10") << 10.0 << 4;
    QTest::newRow("1000") << 1000.0 << 499;
    QTest::newRow("99.9 truncates") << 99.9 << 49;
}

void TestToolController::lineWidth()
{
    QFETCH(double, size);
    FakeHost host;
    VxToolController tools(&host);
    tools.onFilterUISignaled(8, size, QString(), QString());
    QTEST(host.lineWidth, "width");
    // The stored brush size is a whole number too, so 99.9 is kept as 99.
    QCOMPARE(tools.brushSize(), int(size));
}

// The eraser paints 0 at full opacity, and the brush afterwards paints its own value again.
void TestToolController::eraserKeepsTheBrushValue()
{
    FakeHost host;
    MyImageData document;
    VxToolController tools(&host);
    tools.setDocument(&document);
    tools.setToolParameter(QStringLiteral("group"), QStringLiteral("param"), QStringLiteral("brushtool"));
    // Id 9 sets the brush value and id 15 its opacity. The eraser, id 1, then puts 0 and 1.0 into
    // the document, and going back to id 0 has to bring 200 and 0.3 from what the controller kept.
    tools.onFilterUISignaled(9, 200, QString(), QString());
    tools.onFilterUISignaled(15, 0.3, QString(), QString());
    tools.onFilterUISignaled(1, 1, QString(), QString());
    QCOMPARE(document.brushValue(), 0);
    QCOMPARE(document.brushOpacity(), 1.0f);
    tools.onFilterUISignaled(0, 1, QString(), QString());
    QCOMPARE(document.brushValue(), 200);
    QCOMPARE(document.brushOpacity(), 0.3f);
}

// With the brush, the smart brush and the masking tools in one group, the
// ids of each panel act by that panel's kind and come back to it; the smart
// brush leaves the brush's own value and opacity as they were; opening the
// group makes its first tool, the brush, current again.
void TestToolController::eachPanelReachesItsOwnToolParameter()
{
    Tools t;
    QVERIFY(t.startSelective());
    const QString group = t.rig.groupKey(QStringLiteral("Selective Adjustments"));
    // Read now, while the brush is still the current tool; the signals below move toolParam() on
    // to other panels.
    const QString brush = t.tools.toolParam();
    const QString smart = t.rig.module()->effect()->getKeyForParam(QStringLiteral("Smart Brush"));
    const QString masking = t.rig.module()->effect()->getKeyForParam(QStringLiteral("Masking Tools"));
    t.tools.addToolParameter(group, smart, QStringLiteral("smartmasktool"));
    t.tools.addToolParameter(group, masking, QStringLiteral("masktools"));
    // Naming the brush's parameter gives the opacity of 0.3 to the brush. The last line of this
    // test expects it back after two other tools were in use.
    t.tools.onFilterUISignaled(15, 0.3, group, brush);
    t.tools.onFilterUISignaled(1, 0, group, smart);
    QCOMPARE(t.tools.toolParam(), smart);
    QCOMPARE(t.host.mouseMode, 11);
    QCOMPARE(t.document.brushValue(), 0);
    QCOMPARE(t.document.brushOpacity(), 1.0f);
    // A radio row names its list, no tool: the smart brush stays.
    t.tools.onFilterUISignaled(25, 2, group, QStringLiteral("Selective Tool"));
    QCOMPARE(t.tools.toolParam(), smart);
    // Id 0 gave the smart brush mouse mode 11 in the id table; sent under the masking parameter it
    // has to give mode 1, which shows that the kind follows the parameter named in the signal.
    t.tools.onFilterUISignaled(0, 0, group, masking);
    QCOMPARE(t.tools.toolParam(), masking);
    QCOMPARE(t.host.mouseMode, 1);
    QCOMPARE(t.host.toolValue, 1);
    t.tools.onFilterUIGroupChanged(group, true);
    QCOMPARE(t.tools.toolParam(), brush);
    QCOMPARE(t.host.mouseMode, 11);
    QCOMPARE(t.document.brushValue(), 255);
    QCOMPARE(t.document.brushOpacity(), 0.3f);
}

void TestToolController::brushCursorWhileDragging_data()
{
    QTest::addColumn<int>("tid");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("cursor");
    QTest::newRow("size dragged") << 21 << 100.0 << 1.0 << QSize(102, 102);
    QTest::newRow("size dragged, zoomed out") << 21 << 100.0 << 0.05 << QSize(7, 7);
    QTest::newRow("hardness dragged") << 22 << 0.5 << 0.5 << QSize(27, 27);
}

void TestToolController::brushCursorWhileDragging()
{
    QFETCH(int, tid);
    QFETCH(double, value);
    FakeHost host;
    QFETCH(double, zoom);
    host.zoom = zoom;
    VxToolController tools(&host);
    // The size has to be set here for the hardness row, whose signal carries the hardness of 0.5
    // and no size.
    tools.setBrushSettings(50, 0.25f, 0.25f, 0.5f);
    tools.onFilterUISignaled(tid, value, QString(), QString());
    QTEST(host.windowCursor, "cursor");
    // The release of the slider drops the drag cursor.
    tools.onFilterUISignaled(tid == 21 ? 8 : 13, value, QString(), QString());
    QCOMPARE(host.windowCursor, QSize());
}

// A 0 in the first column means that the test picks no slot before it opens the group, and slot 1
// is then expected.
void TestToolController::openingTheBrushGroup_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("no slot chosen yet: Dodge") << 0 << 1;
    QTest::newRow("Detail stays") << 4 << 4;
}

// Opening the brush group selects a slot with a circle cursor, starts that
// slot's history over and runs the effect.
void TestToolController::openingTheBrushGroup()
{
    QFETCH(int, before);
    Tools t;
    QVERIFY(t.startSelective());
    // For the row with slot 4 this sends id 22 + 4 = 26 with the value 4; the row with 0 skips it.
    if (before)
        t.tools.onFilterUISignaled(22 + (before == 4 ? 4 : 2), before, QString(), QString());
    // Made before the group opens, so that the status of 0 checked below is the work of the
    // opening.
    t.document.trimapHistoryRequest(1);
    t.tools.onFilterUIGroupChanged(t.rig.groupKey(QStringLiteral("Selective Adjustments")), true);
    QTEST(t.tools.selectedMask(), "after");
    // This compares pointers: the document paints straight into the slot's own image, so no copy
    // back is needed when the slot changes.
    QCOMPARE(t.document.maskImage(), t.tools.masks().image(t.tools.selectedMask()));
    QCOMPARE(t.host.mouseMode, 11);
    QCOMPARE(t.host.cursor, qMakePair(11, 3));
    // The same width that the line width table expects for a brush size of 100.
    QCOMPARE(t.host.lineWidth, 49);
    QCOMPARE(t.tools.savedToolState(), 8);
    // In the row with slot 4 the slot was chosen by a signal beforehand, so a count of 1 also
    // shows that choosing a slot does not run the effect.
    QCOMPARE(t.host.runs, 1);
    QCOMPARE(t.tools.maskHistoryStatus(), 0);
    QVERIFY(t.tools.maskPreview());
    // The mask of 240 by 160 is scaled by 0.75 on both sides, which keeps its proportions.
    QCOMPARE(t.tools.maskPreview()->size(), QSize(180, 120));
}

void TestToolController::closingTheGroup()
{
    Tools t;
    QVERIFY(t.startSelective());
    const QString group = t.rig.groupKey(QStringLiteral("Selective Adjustments"));
    t.tools.onFilterUIGroupChanged(group, true);
    // Closing some other group must not take the tool away, so the brush mode of 11 has to survive
    // this call.
    t.tools.onFilterUIGroupChanged(QStringLiteral("another group"), false);
    QCOMPARE(t.host.mouseMode, 11);
    t.tools.onFilterUIGroupChanged(group, false);
    QCOMPARE(t.host.mouseMode, 0);
    QCOMPARE(t.tools.savedToolState(), -1);
    // With the saved state at -1 there is nothing to come back to, so restoring must leave the
    // canvas in mode 0 and not revive the brush.
    t.tools.restoreToolState();
    QCOMPARE(t.host.mouseMode, 0);
}

// Dodge and Burn keep their own paintings across switches; a switch back
// starts with an empty history.
void TestToolController::slotsKeepTheirPaintings()
{
    Tools t;
    QVERIFY(t.startSelective());
    QSignalSpy status(&t.document, &MyImageData::trimapHistoryStatusChange);
    t.tools.onFilterUISignaled(24, 1, QString(), QString());
    // Filling the document's mask stands in for painting. It lands in slot 1 because the document
    // holds that slot's image, and the same holds for the 60 put into slot 2 further down.
    t.document.maskImage()->fill(200);
    t.tools.onFilterUISignaled(25, 2, QString(), QString());
    QCOMPARE(t.tools.selectedMask(), 2);
    QCOMPARE(t.maskValue(2), 0);
    QCOMPARE(t.maskValue(1), 200);
    t.document.maskImage()->fill(60);
    t.tools.onFilterUISignaled(24, 1, QString(), QString());
    QCOMPARE(t.document.maskImage(), t.tools.masks().image(1));
    QCOMPARE(t.maskValue(1), 200);
    QCOMPARE(t.maskValue(2), 60);
    QCOMPARE(status.last().at(0).toInt(), 0);
    // An undo on the empty history after the switch must change nothing; otherwise a step made in
    // the other slot could overwrite this one.
    t.tools.onFilterUISignaled(6, 1, QString(), QString());
    QCOMPARE(t.maskValue(1), 200);
    // Every slot's record reaches the runs in slot order.
    QCOMPARE(t.tools.masks().records()[2], t.tools.masks().record(2));
    // Slot 3 was not chosen in this test, and its place stays null instead of being closed up, so
    // an index into the records remains a slot number.
    QCOMPARE(t.tools.masks().records()[3], nullptr);
}

// Tool ids 6 and 7 move the mask history and refresh the preview.
void TestToolController::maskUndoRedoAndPreview()
{
    Tools t;
    QVERIFY(t.startSelective());
    t.tools.onFilterUISignaled(24, 1, QString(), QString());
    // Sets columns 0 to 119 to 255, one line at a time because the lines of a QImage may be
    // padded. One byte per pixel is assumed, as in an indexed mask.
    for (int y = 0; y < kHeight; ++y)
        std::memset(t.document.maskImage()->scanLine(y), 255, kWidth / 2);
    // Writing the pixels directly records nothing, so the end of the stroke has to be announced;
    // this adds the history step and renews the preview.
    t.tools.onPaintCirclesCompleted();
    // The status is 1 when there is a step to undo and 2 when there is one to redo, as the undo
    // and redo below show.
    QCOMPARE(t.tools.maskHistoryStatus(), 1);
    // The preview is smaller than the mask, but its painted half still spans columns 0 to 89, so
    // (10, 10) lies well inside it.
    QCOMPARE(qGray(t.tools.maskPreview()->pixel(10, 10)), 255);
    t.tools.onFilterUISignaled(6, 1, QString(), QString());
    QCOMPARE(t.maskValue(1), 0);
    QCOMPARE(t.tools.maskHistoryStatus(), 2);
    QCOMPARE(qGray(t.tools.maskPreview()->pixel(10, 10)), 0);
    t.tools.onFilterUISignaled(7, 1, QString(), QString());
    QCOMPARE(t.maskValue(1), 255);
    QCOMPARE(t.tools.maskHistoryStatus(), 1);
}

void TestToolController::fillAndReset()
{
    Tools t;
    QVERIFY(t.startSelective());
    t.tools.onFilterUISignaled(24, 1, QString(), QString());
    t.tools.onFilterUISignaled(17, 255, QString(), QString());
    // A fill asked for with 255 reads back as 254, so comparisons with full white have to allow
    // for that.
    QCOMPARE(t.maskValue(1), 254);
    t.tools.onFilterUISignaled(27, 5, QString(), QString());
    t.document.maskImage()->fill(30);
    // Reset clears every mask, keeps the current slot and adds one state.
    t.tools.resetMasks();
    QCOMPARE(t.tools.selectedMask(), 5);
    QCOMPARE(t.maskValue(1), 0);
    QCOMPARE(t.maskValue(5), 0);
    QCOMPARE(t.tools.maskHistoryStatus(), 1);
    t.document.maskImage()->fill(40);
    // Id 16 clears the current slot, which was filled with 40 just before, so the 0 below cannot
    // be left over from the earlier reset.
    t.tools.onFilterUISignaled(16, 1, QString(), QString());
    QCOMPARE(t.maskValue(5), 0);
    // Counts the runs of the whole test: two slot choices, a fill and both resets together come to
    // one.
    QCOMPARE(t.host.runs, 1);
}

void TestToolController::freeMaskOnlyDuringTheFinalRun()
{
    Tools t;
    QVERIFY(t.startSelective());
    t.tools.onFilterUISignaled(25, 2, QString(), QString());
    // Outside the final run the request must be ignored, since the mask is still needed for
    // editing.
    t.tools.onFreeMask(2);
    QVERIFY(t.tools.masks().image(2));
    t.host.finalApply = true;
    t.tools.onFreeMask(2);
    QCOMPARE(t.tools.masks().image(2), nullptr);
    // The record itself stays and just loses its plane. Image, plane and the document's pointer
    // have to be cleared together, or one of them would keep pointing at freed pixels.
    QCOMPARE(t.tools.masks().record(2)->planes[0], nullptr);
    QCOMPARE(t.document.maskImage(), nullptr);
    // Slot 4 was not chosen here; the call has no check after it and is there to show that freeing
    // such a slot does no harm.
    t.tools.onFreeMask(4);
}

// Each coordinate is divided by the image side: 1000 / 4000 and 750 / 3000 both give 0.25. The
// second row fixes the format at six significant digits without trailing zeros, so 1 / 3000
// becomes 0.000333333 and 1 / 2000 stays 0.0005.
void TestToolController::positionText_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QString>("text");
    QTest::newRow("quarter") << QPoint(1000, 750) << QSize(4000, 3000) << "POS(0.25, 0.25)";
    QTest::newRow("first pixel") << QPoint(1, 1) << QSize(3000, 2000) << "POS(0.000333333, 0.0005)";
    QTest::newRow("origin") << QPoint(0, 0) << QSize(10, 10) << "POS(0, 0)";
}

void TestToolController::positionText()
{
    QFETCH(QPoint, point);
    QFETCH(QSize, image);
    QTEST(VxToolController::positionText(point, image), "text");
}

// A centre pick writes the position into its parameter; a focal-plane pick
// the mask value under the click.
void TestToolController::centreAndFocalPlanePicks()
{
    Tools t;
    // FACETRA_WINDOW_SCRIPTS has to be a string literal, because it is joined with the file name
    // at compile time.
    QVERIFY(t.start(QStringLiteral(FACETRA_WINDOW_SCRIPTS "/DepthFocus.js"), QStringLiteral("Depth Map"), QStringLiteral("Masking Tools"),
                    QStringLiteral("masktools")));
    // One pixel of 200 on a mask of zeros: the pick can return 200 just when it reads exactly the
    // clicked point.
    t.document.maskImage()->fill(0);
    t.document.maskImage()->setPixel(60, 40, 200);
    const QString group = t.rig.groupKey(QStringLiteral("Depth Map"));
    t.tools.onSelectCenter(group, QStringLiteral("Select Focal Plane"));
    QCOMPARE(t.host.mouseMode, 12);
    QCOMPARE(t.host.cursor, qMakePair(12, -1));
    QPoint click(60, 40);
    t.tools.onPositionSelected(click);
    auto param = [&](const char *name) {
        return t.rig.module()->uiGroups().value(group)->params.value(
            t.rig.module()->effect()->getKeyForParam(QString::fromLatin1(name)));
    };
    // The pick was started from Select Focal Plane, but the mask value goes into the separate
    // parameter Focal Plane Position.
    QCOMPARE(param("Focal Plane Position").value, 200.0f);
    QCOMPARE(t.host.mouseMode, 0);
    // This pick changes a parameter, so one run follows and the processed picture is then shown
    // once.
    QCOMPARE(t.host.runs, 1);
    QCOMPARE(t.host.processedShown, 1);
    // The plane away from the middle softens the picture.
    QVERIFY(meanDifference(*t.document.processedImage(), t.document.getBeforeImage()) > 0.5);
}

void TestToolController::valuePickReturnsToClickMode()
{
    Tools t;
    QVERIFY(t.startSelective());
    // Opening the group puts the brush mode of 11 in place first, so the test can tell a return to
    // mode 0 from a return to the brush.
    t.tools.onFilterUIGroupChanged(t.rig.groupKey(QStringLiteral("Selective Adjustments")), true);
    t.document.maskImage()->fill(128);
    t.tools.onFilterUISignaled(20, 1, QString(), QString());
    QCOMPARE(t.host.mouseMode, 12);
    QPoint click(5, 5);
    t.tools.onPositionSelected(click);
    QCOMPARE(t.host.mouseMode, 0);
    // Id 20 sets a tip that asks for a click, as the id table shows; once the point is chosen that
    // tip has to go.
    QCOMPARE(t.host.tip, QString());
    QCOMPARE(t.host.runs, 1); // the group's opening only: a value pick runs nothing
}

// The colour under the click, as the view shows it, reaches the effect's colour.
void TestToolController::colourPickStoresTheColourShown()
{
    Tools t;
    QVERIFY(t.start(QStringLiteral(FACETRA_WINDOW_SCRIPTS "/ColorBrushOut.js"), QStringLiteral("Brush Out"), QStringLiteral("Smart Brush"),
                    QStringLiteral("smartmasktool")));
    // Painted over after the start, so the expected colour does not depend on the photograph or on
    // which point is clicked.
    t.view.fill(qRgb(10, 200, 40));
    t.tools.onSelectColor(QString(), QString());
    QCOMPARE(t.host.mouseMode, 5);
    QCOMPARE(t.host.cursor, qMakePair(5, -1));
    QPoint click(20, 30);
    t.tools.onPositionSelected(click);
    const QString group = QStringLiteral("Brush Out");
    auto *effect = t.rig.module()->effect();
    QCOMPARE(t.boxes.titles.size(), 0);
    // The effect keeps a component on a larger scale, and dividing by 128.49 brings it back to 0
    // to 255. The expected 200 stands for a stored value near 25698, with qRound taking up small
    // differences.
    QCOMPARE(qRound(effect->colorValue(group, QStringLiteral("red"), QStringLiteral("Tool")) / 128.49), 10);
    QCOMPARE(qRound(effect->colorValue(group, QStringLiteral("green"), QStringLiteral("Tool")) / 128.49), 200);
    QCOMPARE(qRound(effect->colorValue(group, QStringLiteral("blue"), QStringLiteral("Tool")) / 128.49), 40);
    QCOMPARE(t.host.mouseMode, 0);
}

// QTEST_MAIN creates the application object before the tests run, which the widgets and pixmaps
// used here need. The moc output is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestToolController)
#include "tst_tool_controller.moc"
